// The runs of a session as the plot shows them: each run of a looping
// method is a series of points, |estimate - pi| against the count, from the
// records that estimates.js reads. Also the methods' error laws, the axes'
// decades, and the words for numbers and for a finished run. Nothing here
// touches the DOM, so node's test runner runs it.

import { CHOICE, CHOICES } from './estimates.js';

// Each method's error against the count N, the first term of its
// expansion: a / N^power. The polygons have two estimates, the tangent's
// above pi and the sine's below it; the needles' law is one standard
// deviation.
export const ERROR_LAWS = Object.freeze({
  [CHOICE.euler]: [{ a: 0.955, power: 1, text: '0.955/N' }],
  [CHOICE.japanese]: [{ a: 2, power: 1, text: '2/N' }],
  [CHOICE.gregory]: [{ a: 1, power: 1, text: '1/N' }],
  [CHOICE.polygons]: [{ a: 10.3, power: 2, text: '10.3/N²' }, { a: 5.2, power: 2, text: '5.2/N²' }],
  [CHOICE.monteCarlo]: [{ a: 4.6, power: 0.5, text: '4.6/√N' }],
  [CHOICE.brouncker]: [{ a: 1, power: 1, text: '1/N' }],
});

// The runs kept: beyond this many the oldest goes, so that a long session
// keeps the page small.
export const MOST_RUNS = 100;

export const choiceOf = (number) => CHOICES[number - 1];

const SUPERSCRIPT = { '-': '⁻', 0: '⁰', 1: '¹', 2: '²', 3: '³', 4: '⁴', 5: '⁵', 6: '⁶', 7: '⁷', 8: '⁸', 9: '⁹' };

// 10 to the power `exponent`, as 10⁻⁶.
export const powerOfTen = (exponent) => `10${[...String(exponent)].map((c) => SUPERSCRIPT[c]).join('')}`;

// A whole number with a comma between groups of three digits: 1,000,000.
export const grouped = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');

// An error in two significant digits: 9.5·10⁻⁴; 3.1 and 0 as they are.
export function errorText(error) {
  if (error === 0) return '0';
  let exponent = Math.floor(Math.log10(error));
  let mantissa = Number((error / 10 ** exponent).toFixed(1));
  if (mantissa >= 10) {
    mantissa /= 10;
    exponent += 1;
  }
  const digits = mantissa.toFixed(1);
  return exponent === 0 ? digits : `${digits}·${powerOfTen(exponent)}`;
}

// The count of a point as words: "1,000 terms", "1 throw".
export function countText(count, unit) {
  if (count === null) return `a count too wide to print, in ${unit}`;
  return `${grouped(count)} ${Math.abs(count) === 1 ? unit.replace(/s$/, '') : unit}`;
}

// The estimates of one record as points: where each stands on the axes, or
// x or y null where it cannot stand on log axes (a count below 1 or shown
// as asterisks, an error of 0 or an estimate shown as asterisks). A polygon
// progress line counts the steps, the triangle the first: it stands at its
// number of sides, two more.
function pointsOf(record) {
  const sides = record.choice === CHOICE.polygons && record.kind === 'progress' ? 2 : 0;
  const x = record.count !== null && record.count >= 1 ? record.count + sides : null;
  return record.estimates.map(({ printed, value }, which) => {
    const error = value === null ? null : Math.abs(value - Math.PI);
    return { kind: record.kind, count: record.count, sides: sides ? x : null, which, printed, value, error,
      x, y: error !== null && error > 0 ? error : null };
  });
}

export class Convergence {
  constructor({ mostRuns = MOST_RUNS } = {}) {
    this.mostRuns = mostRuns;
    this.runs = [];
    this.numbered = 0; // runs numbered so far, the cleared included
  }

  // The run still receiving progress lines, or null.
  get open() {
    const last = this.runs.at(-1);
    return last && !last.done ? last : null;
  }

  // Takes one record of estimates.js. Returns what changed:
  //   { added: [points], run, finished, dropped: [runs] }
  // `finished` is the run when this record was its result; `dropped` the
  // oldest runs let go to stay within mostRuns. Progress lines without an
  // estimate (Brouncker's) only begin a run; a run of choice 2 or 8 ends the
  // run still open and adds nothing.
  add(record) {
    const dropped = [];
    if (record.kind === 'uncounted') {
      this.stop();
      return { added: [], run: null, finished: null, dropped };
    }
    let run = this.open;
    if (run !== null && run.choice !== record.choice) {
      this.stop();
      run = null;
    }
    if (run === null) {
      this.numbered += 1;
      run = { number: this.numbered, choice: record.choice, count: undefined, done: false, stopped: false, points: [] };
      this.runs.push(run);
      while (this.runs.length > this.mostRuns) dropped.push(this.runs.shift());
    }
    const added = pointsOf(record);
    run.points.push(...added);
    let finished = null;
    if (record.kind === 'result') {
      run.count = record.count;
      run.done = true;
      finished = run;
    }
    return { added, run, finished, dropped };
  }

  // Ends the run still open, as when the program stopped before its result.
  stop() {
    const run = this.open;
    if (run === null) return null;
    run.done = true;
    run.stopped = true;
    return run;
  }

  clear() {
    this.runs = [];
  }

  // The points that stand on the axes.
  *drawn() {
    for (const run of this.runs) for (const point of run.points) if (point.x !== null && point.y !== null) yield point;
  }

  // The decades the axes span: { x: [from, to], y: [from, to] } as powers of
  // ten, at least one decade each; a plot with no point spans counts 1 to
  // 10⁶ and errors 10⁻¹² to 1.
  decades() {
    let xs = [Infinity, -Infinity];
    let ys = [Infinity, -Infinity];
    for (const { x, y } of this.drawn()) {
      xs = [Math.min(xs[0], x), Math.max(xs[1], x)];
      ys = [Math.min(ys[0], y), Math.max(ys[1], y)];
    }
    const span = ([low, high], empty) => {
      if (low > high) return empty;
      const from = Math.floor(Math.log10(low) + 1e-9);
      const to = Math.max(from + 1, Math.ceil(Math.log10(high) - 1e-9));
      return [from + 0, to + 0]; // + 0 turns a -0 into 0
    };
    return { x: span(xs, [0, 6]), y: span(ys, [-12, 0]) };
  }
}

// The legend's words for a run: the method and the count.
export function runName(run) {
  const { short, unit } = choiceOf(run.choice);
  if (run.count === undefined) return `${short}, ${run.stopped ? 'stopped' : 'running'}`;
  return `${short}, ${countText(run.count, unit)}`;
}

// The sentence said when a run ends: "Euler, 20 points, error 9.5·10⁻⁴ at
// 1,000 terms". The error is that of the result; the polygons give both.
export function runSentence(run) {
  const { short, unit } = choiceOf(run.choice);
  const lines = run.points.filter((p) => p.which === 0).length;
  const result = run.points.filter((p) => p.kind === 'result');
  const at = countText(run.count, unit);
  const points = `${lines} ${lines === 1 ? 'point' : 'points'}`;
  if (result.some((p) => p.error === null)) return `${short}, ${points}, an estimate too wide to print at ${at}`;
  const errors = result.map((p) => errorText(p.error));
  const said = errors.length === 2 ? `errors ${errors[0]} above and ${errors[1]} below` : `error ${errors[0]}`;
  const drawn = result.every((p) => p.x !== null && p.y !== null) ? '' : ', not drawn';
  return `${short}, ${points}, ${said} at ${at}${drawn}`;
}
