// Reads the estimates that the program prints, from its output as it
// comes: the progress lines and the result blocks. It only reads; the bytes
// go on to the screen as they were. Nothing here touches the DOM, so node's
// test runner runs it.
//
// The records it knows (the count right-justified, the estimate in 20
// columns with 15 decimals, asterisks where a number is too wide):
//   For EULERS METHOD &       10 TERMS/THROWS PI=    3.049361635982070
//   For BROUNCKER METHOD       10 TERMS CALCULATED
//   For INSCRIBED/CIRCUMSCRIBED METHOD &       10 SIDES
//   PI(INSCR)=    3.215390309173472 PI(CIRCUM)=    3.105828541230249
//   Method  1 EULERS METHOD FOR         25 TERMS
//       ESTIMATED VALUE FOR PI IS    3.103923391700576
// and the other result blocks: Japanese with its count on a line of its
// own, the polygons' two estimates, the needles' "PI IS", the arctangent
// identity's and the dump's, which have no count.

// The menu's choices: number, the name as the program prints it, a short
// name for people, and what the count counts, as the result block says it.
export const CHOICES = Object.freeze([
  { number: 1, key: 'euler', name: 'EULERS METHOD', short: 'Euler', unit: 'terms' },
  { number: 2, key: 'arctan', name: 'ARCTAN METHOD', short: 'Arctangent', unit: null },
  { number: 3, key: 'japanese', name: 'JAPANESE METHOD', short: 'Japanese', unit: 'terms' },
  { number: 4, key: 'gregory', name: 'GREGORY METHOD', short: 'Gregory', unit: 'terms' },
  { number: 5, key: 'polygons', name: 'INSCRIBED/CIRCUMSCRIBED METHOD', short: 'Polygons', unit: 'sides' },
  { number: 6, key: 'monteCarlo', name: 'MONTE CARLO METHOD', short: 'Monte Carlo', unit: 'throws' },
  { number: 7, key: 'brouncker', name: 'BROUNCKER METHOD', short: 'Brouncker', unit: 'terms' },
  { number: 8, key: 'dump', name: 'DUMP PI', short: 'Dump', unit: null },
].map(Object.freeze));

// Each choice's number by its key: CHOICE.dump is 8.
export const CHOICE = Object.freeze(Object.fromEntries(CHOICES.map((c) => [c.key, c.number])));

const byName = new Map(CHOICES.map((c) => [c.name, c.number]));
const escape = (text) => text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
const NAMES = `(${CHOICES.map((c) => escape(c.name)).join('|')})`;
// A real in 20 columns with 15 decimals, or 20 asterisks; an integer in w
// columns, or w asterisks.
const REAL = '([ .\\d*-]{20})';
const integer = (w) => `([ \\d*-]{${w}})`;

// A real's field as { printed, value }: value null when it shows asterisks.
// Null when the text is not such a field at all.
function real(field) {
  const printed = field.trim();
  if (/^\*{20}$/.test(field)) return { printed, value: null };
  if (!/^ *-?\d*\.\d{15}$/.test(field)) return null;
  return { printed, value: Number(printed) };
}

// An integer's field: the number, null for asterisks, undefined when the
// text is no such field.
function count(field) {
  const text = field.trim();
  if (/^\*+$/.test(text) && text.length === field.length) return null;
  if (!/^ *-?\d+$/.test(field)) return undefined;
  return Number(text);
}

// Records that end with a field of fixed width or a literal: complete as
// soon as their last character has come, before their line end, which the
// program writes only when its next record begins. A progress line may
// follow a prompt on the same line (where the answer was not echoed), so
// it is looked for anywhere in the line; the rest start their line.
const PROGRESS = new RegExp(`For ${NAMES} & ${integer(8)} TERMS/THROWS PI= ${REAL}$`);
const PROGRESS_COUNT_ONLY = new RegExp(`For ${NAMES} ${integer(8)} TERMS CALCULATED$`);
const PROGRESS_SIDES = new RegExp(`For ${NAMES} & ${integer(8)} SIDES$`);
const PROGRESS_PAIR = new RegExp(`^PI\\(INSCR\\)= ${REAL} PI\\(CIRCUM\\)= ${REAL}$`);
const VALUE_LINES = [
  // [pattern, the choices whose block ends with it, or continues with it]
  [new RegExp(`^ *ESTIMATED VALUE FOR PI IS ${REAL}$`), [CHOICE.euler, CHOICE.japanese, CHOICE.gregory, CHOICE.brouncker]],
  [new RegExp(`^PI IS ${REAL}$`), [CHOICE.monteCarlo]],
  [new RegExp(`^INSCRIBED CIRCLE EST OF PI IS ${REAL}$`), [CHOICE.polygons]],
  [new RegExp(`^CIRCUMSCRIBED CIRCLE EST OF PI IS ${REAL}$`), [CHOICE.polygons]],
];
const DUMP_HEADING = new RegExp(`^DUMP PI TO ${integer(10)} DECIMAL PLACES BELOW$`);
// The first line of a result block, read once the line has ended: the
// Japanese method's line ends after the name, the polygons' has no blank
// before FOR.
const RESULT_HEAD = new RegExp(`^Method ${integer(2)} ${NAMES}(?: ?FOR ${integer(10)} (?:TERMS|THROWS))?$`);
const RESULT_COUNT_LINE = new RegExp(`^FOR ${integer(10)} TERMS$`);
const DIRECT_HEAD = /^Method 2 ARCTAN METHOD$/;

// An unended line keeps at most this many characters: more than any record
// of the program, so that no output makes the reader grow.
const LINE_KEPT = 256;

export class EstimateReader {
  constructor() {
    this.decoder = new TextDecoder('latin1');
    this.reset();
  }

  // Forgets a line or a block begun and not finished, as when the program
  // starts again.
  reset() {
    this.line = ''; // the current line, without its CRs
    this.done = 0; // how much of it has been read as records
    this.pending = null; // a block waiting for its next line
  }

  // Reads `bytes` (a Uint8Array or a string) of the program's output and
  // returns the records completed by them, in order, each one of
  //   { kind: 'progress' | 'result', choice, count, estimates }
  //   { kind: 'uncounted', choice }   a run of choice 2 or 8, which has no count
  // `count` is a number, or null where the program printed asterisks;
  // `estimates` holds { printed, value } for each estimate of the record
  // (none for Brouncker's progress lines, two for the polygons').
  read(bytes) {
    const text = typeof bytes === 'string' ? bytes : this.decoder.decode(bytes, { stream: true });
    const found = [];
    let from = 0;
    for (;;) {
      const end = text.indexOf('\n', from);
      this.#append(text.slice(from, end < 0 ? text.length : end));
      this.#scan(found, end >= 0);
      if (end < 0) break;
      this.line = '';
      this.done = 0;
      from = end + 1;
    }
    return found;
  }

  #append(part) {
    this.line += part.replaceAll('\r', '');
    if (this.line.length > LINE_KEPT) {
      const cut = this.line.length - LINE_KEPT;
      this.line = this.line.slice(cut);
      this.done = Math.max(0, this.done - cut);
    }
  }

  // Reads what is new in the current line; `ended` when its line end has
  // come.
  #scan(found, ended) {
    const rest = this.line.slice(this.done);
    const whole = this.done === 0;
    if (rest === '' && !whole) return;
    const record = this.#record(rest, whole, ended);
    if (record === undefined) return;
    this.done = this.line.length;
    if (record !== null) found.push(record);
  }

  // The record that `text` completes: a record, null for a line that was
  // read but completes none, undefined for one that is not read (yet).
  #record(text, whole, ended) {
    const pending = this.pending;
    let m;
    if (pending?.kind === 'progress') {
      // The polygons' progress line: its estimates on the next line.
      if (whole && (m = PROGRESS_PAIR.exec(text))) {
        this.pending = null;
        const estimates = [real(m[1]), real(m[2])];
        if (estimates.includes(null)) return null;
        return { ...pending, estimates };
      }
      if (!ended) return undefined;
      this.pending = null;
    }
    if ((m = PROGRESS.exec(text))) {
      const estimate = real(m[3]);
      const n = count(m[2]);
      if (estimate === null || n === undefined) return null;
      this.pending = null;
      return { kind: 'progress', choice: byName.get(m[1]), count: n, estimates: [estimate] };
    }
    if ((m = PROGRESS_COUNT_ONLY.exec(text))) {
      const n = count(m[2]);
      if (n === undefined) return null;
      this.pending = null;
      return { kind: 'progress', choice: byName.get(m[1]), count: n, estimates: [] };
    }
    if ((m = PROGRESS_SIDES.exec(text))) {
      const n = count(m[2]);
      this.pending = n === undefined ? null : { kind: 'progress', choice: byName.get(m[1]), count: n };
      return null;
    }
    if (!whole) return ended ? null : undefined;
    if (pending?.kind === 'result') {
      if (pending.count === undefined) {
        // Japanese: the count on its own line.
        if (!ended) return undefined;
        m = RESULT_COUNT_LINE.exec(text);
        const n = m ? count(m[1]) : undefined;
        this.pending = n === undefined ? null : { ...pending, count: n };
        return null;
      }
      for (const [pattern, choices] of VALUE_LINES) {
        if (!choices.includes(pending.choice) || !(m = pattern.exec(text))) continue;
        const estimate = real(m[1]);
        if (estimate === null) break;
        const estimates = [...pending.estimates, estimate];
        // The polygons' block has two estimates, every other one.
        if (pending.choice === CHOICE.polygons && estimates.length < 2) {
          this.pending = { ...pending, estimates };
          return null;
        }
        this.pending = null;
        return { kind: 'result', choice: pending.choice, count: pending.count, estimates };
      }
      if (!ended) return undefined;
      this.pending = null;
    }
    if ((m = DUMP_HEADING.exec(text))) {
      this.pending = null;
      return count(m[1]) === undefined ? null : { kind: 'uncounted', choice: CHOICE.dump };
    }
    if (!ended) return undefined;
    this.pending = null;
    if (DIRECT_HEAD.test(text)) return { kind: 'uncounted', choice: CHOICE.arctan };
    if ((m = RESULT_HEAD.exec(text))) {
      const choice = byName.get(m[2]);
      if (count(m[1]) !== choice || choice === CHOICE.arctan || choice === CHOICE.dump) return null;
      // A head without its count is the Japanese method's alone: the count
      // comes on the next line.
      if (m[3] === undefined && choice !== CHOICE.japanese) return null;
      const n = m[3] === undefined ? undefined : count(m[3]);
      if (m[3] !== undefined && n === undefined) return null;
      this.pending = { kind: 'result', choice, count: n, estimates: [] };
    }
    return null;
  }
}
