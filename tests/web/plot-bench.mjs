// The plot's own time per 1,000 points, in a headless browser: the golden
// transcripts' output of Euler, Gregory, Japanese, the polygons and the
// needles at 1,000,000 with printout, fed to the plot record by record until
// 1,000 estimates are plotted, in a page that holds the plot alone (at
// 1280×800, where it stands beside the terminal). Two ways:
//   - streaming: each record on its own, and the frame after it, as records
//     come from a run;
//   - at once: all of it in one output() and one frame.
// Each counts the plot's own scripts (its `spent`: reading the output, the
// table's rows and the drawing, which waits until after the frame) and the
// style and layout that the page then takes, forced at every frame.
// Medians of --runs repetitions, each on a cleared plot, printed as a
// Markdown table with the plot's files and their gzipped sizes.
// Usage: node tests/web/plot-bench.mjs [--engine chromium|firefox] [--runs N]
//        [--site DIR]
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { median } from './bench-common.mjs';
import { ROOT, SITE, browserFor, closeBrowsers, openPage, serve } from './harness.mjs';
import { EstimateReader } from '../../web/estimates.js';

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '9' },
    engine: { type: 'string', default: 'chromium' },
    site: { type: 'string', default: SITE },
  },
});
const RUNS = Number(options.runs);
const POINTS = 1000;

// The page: the plot alone, its frames' callbacks timed, each with the style
// and layout of what it drew.
const PAGE = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="style.css"><link rel="stylesheet" href="plot.css">
<script>
  globalThis.layoutTime = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    callback(time);
    const start = performance.now();
    document.getElementById('plot').getBoundingClientRect();
    globalThis.layoutTime += performance.now() - start;
  });
</script>
<script type="module">
  import { ConvergencePlot } from './plot.js';
  globalThis.plot = new ConvergencePlot(document.getElementById('plot'));
</script></head>
<body><main><div id="workspace"><div id="console"><div id="terminal"></div><div id="below"></div></div>
<section id="plot"></section></div></main></body></html>
`;

// The records of the golden runs with printout, as the program writes them
// (a record's line end comes with the next record).
function feed() {
  const names = ['euler_1000000', 'gregory_1000000', 'japanese_1000000', 'polygons_1000000', 'seed0_montecarlo_1000000'];
  const records = [];
  for (const name of names) {
    const text = readFileSync(path.join(ROOT, 'tests/transcripts', `${name}.out`), 'latin1');
    records.push(...text.split(/(?=\r\n)/));
  }
  return records;
}

// The records that make `points` estimates to plot, going round the runs
// again where they are too few.
function recordsFor(points) {
  const all = feed();
  const reader = new EstimateReader();
  const taken = [];
  for (let plotted = 0, i = 0; plotted < points; i++) {
    const record = all[i % all.length];
    taken.push(record);
    for (const found of reader.read(record)) plotted += found.estimates?.length ?? 0;
  }
  return taken;
}

// Feeds `records` one by one with a frame after each (`streaming`), or all
// at once. Resolves with the milliseconds of the plot's scripts and of
// style and layout, and the number of rows of the plot's table.
async function plotRecords(records, streaming) {
  const frame = () => new Promise((resolve) => requestAnimationFrame(() => resolve()));
  // Until the plot's update after the frame has run, and its layout.
  const settled = async () => {
    await frame();
    await new Promise((resolve) => setTimeout(resolve));
    await frame();
  };
  const encoder = new TextEncoder();
  globalThis.plot.clear();
  await settled();
  globalThis.layoutTime = 0;
  const before = globalThis.plot.spent;
  const pieces = streaming ? records : [records.join('')];
  for (const piece of pieces.map((p) => encoder.encode(p))) {
    globalThis.plot.output(piece);
    await frame();
  }
  await settled();
  return {
    scripts: globalThis.plot.spent - before,
    layout: globalThis.layoutTime,
    plotted: document.querySelectorAll('#plot-table tbody tr').length,
  };
}

const dir = mkdtempSync(path.join(os.tmpdir(), 'torvex-plot-bench-'));
cpSync(options.site, dir, { recursive: true });
writeFileSync(path.join(dir, 'plot-bench.html'), PAGE);
const server = await serve(dir);
try {
  const page = await openPage({ engine: options.engine, width: 1280, height: 800, url: `${server.url}plot-bench.html`, program: false });
  await page.waitFor(() => globalThis.plot !== undefined);
  const records = recordsFor(POINTS);
  const results = { streaming: [], once: [] };
  for (let i = 0; i < RUNS; i++) {
    for (const way of ['streaming', 'once']) {
      const result = await page.evaluate(plotRecords, records, way === 'streaming');
      if (result.plotted < POINTS) throw new Error(`${result.plotted} points plotted, not ${POINTS}`);
      results[way].push(result);
    }
  }
  assertClean(page);
  await page.close();
  const browser = await browserFor(options.engine);
  console.log(`${await browser.version()}, ${os.cpus().length} processors, load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}\n`);
  console.log(`| ${POINTS} points (median of ${RUNS}) | The plot's scripts | Style and layout | In all |\n| --- | --- | --- | --- |`);
  for (const [way, label] of [['streaming', 'record by record, a frame after each'], ['once', 'in one piece, one frame']]) {
    // Per 1,000 points, where a last record of two estimates made 1,001.
    const per = (x, ms) => (ms * POINTS) / x.plotted;
    const r = median(results[way].map((x) => per(x, x.scripts)));
    const d = median(results[way].map((x) => per(x, x.layout)));
    const t = median(results[way].map((x) => per(x, x.scripts + x.layout)));
    console.log(`| ${label} | ${r.toFixed(1)} ms | ${d.toFixed(1)} ms | ${t.toFixed(1)} ms |`);
  }
  const files = ['plot.js', 'convergence.js', 'estimates.js', 'plot.css'];
  let total = 0;
  console.log('\n| File | Size | Gzipped (gzip -9) |\n| --- | --- | --- |');
  for (const file of files) {
    const bytes = readFileSync(path.join(options.site, file));
    const gz = gzipSync(bytes, { level: 9 }).length;
    total += gz;
    console.log(`| ${file} | ${bytes.length} B | ${gz} B |`);
  }
  console.log(`| in all | | ${total} B |`);
} finally {
  await closeBrowsers();
  await server.close();
  rmSync(dir, { recursive: true, force: true });
}

function assertClean(page) {
  if (page.errors.length > 0) throw new Error(`the page failed: ${page.errors.join('; ')}`);
}
