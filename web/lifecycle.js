// The program's runs on the page: each run is a worker with the program in
// it and a session between it and the terminal. A run starts, shows in the
// status line what the program is doing, hands what the program writes to
// the screen reader's replies, and ends by itself (its exit, an error) or by
// Ctrl-C; then Enter or Start again starts the next. Start again also ends a
// run under way and starts a new one.

import { PROGRAM_URL, createWorker } from './assets.js';
import { loadProgram } from './load-program.js';
import { Session } from './session.js';

// The program is said to be computing only once a run has lasted this long,
// so that a quick answer does not flicker the status line.
const COMPUTING_AFTER_MS = 300;
// The echo of an Enter that answers the program waits this long at most for
// the program's reply, so that a quick reply is drawn in the same frame as
// the echo rather than one frame after it.
const ANSWER_HOLD_MS = 10;

export class Lifecycle {
  #terminal;
  #status;
  #restart;
  #replies;
  #run = null; // the run under way: its worker and its session, or null
  #computingTimer = 0;
  // The compiled program: kept once it has compiled, so that a restart only
  // instantiates it; a failed fetch or compile is not kept, and the next
  // start fetches again, past the browser's cache.
  #compiled = null;
  #failedBefore = false;
  #onWritten = []; // what runs once the session next writes to the terminal

  // `terminal` is the xterm.js terminal; `status` the status line,
  // `restart` the Start again button, and `replies` a Replies (replies.js).
  constructor({ terminal, status, restart, replies }) {
    this.#terminal = terminal;
    this.#status = status;
    this.#restart = restart;
    this.#replies = replies;
  }

  // Whether the program runs with its answer (which the page may show some
  // milliseconds late, see ANSWER_HOLD_MS).
  running() {
    return this.#run !== null && this.#run.session.capacity === 0;
  }

  // The session of the run under way, or null between runs.
  get session() {
    return this.#run?.session ?? null;
  }

  // What the terminal sends for a key: to the session, or, between runs,
  // an Enter that starts the next run.
  typed(data) {
    if (this.#run === null) {
      if (data === '\r') this.start();
      return;
    }
    this.#run.session.type(data);
  }

  // Runs `then` once the terminal has taken the session's next write (in
  // the task where xterm.js parses it), or at once between runs: a change to
  // the page that waits for the reply to an answer is then drawn in the
  // reply's frame. Made any earlier, it would have the browser draw a frame
  // of its own before xterm.js parses the reply, a frame late.
  onceWritten(then) {
    if (this.#run === null) then();
    else this.#onWritten.push(then);
  }

  paste(text) {
    if (this.#run !== null && text !== '') this.#run.session.paste(text);
  }

  // The state shows in the page's data-state and data-reads (the style sheet
  // and the tests go by them); the status line, which a screen reader reads
  // out, says it in words.
  #setState(state, text) {
    document.body.dataset.state = state;
    if (text !== undefined) this.#status.textContent = text;
  }

  #showRunning(current) {
    clearTimeout(this.#computingTimer);
    this.#setState('running');
    this.#computingTimer = setTimeout(() => {
      if (this.#run === current && document.body.dataset.state === 'running') {
        this.#status.textContent = 'The program is computing…';
      }
    }, COMPUTING_AFTER_MS);
  }

  // Ends the run under way, if any, and starts a new one. The new run's
  // screen begins on a line of its own.
  restart() {
    const run = this.#run;
    if (run !== null) {
      clearTimeout(this.#computingTimer);
      run.session.flush();
      run.session.ended = true;
      run.worker.terminate();
      this.#run = null;
      this.#terminal.write('\r\n');
    }
    this.start();
  }

  async start() {
    document.body.dataset.reads = '0';
    this.#replies.start();
    this.#setState('loading', 'Loading the program…');
    // The worker starts while the module is fetched and compiled.
    const worker = createWorker();
    const current = {
      worker,
      heard: false, // whether the worker has sent anything yet
      session: new Session({
        write: (data) => {
          if (this.#onWritten.length === 0) {
            this.#terminal.write(data);
            return;
          }
          const waiting = this.#onWritten.splice(0);
          this.#terminal.write(data, () => waiting.forEach((then) => then()));
        },
        answer: (bytes) => worker.postMessage({ type: 'input', bytes }),
        interrupt: () => this.#ended('interrupted', 'Ctrl-C ended the program.'),
        state: (state) => {
          document.body.dataset.reads = String(current.session.reads);
          // An answer to a question that waited for it: the next reply is
          // a fresh one for the screen reader.
          if (state === 'running' && document.body.dataset.state === 'reading') this.#replies.answer();
          if (state === 'reading') {
            clearTimeout(this.#computingTimer);
            this.#setState('reading', 'The program is waiting for your answer.');
          } else {
            this.#showRunning(current);
          }
        },
      }, { holdMs: ANSWER_HOLD_MS }),
    };
    this.#run = current;
    worker.onmessage = ({ data }) => {
      if (this.#run !== current) return;
      current.heard = true;
      this.#onProgramMessage(current, data);
    };
    worker.onerror = (event) => {
      if (this.#run !== current) return;
      event.preventDefault();
      const why = event.message
        ? `The program's worker crashed: ${event.message}.`
        : current.heard
          ? "The program's worker crashed."
          : "The program's worker (worker.js) could not be loaded.";
      this.#ended('error', why);
    };
    worker.onmessageerror = () => {
      if (this.#run === current) this.#ended('error', "The program's worker sent a message the page could not read.");
    };
    this.#terminal.focus();
    if (worker.early) {
      // The early worker has most likely run the program to its first
      // question already; it asks for the module only where it has not.
      this.#showRunning(current);
      worker.postMessage({ type: 'start' });
    } else {
      await this.#sendModule(current);
    }
  }

  #programModule() {
    this.#compiled ??= loadProgram(PROGRAM_URL, { reload: this.#failedBefore }).catch((error) => {
      this.#compiled = null;
      this.#failedBefore = true;
      throw error;
    });
    return this.#compiled;
  }

  // Fetches and compiles the program (once per page) and gives it to the
  // run's worker.
  async #sendModule(current) {
    let module;
    try {
      module = await this.#programModule();
    } catch (error) {
      if (this.#run === current) this.#ended('error', `The program could not be loaded: ${error.message}`);
      return;
    }
    if (this.#run !== current) return; // the worker failed meanwhile
    this.#showRunning(current);
    current.worker.postMessage({ type: 'start', module });
  }

  #onProgramMessage(current, message) {
    const { session } = current;
    switch (message.type) {
      case 'module-wanted':
        this.#sendModule(current);
        break;
      case 'output':
        this.#replies.output(message.bytes);
        session.output(message.bytes);
        break;
      case 'read':
        // Once the terminal has parsed what came before the read: the
        // announcement and the status line change in the frame that draws
        // the reply (see onceWritten).
        this.#terminal.write('', () => {
          if (this.#run !== current) return;
          this.#replies.question();
          session.read(message.capacity);
        });
        break;
      case 'exit':
        this.#ended('exited', `The program ended with exit status ${message.status}.`);
        break;
      case 'error':
        this.#ended('error', `The program stopped with an error: ${message.message}.`);
        break;
    }
  }

  #ended(state, text) {
    clearTimeout(this.#computingTimer);
    const run = this.#run;
    if (run !== null) {
      run.session.flush();
      run.session.ended = true;
      run.worker.terminate();
      this.#run = null;
    }
    this.#replies.question();
    this.#setState(state, `${text} Press Enter or Start again to restart it.`);
    this.#restart.focus();
  }
}
