// The page: a terminal on the screen, the line discipline between it and the
// program, and the program in a worker. It starts the program, shows its
// exit status and starts it again on request.

import { Terminal } from './xterm/xterm.mjs';
import { PROGRAM_URL, createWorker } from './assets.js';
import {
  INPUT_LIMIT,
  emptyQueue,
  initialState,
  queuedBytes,
  takeRead,
  typeKey,
  writeOutput,
} from './line-discipline.js';

const COLUMNS = 80;
const ROWS = 24;

const statusLine = document.getElementById('status');
const restartButton = document.getElementById('restart');

const terminal = new Terminal({
  cols: COLUMNS,
  rows: ROWS,
  scrollback: 10000,
  screenReaderMode: true,
  cursorBlink: false,
  fontFamily: '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace',
  fontSize: 15,
});
terminal.open(document.getElementById('terminal'));
// For the browser tests and the developer console.
globalThis.torvex = { terminal };

// The compiled program, fetched once; every start instantiates it afresh.
const programModule = compileProgram();

async function compileProgram() {
  const response = fetch(PROGRAM_URL);
  try {
    return await WebAssembly.compileStreaming(response);
  } catch {
    // A server that does not send application/wasm: compile from the bytes.
    const bytes = await (await fetch(PROGRAM_URL)).arrayBuffer();
    return WebAssembly.compile(bytes);
  }
}

// One run of the program and everything the terminal holds for it.
let run = null;

// The state shows in the page's data-state (the style sheet marks a running
// program by it); `text`, where given, goes to the status line, which a
// screen reader reads out, so it changes only when the program starts or ends.
function setState(state, text) {
  document.body.dataset.state = state;
  if (text !== undefined) statusLine.textContent = text;
}

async function start() {
  run = {
    worker: createWorker(),
    discipline: initialState(),
    queue: emptyQueue(),
    readCapacity: 0, // the waiting read's capacity, 0 while none waits
    reads: 0, // reads answered so far
    paste: [], // keys of a pasted block not yet typed
  };
  restartButton.hidden = true;
  document.body.dataset.reads = '0';
  setState('running', 'The program is running.');
  const current = run;
  current.worker.onmessage = ({ data }) => {
    if (run === current) onProgramMessage(data);
  };
  current.worker.onerror = (event) => {
    if (run === current) ended('error', `The program could not run: ${event.message}`);
  };
  let module;
  try {
    module = await programModule;
  } catch (error) {
    ended('error', `The program could not be loaded: ${error.message}.`);
    return;
  }
  current.worker.postMessage({ type: 'start', module });
  terminal.focus();
}

function onProgramMessage(message) {
  switch (message.type) {
    case 'output': {
      const { state, bytes } = writeOutput(run.discipline, message.bytes);
      run.discipline = state;
      terminal.write(bytes);
      break;
    }
    case 'read':
      run.readCapacity = message.capacity;
      answerRead();
      break;
    case 'exit':
      ended('exited', `The program ended with exit status ${message.status}.`);
      break;
    case 'error':
      ended('error', `The program stopped with an error: ${message.message}`);
      break;
  }
}

// Answers the waiting read from the queue. When nothing is queued, the next
// line of a pasted block is typed first: a paste goes in line by line, each
// when the program asks for it.
function answerRead() {
  if (run === null || run.readCapacity === 0) return;
  while (run.queue.length === 0 && run.paste.length > 0) {
    typeOne(run.paste.shift());
    if (run === null) return; // Ctrl-C
  }
  const { queue, bytes } = takeRead(run.queue, run.readCapacity);
  if (bytes === null) {
    setState('reading');
    return;
  }
  run.queue = queue;
  run.readCapacity = 0;
  run.reads++;
  document.body.dataset.reads = String(run.reads);
  setState('running');
  run.worker.postMessage({ type: 'input', bytes });
}

// Puts one key through the line discipline: echoes it, and queues what it
// sends to the program.
function typeOne(key) {
  const result = typeKey(run.discipline, key, INPUT_LIMIT - queuedBytes(run.queue));
  run.discipline = result.state;
  if (result.echo) terminal.write(result.echo);
  if (result.interrupt) interrupt();
  else if (result.send !== null) run.queue = [...run.queue, result.send];
}

function interrupt() {
  run.worker.terminate();
  terminal.write('\r\n');
  ended('interrupted', 'The program was stopped with Ctrl-C.');
}

function ended(state, text) {
  run.worker.terminate();
  run = null;
  setState(state, `${text} Press Enter or the button to start it again.`);
  restartButton.hidden = false;
  restartButton.focus();
}

terminal.onData((data) => {
  if (run === null) {
    if (data === '\r') start();
    return;
  }
  const keys = [...data];
  if (keys.length > 1 || run.paste.length > 0) {
    // A pasted block, or keys typed while one is being typed: each line goes
    // in when the program asks for it. Ctrl-C still stops the program at once.
    if (keys.includes('\x03')) {
      run.paste = [];
      typeOne('\x03');
      return;
    }
    run.paste.push(...keys);
  } else {
    typeOne(keys[0]);
  }
  answerRead();
});

restartButton.addEventListener('click', () => {
  if (run === null) start();
});

start();
