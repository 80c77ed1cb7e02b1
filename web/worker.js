// The Web Worker that runs the program, so that the page stays responsive
// while a method computes. Messages from the page:
//   { type: 'start', module }   run the WebAssembly.Module once
//   { type: 'input', bytes }    the answer to the last 'read' (empty: end of input)
// Messages to the page:
//   { type: 'output', fd, bytes }   bytes the program wrote
//   { type: 'read', capacity }      the program waits for one read
//   { type: 'exit', status }        the program ended
//   { type: 'error', message }      the program could not run

import { runProgram } from './program.js';

let answer = null;

const terminal = {
  write(fd, bytes) {
    self.postMessage({ type: 'output', fd, bytes }, [bytes.buffer]);
  },
  read(capacity) {
    self.postMessage({ type: 'read', capacity });
    return new Promise((resolve) => {
      answer = resolve;
    });
  },
};

self.onmessage = async ({ data }) => {
  if (data.type === 'input' && answer) {
    const resolve = answer;
    answer = null;
    resolve(data.bytes);
  } else if (data.type === 'start') {
    try {
      const status = await runProgram(data.module, terminal);
      self.postMessage({ type: 'exit', status });
    } catch (error) {
      self.postMessage({ type: 'error', message: String(error?.message ?? error) });
    }
  }
};
