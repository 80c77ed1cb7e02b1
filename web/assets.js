// Where the page finds the compiled program and how it starts the worker:
// from the files beside this module on the site. The single-file page
// replaces this module with one whose program and worker are in the page.
export const PROGRAM_URL = new URL('./torvex.wasm', import.meta.url);

export function createWorker() {
  return new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
}
