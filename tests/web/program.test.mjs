// The site's torvex.wasm run in node on the page's own system calls and
// suspension, with reads answered later, as the page answers them.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import { SITE } from './harness.mjs';
import { runProgram } from '../../web/program.js';
import { wasiImports } from '../../web/wasi.js';

const bytes = readFileSync(path.join(SITE, 'torvex.wasm'));
const module = new WebAssembly.Module(bytes);
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Runs the program with `answers` (null for an end of input), each given a
// moment after the program asks. Resolves with the output written before
// each read and after the last one, and the exit status.
async function session(answers, clock) {
  const chunks = [''];
  const status = await runProgram(
    module,
    {
      write(fd, data) {
        assert.equal(fd, 1, 'nothing on standard error');
        chunks[chunks.length - 1] += decoder.decode(data);
      },
      read(capacity) {
        assert.ok(capacity > 0);
        chunks.push('');
        const answer = answers.shift() ?? null;
        const data = answer === null ? new Uint8Array(0) : encoder.encode(answer);
        return new Promise((resolve) => setTimeout(() => resolve(data), 1));
      },
    },
    clock,
  );
  return { chunks, status };
}

test('the module: suspendable reads, known system calls, at most 400,000 bytes', () => {
  const exports = WebAssembly.Module.exports(module).map((e) => e.name);
  for (const name of ['_start', 'memory', 'asyncify_start_unwind', 'asyncify_stop_rewind']) {
    assert.ok(exports.includes(name), name);
  }
  const provided = Object.keys(wasiImports({}));
  const unknown = WebAssembly.Module.imports(module).filter(
    (i) => i.module !== 'wasi_snapshot_preview1' || (!provided.includes(i.name) && i.name !== 'poll_oneoff'),
  );
  assert.deepEqual(unknown, []);
  assert.ok(bytes.length <= 400000, `${bytes.length} bytes`);
});

test('both streams are terminals: the answer shares the prompt line; no line end is written for it', async () => {
  const { chunks, status } = await session(['1\n', 'Y\n', '25\n', 'N\n']);
  assert.equal(status, 0);
  assert.ok(chunks[0].endsWith('\r\n     OR FOR DUMP PI........................8 '), chunks[0]);
  // After a read at a terminal the next record starts on the line below the
  // echoed answer: one line end, not the two that a pipe gets.
  assert.equal(chunks[1], '\r\n    DO YOU WANT INTERMEDIATE PRINTOUT (Y/N) ');
  assert.equal(chunks[2], '    ENTER NUMBER OF TERMS ');
  assert.ok(chunks[3].includes('\r\n    ESTIMATED VALUE FOR PI IS    3.103923391700576\r\n'), chunks[3]);
  assert.equal(chunks.at(-1), 'Stop - Program terminated.\r\n');
});

test('many suspensions in one run: refused answers, then three ends of input', async () => {
  const answers = [...Array(300).fill('X\n'), null, null, null];
  const { chunks, status } = await session(answers);
  assert.equal(status, 0);
  assert.equal(chunks.length, 304);
  assert.equal(chunks.at(-1), '\r\nStop - Program terminated.\r\n');
});

test("the needles' seed is the hundredths of the page's time of day", async () => {
  const estimate = async (milliseconds) => {
    const clock = { now: () => milliseconds, monotonic: () => 0 };
    const { chunks } = await session(['6\n', 'N\n', '10000\n', 'N\n'], clock);
    return /\r\nPI IS +([0-9.]+)/.exec(chunks.join(''))[1];
  };
  const base = Date.UTC(2026, 11, 24, 20, 15, 7);
  const at0 = await estimate(base + 3);
  assert.equal(await estimate(base + 9), at0, 'the same hundredth');
  assert.equal(await estimate(base + 3600000 + 5), at0, 'another hour, the same hundredth');
  assert.notEqual(await estimate(base + 370), at0, 'another hundredth');
});
