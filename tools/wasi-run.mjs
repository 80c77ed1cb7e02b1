// Runs a WASI command module under node, as a cross build's emulator:
//
//   node wasi-run.mjs [--dir=FOLDER]... module.wasm [arguments...]
//
// The module gets the standard streams, the environment and each FOLDER
// given, at its host path: the folders that a test reads or writes by their
// host paths, and no other. Its exit status becomes the process's. The
// program's own runner, torvex.mjs, runs it in the same way (run-wasi.mjs).
import { runWasi } from '../src/main/run-wasi.mjs';

const args = process.argv.slice(2);
const preopens = {};
while (args[0]?.startsWith('--dir=')) {
  const folder = args.shift().slice('--dir='.length);
  preopens[folder] = folder;
}
if (args.length === 0) {
  console.error('usage: node wasi-run.mjs [--dir=FOLDER]... module.wasm [arguments...]');
  process.exit(2);
}
process.exitCode = await runWasi(args[0], { args, env: process.env, preopens });
