// The plot's runs and words, in node: which records make a run, where each
// point stands on the log axes, the axes' decades, and the numbers and the
// sentence as people read them.
import assert from 'node:assert/strict';
import test from 'node:test';

import { Convergence, countText, errorText, grouped, runName, runSentence } from '../../web/convergence.js';

const estimate = (value) => ({ printed: String(value), value });
const progress = (choice, count, ...values) => ({ kind: 'progress', choice, count, estimates: values.map(estimate) });
const result = (choice, count, ...values) => ({ kind: 'result', choice, count, estimates: values.map(estimate) });

test('numbers in words: errors in two digits, counts in groups of three', () => {
  const errors = [
    [9.5e-4, '9.5·10⁻⁴'],
    [9.549e-4, '9.5·10⁻⁴'],
    [9.96e-5, '1.0·10⁻⁴'],
    [1e-12, '1.0·10⁻¹²'],
    [3.14159, '3.1'],
    [0.5, '5.0·10⁻¹'],
    [12.3, '1.2·10¹'],
    [0, '0'],
  ];
  for (const [error, text] of errors) assert.equal(errorText(error), text, String(error));
  const counts = [[0, '0'], [999, '999'], [1000, '1,000'], [1000000, '1,000,000'], [-1000000, '-1,000,000'], [-5, '-5']];
  for (const [n, text] of counts) assert.equal(grouped(n), text);
  assert.equal(countText(1, 'throws'), '1 throw');
  assert.equal(countText(-1, 'terms'), '-1 term');
  assert.equal(countText(25, 'sides'), '25 sides');
  assert.equal(countText(null, 'terms'), 'a count too wide to print, in terms');
});

test('progress lines and their result make one run; a result alone is a run of one point', () => {
  const plot = new Convergence();
  plot.add(progress(1, 10, 3.04));
  assert.equal(runName(plot.open), 'Euler, running');
  plot.add(progress(1, 20, 3.09));
  const { finished, added } = plot.add(result(1, 25, 3.1));
  assert.equal(finished, plot.runs[0]);
  assert.equal(added.length, 1);
  assert.equal(plot.open, null);
  assert.equal(runName(plot.runs[0]), 'Euler, 25 terms');
  assert.deepEqual(plot.runs[0].points.map((p) => [p.kind, p.x]), [['progress', 10], ['progress', 20], ['result', 25]]);
  plot.add(result(6, 1000, 3.2));
  assert.equal(plot.runs.length, 2);
  assert.equal(plot.runs[1].points.length, 1);
  // Brouncker's progress lines have no estimate: they begin the run, and
  // its result is its one point.
  plot.add(progress(7, 10));
  plot.add(result(7, 11, 3.2158));
  assert.deepEqual(plot.runs.map((r) => r.points.length), [3, 1, 1]);
});

test('a run that stops without its result: another method, a run without a count, or a restart', () => {
  const plot = new Convergence();
  plot.add(progress(4, 10, 3.04));
  plot.add(progress(3, 10, 2.9));
  assert.deepEqual(plot.runs.map((r) => [r.choice, r.stopped]), [[4, true], [3, false]]);
  assert.equal(runName(plot.runs[0]), 'Gregory, stopped');
  plot.add({ kind: 'uncounted', choice: 2 });
  assert.equal(plot.runs[1].stopped, true);
  plot.add(progress(1, 10, 3.04));
  assert.equal(plot.stop(), plot.runs[2]);
  assert.equal(plot.stop(), null);
  // A progress line after its run's result begins a new run.
  plot.add(result(1, 10, 3.04));
  assert.equal(plot.runs.length, 4);
});

test('where the points stand: polygon lines at their sides, nothing for counts below 1, asterisks or an exact pi', () => {
  const plot = new Convergence();
  plot.add(progress(5, 10, 3.2, 3.1));
  const [above, below] = plot.runs[0].points;
  assert.deepEqual([above.x, below.x, above.sides, above.which, below.which], [12, 12, 12, 0, 1]);
  assert.ok(Math.abs(above.y - (3.2 - Math.PI)) < 1e-15);
  plot.add(result(5, 12, 3.2, 3.1));
  assert.deepEqual(plot.runs[0].points.slice(2).map((p) => [p.x, p.sides]), [[12, null], [12, null]]);
  const cases = [
    [result(1, 0, 0), null, 'a count of 0'],
    [result(4, -5, 0), null, 'a negative count'],
    [result(7, null, 3.2), null, 'a count shown as asterisks'],
  ];
  for (const [record, x, what] of cases) {
    const { added } = plot.add(record);
    assert.equal(added[0].x, x, what);
  }
  const { added } = plot.add(result(2 + 4, 10, Math.PI));
  assert.equal(added[0].y, null, 'an error of 0 has no place on a log axis');
  assert.equal(added[0].error, 0);
  const { added: wide } = plot.add({ kind: 'result', choice: 1, count: 10, estimates: [{ printed: '*'.repeat(20), value: null }] });
  assert.deepEqual([wide[0].error, wide[0].y], [null, null]);
  // Only the placed points count for the axes.
  assert.equal([...plot.drawn()].length, 4);
});

test('the axes span whole decades around the points, at least one', () => {
  const decades = (...points) => {
    const plot = new Convergence();
    for (const [count, error] of points) plot.add(result(1, count, Math.PI - error));
    return plot.decades();
  };
  assert.deepEqual(decades(), { x: [0, 6], y: [-12, 0] });
  assert.deepEqual(decades([10, 0.1], [1000000, 1e-6]), { x: [1, 6], y: [-6, -1] });
  assert.deepEqual(decades([1000, 5e-3]), { x: [3, 4], y: [-3, -2] });
  assert.deepEqual(decades([1, 0.7], [25, 0.04]), { x: [0, 2], y: [-2, 0] });
});

test('at most so many runs: the oldest go', () => {
  const plot = new Convergence({ mostRuns: 3 });
  let dropped = [];
  for (let n = 1; n <= 5; n++) dropped.push(...plot.add(result(1, n * 10, 3.1)).dropped);
  assert.deepEqual(plot.runs.map((r) => r.number), [3, 4, 5]);
  assert.deepEqual(dropped.map((r) => r.number), [1, 2]);
  plot.clear();
  assert.deepEqual(plot.runs, []);
  dropped = plot.add(result(1, 10, 3.1)).dropped;
  assert.deepEqual([plot.runs[0].number, dropped], [6, []]);
});

test('the sentence at the end of a run', () => {
  const said = (...records) => {
    const plot = new Convergence();
    let finished = null;
    for (const record of records) finished = plot.add(record).finished ?? finished;
    return runSentence(finished);
  };
  const lines = Array.from({ length: 99 }, (_, i) => progress(1, (i + 1) * 10, 3.1));
  assert.equal(said(...lines, result(1, 1000, Math.PI - 9.5e-4)), 'Euler, 100 points, error 9.5·10⁻⁴ at 1,000 terms');
  assert.equal(said(result(6, 1, 1)), 'Monte Carlo, 1 point, error 2.1 at 1 throw');
  assert.equal(said(progress(5, 10, Math.PI + 0.1, Math.PI - 0.052), result(5, 12, Math.PI + 0.0716, Math.PI - 0.0358)),
    'Polygons, 2 points, errors 7.2·10⁻² above and 3.6·10⁻² below at 12 sides');
  assert.equal(said(result(1, 0, 0)), 'Euler, 1 point, error 3.1 at 0 terms, not drawn');
  assert.equal(said(result(7, null, 3.2)), 'Brouncker, 1 point, error 5.8·10⁻² at a count too wide to print, in terms, not drawn');
});
