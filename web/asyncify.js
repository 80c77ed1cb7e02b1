// Suspends a WebAssembly program inside an import until a Promise settles,
// with the instrumentation that binaryen's `wasm-opt --asyncify` adds: the
// program's stack is unwound into a buffer, the export returns, and once the
// Promise has its value the export is called again and rewinds to the import.
// Only the imports named to wasm-opt may suspend.

const STATE_UNWINDING = 1;
const STATE_REWINDING = 2;

// Room for the saved stack: the frames between the program's entry and a
// read are few and small.
const DATA_BYTES = 16384;

export class Suspender {
  // Wraps the imports named in `names` (of the object `imports`) so that a
  // Promise they return suspends the program; returns the new imports.
  constructor(imports, names) {
    this.exports = null;
    this.data = 0;
    this.pending = null;
    this.value = undefined;
    this.imports = { ...imports };
    for (const name of names) {
      const original = imports[name];
      if (original) this.imports[name] = (...args) => this.#call(original, args);
    }
  }

  // Binds the instance; reserves the buffer in a page of its own at the end
  // of memory, which the program's allocator never hands out.
  attach(instance) {
    this.exports = instance.exports;
    if (typeof this.exports.asyncify_start_unwind !== 'function') {
      throw new Error('the module was not built with wasm-opt --asyncify');
    }
    const memory = this.exports.memory;
    this.data = memory.grow(Math.ceil((DATA_BYTES + 8) / 65536)) * 65536;
  }

  #call(original, args) {
    if (this.exports.asyncify_get_state() === STATE_REWINDING) {
      this.exports.asyncify_stop_rewind();
      const value = this.value;
      this.value = undefined;
      return value;
    }
    const result = original(...args);
    if (!(result instanceof Promise)) return result;
    this.pending = result;
    const view = new DataView(this.exports.memory.buffer);
    view.setUint32(this.data, this.data + 8, true);
    view.setUint32(this.data + 4, this.data + 8 + DATA_BYTES, true);
    this.exports.asyncify_start_unwind(this.data);
    return 0; // not seen by the program: it is unwinding
  }

  // Calls the export `entry` with `args` to its end, waiting out every
  // suspension; resolves with what it returns, rejects with what it throws.
  async run(entry, ...args) {
    let result = this.exports[entry](...args);
    while (this.exports.asyncify_get_state() === STATE_UNWINDING) {
      this.exports.asyncify_stop_unwind();
      this.value = await this.pending;
      this.pending = null;
      this.exports.asyncify_start_rewind(this.data);
      result = this.exports[entry](...args);
    }
    return result;
  }
}
