// The page: the terminal on the screen, fitted to the window (fit.js); the
// program's runs in a worker, each with its session (lifecycle.js); and the
// keys, copy and paste (keys.js). This file opens the terminal and connects
// them to the page.

import { Terminal } from './xterm/xterm.mjs';
import { COLUMNS, FONT_FAMILY, firstSize, keepFitted } from './fit.js';
import { connectKeys } from './keys.js';
import { Lifecycle } from './lifecycle.js';

const frame = document.getElementById('terminal');
const below = document.getElementById('below');

const terminal = new Terminal({
  ...firstSize(frame, below),
  cols: COLUMNS,
  scrollback: 10000,
  screenReaderMode: true,
  cursorBlink: false,
  fontFamily: FONT_FAMILY,
});
terminal.open(frame);

const lifecycle = new Lifecycle({
  terminal,
  status: document.getElementById('status'),
  restart: document.getElementById('restart'),
});
// For the browser tests and the developer console: the terminal, and whether
// the program runs with its answer.
globalThis.torvex = { terminal, running: () => lifecycle.running() };

keepFitted(terminal, frame, below);
connectKeys({ terminal, frame, keys: document.getElementById('keys'), lifecycle });

// The manual opens in a tab of its own; back here, the terminal has the
// keyboard again.
document.querySelector('#about a[target]').addEventListener('click', () => setTimeout(() => terminal.focus()));

document.getElementById('restart').addEventListener('click', () => {
  if (lifecycle.session === null) lifecycle.start();
});

lifecycle.start();
