// The reader of progress lines and result blocks, fed every golden
// transcript whole, byte by byte and in random pieces, and the program's own
// output at a terminal. The expected points come from reading the
// transcript here word by word, not from the reader.
import assert from 'node:assert/strict';
import { existsSync, readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { ROOT, SITE } from './harness.mjs';
import { CHOICES, EstimateReader } from '../../web/estimates.js';

const TRANSCRIPTS = path.join(ROOT, 'tests/transcripts');
const goldens = readdirSync(TRANSCRIPTS)
  .filter((name) => name.endsWith('.out'))
  .map((name) => ({ name: name.slice(0, -4), bytes: readFileSync(path.join(TRANSCRIPTS, name)) }));

const words = (line) => line.trim().split(/ +/);
const number = (word) => (/^\*+$/.test(word) ? null : Number(word));

// The points of a transcript, read line by line: a progress line is a line
// with "For " and one of the progress texts after it; a result block starts
// with "Method" and a number other than 2, its count is the word before
// TERMS or THROWS on its line or the next, and its estimates are the last
// words of the lines with "PI IS" that follow.
function pointsByWords(text) {
  const lines = text.split('\r\n');
  const points = [];
  const choiceOf = (name) => CHOICES.find((c) => c.name === name).number;
  for (const [i, line] of lines.entries()) {
    const at = line.lastIndexOf('For ');
    if (at >= 0) {
      const record = line.slice(at + 4);
      const w = words(record);
      const name = (ending) => record.slice(0, record.indexOf(ending)).replace(/ +&? *-?[\d*]+$/, '');
      if (record.includes(' TERMS/THROWS PI= ')) {
        const k = w.indexOf('TERMS/THROWS');
        points.push({ kind: 'progress', choice: choiceOf(name(' TERMS/')), count: number(w[k - 1]), estimates: [w.at(-1)] });
      } else if (record.endsWith(' TERMS CALCULATED')) {
        points.push({ kind: 'progress', choice: choiceOf(name(' TERMS ')), count: number(w.at(-3)), estimates: [] });
      } else if (record.endsWith(' SIDES')) {
        const pair = words(lines[i + 1]);
        assert.equal(pair[0], 'PI(INSCR)=');
        assert.equal(pair[2], 'PI(CIRCUM)=');
        points.push({ kind: 'progress', choice: choiceOf(name(' SIDES')), count: number(w.at(-2)), estimates: [pair[1], pair[3]] });
      }
    }
    const head = /^Method +(\d)/.exec(line);
    if (head && head[1] !== '2') {
      const choice = Number(head[1]);
      const countWords = words(`${line} ${choice === 3 ? lines[i + 1] : ''}`);
      const k = countWords.findIndex((word) => word === 'TERMS' || word === 'THROWS');
      const estimates = [];
      for (let j = i + 1; estimates.length < (choice === 5 ? 2 : 1); j++) {
        if (lines[j].includes('PI IS ')) estimates.push(words(lines[j]).at(-1));
      }
      points.push({ kind: 'result', choice, count: number(countWords[k - 1]), estimates });
    }
  }
  return points;
}

// What the reader finds in `pieces`, one after another, with each estimate's
// value checked against its printed text and left out.
function readAll(pieces) {
  const reader = new EstimateReader();
  const records = pieces.flatMap((piece) => reader.read(piece));
  return records.map((record) => {
    if (record.kind === 'uncounted') return record;
    for (const { printed, value } of record.estimates) assert.equal(value, Number(printed));
    return { ...record, estimates: record.estimates.map((e) => e.printed) };
  });
}

const points = (records) => records.filter((r) => r.kind !== 'uncounted');

// Splits `bytes` at random places, from a fixed seed.
function randomPieces(bytes, seed) {
  const pieces = [];
  let state = seed;
  for (let at = 0; at < bytes.length; ) {
    state = (state * 1103515245 + 12345) % 2 ** 31;
    const length = 1 + (state % 97);
    pieces.push(bytes.subarray(at, at + length));
    at += length;
  }
  return pieces;
}

describe('every golden transcript', () => {
  for (const { name, bytes } of goldens) {
    test(name, () => {
      const text = bytes.toString('latin1');
      const expected = pointsByWords(text);
      const whole = readAll([bytes]);
      assert.deepEqual(points(whole), expected);
      // A plain count of the lines, as a second reading.
      const progressLines = text.split('\r\n').filter((l) => / TERMS\/THROWS PI= | TERMS CALCULATED$| SIDES$/.test(l)).length;
      const resultHeads = text.split('\r\n').filter((l) => /^Method +[13-7] /.test(l)).length;
      assert.equal(points(whole).length, progressLines + resultHeads);
      // Runs without a count: the arctangent identity and the dump.
      const uncounted = whole.filter((r) => r.kind === 'uncounted').map((r) => r.choice);
      assert.equal(uncounted.filter((c) => c === 2).length, text.split('\r\n').filter((l) => l === 'Method 2 ARCTAN METHOD').length);
      assert.equal(uncounted.filter((c) => c === 8).length, (text.match(/DECIMAL PLACES BELOW/g) ?? []).length);
      // However the output is cut into pieces, the same records.
      assert.deepEqual(readAll([...bytes].map((b) => Uint8Array.of(b))), whole);
      assert.deepEqual(readAll(randomPieces(bytes, name.length)), whole);
    });
  }
});

test('the largest counts give the progress lines the transcripts describe', () => {
  // tests/transcripts/README: 46 progress lines for Euler and Japanese at
  // 1,000,000, 45 for the polygons (the last after 900,002 sides) and 45
  // count-only lines for Brouncker, each run once without printout first.
  const cases = [
    ['euler_1000000', 1, 46, 1000000],
    ['japanese_1000000', 3, 46, 1000000],
    ['polygons_1000000', 5, 45, 900000],
    ['brouncker_1000000', 7, 45, 900000],
  ];
  for (const [name, choice, lines, lastCount] of cases) {
    const records = readAll([goldens.find((g) => g.name === name).bytes]);
    const progress = records.filter((r) => r.kind === 'progress');
    assert.equal(progress.length, lines, name);
    assert.ok(progress.every((r) => r.choice === choice), name);
    assert.equal(progress.at(-1).count, lastCount, name);
    const results = records.filter((r) => r.kind === 'result');
    assert.equal(results[0].count, 1000000, name);
    assert.equal(results[1].count, 1000000, name);
  }
  // The first line after ten terms, and Euler's result at 1,000,000 as the
  // README gives it.
  const euler = readAll([goldens.find((g) => g.name === 'euler_1000000').bytes]);
  assert.equal(euler[1].count, 10);
  assert.deepEqual(euler[0].estimates, ['3.141591698660510']);
});

test('asterisks for a count too wide, and records that are incomplete or malformed', () => {
  const cases = [
    // [what, output, records]
    ['a count that does not fit its field',
      '\r\nMethod  7 BROUNCKER METHOD FOR ********** TERMS\r\n    ESTIMATED VALUE FOR PI IS    3.141592653122097\r\n',
      [{ kind: 'result', choice: 7, count: null, estimates: [{ printed: '3.141592653122097', value: 3.141592653122097 }] }]],
    ['an estimate of zero, printed without a 0 before the point',
      '\r\nMethod  6 MONTE CARLO METHOD FOR         -5 THROWS\r\nPI IS     .000000000000000\r\n',
      [{ kind: 'result', choice: 6, count: -5, estimates: [{ printed: '.000000000000000', value: 0 }] }]],
    ['a head whose number is not its method', '\r\nMethod  4 EULERS METHOD FOR         25 TERMS\r\n    ESTIMATED VALUE FOR PI IS    3.103923391700576\r\n', []],
    ['a value line without a head', '    ESTIMATED VALUE FOR PI IS    3.103923391700576\r\n', []],
    ['a value cut short by the end of the line', 'For EULERS METHOD &       10 TERMS/THROWS PI=    3.04936163598207\r\n', []],
    ['a field of the wrong form', 'For EULERS METHOD &       10 TERMS/THROWS PI=    3.0493616359820701\r\n', []],
    ['an unknown name', 'For EULER METHOD &       10 TERMS/THROWS PI=    3.049361635982070\r\n', []],
    ['the polygons without their estimates', 'For INSCRIBED/CIRCUMSCRIBED METHOD &       10 SIDES\r\nMethod  5\r\n', []],
    ['a block broken by another line',
      '\r\nMethod  3 JAPANESE METHOD\r\n\r\nFOR         25 TERMS\r\n    ESTIMATED VALUE FOR PI IS    3.052196310902996\r\n', []],
  ];
  for (const [what, output, expected] of cases) {
    assert.deepEqual(new EstimateReader().read(output), expected, what);
  }
});

test('a record counts as soon as its last field is complete, before its line end', () => {
  const reader = new EstimateReader();
  assert.deepEqual(reader.read('For EULERS METHOD &       10 TERMS/THROWS PI=    3.04936163598207'), []);
  const [record] = reader.read('0');
  assert.equal(record.count, 10);
  assert.equal(record.estimates[0].printed, '3.049361635982070');
  // Its line end, when the next record begins, adds nothing.
  assert.deepEqual(reader.read('\r\n'), []);
  // A reset drops a block begun and not finished, as a restart does.
  reader.read('\r\nMethod  1 EULERS METHOD FOR         25 TERMS\r\n');
  reader.reset();
  assert.deepEqual(reader.read('    ESTIMATED VALUE FOR PI IS    3.103923391700576\r\n'), []);
});

test('a line that never ends keeps the reader small and is still read at its end', () => {
  const reader = new EstimateReader();
  for (let i = 0; i < 2000; i++) assert.deepEqual(reader.read('x'.repeat(1000)), []);
  assert.ok(reader.line.length <= 256, `${reader.line.length} characters kept`);
  const [record] = reader.read('For GREGORY METHOD &      100 TERMS/THROWS PI=    3.131592903558553');
  assert.equal(record.count, 100);
});

test("the names are the program's, from its table of choices", () => {
  const rows = readFileSync(path.join(ROOT, 'src/menu/choices.tsv'), 'utf8').trim().split('\n').slice(1);
  assert.equal(rows.length, CHOICES.length);
  for (const [i, row] of rows.entries()) {
    const [number, name, printout, , counts] = row.split('\t');
    assert.equal(CHOICES[i].number, Number(number));
    assert.equal(CHOICES[i].name, name);
    // A choice with a count to plot is one that offers printout.
    assert.equal(CHOICES[i].unit, printout === 'yes' ? counts.toLowerCase() : null, name);
  }
});

const site = path.join(SITE, 'torvex.wasm');
test('the program at a terminal, as the page runs it: each progress line and result is read', { skip: !existsSync(site) && 'the site is not built' }, async () => {
  const { runProgram } = await import('../../web/program.js');
  const module = new WebAssembly.Module(readFileSync(site));
  const encoder = new TextEncoder();
  // Each choice with printout at 1,000, then Monte Carlo without printout.
  const answers = ['1', 'Y', '1000', 'Y', '3', 'Y', 'Y', '1000', 'Y', '4', 'Y', '1000', 'Y', '5', 'Y', '1000', 'Y',
    '6', 'Y', '1000', 'Y', '7', 'Y', '1000', 'Y', '6', 'N', '500', 'Y', '2', 'Y', '8', '20', 'N'].map((a) => `${a}\n`);
  const reader = new EstimateReader();
  const records = [];
  let output = '';
  const status = await runProgram(module, {
    write(fd, bytes) {
      output += Buffer.from(bytes).toString('latin1');
      records.push(...reader.read(bytes));
    },
    read: async () => encoder.encode(answers.shift() ?? ''),
  });
  assert.equal(status, 0);
  const found = records.map((r) => (r.kind === 'uncounted' ? r : { ...r, estimates: r.estimates.map((e) => e.printed) }));
  assert.deepEqual(points(found), pointsByWords(output));
  // At 1,000: lines at 10 to 90, 100 to 900 and 1000, then the result. The
  // polygons count steps, the triangle the first: 998 steps, lines up to 900;
  // Brouncker's fraction makes N - 1 passes, 999.
  const perChoice = (choice) => found.filter((r) => r.choice === choice && r.kind === 'progress').length;
  assert.deepEqual([1, 3, 4, 5, 6, 7].map(perChoice), [19, 19, 19, 18, 19, 18]);
  assert.deepEqual(found.filter((r) => r.kind === 'uncounted').map((r) => r.choice), [2, 8]);
  assert.equal(found.filter((r) => r.kind === 'result').length, 7);
});
