// One run of the program at the terminal, apart from the page: the keys go
// through the line discipline, their echo goes to the screen, and what they
// send waits in the queue until the program reads it. A pasted block is typed
// line by line, each line when the program asks for its next answer, so that
// the screen shows it as if typed. Ctrl-C ends the program at once.
//
// The page connects it (lifecycle.js): the worker's messages to output()
// and read(), the terminal's keys and the on-screen keys to type(), a paste
// to paste(). Nothing here touches the DOM, so node's test runner runs it.

import {
  INPUT_LIMIT,
  INTERRUPT,
  emptyQueue,
  initialState,
  queuedBytes,
  takeRead,
  typeKey,
  writeOutput,
} from './line-discipline.js';

// A pasted text as keys: a line end of any system is one Enter, as the
// terminal would send it.
export function pastedKeys(text) {
  return [...text.replace(/\r\n?|\n/g, '\r')];
}

// What the session shows along with an answer (the echo of its Enter, the
// change of state), held until the program replies so that echo and reply
// reach the screen in one write. Its invariant: the timer runs exactly while
// gathered items wait for the program's reply; when it runs out, or a key is
// typed, or the reply comes, release() gives them to the host.
class EchoHold {
  #host;
  #timers;
  #items = null; // ['write', data] and ['state', name] not yet given to the host
  #timer = null;

  constructor(host, timers) {
    this.#host = host;
    this.#timers = timers;
  }

  // Whether what is gathered waits for the program's reply.
  get waiting() {
    return this.#timer !== null;
  }

  // From here on, writes and states are gathered rather than shown.
  gather() {
    this.#items ??= [];
  }

  write(data) {
    if (this.#items) this.#items.push(['write', data]);
    else this.#host.write(data);
  }

  state(name) {
    if (this.#items) this.#items.push(['state', name]);
    else this.#host.state(name);
  }

  // What is gathered waits for the reply, for at most `ms`.
  wait(ms) {
    this.#items ??= [];
    this.#timer ??= this.#timers.setTimeout(() => this.release(), ms);
  }

  // Gives the host what is gathered, and stops gathering. What waited for
  // the reply goes with it, its writes as one, so that the terminal parses
  // them together: the screen first, then the changes of state, in order.
  release() {
    const joined = this.#timer !== null;
    if (joined) this.#timers.clearTimeout(this.#timer);
    this.#timer = null;
    const items = this.#items ?? [];
    this.#items = null;
    if (!joined) {
      for (const [kind, value] of items) this.#host[kind](value);
      return;
    }
    const writes = items.filter(([kind]) => kind === 'write').map(([, data]) => data);
    if (writes.length > 0) this.#host.write(writes.length === 1 ? writes[0] : joinBytes(writes));
    for (const [kind, name] of items) if (kind === 'state') this.#host.state(name);
  }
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
    this.hold = new EchoHold(host, timers);
    this.discipline = initialState();
    this.queue = emptyQueue();
    this.capacity = 0; // the waiting read's capacity, 0 while none waits
    this.reads = 0; // reads answered so far
    this.pasted = []; // keys of a pasted block not yet typed
    this.ended = false;
  }

  // Bytes the program wrote, on their way to the screen.
  output(bytes) {
    if (this.ended) return;
    const { state, bytes: shown } = writeOutput(this.discipline, bytes);
    this.discipline = state;
    this.#batch(() => this.hold.write(shown), true);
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
    this.hold.release();
  }

  // The line being typed, as text.
  get line() {
    return this.discipline.line.join('');
  }

  // Runs one step of the session. When the step answered a read and holding
  // is on, what it shows waits for the program's reply (the next batch from
  // the program) or for holdMs. A key typed meanwhile releases what waits
  // first, so that every key is echoed at once, as a terminal does.
  // Otherwise what the step shows goes to the host at its end.
  #batch(step, fromProgram = false) {
    if (!fromProgram && this.hold.waiting) this.hold.release();
    const reads = this.reads;
    if (this.holdMs > 0) this.hold.gather();
    step();
    if (this.ended) return;
    if (this.holdMs > 0 && this.reads > reads) this.hold.wait(this.holdMs);
    else if (fromProgram || !this.hold.waiting) this.hold.release();
  }

  // What the terminal sends for one key: a character, or the several
  // characters of a key such as an arrow. It is echoed and edited at once,
  // while the program runs too, as a terminal does; only while a pasted
  // block is still being typed does it wait its turn after the block.
  type(data) {
    if (this.ended) return;
    this.#batch(() => {
      const keys = [...data];
      if (this.pasted.length > 0 && !keys.includes(INTERRUPT)) {
        this.pasted.push(...keys);
      } else {
        if (keys.includes(INTERRUPT)) this.pasted = [];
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
      if (keys.includes(INTERRUPT)) {
        this.pasted = [];
        this.#typeOne(INTERRUPT);
        return;
      }
      this.pasted.push(...keys);
      this.#answer();
    });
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
      this.hold.state('reading');
      return;
    }
    this.queue = queue;
    this.capacity = 0;
    this.reads++;
    this.hold.state('running');
    this.host.answer(bytes);
  }

  // Puts one key through the line discipline: echoes it, and queues what it
  // sends to the program.
  #typeOne(key) {
    const result = typeKey(this.discipline, key, INPUT_LIMIT - queuedBytes(this.queue));
    this.discipline = result.state;
    if (result.echo) this.hold.write(result.echo);
    if (result.interrupt) {
      this.ended = true;
      this.pasted = [];
      this.hold.write('\r\n');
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
