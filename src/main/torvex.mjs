#!/usr/bin/env node
// Runs TORVEX, torvex.wasm beside this file, under node's WASI:
//
//   node torvex.mjs
//
// or as a command of its own, through its first line, as the npm package's
// `torvex` runs. The program gets the standard streams and the arguments,
// and no files; its exit status becomes the process's. Node's notice that
// WASI is experimental is kept off standard error; every other warning and
// error passes.
const emitWarning = process.emitWarning;
process.emitWarning = (warning, ...rest) => {
  const type = typeof rest[0] === 'string' ? rest[0] : rest[0]?.type;
  if (type === 'ExperimentalWarning' && String(warning).startsWith('WASI ')) {
    return;
  }
  emitWarning.call(process, warning, ...rest);
};
const { WASI } = await import('node:wasi');
process.emitWarning = emitWarning;
const { readFile } = await import('node:fs/promises');

const wasi = new WASI({
  version: 'preview1',
  args: ['torvex', ...process.argv.slice(2)],
  env: {},
  returnOnExit: true,
});
const module = await WebAssembly.compile(
  await readFile(new URL('torvex.wasm', import.meta.url)));
const instance = await WebAssembly.instantiate(module, {
  wasi_snapshot_preview1: wasi.wasiImport,
});
process.exitCode = wasi.start(instance);
