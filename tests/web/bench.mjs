// Speed of the page in a headless browser against the native program with
// the software extended type, measured side by side in one run and printed
// as Markdown tables:
//   - Euler, Gregory and Brouncker at 1,000,000, Euler and the Japanese
//     method with printout at 1,000,000, and Brouncker at -1,073,741,824:
//     in the page from the Enter that answers the count to the result line
//     in the terminal's buffer, the Enter 50 ms after the count's last key
//     as a typist's (--enter now: right after it), and of that the time the
//     plot spent reading the output and drawing; natively from writing the
//     count's line on a pipe to reading the result line. Two native builds:
//     the `soft` preset's (range checks on) and the same without checks;
//   - an answer with nothing to compute (a count of 1, and the Y/N of the
//     printout question): from its Enter to the first frame that shows the
//     program's answer, with the Enter 50 ms after the answer's last key (as
//     a fast typist's) and right after it;
//   - load: from navigation to the first menu line on the screen, against an
//     empty xterm.js page's load to its first painted screen (nothing cached);
//   - the sizes of torvex.wasm and of the single-file torvex.html, raw and
//     gzipped.
// Usage: node tests/web/bench.mjs [--engine chromium|firefox] [--loads N]
//        [--runs N] [--skip-long] [--only-runs] [--enter settled|now]
//        [--site DIR]... [--quick-only] [--timeline]
// --quick-only times the answers with nothing to compute, and nothing else.
// --timeline prints, for quick answers (N to the printout question and a
// count of 1) with the Enter right after the last key and 50 ms after it,
// what the page did after the Enter, in order and when: each frame that
// xterm.js rendered, each message it took from the worker, each write it
// parsed; in Chromium it also saves a performance trace of them in
// build/web/quick-answer-trace.json. --site: the first site's page.
// It builds the native programs in build/web-bench-soft and
// build/web-bench-native, or brings them up to date. Each --site (by default
// build/web/site) is a built site; with several, the runs of each case take
// turns between them as between the native builds, so that two builds of
// the page are compared in one run. --only-runs leaves out the quick
// answers, the loads and the sizes.
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { RESULT, median, nativeRun } from './bench-common.mjs';
import { ROOT, SITE, TorvexPage, browserFor, closeBrowsers, openPage, serve } from './harness.mjs';

const { values: options } = parseArgs({
  options: {
    loads: { type: 'string', default: '15' },
    runs: { type: 'string', default: '7' },
    engine: { type: 'string', default: 'chromium' },
    'skip-long': { type: 'boolean', default: false },
    'only-runs': { type: 'boolean', default: false },
    enter: { type: 'string', default: 'settled' },
    site: { type: 'string', multiple: true, default: [SITE] },
    'quick-only': { type: 'boolean', default: false },
    timeline: { type: 'boolean', default: false },
  },
});
const ENGINE = options.engine;
const LOADS = Number(options.loads);
const RUNS = Number(options.runs);

// The native builds: [label, folder, extra CMake options].
const NATIVES = [
  ['`soft` preset', 'build/web-bench-soft', ['-DTORVEX_EXTENDED_CHECKS=ON']],
  ['software type, no checks', 'build/web-bench-native', []],
].map(([label, dir, extra]) => ({ label, dir: path.join(ROOT, dir), extra, program: path.join(ROOT, dir, 'src/main/torvex') }));

// [name, the answers before the count, the count]. The Japanese method asks
// again whether to print when the printout is wanted.
const CASES = [
  ['1 Euler at 1,000,000', ['1', 'N'], '1000000'],
  ['4 Gregory at 1,000,000', ['4', 'N'], '1000000'],
  ['7 Brouncker at 1,000,000', ['7', 'N'], '1000000'],
  ['1 Euler with printout at 1,000,000', ['1', 'Y'], '1000000'],
  ['3 Japanese with printout at 1,000,000', ['3', 'Y', 'Y'], '1000000'],
];
const LONG_CASE = ['7 Brouncker at -1,073,741,824', ['7', 'N'], '-1073741824'];
const ms = (x) => (x >= 10000 ? `${(x / 1000).toFixed(1)} s` : x >= 100 ? `${x.toFixed(0)} ms` : `${x.toFixed(1)} ms`);
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;

const EMPTY_PAGE = `<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><link rel="icon" href="data:,">
<link rel="stylesheet" href="xterm/xterm.css">
<script type="module">
import { Terminal } from './xterm/xterm.mjs';
new Terminal({ cols: 80, rows: 24 }).open(document.getElementById('terminal'));
</script></head><body><div id="terminal"></div></body></html>
`;

// Notes, from the start of navigation, when the terminal's rows first show
// `text` (any rows at all when text is empty), after the next frame.
function markWhenShown(text) {
  globalThis.shownAt = null;
  const observer = new MutationObserver(() => {
    const rows = document.querySelector('.xterm-rows');
    if (!rows || rows.children.length === 0 || !rows.textContent.includes(text)) return;
    observer.disconnect();
    requestAnimationFrame(() => (globalThis.shownAt = performance.now()));
  });
  observer.observe(document, { childList: true, subtree: true, characterData: true });
}

async function loadTime(url, text) {
  const browser = await browserFor(ENGINE);
  const context = await browser.createBrowserContext(); // nothing cached
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  await page.evaluateOnNewDocument(markWhenShown, text);
  await page.goto(url);
  await page.waitForFunction(() => globalThis.shownAt !== null, { timeout: 30000, polling: 10 });
  const at = await page.evaluate(() => globalThis.shownAt);
  await context.close();
  return at;
}

async function benchLoads(url) {
  const empty = [];
  const torvex = [];
  for (let i = 0; i < LOADS; i++) {
    empty.push(await loadTime(url + 'empty-xterm.html', ''));
    torvex.push(await loadTime(url, 'ENTER METHOD'));
  }
  return { empty: median(empty), torvex: median(torvex) };
}

// Notes in the page, for each Enter, the time from its keydown to the
// terminal's having parsed the first write that holds `result` (`parsed`),
// and to the frame after that (`shown`). The writes are watched as they go
// in, through the terminal's callback for a parsed write, so that watching
// costs the same however long the terminal's buffer is.
function watchAnswers(result) {
  const { terminal } = globalThis.torvex;
  globalThis.bench = { enter: 0, parsed: [], shown: [] };
  document.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') globalThis.bench.enter = performance.now();
  }, true);
  const decoder = new TextDecoder('latin1');
  const write = terminal.write.bind(terminal);
  // The end of the text written so far, too short to hold `result` whole,
  // for a `result` split between two writes.
  let tail = '';
  terminal.write = (data, callback) => {
    const text = tail + (typeof data === 'string' ? data : decoder.decode(data));
    tail = text.slice(-(result.length - 1));
    if (!text.includes(result)) return write(data, callback);
    const { enter } = globalThis.bench;
    return write(data, () => {
      globalThis.bench.parsed.push(performance.now() - enter);
      requestAnimationFrame(() => globalThis.bench.shown.push(performance.now() - enter));
      callback?.();
    });
  };
}

const lastTimes = (page) =>
  page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve({
    parsed: globalThis.bench.parsed.at(-1),
    shown: globalThis.bench.shown.at(-1),
  })))));

// Types `keys`, then the Enter that is timed: 'now' right after the last
// key, as the harness types (well under a millisecond apart, so the frame of
// that key's echo is still to come), or 'settled' TYPIST_GAP_MS after it, as a
// fast typist's keys follow each other.
const TYPIST_GAP_MS = 50;
async function settle(page, way) {
  if (way === 'settled') {
    await page.page.evaluate((gap) => new Promise((resolve) => setTimeout(resolve, gap)), TYPIST_GAP_MS);
  }
}

async function answerQuickly(page, keys, way) {
  await page.typeKeys(keys);
  await settle(page, way);
  await page.typeKeys('\r');
}

// The page: each case RUNS times (the long case once), and of each run the
// time the plot spent on it (null for a page without the plot).
async function benchRuns(url, cases) {
  const page = await openPage({ engine: ENGINE, url });
  await page.evaluate(watchAnswers, RESULT);
  const times = {};
  const plotTimes = {};
  const plotSpent = () => page.evaluate(() => globalThis.torvex.plot?.spent ?? null);
  for (const [name, answers, count] of cases) {
    times[name] = [];
    plotTimes[name] = [];
    const runs = count === LONG_CASE[2] ? 1 : RUNS;
    for (let i = 0; i < runs; i++) {
      await page.typeKeys(`${answers.join('\r')}\r${count}`);
      const reads = await page.reads();
      const spent = await plotSpent();
      await settle(page, options.enter);
      await page.press('Enter');
      await page.waitForReads(reads + 1, 30 * 60000);
      times[name].push((await lastTimes(page)).parsed);
      if (spent !== null) plotTimes[name].push((await plotSpent()) - spent);
      await page.typeKeys('Y\r');
    }
  }
  await page.close();
  return { times, plotTimes };
}

// The quick answers, RUNS of each way: a count of 1 (to its result line) and
// N to the printout question (to the count's prompt).
async function benchQuick(url) {
  const page = await openPage({ engine: ENGINE, url });
  await page.evaluate(watchAnswers, RESULT);
  const countOfOne = { now: [], settled: [] };
  for (let i = 0; i < 2 * RUNS; i++) {
    const way = i % 2 ? 'settled' : 'now';
    await answerQuickly(page, '1\rN\r1', way);
    countOfOne[way].push((await lastTimes(page)).shown);
    await page.typeKeys('Y\r');
  }
  await page.close();
  const page2 = await openPage({ engine: ENGINE, url });
  await page2.evaluate(watchAnswers, 'ENTER NUMBER OF TERMS');
  const yesNo = { now: [], settled: [] };
  for (let i = 0; i < 2 * RUNS; i++) {
    const way = i % 2 ? 'settled' : 'now';
    await answerQuickly(page2, '1\rN', way);
    yesNo[way].push((await lastTimes(page2)).shown);
    await page2.typeKeys('1\rY\r');
  }
  await page2.close();
  return { countOfOne, yesNo };
}

// Configures a native build once and brings it up to date on every run, so
// that it is always compiled from the same sources as the page.
function buildNative({ dir, extra }) {
  if (!existsSync(path.join(dir, 'CMakeCache.txt'))) {
    execFileSync('cmake', ['-S', ROOT, '-B', dir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
      '-DTORVEX_SOFT_EXTENDED=ON', '-DTORVEX_TESTS=OFF', ...extra], { stdio: 'inherit' });
  }
  execFileSync('cmake', ['--build', dir, '--target', 'torvex'], { stdio: 'inherit' });
}

async function benchNative(native, cases) {
  const times = {};
  for (const [name, answers, count] of cases) {
    times[name] = [];
    const runs = count === LONG_CASE[2] ? 1 : RUNS;
    for (let i = 0; i < runs; i++) times[name].push((await nativeRun(native.program, answers, count)).time);
  }
  return times;
}

// The quick answers' table, a pair of rows for each site.
function printQuick(quick) {
  console.log(`\n| Nothing to compute (median of ${RUNS}), Enter to the frame that shows the answer | Enter 50 ms after the last key | Enter right after the last key |\n| --- | --- | --- |`);
  for (const [i, site] of SITES.entries()) {
    const of = SITES.length === 1 ? '' : `, ${label(site)}`;
    for (const [name, times] of [
      ['a count of 1 (Euler), to its result line', quick[i].countOfOne],
      ["N to the printout question, to the count's prompt", quick[i].yesNo],
    ]) {
      console.log(`| ${name}${of} | ${ms(median(times.settled))} | ${ms(median(times.now))} |`);
    }
  }
}

// Notes, in the page, what follows each Enter (see --timeline); run before
// the page's scripts, so that it sees every worker the page makes.
function noteTimeline() {
  globalThis.timeline = { enter: 0, events: [] };
  const note = (what) => {
    const line = globalThis.timeline;
    if (line.enter > 0) line.events.push(`${what} ${(performance.now() - line.enter).toFixed(1)}`);
  };
  globalThis.noteTimeline = note;
  const Original = globalThis.Worker;
  globalThis.Worker = class extends Original {
    constructor(...args) {
      super(...args);
      this.addEventListener('message', (event) => note(`message:${event.data.type}`));
    }
  };
  document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') globalThis.timeline = { enter: performance.now(), events: [] };
  }, true);
}

async function printTimeline(url) {
  const browser = await browserFor(ENGINE);
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1000, height: 760 });
  await page.evaluateOnNewDocument(noteTimeline);
  const torvex = new TorvexPage(ENGINE, context, page);
  await page.goto(url);
  await torvex.waitForReads(0);
  await page.evaluate(() => {
    const { terminal } = globalThis.torvex;
    terminal.onRender(({ start, end }) => globalThis.noteTimeline(`render:${start}-${end}`));
    terminal.onWriteParsed(() => globalThis.noteTimeline('parsed'));
  });
  const trace = ENGINE === 'chromium' ? path.join(ROOT, 'build/web/quick-answer-trace.json') : null;
  if (trace) await page.tracing.start({ path: trace, categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'disabled-by-default-devtools.timeline.frame', 'toplevel', 'blink.user_timing'] });
  // N to the printout question, which plots nothing, and a count of 1,
  // whose result the plot reads and draws.
  for (const [what, keys, again] of [
    ['N to the printout question', '1\rN', '1\rY\r'],
    ['a count of 1', '1\rN\r1', 'Y\r'],
  ]) {
    console.log(`\nAfter the Enter of ${what} (ms from its keydown):\n`);
    for (let i = 0; i < 10; i++) {
      const way = i % 2 ? 'settled' : 'now';
      await answerQuickly(torvex, keys, way);
      await new Promise((resolve) => setTimeout(resolve, 100));
      const events = await page.evaluate(() => globalThis.timeline.events.slice(0, 14));
      console.log(`- ${way === 'now' ? 'right after the last key' : `${TYPIST_GAP_MS} ms after the last key`}: ${events.join(', ')}`);
      await torvex.typeKeys(again);
    }
  }
  if (trace) {
    await page.tracing.stop();
    console.log(`\nChromium's trace: ${path.relative(ROOT, trace)}`);
  }
  await context.close();
}

const QUICK_ONLY = options['quick-only'] || options.timeline;
const cases = QUICK_ONLY ? [] : options['skip-long'] ? CASES : [...CASES, LONG_CASE];
if (!QUICK_ONLY) for (const native of NATIVES) buildNative(native);
const SITES = options.site.map((site) => path.resolve(site));
const label = (site) => (SITES.length === 1 ? 'Page' : `Page, ${path.relative(ROOT, site) || site}`);
const wasm = readFileSync(path.join(SITES[0], 'torvex.wasm'));
const single = readFileSync(path.join(SITES[0], 'torvex.html'));
const servers = [];
const dirs = [];
for (const site of SITES) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'torvex-bench-'));
  cpSync(site, dir, { recursive: true });
  writeFileSync(path.join(dir, 'empty-xterm.html'), EMPTY_PAGE);
  dirs.push(dir);
  servers.push(await serve(dir));
}
const server = servers[0];
try {
  // Side by side: the builds take turns case by case, so that a change in
  // the machine's load falls on all of them alike.
  const native = NATIVES.map(() => ({}));
  const inPage = SITES.map(() => ({ times: {}, plotTimes: {} }));
  for (const oneCase of cases) {
    for (const [i, build] of NATIVES.entries()) Object.assign(native[i], await benchNative(build, [oneCase]));
    for (const [i, site] of servers.entries()) {
      const { times, plotTimes } = await benchRuns(site.url, [oneCase]);
      Object.assign(inPage[i].times, times);
      Object.assign(inPage[i].plotTimes, plotTimes);
    }
  }
  if (options.timeline) await printTimeline(server.url);
  const quick = [];
  if (!options['only-runs']) for (const site of servers) quick.push(await benchQuick(site.url));
  const loads = QUICK_ONLY || options['only-runs'] ? null : await benchLoads(server.url);
  const browser = await browserFor(ENGINE);
  console.log(`${await browser.version()}, ${os.cpus().length} processors (${os.cpus()[0].model}), load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}\n`);
  if (!QUICK_ONLY) {
    const ratios = SITES.flatMap((site) => NATIVES.map((n) => `${SITES.length === 1 ? '' : `${label(site)}: `}ratio to ${n.label}`));
    const pages = SITES.flatMap((site) => [label(site), SITES.length === 1 ? 'Of it, the plot' : `${label(site)}: of it, the plot`]);
    console.log(`| Median of ${RUNS} (the long case: one run) | ${NATIVES.map((n) => `Native, ${n.label}`).join(' | ')} | ${pages.join(' | ')} | ${ratios.join(' | ')} |`);
    console.log(`| --- | ${NATIVES.map(() => '---').join(' | ')} | ${pages.map(() => '---').join(' | ')} | ${ratios.map(() => '---').join(' | ')} |`);
    for (const [name] of cases) {
      const n = native.map((t) => median(t[name]));
      const p = inPage.map((t) => median(t.times[name]));
      const plot = (t) => (t.plotTimes[name].length > 0 ? ms(median(t.plotTimes[name])) : '—');
      const shown = inPage.flatMap((t, i) => [ms(p[i]), plot(t)]);
      console.log(`| ${name} | ${n.map(ms).join(' | ')} | ${shown.join(' | ')} | ${p.flatMap((x) => n.map((y) => (x / y).toFixed(2))).join(' | ')} |`);
    }
  }
  if (quick.length > 0) printQuick(quick);
  if (loads) {
    console.log(`\n| Load (median of ${LOADS}, nothing cached) | Time |\n| --- | --- |`);
    console.log(`| empty xterm.js page, to its screen | ${ms(loads.empty)} |`);
    console.log(`| TORVEX page, to the first menu line | ${ms(loads.torvex)} |`);
    console.log(`| ratio | ${(loads.torvex / loads.empty).toFixed(2)} |`);
    const gz = (bytes) => gzipSync(bytes, { level: 9 }).length;
    console.log('\n| File | Size | Gzipped (gzip -9) |\n| --- | --- | --- |');
    console.log(`| torvex.wasm | ${kb(wasm.length)} | ${kb(gz(wasm))} |`);
    console.log(`| torvex.html (the single-file page) | ${kb(single.length)} | ${kb(gz(single))} |`);
  }
} finally {
  await closeBrowsers();
  for (const site of servers) await site.close();
  for (const dir of dirs) rmSync(dir, { recursive: true, force: true });
}
