// Runs a WASI command module under node, as a cross build's emulator:
//
//   node wasi-run.mjs module.wasm [arguments...]
//
// The module gets the standard streams, the environment and the whole file
// system at the host's own paths (the tests read their data by absolute
// paths); its exit status becomes the process's. Node's notice that WASI is
// experimental is kept off standard error; every other warning and error
// passes.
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

const [path, ...args] = process.argv.slice(2);
const wasi = new WASI({
  version: 'preview1',
  args: [path, ...args],
  env: process.env,
  preopens: { '/': '/' },
  returnOnExit: true,
});
const module = await WebAssembly.compile(await readFile(path));
const instance = await WebAssembly.instantiate(module, {
  wasi_snapshot_preview1: wasi.wasiImport,
});
process.exitCode = wasi.start(instance);
