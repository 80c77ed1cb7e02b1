// The terminal's line discipline in canonical mode, as a pure function of the
// editing state and one key: what to echo, and what the program may read.
// It behaves like a Unix terminal with its usual settings (icanon, echo,
// echoe, echoke, echoctl, icrnl, onlcr), except that Ctrl-Z is the character
// 26 rather than a suspend, and Ctrl-H erases as Backspace does.

const encoder = new TextEncoder();

// A line holds at most this many bytes, its line end included, and so does
// all input that the program has not read yet.
export const INPUT_LIMIT = 4096;

const ENTER = '\r';
const LINE_FEED = '\n';
const END_OF_INPUT = '\x04'; // Ctrl-D
export const INTERRUPT = '\x03'; // Ctrl-C
const KILL_LINE = '\x15'; // Ctrl-U
const ERASE_WORD = '\x17'; // Ctrl-W
const DELETE = '\x7f'; // Backspace
const BACKSPACE = '\b'; // Ctrl-H
const TAB = '\t';

// The state before anything has been typed: an empty line whose first
// character would appear at column 0.
export function initialState() {
  return { line: [], column: 0 };
}

// Bytes of a line as the program reads them (UTF-8).
export function lineBytes(line) {
  return encoder.encode(line.join(''));
}

function isControl(ch) {
  const code = ch.codePointAt(0);
  return code < 32 || code === 127;
}

// How a character of the line is shown: control characters as ^X.
function shown(ch) {
  if (ch === TAB || !isControl(ch)) return ch;
  const code = ch.codePointAt(0);
  return '^' + String.fromCharCode(code === 127 ? 63 : code + 64);
}

// The screen column after the line's characters, starting at `column`, with
// tab stops every 8 columns.
function columnAfter(column, chars) {
  for (const ch of chars) {
    column = ch === TAB ? (column | 7) + 1 : column + shown(ch).length;
  }
  return column;
}

// The echo that takes the last character of `line` off the screen.
function eraseEcho(state, line) {
  const ch = line[line.length - 1];
  if (ch === TAB) {
    const before = columnAfter(state.column, line.slice(0, -1));
    return '\b'.repeat(columnAfter(before, [TAB]) - before);
  }
  return '\b \b'.repeat(shown(ch).length);
}

function isWordCharacter(ch) {
  return /^[0-9A-Za-z_]$/.test(ch);
}

// Erases characters from the end of the line while `more(line)` holds.
function eraseWhile(state, more) {
  const line = state.line.slice();
  let echo = '';
  while (line.length > 0 && more(line)) {
    echo += eraseEcho(state, line);
    line.pop();
  }
  return { state: { ...state, line }, echo, send: null, interrupt: false };
}

// Applies one key (one character of what the terminal sends) to the state.
// Returns { state, echo, send, interrupt }: `echo` is the text to show at the
// cursor; `send` is null, or the bytes the program's next reads get (an empty
// array is an end of input); `interrupt` is true for Ctrl-C, which also
// discards the line. `room` is how many bytes the unread input may still
// take (see queuedBytes); a key whose bytes would not fit is dropped, and a
// character is taken only while its line end would still fit after it.
export function typeKey(state, key, room = INPUT_LIMIT) {
  const nothing = { state, echo: '', send: null, interrupt: false };
  const size = lineBytes(state.line).length;
  switch (key) {
    case ENTER:
    case LINE_FEED:
      if (size + 1 > room) return nothing;
      return {
        state: { line: [], column: 0 },
        echo: '\r\n',
        send: encoder.encode(state.line.join('') + '\n'),
        interrupt: false,
      };
    case END_OF_INPUT:
      if (Math.max(size, 1) > room) return nothing;
      return {
        state: { line: [], column: columnAfter(state.column, state.line) },
        echo: '',
        send: lineBytes(state.line),
        interrupt: false,
      };
    case INTERRUPT:
      return { state: { line: [], column: 0 }, echo: '^C', send: null, interrupt: true };
    case DELETE:
    case BACKSPACE:
      if (state.line.length === 0) return nothing;
      return {
        state: { ...state, line: state.line.slice(0, -1) },
        echo: eraseEcho(state, state.line),
        send: null,
        interrupt: false,
      };
    case KILL_LINE:
      return eraseWhile(state, () => true);
    case ERASE_WORD: {
      // Blanks and punctuation before the word, then the word itself.
      let seenWord = false;
      return eraseWhile(state, (line) => {
        const word = isWordCharacter(line[line.length - 1]);
        if (word) seenWord = true;
        return word || !seenWord;
      });
    }
    default:
      if (size + encoder.encode(key).length + 1 > Math.min(room, INPUT_LIMIT)) return nothing;
      return {
        state: { ...state, line: [...state.line, key] },
        echo: shown(key),
        send: null,
        interrupt: false,
      };
  }
}

// Output processing of the program's bytes (onlcr: a line feed goes out as
// CR LF), and the column where the cursor stands afterwards, so that an erased
// tab takes the cursor back to where it was. Returns { state, bytes }.
export function writeOutput(state, bytes) {
  let feeds = 0;
  for (const b of bytes) if (b === 0x0a) feeds++;
  const out = new Uint8Array(bytes.length + feeds);
  let column = state.column;
  let j = 0;
  for (const b of bytes) {
    if (b === 0x0a) {
      out[j++] = 0x0d;
      column = 0;
    } else if (b === 0x0d) {
      column = 0;
    } else if (b === 0x08) {
      column = Math.max(0, column - 1);
    } else if (b === 0x09) {
      column = (column | 7) + 1;
    } else if (b >= 0x20 && (b & 0xc0) !== 0x80) {
      column++; // a UTF-8 continuation byte does not move the cursor
    }
    out[j++] = b;
  }
  // Output that arrives while a line is being typed leaves the line's
  // characters where they were; the column only counts from an empty line.
  return { state: state.line.length > 0 ? state : { ...state, column }, bytes: out };
}

// Input the program has not read yet: a list of chunks, each a line, the
// characters before a Ctrl-D, or an empty end of input.
export function emptyQueue() {
  return [];
}

// The room the queue takes: its bytes, with an end of input counted as one.
export function queuedBytes(queue) {
  return queue.reduce((n, chunk) => n + Math.max(chunk.length, 1), 0);
}

// One read of at most `capacity` bytes, as at a terminal: it returns the rest
// of the first chunk, or as much of it as fits, and never crosses into the
// next. Returns { queue, bytes }, with bytes null when nothing is queued.
export function takeRead(queue, capacity) {
  if (queue.length === 0) return { queue, bytes: null };
  const [first, ...rest] = queue;
  if (first.length <= capacity) return { queue: rest, bytes: first };
  return { queue: [first.subarray(capacity), ...rest], bytes: first.subarray(0, capacity) };
}
