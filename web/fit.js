// Fits the terminal to the window. The type has the size chosen on this
// device (A−, A+ or a pinch), or else the default below; the columns are as
// many as fit across at that size, at most 80, and the rows as many as fit
// between the terminal's top and the keys under it, within the part of the
// window in view (which an on-screen keyboard makes shorter).
//
// The default: the size at which 80 columns fill the width, up to 22 px.
// Where that is below 12 px (a phone), the type is 12 px, or the size at
// which 48 columns fill the width if that is smaller: 48 columns hold the
// banner (47) and the menu whole, and longer lines wrap as they would at a
// terminal of that width. Where the window is too short for the banner and
// the menu, the type is made smaller until they fit, with the status line in
// view where it stays 12 px or more so, else with the key row alone (a phone
// in landscape).

export const COLUMNS = 80;
export const FONT_FAMILY = '"DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace';
const LARGEST_DEFAULT = 22;
const READABLE = 12;
const MENU_COLUMNS = 48;
// The banner, the menu and its prompt, with a row to spare.
const MENU_ROWS = 17;
// What A− and A+ reach: down to the size of 80 columns or 8 px, whichever is
// smaller, and up to 32 px.
const SMALLEST_CHOICE = 8;
const LARGEST_CHOICE = 32;
const SMALLEST_FONT = 3;
const FEWEST_ROWS = 10;
const MOST_ROWS = 100;
// The estimate of the first size allows this much for xterm.js's scroll bar.
const SCROLLBAR_ALLOWANCE = 14;
const STORAGE_KEY = 'torvex.fontSize';

let tallest = { width: 0, height: 0 };

const quarter = (size) => Math.floor(size * 4) / 4;

// The type size chosen on this device, or null.
function chosenSize() {
  try {
    const size = Number(localStorage.getItem(STORAGE_KEY));
    return size > 0 ? size : null;
  } catch {
    return null; // storage that the browser keeps closed
  }
}

function rememberSize(size) {
  try {
    localStorage.setItem(STORAGE_KEY, String(size));
  } catch {
    // Not remembered, but in use.
  }
}

// The font's cell per pixel of type: its advance and its line height.
function fontMetrics() {
  const context = document.createElement('canvas').getContext('2d');
  if (context === null) return null;
  context.font = `100px ${FONT_FAMILY}`;
  const metrics = context.measureText('W');
  const advance = metrics.width / 100;
  const line = (metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent) / 100;
  return advance > 0 && line > 0 ? { advance, line } : null;
}

// The room for the terminal's screen in `frame`: the width of the frame's
// parent less the paddings and the scroll bar, and the height from the
// terminal's top to the bottom of the visible part of the window, less what
// must stay in view under it (`keys`, or everything in `below` where the
// key row is not shown). `fromTop` is where the terminal's top would stand in
// the visible part: where it stands now, or 0 once the page scrolls it up.
function room(frame, below, keys) {
  const padding = (element, side) => parseFloat(getComputedStyle(element)[`padding${side}`]) || 0;
  const across = (element) => padding(element, 'Left') + padding(element, 'Right');
  const parent = frame.parentElement;
  const bar = frame.querySelector('.xterm-scrollable-element > .scrollbar.vertical');
  const scrollbar = bar ? bar.getBoundingClientRect().width : SCROLLBAR_ALLOWANCE;
  const width = parent.clientWidth - across(parent) - across(frame) - scrollbar;
  const view = window.visualViewport;
  const viewTop = view ? view.offsetTop : 0;
  const viewHeight = view ? view.height : window.innerHeight;
  const frameBox = frame.getBoundingClientRect();
  // The terminal's top at the top of the page, in the visible part.
  const pageTop = frameBox.top + window.scrollY - viewTop;
  // What stands under the terminal: all of it, or the key row alone.
  // With all of it, a margin keeps the page a little shorter than the view,
  // so that no scroll bar of the page comes and goes as the rows change.
  const under = (element) => element.getBoundingClientRect().bottom - frameBox.bottom;
  const underneath = { all: under(below) + 24, keys: under(keys) + 8 };
  const height = (top, what = 'all', view = viewHeight) =>
    view - top - underneath[what] - padding(frame, 'Top') - padding(frame, 'Bottom');
  // The tallest the visible part has been at this width: an on-screen
  // keyboard makes it shorter for a while, which leaves the type as it was.
  if (tallest.width !== window.innerWidth) tallest = { width: window.innerWidth, height: 0 };
  tallest.height = Math.max(tallest.height, viewHeight);
  return { width, height, pageTop, viewHeight, tallestView: tallest.height };
}

// The default type size for the room, by the rule above, and the columns
// that it is meant to show whole. Where the size is that of 48 columns, the
// terminal has 48, though xterm.js's rounding of the cell to device pixels
// may leave room for one more: the wrapping is that of a 48-column terminal.
function defaultSize(space, metrics) {
  const across = (columns) => (space.width - 1) / (columns * metrics.advance);
  let size = across(COLUMNS);
  let columns = COLUMNS;
  let exact = false;
  if (size < READABLE) {
    const menu = across(MENU_COLUMNS);
    size = Math.min(READABLE, menu);
    columns = MENU_COLUMNS;
    exact = menu <= READABLE;
  }
  size = Math.min(LARGEST_DEFAULT, size);
  // Short of height for the banner and the menu below the page's top: with
  // all that stands under the terminal in view if the type stays readable
  // so, else with the key row alone.
  const tallFor = (what) =>
    space.height(Math.max(0, space.pageTop), what, space.tallestView) / (MENU_ROWS * metrics.line * 1.02);
  const tall = tallFor('all') >= READABLE ? tallFor('all') : tallFor('keys');
  if (tall < size && tall >= SMALLEST_CHOICE) {
    size = tall;
    exact = false;
  }
  return { size: quarter(Math.max(SMALLEST_FONT, size)), columns, exact };
}

// The sizes that A− and A+ reach in the room.
function choiceRange(space, metrics) {
  const eighty = (space.width - 1) / (COLUMNS * metrics.advance);
  return { smallest: quarter(Math.min(eighty, SMALLEST_CHOICE)), largest: LARGEST_CHOICE };
}

// The size and the columns and rows for the room, before the terminal opens.
export function firstSize(frame, below, keys) {
  const metrics = fontMetrics();
  if (metrics === null) return { fontSize: 15, cols: COLUMNS, rows: 24 };
  const space = room(frame, below, keys);
  const { size: fontSize, columns, exact } = sizeFor(space, metrics);
  const fitting = columnsFor(space.width, fontSize * metrics.advance);
  const cols = exact ? Math.min(columns, fitting) : fitting;
  const cellHeight = Math.ceil(fontSize * metrics.line);
  return { fontSize, cols, rows: rowsFor(space, cellHeight) };
}

// The size for the room: the chosen one within what A− and A+ reach, or
// the default, with the columns it must show (null for a chosen size).
function sizeFor(space, metrics) {
  const chosen = chosenSize();
  if (chosen === null) return defaultSize(space, metrics);
  const { smallest, largest } = choiceRange(space, metrics);
  return { size: Math.min(largest, Math.max(smallest, chosen)), columns: null, exact: false };
}

const columnsFor = (width, cellWidth) =>
  Math.max(1, Math.min(COLUMNS, Math.floor((width + 0.01) / cellWidth)));

// The rows that fit below the terminal's top where the page has it, with
// everything under the terminal in view. Where fewer than the banner and the
// menu fit so, the key row alone stays in view; where that is still too
// few, the rows that fit once the page scrolls the terminal to the top.
function rowsFor(space, cellHeight) {
  const fit = (top, what) => Math.floor(space.height(top, what) / cellHeight);
  const top = Math.max(0, space.pageTop);
  let rows = fit(top, 'all');
  if (rows < MENU_ROWS) rows = fit(top, 'keys');
  if (rows < MENU_ROWS) rows = Math.max(rows, fit(0, 'keys'));
  return Math.min(MOST_ROWS, Math.max(FEWEST_ROWS, rows));
}

// The row where the line that wraps onto row `y` of `buffer` starts.
function lineStart(buffer, y) {
  while (y > 0 && buffer.getLine(y)?.isWrapped) y--;
  return y;
}

// Resizes the terminal, its lines reflowed as at a terminal of the new
// width, the prompt's line too (reflowCursorLine); xterm.js then keeps the
// cursor's column as it was, so the cursor is put back where its place in
// the line now stands, and a key typed next goes after the prompt.
function resizeKeepingCursor(terminal, cols, rows) {
  const buffer = terminal.buffer.active;
  const y = buffer.baseY + buffer.cursorY;
  const offset = (y - lineStart(buffer, y)) * terminal.cols + buffer.cursorX;
  terminal.resize(cols, rows);
  const after = terminal.buffer.active;
  const start = lineStart(after, after.baseY + after.cursorY);
  const row = start + Math.floor(offset / cols) - after.baseY;
  const column = offset % cols;
  if (row >= 0 && row < rows && (row !== after.cursorY || column !== after.cursorX)) {
    terminal.write(`\x1b[${row + 1};${column + 1}H`);
  }
}

// Keeps `terminal`, open in `frame`, fitted to the room whenever the page,
// the window or its visible part changes size. Returns { fit, step, scale }:
// fit() fits it now; step(+1 or -1) makes the type a step larger or smaller,
// and scale(from, factor) sets it to `from` times `factor` (a pinch); both
// remember the size on this device.
export function keepFitted(terminal, frame, below, keys) {
  const metrics = fontMetrics() ?? { advance: 0.6, line: 1.17 };
  const screenBox = () => frame.querySelector('.xterm-screen').getBoundingClientRect();
  let fitting = false;

  // The cells as xterm.js measures them at `size`.
  const cells = (size) => {
    if (terminal.options.fontSize !== size) terminal.options.fontSize = size;
    const box = screenBox();
    return {
      width: box.width / terminal.cols || size * metrics.advance,
      height: box.height / terminal.rows || Math.ceil(size * metrics.line),
    };
  };

  const apply = ({ size, columns, exact }) => {
    const space = room(frame, below, keys);
    let cell = cells(size);
    // xterm.js rounds the cell to whole device pixels, which the estimate
    // cannot know: the default comes down in small steps until its columns
    // fit.
    while (columns !== null && columnsFor(space.width, cell.width) < columns && size > SMALLEST_FONT) {
      size -= 0.25;
      cell = cells(size);
    }
    // Nor can it know the cell's height exactly: where the banner and the
    // menu fall short of fitting with the status line in view, the default
    // comes down further, while it stays readable.
    const rowsWithAll = () => Math.floor(space.height(Math.max(0, space.pageTop), 'all', space.tallestView) / cell.height);
    while (columns !== null && rowsWithAll() < MENU_ROWS && size - 0.25 >= READABLE) {
      size -= 0.25;
      cell = cells(size);
    }
    const cellWidth = cell.width;
    const cellHeight = cell.height;
    const fitting = columnsFor(space.width, cellWidth);
    const cols = exact ? Math.min(columns, fitting) : fitting;
    const rows = rowsFor(space, cellHeight);
    if (cols !== terminal.cols || rows !== terminal.rows) resizeKeepingCursor(terminal, cols, rows);
    // With the keys and the terminal taller than the view below the page's
    // top, the page scrolls the terminal up to the top of the view.
    const view = window.visualViewport;
    const viewTop = view ? view.offsetTop : 0;
    const frameBox = frame.getBoundingClientRect();
    const keyRow = keys.getBoundingClientRect();
    const bottom = Math.max(frameBox.bottom, keyRow.height > 0 ? keyRow.bottom : frameBox.bottom);
    if (bottom - viewTop > space.viewHeight + 0.5 && document.activeElement === terminal.textarea) {
      window.scrollBy(0, frameBox.top - viewTop);
    }
  };

  const fit = () => {
    if (fitting) return;
    fitting = true;
    try {
      apply(sizeFor(room(frame, below, keys), metrics));
    } finally {
      fitting = false;
    }
  };

  const choose = (size) => {
    const { smallest, largest } = choiceRange(room(frame, below, keys), metrics);
    const chosen = quarter(Math.min(largest, Math.max(smallest, size)));
    rememberSize(chosen);
    fit();
  };

  new ResizeObserver(fit).observe(frame.parentElement);
  window.addEventListener('resize', fit);
  window.visualViewport?.addEventListener('resize', fit);
  terminal.textarea?.addEventListener('focus', () => setTimeout(fit));
  document.fonts?.ready.then(fit);
  fit();
  return {
    fit,
    step: (direction) => choose(terminal.options.fontSize + direction),
    scale: (from, factor) => choose(from * factor),
  };
}
