// Runs the program once: instantiates the module on the WASI imports with
// descriptors 0, 1 and 2 as a terminal, lets reads suspend it, and gives its
// exit status.

import { Suspender } from './asyncify.js';
import { ProgramExit, importsFor, wasiImports } from './wasi.js';

// Runs `module` (a WebAssembly.Module built with --asyncify for fd_read) to
// its end. `terminal.write(fd, bytes)` shows output; `terminal.read(capacity)`
// returns a Promise of the next read's bytes. `clock` gives the time of day
// and a steady time in milliseconds. Resolves with the exit status.
const systemClock = { now: () => Date.now(), monotonic: () => performance.now() };

export async function runProgram(module, terminal, clock = systemClock) {
  let instance = null;
  const wasi = wasiImports({
    memory: () => instance.exports.memory,
    write: (fd, bytes) => terminal.write(fd, bytes),
    read: (capacity) => terminal.read(capacity),
    now: clock.now,
    monotonic: clock.monotonic,
  });
  const imports = importsFor(module, wasi);
  const suspender = new Suspender(imports.wasi_snapshot_preview1, ['fd_read']);
  imports.wasi_snapshot_preview1 = suspender.imports;
  instance = await WebAssembly.instantiate(module, imports);
  suspender.attach(instance);
  try {
    await suspender.run('_start');
  } catch (error) {
    if (error instanceof ProgramExit) return error.status;
    throw error;
  }
  return 0; // _start returned: main returned 0 without calling exit
}
