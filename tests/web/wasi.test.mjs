// The system-call imports on a memory of their own, without the program.
import assert from 'node:assert/strict';
import test from 'node:test';

import { ERRNO_BADF, ERRNO_INVAL, ERRNO_SPIPE, ERRNO_SUCCESS, ProgramExit, wasiImports } from '../../web/wasi.js';

const RIGHTS_FD_SEEK = 1n << 2n;
const RIGHTS_FD_TELL = 1n << 5n;
const RIGHTS_FD_READ = 1n << 1n;
const RIGHTS_FD_WRITE = 1n << 6n;

function setup(overrides = {}) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const written = [];
  const host = {
    memory: () => memory,
    write: (fd, bytes) => written.push([fd, new TextDecoder().decode(bytes)]),
    read: () => new Uint8Array(0),
    now: () => 0,
    monotonic: () => 0,
    ...overrides,
  };
  const view = () => new DataView(memory.buffer);
  const bytes = (address, length) => new Uint8Array(memory.buffer, address, length);
  // iovecs at 0: [address, length] pairs.
  const iovecs = (...list) => {
    list.forEach(([address, length], i) => {
      view().setUint32(8 * i, address, true);
      view().setUint32(8 * i + 4, length, true);
    });
    return list.length;
  };
  return { wasi: wasiImports(host), written, view, bytes, iovecs };
}

test('descriptors 0, 1 and 2 are terminals: character devices without seek or tell', async (t) => {
  const { wasi, view } = setup();
  for (const [fd, right] of [
    [0, RIGHTS_FD_READ],
    [1, RIGHTS_FD_WRITE],
    [2, RIGHTS_FD_WRITE],
  ]) {
    await t.test(`descriptor ${fd}`, () => {
      view().setUint8(1000, 0xff);
      assert.equal(wasi.fd_fdstat_get(fd, 1000), ERRNO_SUCCESS);
      assert.equal(view().getUint8(1000), 2, 'character device');
      const rights = view().getBigUint64(1008, true);
      assert.equal(rights & (RIGHTS_FD_SEEK | RIGHTS_FD_TELL), 0n);
      assert.equal(rights & right, right);
    });
  }
  assert.equal(wasi.fd_fdstat_get(3, 1000), ERRNO_BADF);
  assert.equal(wasi.fd_seek(1, 0n, 0, 1000), ERRNO_SPIPE);
});

test('fd_write gathers the iovecs in order', () => {
  const { wasi, written, view, bytes, iovecs } = setup();
  bytes(100, 5).set(new TextEncoder().encode('Hello'));
  bytes(200, 3).set(new TextEncoder().encode(', X'));
  const count = iovecs([100, 5], [300, 0], [200, 3]);
  assert.equal(wasi.fd_write(1, 0, count, 500), ERRNO_SUCCESS);
  assert.equal(view().getUint32(500, true), 8);
  assert.deepEqual(written, [[1, 'Hello, X']]);
  assert.equal(wasi.fd_write(2, 0, count, 500), ERRNO_SUCCESS);
  assert.deepEqual(written[1], [2, 'Hello, X']);
  assert.equal(wasi.fd_write(0, 0, count, 500), ERRNO_BADF);
  assert.equal(wasi.fd_write(3, 0, count, 500), ERRNO_BADF);
});

test('fd_read asks for the iovecs capacity and scatters what it gets', async (t) => {
  await t.test('bytes at once', () => {
    let asked = 0;
    const { wasi, view, bytes, iovecs } = setup({
      read: (capacity) => {
        asked = capacity;
        return new TextEncoder().encode('12345\n');
      },
    });
    const count = iovecs([100, 4], [200, 16]);
    assert.equal(wasi.fd_read(0, 0, count, 500), ERRNO_SUCCESS);
    assert.equal(asked, 20);
    assert.equal(view().getUint32(500, true), 6);
    assert.equal(new TextDecoder().decode(bytes(100, 4)), '1234');
    assert.equal(new TextDecoder().decode(bytes(200, 2)), '5\n');
  });
  await t.test('bytes later: the result is a Promise, memory is written when it settles', async () => {
    let deliver;
    const { wasi, view, bytes, iovecs } = setup({ read: () => new Promise((resolve) => (deliver = resolve)) });
    const count = iovecs([100, 10]);
    view().setUint32(500, 77, true);
    const result = wasi.fd_read(0, 0, count, 500);
    assert.ok(result instanceof Promise);
    assert.equal(view().getUint32(500, true), 77, 'nothing written yet');
    deliver(new TextEncoder().encode('N\n'));
    assert.equal(await result, ERRNO_SUCCESS);
    assert.equal(view().getUint32(500, true), 2);
    assert.equal(new TextDecoder().decode(bytes(100, 2)), 'N\n');
  });
  await t.test('an end of input reads nothing', () => {
    const { wasi, view, iovecs } = setup();
    view().setUint32(500, 77, true);
    assert.equal(wasi.fd_read(0, 0, iovecs([100, 10]), 500), ERRNO_SUCCESS);
    assert.equal(view().getUint32(500, true), 0);
  });
  await t.test('only descriptor 0 reads', () => {
    const { wasi, iovecs } = setup({ read: () => assert.fail('read called') });
    assert.equal(wasi.fd_read(1, 0, iovecs([100, 10]), 500), ERRNO_BADF);
  });
});

test('clocks: the time of day from now(), steady time from monotonic(), in nanoseconds', () => {
  const { wasi, view } = setup({ now: () => 1766601234567, monotonic: () => 1500.25 });
  assert.equal(wasi.clock_time_get(0, 1000n, 600), ERRNO_SUCCESS);
  assert.equal(view().getBigUint64(600, true), 1766601234567000000n);
  assert.equal(wasi.clock_time_get(1, 1000n, 600), ERRNO_SUCCESS);
  assert.equal(view().getBigUint64(600, true), 1500250000n);
  assert.equal(wasi.clock_time_get(9, 1000n, 600), ERRNO_INVAL);
});

test('no arguments, no environment; proc_exit ends the run with its status', () => {
  const { wasi, view } = setup();
  view().setUint32(700, 5, true);
  view().setUint32(704, 5, true);
  assert.equal(wasi.args_sizes_get(700, 704), ERRNO_SUCCESS);
  assert.deepEqual([view().getUint32(700, true), view().getUint32(704, true)], [0, 0]);
  view().setUint32(700, 5, true);
  assert.equal(wasi.environ_sizes_get(700, 704), ERRNO_SUCCESS);
  assert.equal(view().getUint32(700, true), 0);
  assert.throws(() => wasi.proc_exit(3), (error) => error instanceof ProgramExit && error.status === 3);
});
