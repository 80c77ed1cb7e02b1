// The convergence plot in the page, in each browser engine: its table holds
// what the terminal printed, a run without printout is one point, choice 2
// adds nothing, it survives a restart and the Clear key empties it, a hover
// or tap shows a point's values, it stands beside the terminal on a wide
// screen and under it on a narrow one, and it draws in the single file and
// offline. Screenshots after three runs go to build/web/screenshots/. The
// plot asks for a frame only once the terminal has taken the output.
import assert from 'node:assert/strict';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, describe, test } from 'node:test';

import { ENGINES, ROOT, SITE, closeBrowsers, openPage, serve } from './harness.mjs';

const SCREENSHOTS = path.join(ROOT, 'build/web/screenshots');
const scratch = mkdtempSync(path.join(os.tmpdir(), 'torvex-plot-'));

after(async () => {
  await closeBrowsers();
  rmSync(scratch, { recursive: true, force: true });
});

// The rows of the plot's table: the cells' text, and the count as printed.
function tableRows(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('#plot-table tbody tr')].map((row) => ({
      run: Number(row.cells[0].textContent),
      method: row.cells[1].textContent,
      count: row.cells[2].dataset.printed,
      estimate: row.cells[3].textContent,
      error: row.cells[4].textContent,
      kind: row.dataset.kind,
    })),
  );
}

// The marks drawn: the path data of every series' markers.
const marks = (page) => page.evaluate(() => [...document.querySelectorAll('#plot-svg .plot-marks')].map((p) => p.getAttribute('d')));

// Waits for the plot's next frame.
const drawn = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// The sentence said at the end of the last run, once it is there.
async function said(page) {
  await page.waitFor(() => document.getElementById('plot-said').textContent !== '', null, 5000);
  return page.text('#plot-said');
}

// A value like 9.5·10⁻⁴ as a number.
function spoken(text) {
  const digits = { '⁰': 0, '¹': 1, '²': 2, '³': 3, '⁴': 4, '⁵': 5, '⁶': 6, '⁷': 7, '⁸': 8, '⁹': 9 };
  const m = /^(\d\.\d)(?:·10(⁻?)([⁰¹²³⁴⁵⁶⁷⁸⁹]+))?$/.exec(text);
  assert.ok(m, text);
  const exponent = m[3] ? Number([...m[3]].map((c) => digits[c]).join('')) * (m[2] ? -1 : 1) : 0;
  return Number(m[1]) * 10 ** exponent;
}

// The centre of the only marker of the run numbered `run`, in the page's
// coordinates: a run without printout has one.
function markerCentre(page, run) {
  return page.evaluate((n) => {
    const paths = [...document.querySelectorAll('#plot-svg .plot-marks')];
    const mark = paths[n - 1];
    const box = mark.getBBox();
    const svg = document.getElementById('plot-svg').getBoundingClientRect();
    return { x: svg.left + box.x + box.width / 2, y: svg.top + box.y + box.height / 2 };
  }, run);
}

// A page of the plot alone, in a copy of the site, with the plot's class as
// globalThis.ConvergencePlot.
const PLOT_ALONE = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="style.css"><link rel="stylesheet" href="plot.css">
<script type="module">
  import { ConvergencePlot } from './plot.js';
  globalThis.ConvergencePlot = ConvergencePlot;
</script></head><body><section id="plot"></section></body></html>
`;

// The program's output of its first run in the golden transcript of Euler's
// series: the banner, the menu, the questions and the result at 25 terms.
const EULER_25 = (() => {
  const text = readFileSync(path.join(ROOT, 'tests/transcripts/euler.out'), 'latin1');
  return text.slice(0, text.indexOf('DO YOU WANT TO RUN AGAIN'));
})();

for (const engine of ENGINES) {
  describe(engine, () => {
    test('Euler with printout at 1,000: a row for each progress line and the result, as the terminal printed them', async () => {
      const page = await openPage({ engine });
      try {
        assert.deepEqual(await tableRows(page), []);
        await page.typeKeys('1\rY\r1000\r');
        await drawn(page);
        // The terminal's lines, read word by word.
        const lines = await page.screenLines();
        const printed = [];
        for (const line of lines) {
          const w = line.trim().split(/ +/);
          if (line.startsWith('For EULERS METHOD &')) printed.push({ count: w[4], estimate: w.at(-1), kind: 'progress' });
        }
        const head = lines.findIndex((l) => l.startsWith('Method  1 EULERS METHOD FOR'));
        printed.push({ count: lines[head].trim().split(/ +/).at(-2), estimate: lines[head + 1].trim().split(/ +/).at(-1), kind: 'result' });
        assert.equal(printed.length, 20, 'lines at 10 to 90, 100 to 900 and 1000, and the result');
        const rows = await tableRows(page);
        assert.deepEqual(rows.map(({ count, estimate, kind }) => ({ count, estimate, kind })), printed);
        assert.ok(rows.every((r) => r.run === 1 && r.method === 'Euler'));
        // The error column is |estimate - pi| in two digits.
        for (const row of rows) {
          const error = Math.abs(Number(row.estimate) - Math.PI);
          assert.ok(Math.abs(spoken(row.error) - error) <= 0.051 * error, `${row.error} for ${row.estimate}`);
        }
        // One sentence at the run's end, with the result's error.
        const sentence = await said(page);
        const m = /^Euler, 20 points, error (\S+) at 1,000 terms$/.exec(sentence);
        assert.ok(m, sentence);
        assert.ok(Math.abs(spoken(m[1]) - 0.955e-3) < 0.01e-3, sentence);
        assert.equal(await page.attribute('#plot-said', 'aria-live'), 'polite');
        // Drawn: a line and twenty markers.
        assert.equal((await marks(page)).length, 1);
        assert.equal((await marks(page))[0].match(/M/g).length, 20);
        assert.equal(await page.count('#plot-svg .plot-line'), 1);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('a Monte Carlo run without printout is one point; choice 2 and the dump add nothing', async () => {
      const page = await openPage({ engine });
      try {
        await page.typeKeys('6\rN\r1000\r');
        await drawn(page);
        let rows = await tableRows(page);
        assert.equal(rows.length, 1);
        assert.equal(rows[0].method, 'Monte Carlo');
        assert.equal(rows[0].count, '1000');
        assert.match(await said(page), /^Monte Carlo, 1 point, error \S+ at 1,000 throws$/);
        // The needles are points, with no line between them.
        assert.equal(await page.count('#plot-svg .plot-line'), 0);
        assert.equal((await marks(page)).length, 1);
        await page.typeKeys('Y\r2\rY\r8\r20\r');
        await drawn(page);
        rows = await tableRows(page);
        assert.equal(rows.length, 1, 'nothing new');
        assert.equal(await page.count('#plot-legend li'), 1);
        assert.match(await page.text('#plot-note'), /Choice 2 and the dump have no count and draw nothing/);
      } finally {
        await page.close();
      }
    });

    test('the points survive a restart of the program, the Clear key empties the plot, a reload clears it', async () => {
      const page = await openPage({ engine });
      try {
        await page.typeKeys('4\rN\r100\rN\r');
        assert.equal(await page.state(), 'exited');
        await page.press('Enter');
        await page.waitForReads(0);
        await page.typeKeys('7\rN\r1000\r');
        await drawn(page);
        const rows = await tableRows(page);
        assert.deepEqual(rows.map((r) => [r.run, r.method, r.count]), [[1, 'Gregory', '100'], [2, 'Brouncker', '1000']]);
        assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#plot-legend li')].map((li) => li.textContent)),
          ['1: Gregory, 100 terms', '2: Brouncker, 1,000 terms']);

        await page.click('#plot-clear');
        await drawn(page);
        assert.deepEqual(await tableRows(page), []);
        assert.deepEqual(await marks(page), []);
        assert.equal(await page.count('#plot-legend li'), 0);
        assert.equal(await said(page), 'The plot is empty.');
        // After Clear, the next run is plotted as before.
        await page.typeKeys('Y\r1\rN\r10\r');
        await drawn(page);
        assert.equal((await tableRows(page)).length, 1);
        await page.reload();
        await drawn(page);
        assert.deepEqual(await tableRows(page), []);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test("a hover or a tap on a point shows its count, estimate and error", async (t) => {
      for (const touch of [false, true]) {
        await t.test(touch ? 'tap' : 'hover', async () => {
          const page = await openPage({ engine, width: touch ? 390 : 1280, height: touch ? 844 : 800, touch });
          try {
            await page.typeKeys('1\rN\r1000\r');
            await drawn(page);
            const [row] = await tableRows(page);
            await page.evaluate(() => document.getElementById('plot').scrollIntoView());
            const at = await markerCentre(page, 1);
            if (touch) await page.page.touchscreen.tap(at.x, at.y);
            else await page.page.mouse.move(at.x, at.y);
            await page.waitFor(() => !document.getElementById('plot-tip').hidden, null, 5000);
            const tip = await page.text('#plot-tip');
            assert.ok(tip.includes('count 1,000'), tip);
            assert.ok(tip.includes(`estimate ${row.estimate}`), tip);
            assert.ok(tip.includes(`error ${row.error}`), tip);
            // Away from every point, the tip goes.
            const box = await page.evaluate(() => {
              const r = document.getElementById('plot-svg').getBoundingClientRect();
              return { x: r.left + 3, y: r.top + 3 };
            });
            if (touch) await page.page.touchscreen.tap(box.x, box.y);
            else await page.page.mouse.move(box.x, box.y);
            await page.waitFor(() => document.getElementById('plot-tip').hidden, null, 5000);
          } finally {
            await page.close();
          }
        });
      }
    });

    test('beside the terminal on a wide screen, under it on a narrow one; an image with a name, its values in a table', async (t) => {
      mkdirSync(SCREENSHOTS, { recursive: true });
      for (const [width, height, touch, beside] of [[1280, 800, false, true], [390, 844, true, false]]) {
        await t.test(`${width}×${height}`, async () => {
          const page = await openPage({ engine, width, height, touch, deviceScaleFactor: touch ? 3 : 1 });
          try {
            // Three runs: Euler and the polygons with printout, the needles
            // without.
            await page.typeKeys('1\rY\r100000\rY\r5\rY\r100000\rY\r6\rN\r100000\r');
            await drawn(page);
            const boxes = await page.evaluate(() => {
              const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
              return { terminal: box('terminal'), below: box('below'), plot: box('plot'), svg: box('plot-svg'),
                page: document.documentElement.scrollWidth, viewport: document.documentElement.clientWidth };
            });
            if (beside) {
              assert.ok(boxes.plot.left >= boxes.terminal.right, JSON.stringify(boxes));
              assert.ok(boxes.plot.top < boxes.terminal.bottom, JSON.stringify(boxes));
            } else {
              assert.ok(boxes.plot.top >= boxes.below.bottom, JSON.stringify(boxes));
            }
            assert.ok(boxes.svg.right <= boxes.viewport && boxes.page <= boxes.viewport, JSON.stringify(boxes));
            assert.equal(await page.count('#plot-legend li'), 3);
            const rows = await tableRows(page);
            assert.deepEqual([...new Set(rows.map((r) => r.method))],
              ['Euler', 'Polygons, tangent, above pi', 'Polygons, sine, below pi', 'Monte Carlo']);
            assert.equal(await page.attribute('#plot-svg', 'role'), 'img');
            assert.match(await page.attribute('#plot-svg', 'aria-label'), /error .* against the count.*3 runs/);
            assert.equal(await page.count('#plot details > summary'), 1);
            assert.equal(await page.count('#plot-table thead th[scope="col"]'), 5);
            // Each method's law, once.
            assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#plot-svg .plot-law-label')].map((l) => l.textContent).sort()),
              ['Euler 0.955/N', 'Monte Carlo 4.6/√N', 'Polygons 10.3/N²', 'Polygons 5.2/N²']);
            await page.evaluate(() => document.getElementById('plot').scrollIntoView());
            await page.screenshot(path.join(SCREENSHOTS, `plot-${engine}-${width}x${height}.png`), false);
            assert.deepEqual(page.errors, []);
          } finally {
            await page.close();
          }
        });
      }
    });

    test('the plot draws in the single file opened from a folder, and offline', async (t) => {
      const check = async (page) => {
        await page.typeKeys('4\rY\r1000\r');
        await drawn(page);
        assert.equal((await tableRows(page)).length, 20);
        const [d] = await marks(page);
        assert.equal(d.match(/M/g).length, 20);
        assert.deepEqual(page.errors, []);
      };
      await t.test('torvex.html alone', async () => {
        const dir = path.join(scratch, `single-${engine}`);
        mkdirSync(dir);
        copyFileSync(path.join(SITE, 'torvex.html'), path.join(dir, 'torvex.html'));
        const page = await openPage({ engine, url: pathToFileURL(path.join(dir, 'torvex.html')).href });
        try {
          await check(page);
        } finally {
          await page.close();
        }
      });
      await t.test('offline, from the service worker', async () => {
        const dir = path.join(scratch, `offline-${engine}`);
        cpSync(SITE, dir, { recursive: true });
        const server = await serve(dir);
        const page = await openPage({ engine, url: server.url });
        try {
          await page.evaluate(async () => {
            await navigator.serviceWorker.ready;
            if (!navigator.serviceWorker.controller) {
              await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
            }
          });
          await server.close();
          await page.reload();
          await check(page);
        } finally {
          await page.close();
          await server.close();
        }
      });
    });

    // A frame asked for while the program's reply is still coming from the
    // worker delays the rest of the reply in Chromium until that frame is
    // drawn: the plot waits for the terminal to have taken the output first.
    test('the plot asks for no frame until the terminal has taken the output, then draws it', async () => {
      const dir = path.join(scratch, `alone-${engine}`);
      cpSync(SITE, dir, { recursive: true });
      writeFileSync(path.join(dir, 'plot-alone.html'), PLOT_ALONE);
      const server = await serve(dir);
      const page = await openPage({ engine, url: `${server.url}plot-alone.html`, program: false });
      try {
        await page.waitFor(() => globalThis.ConvergencePlot !== undefined);
        const seen = await page.evaluate(async (output) => {
          const request = window.requestAnimationFrame.bind(window);
          const settled = () => new Promise((resolve) => request(() => setTimeout(() => request(() => setTimeout(resolve)))));
          let asked = 0;
          window.requestAnimationFrame = (callback) => {
            asked++;
            return request(callback);
          };
          // The terminal, which takes the output when the test says so.
          const waiting = [];
          const taken = async () => {
            for (const then of waiting.splice(0)) then();
            await settled();
          };
          const plot = new globalThis.ConvergencePlot(document.getElementById('plot'), {
            afterTerminal: (then) => waiting.push(then),
          });
          await settled();
          await taken(); // the first drawing, empty
          asked = 0;
          plot.output(new TextEncoder().encode(output));
          await settled();
          const before = { asked, waiting: waiting.length, rows: document.querySelectorAll('#plot-table tbody tr').length };
          await taken();
          const rows = [...document.querySelectorAll('#plot-table tbody tr')].map((row) => [row.cells[2].dataset.printed, row.cells[3].textContent]);
          return { before, after: { asked, rows } };
        }, EULER_25);
        assert.deepEqual(seen.before, { asked: 0, waiting: 1, rows: 0 });
        assert.deepEqual(seen.after, { asked: 1, rows: [['25', '3.103923391700576']] });
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
        await server.close();
      }
    });
  });
}
