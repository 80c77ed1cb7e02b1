// What the browser tests and the benchmark share: the site served by a plain
// static server, headless Chromium, keys typed into the page, the terminal's
// text, and the same keys typed to the native program in tmux.
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { chromium } from 'playwright-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.TORVEX_SITE ?? path.join(ROOT, 'build/web/site');
export const NATIVE = process.env.TORVEX_NATIVE ?? path.join(ROOT, 'build/default/src/main/torvex');
export const COLUMNS = 80;
export const ROWS = 24;

// Serves `dir` with `python3 -m http.server` on a free port of the loopback.
// Resolves with { url, close }.
export function serve(dir = SITE) {
  if (!existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no site in ${dir}: cmake --preset web && cmake --build --preset web`);
  }
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        server.stdout.removeAllListeners('data');
        server.stdout.resume();
        resolve({ url: `http://127.0.0.1:${match[1]}/`, close: () => server.kill() });
      }
    });
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
  });
}

// The browser: $CHROMIUM, or the first of the usual names on PATH.
export function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium on PATH; set CHROMIUM to its path');
}

// Headless Chromium without the network services it would try to reach.
// (Playwright itself adds --no-sandbox.)
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// A new page on the site, once the program waits for its first answer.
export async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1000, height: 760 } });
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(url);
  await waitForReads(page, 0);
  return page;
}

// The page's state: 'running', 'reading', 'exited', 'interrupted' or 'error'.
export function pageState(page) {
  return page.evaluate(() => document.body.dataset.state);
}

// Waits until the program has been given `reads` reads and is blocked in the
// next one, or has ended, and the terminal has shown everything it wrote.
export async function waitForReads(page, reads, timeout = 60000) {
  await page.waitForFunction(
    (n) => {
      const { state, reads: done } = document.body.dataset;
      return (state === 'reading' && Number(done ?? 0) >= n) || ['exited', 'interrupted', 'error'].includes(state);
    },
    reads,
    { timeout, polling: 5 },
  );
  await page.evaluate(() => new Promise((resolve) => globalThis.torvex.terminal.write('', resolve)));
}

const KEY_NAMES = {
  '\x1b[D': 'ArrowLeft',
  '\r': 'Enter',
  '\x7f': 'Backspace',
  '\t': 'Tab',
  '\x03': 'Control+C',
  '\x04': 'Control+D',
  '\x15': 'Control+U',
  '\x17': 'Control+W',
  '\x1a': 'Control+Z',
};

// Keys that hand a read to the program.
export const endsRead = (key) => key === '\r' || key === '\x04';

// The keys of a key script: an array of what the terminal sends for each
// key, or a string of one-character keys.
const keyList = (keys) => (typeof keys === 'string' ? [...keys] : keys);

// Types `keys` (what the terminal sends: "\r" is Enter, "\x7f" Backspace,
// "\x04" Ctrl-D, "\x1b[D" the left arrow) key by key, and after each key
// that ends a read waits for the program to take it, as native_screen.py does.
export async function typeKeys(page, keys) {
  let reads = Number((await page.evaluate(() => document.body.dataset.reads)) ?? 0);
  for (const key of keyList(keys)) {
    if (KEY_NAMES[key]) await page.keyboard.press(KEY_NAMES[key]);
    else await page.keyboard.type(key);
    if (endsRead(key)) await waitForReads(page, ++reads);
  }
  await page.evaluate(() => new Promise((resolve) => globalThis.torvex.terminal.write('', resolve)));
}

// Pastes `text` into the terminal as a browser paste does.
export function paste(page, text) {
  return page.evaluate((pasted) => {
    const data = new DataTransfer();
    data.setData('text/plain', pasted);
    const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
    document.querySelector('.xterm-helper-textarea').dispatchEvent(event);
  }, text);
}

// The terminal's scrollback and screen, one string per row, without trailing
// blanks and trailing empty rows (as tmux capture-pane gives them).
export function screenLines(page) {
  return page.evaluate(() => {
    const buffer = globalThis.torvex.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true).trimEnd());
    while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
    return lines;
  });
}

// The same keys typed to the native program in tmux at the same size.
// Resolves with { lines, status }, status null while the program still runs.
export async function nativeScreen(keys, program = NATIVE) {
  if (!existsSync(program)) {
    throw new Error(`no native program at ${program}: cmake --preset default && cmake --build --preset default`);
  }
  const child = execFile('python3', [
    path.join(ROOT, 'tests/web/native_screen.py'),
    '--program',
    program,
    '--cols',
    String(COLUMNS),
    '--rows',
    String(ROWS),
  ]);
  child.stdin.end(JSON.stringify(keyList(keys)));
  let out = '';
  let err = '';
  child.stdout.on('data', (d) => (out += d));
  child.stderr.on('data', (d) => (err += d));
  const code = await new Promise((resolve) => child.on('exit', resolve));
  if (code !== 0) throw new Error(`native_screen.py failed (${code}): ${err}`);
  return JSON.parse(out);
}
