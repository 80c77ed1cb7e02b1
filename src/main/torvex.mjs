#!/usr/bin/env node
// Runs TORVEX, torvex.wasm beside this file, under node's WASI:
//
//   node torvex.mjs
//
// or as a command of its own, through its first line, as the npm package's
// `torvex` runs. The program gets the standard streams and the arguments,
// and no files and no environment; its exit status becomes the process's.
// run-wasi.mjs, beside this file, runs it.
import { runWasi } from './run-wasi.mjs';

process.exitCode = await runWasi(new URL('torvex.wasm', import.meta.url), {
  args: ['torvex', ...process.argv.slice(2)],
});
