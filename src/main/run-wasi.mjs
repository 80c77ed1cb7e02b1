// Runs a WASI command module (preview 1) under node's WASI, for the
// program's own runner torvex.mjs and for the tests' emulator
// tools/wasi-run.mjs:
//
//   const status = await runWasi(wasm, { args, env, preopens });
//
// `wasm` is the module's path or file URL. The module gets the standard
// streams, the arguments `args` (the first is its name), the environment
// `env` (none by default) and the folders of `preopens`, each at a path of
// the program's mapped to a host folder (none by default); the promise
// resolves to its exit status. Node's notice that WASI is experimental is
// kept off standard error; every other warning and error passes.
import { readFile } from 'node:fs/promises';

export async function runWasi(wasm, { args, env = {}, preopens = {} }) {
  const emitWarning = process.emitWarning;
  process.emitWarning = (warning, ...rest) => {
    const type = typeof rest[0] === 'string' ? rest[0] : rest[0]?.type;
    if (type === 'ExperimentalWarning' && String(warning).startsWith('WASI ')) {
      return;
    }
    emitWarning.call(process, warning, ...rest);
  };
  let WASI;
  try {
    ({ WASI } = await import('node:wasi'));
  } finally {
    process.emitWarning = emitWarning;
  }
  const wasi = new WASI({
    version: 'preview1',
    args,
    env,
    preopens,
    returnOnExit: true,
  });
  const module = await WebAssembly.compile(await readFile(wasm));
  const instance = await WebAssembly.instantiate(module, {
    wasi_snapshot_preview1: wasi.wasiImport,
  });
  return wasi.start(instance);
}
