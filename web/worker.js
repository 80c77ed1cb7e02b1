// The Web Worker that runs the program, so that the page stays responsive
// while a method computes. Messages from the page:
//   { type: 'start', module }   run the WebAssembly.Module once; without a
//                               module, the early run (below), or else ask
//   { type: 'input', bytes }    the answer to the last 'read' (empty: end of input)
// Messages to the page:
//   { type: 'module-wanted' }       'start' came without a module and there
//                                   is no early run: send 'start' with one
//   { type: 'output', fd, bytes }   bytes the program wrote
//   { type: 'read', capacity }      the program waits for one read
//   { type: 'exit', status }        the program ended
//   { type: 'error', message }      the program could not run
//
// Started early, as worker.js?early (startup.js does so while the page's
// modules load), the worker fetches and runs the program at once and holds
// what it sends until 'start' comes, so that the first screen is ready by
// then; the page then sends 'start' without compiling the program itself.
// Where that early run could not start (the program not fetched or not
// compiled, or not in time), the worker asks for the page's module, and the
// page reports any failure of its own fetch or of that run.

import { loadProgram } from './load-program.js';
import { runProgram } from './program.js';

// How long 'start' waits for an early run that is still being compiled.
const EARLY_WAIT_MS = 2000;

let answer = null;
// Messages held for the page while an early run waits for 'start'.
let held = null;

function send(message, transfer = []) {
  if (held) held.push([message, transfer]);
  else self.postMessage(message, transfer);
}

const terminal = {
  write(fd, bytes) {
    send({ type: 'output', fd, bytes }, [bytes.buffer]);
  },
  read(capacity) {
    send({ type: 'read', capacity });
    return new Promise((resolve) => {
      answer = resolve;
    });
  },
};

function run(module) {
  runProgram(module, terminal).then(
    (status) => send({ type: 'exit', status }),
    (error) => send({ type: 'error', message: String(error?.message ?? error) }),
  );
}

// Resolves true once an early run is under way, false where there is none.
let early = Promise.resolve(false);
if (new URLSearchParams(self.location.search).has('early')) {
  held = [];
  early = loadProgram(new URL('torvex.wasm', self.location.href)).then(
    (module) => {
      if (held === null) return false; // the page's own run has begun
      run(module);
      return true;
    },
    () => false,
  );
}

let started = false;

self.onmessage = async ({ data }) => {
  if (data.type === 'input' && answer) {
    const resolve = answer;
    answer = null;
    resolve(data.bytes);
  } else if (data.type === 'start' && !started) {
    if (held !== null) {
      const wait = new Promise((resolve) => setTimeout(resolve, EARLY_WAIT_MS, false));
      const underway = await Promise.race([early, wait]);
      const messages = held;
      held = null;
      if (underway) {
        started = true;
        for (const [message, transfer] of messages) self.postMessage(message, transfer);
        return;
      }
    }
    if (data.module) {
      started = true;
      run(data.module);
    } else {
      self.postMessage({ type: 'module-wanted' });
    }
  }
};
