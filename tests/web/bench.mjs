// Speed of the page in headless Chromium, printed as Markdown tables:
//   - load: from navigation to the menu's last line on the screen, against
//     an empty xterm.js page's load to its first painted screen;
//   - Euler, Gregory and Brouncker at 1,000,000: from Enter to the result
//     line in the page, against the native build with the software extended
//     type (Release, no range checks) from the count's line end to its
//     result line;
//   - the size of torvex.wasm, raw and gzipped.
// Usage: node tests/web/bench.mjs [--loads N] [--runs N]
// It builds the native program in build/web-bench-native when that is missing.
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';

import { ROOT, SITE, browserFor, closeBrowsers, openPage, serve } from './harness.mjs';

const { values: options } = parseArgs({
  options: {
    loads: { type: 'string', default: '15' },
    runs: { type: 'string', default: '7' },
    engine: { type: 'string', default: 'chromium' },
  },
});
const ENGINE = options.engine;
const LOADS = Number(options.loads);
const RUNS = Number(options.runs);

const NATIVE_DIR = path.join(ROOT, 'build/web-bench-native');
const NATIVE = path.join(NATIVE_DIR, 'src/main/torvex');
const METHODS = [
  ['1 Euler', '1'],
  ['4 Gregory', '4'],
  ['7 Brouncker', '7'],
];
const RESULT = 'ESTIMATED VALUE FOR PI IS';

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (x) => (x >= 100 ? x.toFixed(0) : x.toFixed(1));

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
    torvex.push(await loadTime(url, 'OR FOR DUMP PI'));
  }
  return { empty: median(empty), torvex: median(torvex) };
}

// Times in the page: each method RUNS times at 1,000,000 without printout,
// from the Enter key's event to the result line in the terminal's buffer.
async function benchPage(url) {
  const page = await openPage({ engine: ENGINE, url });
  await page.evaluate((result) => {
    const { terminal } = globalThis.torvex;
    globalThis.bench = { enter: 0, results: [] };
    document.addEventListener('keydown', (e) => {
      if (e.key === 'Enter') globalThis.bench.enter = performance.now();
    }, true);
    let seen = 0;
    terminal.onWriteParsed(() => {
      const buffer = terminal.buffer.active;
      let count = 0;
      for (let i = 0; i < buffer.length; i++) {
        if (buffer.getLine(i).translateToString(true).includes(result)) count++;
      }
      if (count > seen) globalThis.bench.results.push(performance.now() - globalThis.bench.enter);
      seen = count;
    });
  }, RESULT);
  const times = {};
  for (const [name, choice] of METHODS) {
    times[name] = [];
    for (let i = 0; i < RUNS; i++) {
      await page.typeKeys(`${choice}\rN\r1000000\rY\r`);
      times[name].push(await page.evaluate(() => globalThis.bench.results.at(-1)));
    }
  }
  await page.close();
  return times;
}

// Times of the native program: answers on a pipe, from writing the count's
// line to reading the result line.
function nativeRun(choice) {
  return new Promise((resolve, reject) => {
    const child = spawn(NATIVE, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    let start = 0;
    let time = null;
    child.stdout.setEncoding('latin1');
    child.stdout.on('data', (data) => {
      out += data;
      if (start === 0 && out.includes('ENTER NUMBER OF TERMS')) {
        start = performance.now();
        child.stdin.write('1000000\n');
      } else if (start !== 0 && time === null && out.includes(RESULT)) {
        time = performance.now() - start;
        child.stdin.end('N\n');
      }
    });
    child.on('exit', () => (time === null ? reject(new Error(out)) : resolve(time)));
    child.stdin.write(`${choice}\nN\n`);
  });
}

async function benchNative() {
  if (!existsSync(NATIVE)) {
    execFileSync('cmake', ['-S', ROOT, '-B', NATIVE_DIR, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release',
      '-DTORVEX_SOFT_EXTENDED=ON', '-DTORVEX_TESTS=OFF'], { stdio: 'inherit' });
    execFileSync('cmake', ['--build', NATIVE_DIR, '--target', 'torvex'], { stdio: 'inherit' });
  }
  const times = {};
  for (const [name, choice] of METHODS) {
    times[name] = [];
    for (let i = 0; i < RUNS; i++) times[name].push(await nativeRun(choice));
  }
  return times;
}

const wasm = readFileSync(path.join(SITE, 'torvex.wasm'));
const dir = mkdtempSync(path.join(os.tmpdir(), 'torvex-bench-'));
cpSync(SITE, dir, { recursive: true });
writeFileSync(path.join(dir, 'empty-xterm.html'), EMPTY_PAGE);
const server = await serve(dir);
try {
  const native = await benchNative();
  const loads = await benchLoads(server.url);
  const inPage = await benchPage(server.url);
  console.log(`${await (await browserFor(ENGINE)).version()}, ${os.cpus().length} processors (${os.cpus()[0].model})\n`);
  console.log('| Load (median of ' + LOADS + ') | Time |\n| --- | --- |');
  console.log(`| empty xterm.js page, to its screen | ${ms(loads.empty)} ms |`);
  console.log(`| TORVEX page, to the menu's last line | ${ms(loads.torvex)} ms |`);
  console.log(`| ratio | ${(loads.torvex / loads.empty).toFixed(2)} |\n`);
  console.log(`| At 1,000,000 (median of ${RUNS}) | Native, software type | Page | Ratio | Page, first run |`);
  console.log('| --- | --- | --- | --- | --- |');
  for (const [name] of METHODS) {
    const n = median(native[name]);
    const p = median(inPage[name]);
    console.log(`| ${name} | ${ms(n)} ms | ${ms(p)} ms | ${(p / n).toFixed(2)} | ${ms(inPage[name][0])} ms |`);
  }
  const gz = gzipSync(wasm, { level: 9 }).length;
  console.log(`\ntorvex.wasm: ${(wasm.length / 1024).toFixed(0)} KB, ${(gz / 1024).toFixed(0)} KB gzipped (gzip -9)`);
} finally {
  await closeBrowsers();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
