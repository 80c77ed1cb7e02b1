// Where the page finds the compiled program and how it starts the worker:
// from the files beside this module on the site. The single-file page
// replaces this module with one whose program and worker are in the page.
export const PROGRAM_URL = new URL('./torvex.wasm', import.meta.url);

// The first call takes the worker that startup.js began early, unless it
// failed to load; every other call starts a new one.
export function createWorker() {
  const early = globalThis.torvexEarlyWorker;
  globalThis.torvexEarlyWorker = null;
  if (early && !early.failed) return early;
  early?.terminate();
  return new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
}
