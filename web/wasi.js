// The WASI system calls the program makes, for a program whose descriptors
// 0, 1 and 2 are a terminal: 0 is read, 1 and 2 are written, none can seek.

export const ERRNO_SUCCESS = 0;
export const ERRNO_BADF = 8;
export const ERRNO_INVAL = 28;
export const ERRNO_NOSYS = 52;
export const ERRNO_SPIPE = 70;

const FILETYPE_CHARACTER_DEVICE = 2;
const RIGHTS_FD_READ = 1n << 1n;
const RIGHTS_FD_WRITE = 1n << 6n;
const RIGHTS_POLL_FD_READWRITE = 1n << 27n;

const CLOCK_REALTIME = 0;
const CLOCK_MONOTONIC = 1;
const CLOCK_PROCESS_CPUTIME = 2;
const CLOCK_THREAD_CPUTIME = 3;

// Thrown by proc_exit to end the program with its status.
export class ProgramExit extends Error {
  constructor(status) {
    super(`exit status ${status}`);
    this.status = status;
  }
}

// The system-call imports. `host` supplies:
//   memory()          the program's WebAssembly.Memory (set after instantiation)
//   write(fd, bytes)  shows bytes written to descriptor 1 or 2
//   read(capacity)    the bytes of one read of descriptor 0, at most capacity
//                     of them (empty at end of input), or a Promise of them
//   now()             the time of day in milliseconds since 1970 (Date.now)
//   monotonic()       a steady clock in milliseconds (performance.now)
// fd_read returns a Promise when host.read does; the caller must be able to
// suspend the program for it (see asyncify.js).
export function wasiImports(host) {
  const view = () => new DataView(host.memory().buffer);
  const bytesAt = (address, length) => new Uint8Array(host.memory().buffer, address, length);

  // The iovec list at `iovs` as [address, length] pairs.
  function iovecs(iovs, count) {
    const v = view();
    const list = [];
    for (let i = 0; i < count; i++) {
      list.push([v.getUint32(iovs + 8 * i, true), v.getUint32(iovs + 8 * i + 4, true)]);
    }
    return list;
  }

  function scatter(bytes, list, resultAddress) {
    let done = 0;
    for (const [address, length] of list) {
      const part = bytes.subarray(done, done + length);
      bytesAt(address, part.length).set(part);
      done += part.length;
      if (done === bytes.length) break;
    }
    view().setUint32(resultAddress, done, true);
    return ERRNO_SUCCESS;
  }

  const imports = {
    fd_read(fd, iovs, iovsLength, resultAddress) {
      if (fd !== 0) return ERRNO_BADF;
      const list = iovecs(iovs, iovsLength);
      const capacity = list.reduce((n, [, length]) => n + length, 0);
      const got = host.read(capacity);
      if (got instanceof Promise) return got.then((bytes) => scatter(bytes, list, resultAddress));
      return scatter(got, list, resultAddress);
    },

    fd_write(fd, iovs, iovsLength, resultAddress) {
      if (fd !== 1 && fd !== 2) return ERRNO_BADF;
      const list = iovecs(iovs, iovsLength);
      const total = list.reduce((n, [, length]) => n + length, 0);
      const bytes = new Uint8Array(total);
      let done = 0;
      for (const [address, length] of list) {
        bytes.set(bytesAt(address, length), done);
        done += length;
      }
      if (total > 0) host.write(fd, bytes);
      view().setUint32(resultAddress, total, true);
      return ERRNO_SUCCESS;
    },

    // A terminal: a character device that cannot seek or tell, which is what
    // isatty() looks for.
    fd_fdstat_get(fd, resultAddress) {
      if (fd < 0 || fd > 2) return ERRNO_BADF;
      const rights = (fd === 0 ? RIGHTS_FD_READ : RIGHTS_FD_WRITE) | RIGHTS_POLL_FD_READWRITE;
      const v = view();
      v.setUint8(resultAddress, FILETYPE_CHARACTER_DEVICE);
      v.setUint16(resultAddress + 2, 0, true);
      v.setBigUint64(resultAddress + 8, rights, true);
      v.setBigUint64(resultAddress + 16, 0n, true);
      return ERRNO_SUCCESS;
    },

    fd_seek(fd) {
      return fd >= 0 && fd <= 2 ? ERRNO_SPIPE : ERRNO_BADF;
    },

    fd_close(fd) {
      return fd >= 0 && fd <= 2 ? ERRNO_SUCCESS : ERRNO_BADF;
    },

    clock_time_get(id, precision, resultAddress) {
      let milliseconds;
      if (id === CLOCK_REALTIME) milliseconds = host.now();
      else if (id === CLOCK_MONOTONIC || id === CLOCK_PROCESS_CPUTIME || id === CLOCK_THREAD_CPUTIME) {
        milliseconds = host.monotonic();
      } else return ERRNO_INVAL;
      // Whole microseconds, so the conversion to nanoseconds is exact.
      const nanoseconds = BigInt(Math.round(milliseconds * 1000)) * 1000n;
      view().setBigUint64(resultAddress, nanoseconds, true);
      return ERRNO_SUCCESS;
    },

    clock_res_get(id, resultAddress) {
      if (id < CLOCK_REALTIME || id > CLOCK_THREAD_CPUTIME) return ERRNO_INVAL;
      view().setBigUint64(resultAddress, 1000n, true);
      return ERRNO_SUCCESS;
    },

    // No arguments and no environment.
    args_sizes_get(countAddress, sizeAddress) {
      view().setUint32(countAddress, 0, true);
      view().setUint32(sizeAddress, 0, true);
      return ERRNO_SUCCESS;
    },
    args_get() {
      return ERRNO_SUCCESS;
    },
    environ_sizes_get(countAddress, sizeAddress) {
      view().setUint32(countAddress, 0, true);
      view().setUint32(sizeAddress, 0, true);
      return ERRNO_SUCCESS;
    },
    environ_get() {
      return ERRNO_SUCCESS;
    },

    random_get(address, length) {
      // getRandomValues fills at most 65,536 bytes at a time.
      for (let done = 0; done < length; done += 65536) {
        crypto.getRandomValues(bytesAt(address + done, Math.min(65536, length - done)));
      }
      return ERRNO_SUCCESS;
    },

    sched_yield() {
      return ERRNO_SUCCESS;
    },

    proc_exit(status) {
      throw new ProgramExit(status);
    },
  };
  return imports;
}

// The imports for `module`: every WASI call it imports, with those that this
// host does not provide answering ENOSYS, so that a call the program never
// makes on a terminal (poll_oneoff, say) does not stop it from loading.
export function importsFor(module, provided) {
  const wasi = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (from !== 'wasi_snapshot_preview1' || kind !== 'function') continue;
    wasi[name] = provided[name] ?? (() => ERRNO_NOSYS);
  }
  return { wasi_snapshot_preview1: wasi };
}
