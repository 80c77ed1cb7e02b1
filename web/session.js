// One run of the program at the terminal, apart from the page: the keys go
// through the line discipline, their echo goes to the screen, and what they
// send waits in the queue until the program reads it. A pasted block is typed
// line by line, each line when the program asks for its next answer, so that
// the screen shows it as if typed. Ctrl-C ends the program at once.
//
// The page (main.js) connects it: the worker's messages to output() and
// read(), the terminal's keys to type() and paste(), the on-screen keys to
// press(). Nothing here touches the DOM, so node's test runner runs it.

import {
  INPUT_LIMIT,
  emptyQueue,
  initialState,
  queuedBytes,
  takeRead,
  typeKey,
  writeOutput,
} from './line-discipline.js';

// What the terminal sends for each of the on-screen keys: the keys a phone's
// keyboard lacks. The arrows send what a keyboard's arrows send, which the
// line discipline takes as characters, as a terminal in canonical mode does.
export const SCREEN_KEYS = Object.freeze({
  interrupt: '\x03', // Ctrl-C
  endOfInput: '\x04', // Ctrl-D
  enter: '\r',
  left: '\x1b[D',
  right: '\x1b[C',
  up: '\x1b[A',
  down: '\x1b[B',
});

// A pasted text as keys: a line end of any system is one Enter, as the
// terminal would send it.
export function pastedKeys(text) {
  return [...text.replace(/\r\n?|\n/g, '\r')];
}

export class Session {
  // `host` takes what the session decides:
  //   write(data)     shows text or bytes on the terminal
  //   answer(bytes)   answers the program's waiting read (empty: end of input)
  //   interrupt()     ends the program now (Ctrl-C)
  //   state(name)     'reading' while the program waits with nothing to read,
  //                   'running' once it has its answer
  //
  // With `holdMs` above 0, what the session shows along with an answer (the
  // echo of its Enter, the change of state) waits until the program's next
  // output or read, or at most holdMs, and then goes to the host at once,
  // echo and reply in one write. A quick reply then reaches the screen in
  // the same frame as its Enter instead of the frame after the echo's.
  // `timers` gives setTimeout and clearTimeout for that wait.
  constructor(host, { holdMs = 0, timers = globalThis } = {}) {
    this.host = host;
    this.holdMs = holdMs;
    this.timers = timers;
    this.discipline = initialState();
    this.queue = emptyQueue();
    this.capacity = 0; // the waiting read's capacity, 0 while none waits
    this.reads = 0; // reads answered so far
    this.pasted = []; // keys of a pasted block not yet typed
    this.ended = false;
    this.pending = null; // ['write', data] and ['state', name] not yet given to the host
    this.held = false; // whether `pending` waits for the program's reply
    this.holdTimer = null;
  }

  // Bytes the program wrote, on their way to the screen.
  output(bytes) {
    if (this.ended) return;
    const { state, bytes: shown } = writeOutput(this.discipline, bytes);
    this.discipline = state;
    this.#batch(() => this.#write(shown), true);
  }

  // The program waits for a read of at most `capacity` bytes.
  read(capacity) {
    if (this.ended) return;
    this.capacity = capacity;
    this.#batch(() => this.#answer(), true);
  }

  // Gives the host at once whatever still waits for the program's reply
  // (the page calls it when the program ends).
  flush() {
    if (this.holdTimer !== null) this.timers.clearTimeout(this.holdTimer);
    this.holdTimer = null;
    // What waited for the reply goes with it, its writes as one, so that the
    // terminal parses them together.
    const join = this.held;
    this.held = false;
    const pending = this.pending ?? [];
    this.pending = null;
    if (join) {
      // The screen first, then the changes of state, in order.
      const writes = pending.filter(([kind]) => kind === 'write').map(([, data]) => data);
      if (writes.length > 0) this.host.write(writes.length === 1 ? writes[0] : joinBytes(writes));
      for (const [kind, name] of pending) if (kind === 'state') this.host.state(name);
      return;
    }
    for (const [kind, value] of pending) this.host[kind](value);
  }

  // Runs one step of the session, gathering what it shows. When the step
  // answered a read and holding is on, that waits for the program's reply
  // (the next batch from the program) or for holdMs. A key typed meanwhile
  // gives the host what waits first, so that every key is echoed at once,
  // as a terminal does. Otherwise it goes to the host at the end of the step.
  #batch(step, fromProgram = false) {
    if (!fromProgram && this.held) this.flush();
    const reads = this.reads;
    if (this.holdMs > 0) this.pending ??= [];
    step();
    if (this.ended) return;
    if (this.holdMs > 0 && this.reads > reads) {
      if (!this.held) {
        this.held = true;
        this.holdTimer = this.timers.setTimeout(() => {
          this.holdTimer = null;
          this.flush();
        }, this.holdMs);
      }
    } else if (fromProgram || !this.held) {
      this.flush();
    }
  }

  #write(data) {
    if (this.pending) this.pending.push(['write', data]);
    else this.host.write(data);
  }

  #state(name) {
    if (this.pending) this.pending.push(['state', name]);
    else this.host.state(name);
  }

  // What the terminal sends for one key: a character, or the several
  // characters of a key such as an arrow. It is echoed and edited at once,
  // while the program runs too, as a terminal does; only while a pasted
  // block is still being typed does it wait its turn after the block.
  type(data) {
    if (this.ended) return;
    this.#batch(() => {
      const keys = [...data];
      if (this.pasted.length > 0 && !keys.includes(SCREEN_KEYS.interrupt)) {
        this.pasted.push(...keys);
      } else {
        if (keys.includes(SCREEN_KEYS.interrupt)) this.pasted = [];
        for (const key of keys) {
          this.#typeOne(key);
          if (this.ended) return;
        }
      }
      this.#answer();
    });
  }

  // A pasted block; Ctrl-C in it stops the program, as typed.
  paste(text) {
    if (this.ended) return;
    this.#batch(() => {
      const keys = pastedKeys(text);
      if (keys.includes(SCREEN_KEYS.interrupt)) {
        this.pasted = [];
        this.#typeOne(SCREEN_KEYS.interrupt);
        return;
      }
      this.pasted.push(...keys);
      this.#answer();
    });
  }

  // One of the on-screen keys, by its name in SCREEN_KEYS.
  press(name) {
    const data = SCREEN_KEYS[name];
    if (data === undefined) throw new RangeError(`no on-screen key ${name}`);
    this.type(data);
  }

  // Answers the waiting read from the queue. When nothing is queued, the
  // next keys of a pasted block are typed until they send something.
  #answer() {
    if (this.ended || this.capacity === 0) return;
    while (this.queue.length === 0 && this.pasted.length > 0) {
      this.#typeOne(this.pasted.shift());
      if (this.ended) return;
    }
    const { queue, bytes } = takeRead(this.queue, this.capacity);
    if (bytes === null) {
      this.#state('reading');
      return;
    }
    this.queue = queue;
    this.capacity = 0;
    this.reads++;
    this.#state('running');
    this.host.answer(bytes);
  }

  // Puts one key through the line discipline: echoes it, and queues what it
  // sends to the program.
  #typeOne(key) {
    const result = typeKey(this.discipline, key, INPUT_LIMIT - queuedBytes(this.queue));
    this.discipline = result.state;
    if (result.echo) this.#write(result.echo);
    if (result.interrupt) {
      this.ended = true;
      this.pasted = [];
      this.#write('\r\n');
      this.flush();
      this.host.interrupt();
    } else if (result.send !== null) {
      this.queue = [...this.queue, result.send];
    }
  }
}

const encoder = new TextEncoder();

// Texts and bytes as one run of bytes.
function joinBytes(parts) {
  const chunks = parts.map((part) => (typeof part === 'string' ? encoder.encode(part) : part));
  const out = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}

// The letter of a key event, on any keyboard layout that has Latin letters.
function letterOf(event) {
  if (/^[a-z]$/i.test(event.key ?? '')) return event.key.toLowerCase();
  const match = /^Key([A-Z])$/.exec(event.code ?? '');
  return match ? match[1].toLowerCase() : '';
}

// What a key does to the clipboard, as in web terminals: 'copy', 'paste', or
// null for a key that goes to the program. Ctrl+C copies only when text is
// selected, and interrupts otherwise; Ctrl+Shift+C and Ctrl+Insert copy;
// Ctrl+V, Ctrl+Shift+V and Shift+Insert paste; on macOS, Cmd+C and Cmd+V.
// `event` has the fields of a KeyboardEvent (key, code, ctrlKey, shiftKey,
// altKey, metaKey).
export function clipboardAction(event, hasSelection, onMac = false) {
  const { ctrlKey: ctrl, shiftKey: shift, altKey: alt, metaKey: meta } = event;
  if (alt) return null;
  const letter = letterOf(event);
  if (onMac && meta && !ctrl) {
    if (letter === 'c') return 'copy';
    if (letter === 'v') return 'paste';
    return null;
  }
  if (meta) return null;
  if (event.key === 'Insert') {
    if (shift && !ctrl) return 'paste';
    if (ctrl && !shift) return 'copy';
    return null;
  }
  if (!ctrl) return null;
  if (letter === 'c') return shift || hasSelection ? 'copy' : null;
  if (letter === 'v') return 'paste';
  return null;
}
