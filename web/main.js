// The page: the terminal on the screen, the program in a worker, and the
// session between them (session.js). This file only connects them to the
// DOM: it starts the program, fits the terminal to the window, handles copy
// and paste and the on-screen keys, and says in the status line what the
// program is doing.

import { Terminal } from './xterm/xterm.mjs';
import { PROGRAM_URL, createWorker } from './assets.js';
import { Session, clipboardAction } from './session.js';

const COLUMNS = 80;
const FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
// The font grows with the window up to this size; below it the terminal
// still shows all 80 columns, in smaller type.
const LARGEST_FONT = 22;
const SMALLEST_FONT = 3;
const FEWEST_ROWS = 10;
const MOST_ROWS = 100;
// The program is said to be computing only once a run has lasted this long,
// so that a quick answer does not flicker the status line.
const COMPUTING_AFTER_MS = 300;
// The echo of an Enter that answers the program waits this long at most for
// the program's reply, so that a quick reply is drawn in the same frame as
// the echo rather than one frame after it.
const ANSWER_HOLD_MS = 10;

const statusLine = document.getElementById('status');
const restartButton = document.getElementById('restart');
const frame = document.getElementById('terminal');

// The terminal opens at the font size that should make it fit, so that fit()
// below has little or nothing to correct: each change of size has xterm.js
// measure and lay out the screen again. The estimate takes the font's
// advance from a canvas and allows for xterm.js's scroll bar.
const SCROLLBAR_ALLOWANCE = 14;

const terminal = new Terminal({
  ...firstSize(),
  cols: COLUMNS,
  scrollback: 10000,
  screenReaderMode: true,
  cursorBlink: false,
  fontFamily: FONT_FAMILY,
});
terminal.open(frame);
// For the browser tests and the developer console: the terminal, and whether
// the program runs with its answer (which the page may show some
// milliseconds late, see ANSWER_HOLD_MS).
globalThis.torvex = { terminal, running: () => run !== null && run.session.capacity === 0 };

// ---- Fitting 80 columns to the width, and rows to the height ----

const screenBox = () => frame.querySelector('.xterm-screen').getBoundingClientRect();

// The width of the scroll bar that xterm.js lays beside the screen.
function scrollbarWidth() {
  const bar = frame.querySelector('.xterm-scrollable-element > .scrollbar.vertical');
  return bar ? bar.getBoundingClientRect().width : 0;
}

// The room for the terminal: the width of the frame's parent less the
// frame's padding and the scroll bar, and the window's height less what
// stands below the terminal.
function room() {
  const padding = (element, side) => parseFloat(getComputedStyle(element)[`padding${side}`]) || 0;
  const across = (element) => padding(element, 'Left') + padding(element, 'Right');
  const parent = frame.parentElement;
  const width = parent.clientWidth - across(parent) - across(frame) - scrollbarWidth();
  // The terminal's rows fill the window from where the terminal stands down
  // to what follows it, so that all of it is in view at once.
  const top = frame.getBoundingClientRect().top + window.scrollY;
  const below = document.getElementById('below').getBoundingClientRect().height;
  const height =
    window.innerHeight - top - below - padding(frame, 'Top') - padding(frame, 'Bottom') - 16;
  return { width, height };
}

// The font size and the rows that should fit the room, estimated before the
// terminal opens.
function firstSize() {
  const guess = { fontSize: 15, rows: 24 };
  const context = document.createElement('canvas').getContext('2d');
  if (context === null) return guess;
  context.font = `100px ${FONT_FAMILY}`;
  const metrics = context.measureText('W');
  const advance = metrics.width / 100;
  if (!(advance > 0)) return guess;
  const { width, height } = room();
  let fontSize = (width - SCROLLBAR_ALLOWANCE) / (COLUMNS * advance);
  fontSize = Math.min(LARGEST_FONT, Math.max(SMALLEST_FONT, Math.floor(fontSize * 4) / 4));
  const lineHeight = Math.ceil(
    ((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * fontSize) / 100,
  );
  const rows = lineHeight > 0 ? Math.floor(height / lineHeight) : guess.rows;
  return { fontSize, rows: Math.min(MOST_ROWS, Math.max(FEWEST_ROWS, rows)) };
}

let fitting = false;

function fit() {
  if (fitting) return;
  fitting = true;
  try {
    const { width, height } = room();
    // The cell's width is near enough proportional to the font size: one
    // step there, then down in small steps until the screen fits.
    let size = terminal.options.fontSize;
    const now = screenBox().width;
    if (now > 0) size = Math.min(LARGEST_FONT, (size * width) / now);
    size = Math.max(SMALLEST_FONT, Math.floor(size * 4) / 4);
    terminal.options.fontSize = size;
    while (screenBox().width > width && size > SMALLEST_FONT) {
      size -= 0.25;
      terminal.options.fontSize = size;
    }
    const cellHeight = screenBox().height / terminal.rows;
    const rows = Math.min(MOST_ROWS, Math.max(FEWEST_ROWS, Math.floor(height / cellHeight)));
    if (rows !== terminal.rows) terminal.resize(COLUMNS, rows);
  } finally {
    fitting = false;
  }
}

new ResizeObserver(fit).observe(document.querySelector('main'));
window.addEventListener('resize', fit);
document.fonts?.ready.then(fit);
fit();

// ---- The program ----

// The compiled program: kept once it has compiled, so that a restart only
// instantiates it; a failed fetch or compile is not kept, and the next start
// fetches again, past the browser's cache.
let compiled = null;
let failedBefore = false;

async function fetchProgram() {
  let response;
  try {
    response = await fetch(PROGRAM_URL, failedBefore ? { cache: 'reload' } : {});
  } catch (error) {
    throw new Error(`torvex.wasm could not be fetched (${error.message}).`);
  }
  if (!response.ok) {
    const answer = [response.status, response.statusText].filter(Boolean).join(' ');
    throw new Error(`fetching torvex.wasm failed: the server answered ${answer}.`);
  }
  try {
    if (response.headers.get('Content-Type')?.startsWith('application/wasm')) {
      return await WebAssembly.compileStreaming(response);
    }
    return await WebAssembly.compile(await response.arrayBuffer());
  } catch (error) {
    throw new Error(`torvex.wasm is not a program this browser can run (${error.message}).`);
  }
}

function programModule() {
  compiled ??= fetchProgram().catch((error) => {
    compiled = null;
    failedBefore = true;
    throw error;
  });
  return compiled;
}

// The run now under way: its worker and its session, or null.
let run = null;
let computingTimer = 0;

// The state shows in the page's data-state and data-reads (the style sheet
// and the tests go by them); the status line, which a screen reader reads
// out, says it in words.
function setState(state, text) {
  document.body.dataset.state = state;
  if (text !== undefined) statusLine.textContent = text;
}

function showRunning(current) {
  clearTimeout(computingTimer);
  setState('running');
  computingTimer = setTimeout(() => {
    if (run === current && document.body.dataset.state === 'running') {
      statusLine.textContent = 'The program is computing…';
    }
  }, COMPUTING_AFTER_MS);
}

async function start() {
  restartButton.hidden = true;
  document.body.dataset.reads = '0';
  setState('loading', 'Loading the program…');
  // The worker starts while the module is fetched and compiled.
  const worker = createWorker();
  const current = {
    worker,
    heard: false, // whether the worker has sent anything yet
    session: new Session({
      write: (data) => terminal.write(data),
      answer: (bytes) => worker.postMessage({ type: 'input', bytes }),
      interrupt: () => ended('interrupted', 'Ctrl-C ended the program.'),
      state: (state) => {
        document.body.dataset.reads = String(current.session.reads);
        if (state === 'reading') {
          clearTimeout(computingTimer);
          setState('reading', 'The program is waiting for your answer.');
        } else {
          showRunning(current);
        }
      },
    }, { holdMs: ANSWER_HOLD_MS }),
  };
  run = current;
  worker.onmessage = ({ data }) => {
    if (run !== current) return;
    current.heard = true;
    onProgramMessage(current, data);
  };
  worker.onerror = (event) => {
    if (run !== current) return;
    event.preventDefault();
    const why = event.message
      ? `The program's worker crashed: ${event.message}.`
      : current.heard
        ? "The program's worker crashed."
        : "The program's worker (worker.js) could not be loaded.";
    ended('error', why);
  };
  worker.onmessageerror = () => {
    if (run === current) ended('error', "The program's worker sent a message the page could not read.");
  };
  terminal.focus();
  if (worker.early) {
    // The early worker has most likely run the program to its first
    // question already; it asks for the module only where it has not.
    showRunning(current);
    worker.postMessage({ type: 'start' });
  } else {
    await sendModule(current);
  }
}

// Fetches and compiles the program (once per page) and gives it to the run's
// worker.
async function sendModule(current) {
  let module;
  try {
    module = await programModule();
  } catch (error) {
    if (run === current) ended('error', `The program could not be loaded: ${error.message}`);
    return;
  }
  if (run !== current) return; // the worker failed meanwhile
  showRunning(current);
  current.worker.postMessage({ type: 'start', module });
}

function onProgramMessage(current, message) {
  const { session } = current;
  switch (message.type) {
    case 'module-wanted':
      sendModule(current);
      break;
    case 'output':
      session.output(message.bytes);
      break;
    case 'read':
      session.read(message.capacity);
      break;
    case 'exit':
      ended('exited', `The program ended with exit status ${message.status}.`);
      break;
    case 'error':
      ended('error', `The program stopped with an error: ${message.message}.`);
      break;
  }
}

function ended(state, text) {
  clearTimeout(computingTimer);
  if (run !== null) {
    run.session.flush();
    run.session.ended = true;
    run.worker.terminate();
    run = null;
  }
  setState(state, `${text} Press Enter or Start again to restart it.`);
  restartButton.hidden = false;
  restartButton.focus();
}

// ---- Keys, copy and paste ----

function typed(data) {
  if (run === null) {
    if (data === '\r') start();
    return;
  }
  run.session.type(data);
}

terminal.onData(typed);

// A plain Enter, not part of a composition.
const plainEnter = (event) =>
  event.key === 'Enter' &&
  !(event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) &&
  !event.isComposing &&
  event.keyCode !== 229;

// A plain Enter goes to the session from here, past xterm.js's handling of
// keys, which also empties its screen reader's live region. Any change to the
// page makes the browser draw a frame before it takes the worker's reply,
// which then reaches the screen a frame late; with the page left unchanged
// (the session holds the echo), the reply is drawn in the next frame
// together with the echo. What xterm.js would do besides is done here: the
// view returns to the bottom and a selection goes.
function enterKey(event) {
  if (event.type !== 'keydown') return;
  event.preventDefault();
  if (terminal.hasSelection()) terminal.clearSelection();
  const buffer = terminal.buffer.active;
  if (buffer.viewportY !== buffer.baseY) terminal.scrollToBottom();
  typed('\r');
}

const onMac = /Mac|iPhone|iPad/.test(navigator.userAgentData?.platform ?? navigator.platform ?? '');

// Puts the selection on the clipboard: by the Clipboard API where the page
// may use it, else by the browser's copy command on a scratch text field.
function copySelection() {
  const text = terminal.getSelection();
  if (text === '') return;
  const byCommand = () => {
    const scratch = document.createElement('textarea');
    scratch.value = text;
    scratch.setAttribute('readonly', '');
    scratch.style.position = 'fixed';
    scratch.style.opacity = '0';
    document.body.append(scratch);
    scratch.select();
    document.execCommand('copy');
    scratch.remove();
    terminal.focus();
  };
  if (navigator.clipboard?.writeText) navigator.clipboard.writeText(text).catch(byCommand);
  else byCommand();
}

// Copy keys copy and never reach the program; paste keys are left to the
// browser, whose paste event brings the text (see below).
terminal.attachCustomKeyEventHandler((event) => {
  if (plainEnter(event)) {
    enterKey(event);
    return false;
  }
  const action = clipboardAction(event, terminal.hasSelection(), onMac);
  if (action === null) return true;
  if (event.type === 'keydown' && action === 'copy') {
    event.preventDefault();
    copySelection();
  }
  return false;
});

// A paste, from a key or the context menu, goes to the session, before
// xterm.js would send it to the program as one block.
frame.addEventListener(
  'paste',
  (event) => {
    event.preventDefault();
    event.stopPropagation();
    const text = event.clipboardData?.getData('text/plain') ?? '';
    if (run !== null && text !== '') run.session.paste(text);
  },
  true,
);

// ---- The on-screen keys, and a tap that brings up the keyboard ----

const keys = document.getElementById('keys');
// A key keeps the focus in the terminal, so a phone's keyboard stays up.
keys.addEventListener('pointerdown', (event) => event.preventDefault());
keys.addEventListener('mousedown', (event) => event.preventDefault());
keys.addEventListener('click', (event) => {
  const button = event.target.closest('button[data-key]');
  if (button === null) return;
  terminal.focus();
  if (run !== null) run.session.press(button.dataset.key);
  else if (button.dataset.key === 'enter') start();
});

frame.addEventListener('click', () => terminal.focus());

// The manual opens in a tab of its own; back here, the terminal has the
// keyboard again.
document.querySelector('#about a[target]').addEventListener('click', () => setTimeout(() => terminal.focus()));

restartButton.addEventListener('click', () => {
  if (run === null) start();
});

start();
