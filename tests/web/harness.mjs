// What the browser tests and the benchmark share: the site served by a plain
// static server, headless Chromium and headless Firefox driven by
// puppeteer-core (over CDP and over WebDriver BiDi), keys typed into the
// page, the terminal's text, and the same keys typed to the native program
// in tmux.
import { execFile, spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = process.env.TORVEX_SITE ?? path.join(ROOT, 'build/web/site');
export const NATIVE = process.env.TORVEX_NATIVE ?? path.join(ROOT, 'build/default/src/main/torvex');
export const COLUMNS = 80;
export const ROWS = 24;

// The browsers by engine name: the environment variable that overrides the
// path, and the usual names on PATH.
const BROWSERS = {
  chromium: { variable: 'CHROMIUM', names: ['chromium', 'chromium-browser', 'google-chrome'] },
  firefox: { variable: 'FIREFOX', names: ['firefox-esr', 'firefox'] },
};

function onPath(names) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of names) {
      const candidate = path.join(dir, name);
      if (dir && existsSync(candidate)) return candidate;
    }
  }
  return null;
}

// The path of an engine's browser, or null where there is none.
export function browserPath(engine) {
  const { variable, names } = BROWSERS[engine];
  return process.env[variable] || onPath(names);
}

// The engines the tests run in: TORVEX_ENGINES (comma-separated; CI names
// both, so that a missing browser fails rather than skips), or else every
// engine whose browser is installed.
export const ENGINES = process.env.TORVEX_ENGINES
  ? process.env.TORVEX_ENGINES.split(',').map((e) => e.trim()).filter(Boolean)
  : Object.keys(BROWSERS).filter((engine) => browserPath(engine) !== null);

for (const engine of ENGINES) {
  if (!BROWSERS[engine]) throw new Error(`unknown engine '${engine}': the engines are ${Object.keys(BROWSERS)}`);
}

// What an engine cannot do headless here, by feature, with the reason; a
// test of such a feature skips with the reason in that engine.
export const LIMITS = {
  chromium: {},
  firefox: {
    // Firefox emulates no phone: the viewport meta tag has no effect, so the
    // layout viewport is the window's width however wide the page's content.
    'mobile-viewport': 'Firefox does not emulate a mobile layout viewport',
    installability: 'Firefox has no installability check that a driver can read',
  },
};

// Why `engine` cannot do `feature`, or false where it can: for
// `test(name, { skip: cannot(engine, 'touch') }, ...)`.
export function cannot(engine, feature) {
  return LIMITS[engine]?.[feature] ?? false;
}

// Serves `dir` with `python3 -m http.server` on a free port of the loopback.
// Resolves with { url, close }; close() resolves once the server has gone.
export function serve(dir = SITE) {
  if (!existsSync(path.join(dir, 'index.html'))) {
    throw new Error(`no site in ${dir}: cmake --preset web && cmake --build --preset web`);
  }
  const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  // A server left open by a failed test neither keeps node alive nor outlives it.
  server.unref();
  const stop = () => server.kill();
  process.once('exit', stop);
  return new Promise((resolve, reject) => {
    let seen = '';
    server.stdout.on('data', (chunk) => {
      seen += chunk;
      const match = /port (\d+)/.exec(seen);
      if (match) {
        server.stdout.removeAllListeners('data');
        server.stdout.resume();
        server.stdout.unref();
        const close = () =>
          server.exitCode !== null || server.signalCode !== null
            ? Promise.resolve()
            : new Promise((done) => {
                process.off('exit', stop);
                server.ref(); // until it has gone
                server.once('exit', done);
                server.kill();
              });
        resolve({ url: `http://127.0.0.1:${match[1]}/`, close });
      }
    });
    server.on('exit', (code) => reject(new Error(`http.server exited with ${code}`)));
  });
}

// The site's server, started on first use and shared by every page.
let sharedServer = null;
export function siteUrl() {
  sharedServer ??= serve();
  return sharedServer.then((server) => server.url);
}

// Preferences for Firefox: no first-run pages or network services, the
// asynchronous clipboard open to pages (as a permission grants it in
// Chromium), and, for touch, a coarse primary pointer and touch events.
function firefoxPrefs(touch) {
  const prefs = {
    'browser.shell.checkDefaultBrowser': false,
    'datareporting.policy.dataSubmissionEnabled': false,
    'dom.events.asyncClipboard.readText': true,
    'dom.events.asyncClipboard.clipboardItem': true,
    'dom.events.testing.asyncClipboard': true,
    'network.captive-portal-service.enabled': false,
    'app.update.enabled': false,
  };
  if (touch) {
    prefs['ui.primaryPointerCapabilities'] = 1; // coarse, no hover
    prefs['ui.allPointerCapabilities'] = 1;
    prefs['dom.w3c_touch_events.enabled'] = 1;
  }
  return prefs;
}

// Launches an engine's browser headless. `touch` matters only to Firefox,
// whose pointer is fixed at launch; Chromium emulates touch per page.
export function launch(engine = 'chromium', { touch = false } = {}) {
  const executablePath = browserPath(engine);
  if (!executablePath) {
    throw new Error(`no ${engine} browser: install it, or set ${BROWSERS[engine].variable} to its path`);
  }
  if (engine === 'firefox') {
    return puppeteer.launch({
      browser: 'firefox',
      protocol: 'webDriverBiDi',
      executablePath,
      headless: true,
      extraPrefsFirefox: firefoxPrefs(touch),
    });
  }
  return puppeteer.launch({
    browser: 'chrome',
    executablePath,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      // More switches for an experiment, e.g. the benchmark's with a
      // feature of Chromium's scheduler turned off.
      ...(process.env.TORVEX_CHROMIUM_FLAGS ?? '').split(' ').filter(Boolean),
    ],
  });
}

// One browser per engine (and, for Firefox, per kind of pointer), launched
// on first use and kept until closeBrowsers().
const browsers = new Map();
export function browserFor(engine, { touch = false } = {}) {
  const key = engine === 'firefox' && touch ? 'firefox-touch' : engine;
  if (!browsers.has(key)) browsers.set(key, launch(engine, { touch }));
  return browsers.get(key);
}

// Closes every browser launched by browserFor() and the shared server.
export async function closeBrowsers() {
  const all = [...browsers.values()];
  browsers.clear();
  await Promise.all(all.map(async (b) => (await b.catch(() => null))?.close()));
  if (sharedServer) {
    const server = sharedServer;
    sharedServer = null;
    await (await server).close();
  }
}

// Modifier names for press(): 'Control+C', 'Shift+Insert', 'Meta+V'.
const MODIFIERS = new Set(['Control', 'Shift', 'Alt', 'Meta']);

// What the terminal sends for a key, by the key's name for press().
const KEY_NAMES = {
  '\x1b[D': 'ArrowLeft',
  '\x1b[C': 'ArrowRight',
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

// A page of the site in one engine, with what the tests do to it. `page` is
// puppeteer's Page for anything else.
export class TorvexPage {
  constructor(engine, context, page, ownContext = true) {
    this.engine = engine;
    this.context = context;
    this.page = page;
    this.ownContext = ownContext;
    this.errors = []; // uncaught errors of the page's scripts
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  // Waits until `fn(arg)` is truthy in the page, polling every 5 ms.
  waitFor(fn, arg, timeout = 60000) {
    return this.page.waitForFunction(fn, { timeout, polling: 5 }, arg);
  }

  // The page's state: 'loading', 'running', 'reading', 'exited',
  // 'interrupted' or 'error' (the body's data-state).
  state() {
    return this.evaluate(() => document.body.dataset.state);
  }

  // The number of reads answered so far.
  async reads() {
    return Number((await this.evaluate(() => document.body.dataset.reads)) ?? 0);
  }

  // Waits until the terminal has shown everything written to it.
  flush() {
    return this.evaluate(() => new Promise((resolve) => globalThis.torvex.terminal.write('', resolve)));
  }

  // Waits until the program has been given `reads` reads and is blocked in
  // the next one, or has ended, and the terminal has shown all it wrote.
  async waitForReads(reads, timeout = 60000) {
    await this.waitFor(
      (n) => {
        const { state, reads: done } = document.body.dataset;
        return (state === 'reading' && Number(done ?? 0) >= n) || ['exited', 'interrupted', 'error'].includes(state);
      },
      reads,
      timeout,
    );
    await this.flush();
  }

  // Waits until the page's state is one of `states`.
  waitForState(states, timeout = 60000) {
    return this.waitFor((s) => s.includes(document.body.dataset.state), [states].flat(), timeout);
  }

  // Presses one key by name ('Enter', 'ArrowLeft', 'a'), with modifiers
  // joined by '+' ('Control+C', 'Control+Shift+V', 'Shift+Insert').
  async press(combo) {
    const parts = combo.split('+');
    let key = parts.pop();
    if (key === '') key = '+'; // 'Control++'
    const held = parts.filter((p) => MODIFIERS.has(p));
    for (const m of held) await this.page.keyboard.down(m);
    // With Shift held a letter is its capital, as a keyboard gives it.
    await this.page.keyboard.press(held.includes('Shift') && /^[a-z]$/.test(key) ? key.toUpperCase() : key);
    for (const m of held.reverse()) await this.page.keyboard.up(m);
  }

  // Types `text` as keys, without waiting for the program.
  type(text) {
    return this.page.keyboard.type(text);
  }

  // Types `keys` (what the terminal sends: "\r" is Enter, "\x7f" Backspace,
  // "\x04" Ctrl-D, "\x1b[D" the left arrow) key by key, and after each key
  // that ends a read waits for the program to take it, as native_screen.py
  // does.
  async typeKeys(keys) {
    let reads = await this.reads();
    for (const key of keyList(keys)) {
      if (KEY_NAMES[key]) await this.press(KEY_NAMES[key]);
      else await this.type(key);
      if (endsRead(key)) await this.waitForReads(++reads);
    }
    await this.flush();
  }

  // Pastes `text` into the terminal as a browser's paste event does. (Firefox
  // gives a constructed ClipboardEvent empty clipboardData, so the data goes
  // on a plain event.)
  paste(text) {
    return this.evaluate((pasted) => {
      const data = new DataTransfer();
      data.setData('text/plain', pasted);
      const event = new Event('paste', { bubbles: true, cancelable: true });
      Object.defineProperty(event, 'clipboardData', { value: data });
      document.querySelector('.xterm-helper-textarea').dispatchEvent(event);
    }, text);
  }

  // The terminal's scrollback and screen, one string per row, without
  // trailing blanks and trailing empty rows (as tmux capture-pane gives
  // them).
  screenLines() {
    return this.evaluate(() => {
      const buffer = globalThis.torvex.terminal.buffer.active;
      const lines = [];
      for (let i = 0; i < buffer.length; i++) lines.push(buffer.getLine(i).translateToString(true).trimEnd());
      while (lines.length > 0 && lines[lines.length - 1] === '') lines.pop();
      return lines;
    });
  }

  // What the page's Content-Security-Policy reported, as text.
  violations() {
    return this.evaluate(() => globalThis.torvexViolations ?? ['the page was not watched']);
  }

  // The text of the first element that matches `selector`, null if none.
  text(selector) {
    return this.evaluate((s) => document.querySelector(s)?.textContent ?? null, selector);
  }

  // An attribute of the first element that matches `selector`.
  attribute(selector, name) {
    return this.evaluate((s, n) => document.querySelector(s)?.getAttribute(n) ?? null, selector, name);
  }

  // The number of elements that match `selector`.
  count(selector) {
    return this.evaluate((s) => document.querySelectorAll(s).length, selector);
  }

  // The id and class of the element with the keyboard focus.
  focused() {
    return this.evaluate(() => ({ id: document.activeElement?.id ?? '', className: document.activeElement?.className ?? '' }));
  }

  // Clicks the middle of the first element that matches `selector`.
  click(selector) {
    return this.page.click(selector);
  }

  // Taps it on a touch page.
  tap(selector) {
    return this.page.tap(selector);
  }

  screenshot(file, fullPage = true) {
    return this.page.screenshot({ path: file, fullPage });
  }

  // Reloads, and waits as openPage does unless `program` is false.
  async reload({ program = true } = {}) {
    await this.page.reload();
    if (program) await this.waitForReads(0);
  }

  // Turns the network off (true) or on.
  offline(on = true) {
    return this.page.setOfflineMode(on);
  }

  // Lets the page read and write the clipboard.
  async grantClipboard() {
    if (this.engine === 'chromium') {
      const origin = new URL(this.page.url()).origin;
      await this.context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    }
    // Firefox: opened by the preferences of its launch.
  }

  // Closes the page, and its browser context (its storage and caches) where
  // the page had one of its own.
  async close() {
    if (this.ownContext) await this.context.close();
    else await this.page.close();
  }
}

// Notes, in the page, every report of its Content-Security-Policy: run
// before the page's own scripts.
function noteViolations() {
  globalThis.torvexViolations = [];
  document.addEventListener('securitypolicyviolation', (event) => {
    globalThis.torvexViolations.push(`${event.effectiveDirective}: ${event.blockedURI} (${event.sourceFile}:${event.lineNumber})`);
  });
}

// Opens a page in a fresh browser context of `engine` (so no cache, storage
// or service worker carries over from another page; with `freshContext`
// false, in the browser's default context, which Chromium does not treat as
// private) at `width`×`height` CSS pixels, with touch emulated where
// `touch`, and goes to `url` (the site's page by default). Unless `program`
// is false it waits until the program waits for its first answer. Resolves
// with a TorvexPage.
export async function openPage({
  engine = ENGINES[0],
  width = 1000,
  height = 760,
  touch = false,
  deviceScaleFactor = 1,
  url,
  program = true,
  freshContext = true,
} = {}) {
  const browser = await browserFor(engine, { touch });
  const context = freshContext ? await browser.createBrowserContext() : browser.defaultBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width, height, deviceScaleFactor, isMobile: touch, hasTouch: touch });
  const torvex = new TorvexPage(engine, context, page, freshContext);
  await page.evaluateOnNewDocument(noteViolations);
  await page.goto(url ?? (await siteUrl()));
  if (program) await torvex.waitForReads(0);
  return torvex;
}

// The same keys typed to the native program in tmux, by default at 80
// columns. Resolves with { lines, status }, status null while the program
// still runs.
export async function nativeScreen(keys, { program = NATIVE, cols = COLUMNS } = {}) {
  if (!existsSync(program)) {
    throw new Error(`no native program at ${program}: cmake --preset default && cmake --build --preset default`);
  }
  const child = execFile('python3', [
    path.join(ROOT, 'tests/web/native_screen.py'),
    '--program',
    program,
    '--cols',
    String(cols),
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
