// Fits the terminal to the window: 80 columns across the width, in the
// largest type that fits, and as many rows as the height has room for.

export const COLUMNS = 80;
export const FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
// The font grows with the window up to this size; below it the terminal
// still shows all 80 columns, in smaller type.
const LARGEST_FONT = 22;
const SMALLEST_FONT = 3;
const FEWEST_ROWS = 10;
const MOST_ROWS = 100;
// The estimate of the first size allows this much for xterm.js's scroll bar.
const SCROLLBAR_ALLOWANCE = 14;

// The room for the terminal in `frame`: the width of the frame's parent less
// the frame's padding and the scroll bar, and the window's height less what
// stands below the terminal (`below`), so that all of it is in view at once.
function room(frame, below) {
  const padding = (element, side) => parseFloat(getComputedStyle(element)[`padding${side}`]) || 0;
  const across = (element) => padding(element, 'Left') + padding(element, 'Right');
  const parent = frame.parentElement;
  const bar = frame.querySelector('.xterm-scrollable-element > .scrollbar.vertical');
  const scrollbar = bar ? bar.getBoundingClientRect().width : 0;
  const width = parent.clientWidth - across(parent) - across(frame) - scrollbar;
  const top = frame.getBoundingClientRect().top + window.scrollY;
  const height =
    window.innerHeight - top - below.getBoundingClientRect().height -
    padding(frame, 'Top') - padding(frame, 'Bottom') - 16;
  return { width, height };
}

// The font size and the rows that should fit the room, estimated from the
// font's measurements before the terminal opens, so that fitting it once
// open has little or nothing to correct: each change of size has xterm.js
// measure and lay out the screen again.
export function firstSize(frame, below) {
  const guess = { fontSize: 15, rows: 24 };
  const context = document.createElement('canvas').getContext('2d');
  if (context === null) return guess;
  context.font = `100px ${FONT_FAMILY}`;
  const metrics = context.measureText('W');
  const advance = metrics.width / 100;
  if (!(advance > 0)) return guess;
  const { width, height } = room(frame, below);
  let fontSize = (width - SCROLLBAR_ALLOWANCE) / (COLUMNS * advance);
  fontSize = Math.min(LARGEST_FONT, Math.max(SMALLEST_FONT, Math.floor(fontSize * 4) / 4));
  const lineHeight = Math.ceil(
    ((metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) * fontSize) / 100,
  );
  const rows = lineHeight > 0 ? Math.floor(height / lineHeight) : guess.rows;
  return { fontSize, rows: Math.min(MOST_ROWS, Math.max(FEWEST_ROWS, rows)) };
}

// Keeps `terminal`, open in `frame`, fitted to the room whenever the page
// or the window changes size. Returns the function that fits it now.
export function keepFitted(terminal, frame, below) {
  const screenBox = () => frame.querySelector('.xterm-screen').getBoundingClientRect();
  let fitting = false;
  const fit = () => {
    if (fitting) return;
    fitting = true;
    try {
      const { width, height } = room(frame, below);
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
  };
  new ResizeObserver(fit).observe(frame.parentElement);
  window.addEventListener('resize', fit);
  document.fonts?.ready.then(fit);
  fit();
  return fit;
}
