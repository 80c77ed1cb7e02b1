// The page: the terminal on the screen, fitted to the window (fit.js); the
// program's runs in a worker, each with its session (lifecycle.js); what a
// screen reader hears of them (replies.js); the keys, copy and paste
// (keys.js); and the plot of the estimates (plot.js). This file opens the
// terminal and connects them to the page.

import { Terminal } from './xterm/xterm.mjs';
import { FONT_FAMILY, firstSize, keepFitted } from './fit.js';
import { connectKeys } from './keys.js';
import { Lifecycle } from './lifecycle.js';
import { ConvergencePlot } from './plot.js';
import { Replies, WHOLE_REPLY_LINES } from './replies.js';

const frame = document.getElementById('terminal');
const below = document.getElementById('below');
const keys = document.getElementById('keys');

// The paragraph is open where there is room for it; on a narrow screen it
// is a line that opens on a tap, and the terminal starts near the top.
const about = document.getElementById('about');
about.open = matchMedia('(min-width: 48rem) and (min-height: 32rem)').matches;

const terminal = new Terminal({
  ...firstSize(frame, below, keys),
  scrollback: 10000,
  screenReaderMode: true,
  cursorBlink: false,
  fontFamily: FONT_FAMILY,
  // When the columns change, the prompt's line reflows with the rest, as at
  // a terminal, rather than being cut at the new width.
  reflowCursorLine: true,
});
terminal.open(frame);
// The terminal keeps its rows as a list for a screen reader to move
// through, but what it announces comes from the page's own live region
// (#replies): xterm.js's is emptied only by keys that go through its own
// handler, which an answering Enter bypasses, and it stops after 20 lines.
for (const region of frame.querySelectorAll('.xterm-accessibility [aria-live]')) {
  region.setAttribute('aria-live', 'off');
  region.hidden = true;
}
terminal.textarea?.setAttribute('aria-describedby', 'terminal-help');

// The live region: a paragraph per line announced; a reply appended to
// others keeps the region to the lines of the last few.
const log = document.getElementById('replies');
const line = (text) => Object.assign(document.createElement('p'), { textContent: text });
const replies = new Replies({
  replace: (lines) => log.replaceChildren(...lines.map(line)),
  append: (lines) => {
    log.append(...lines.map(line));
    while (log.childElementCount > 2 * WHOLE_REPLY_LINES) log.firstElementChild.remove();
  },
  clear: () => log.replaceChildren(),
});

// The plot of the estimates reads what the program writes; it lives as long
// as the page, through restarts of the program. It draws once the terminal
// has taken what the program wrote.
const plot = new ConvergencePlot(document.getElementById('plot'), {
  afterTerminal: (then) => terminal.write('', then),
});

const restart = document.getElementById('restart');
const lifecycle = new Lifecycle({
  terminal,
  status: document.getElementById('status'),
  restart,
  replies,
  reader: plot,
});
// For the browser tests and the developer console: the terminal, the plot,
// and whether the program runs with its answer.
globalThis.torvex = { terminal, plot, running: () => lifecycle.running() };

// The session as text, to read line by line; closed, the terminal has the
// keyboard again, at its prompt.
const textView = document.getElementById('text-view');
const textViewText = document.getElementById('text-view-text');
function openTextView() {
  const buffer = terminal.buffer.active;
  const lines = [];
  for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true));
  while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
  textViewText.value = lines.join('\n');
  // The focus that the dialog gives back when it closes.
  terminal.focus();
  textView.showModal();
  textViewText.focus();
  textViewText.setSelectionRange(textViewText.value.length, textViewText.value.length);
  textViewText.scrollTop = textViewText.scrollHeight;
}
textView.addEventListener('close', () => terminal.focus());
document.getElementById('text-view-close').addEventListener('click', () => textView.close());
document.getElementById('text-view-open').addEventListener('click', openTextView);

const size = keepFitted(terminal, frame, below, keys);
connectKeys({ terminal, frame, keys, lifecycle, size, textView: openTextView });

// The manual opens in a tab of its own; back here, the terminal has the
// keyboard again.
document.querySelector('#about a[target]').addEventListener('click', () => setTimeout(() => terminal.focus()));

// Start again ends a run under way and starts a new one.
restart.addEventListener('click', () => lifecycle.restart());

lifecycle.start();
