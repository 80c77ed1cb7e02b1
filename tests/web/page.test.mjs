// The page as people use it, in each browser engine: every window width
// shows all of the terminal's columns (80, or 48 on a phone), the on-screen
// keys of a touch screen, copy and paste, keys typed ahead while a method
// computes, the manual beside the session, and what the page says when the
// module or the worker fails.
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { ENGINES, ROOT, SITE, closeBrowsers, nativeScreen, openPage, serve } from './harness.mjs';

after(closeBrowsers);

const SCREENSHOTS = path.join(ROOT, 'build/web/screenshots');

// The README's session: Euler with printout at 25 terms, then the arctangent
// identity, then no more.
const README_KEYS = '1\rY\r25\rY\r2\rN\r';

// The native screens, each computed once for all engines and widths.
const nativeScreens = new Map();
function native(keys, cols = 80) {
  const id = JSON.stringify([keys, cols]);
  if (!nativeScreens.has(id)) nativeScreens.set(id, nativeScreen(keys, { cols }));
  return nativeScreens.get(id);
}

// Where the terminal and its parts stand, in CSS pixels of the layout
// viewport.
function layout(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const { left, right, top, bottom, width, height } = element.getBoundingClientRect();
      return { left, right, top, bottom, width, height };
    };
    const frame = document.getElementById('terminal');
    const keys = document.getElementById('keys');
    return {
      viewport: { width: document.documentElement.clientWidth, height: window.innerHeight },
      scrollWidth: document.documentElement.scrollWidth,
      scrollX: window.scrollX,
      frame: box(frame),
      status: box(document.getElementById('status')),
      screen: box(frame.querySelector('.xterm-screen')),
      scrollbar: box(frame.querySelector('.xterm-scrollable-element > .scrollbar.vertical')),
      rows: [...frame.querySelectorAll('.xterm-rows > div')].map(box),
      columns: globalThis.torvex.terminal.cols,
      rowCount: globalThis.torvex.terminal.rows,
      keysShown: getComputedStyle(keys.querySelector('.touch')).display !== 'none',
      keys: [...keys.querySelectorAll('button')].map((b) => ({ ...box(b), label: b.getAttribute('aria-label') ?? b.textContent })),
    };
  });
}

// Everything of the terminal inside the viewport's width, `columns` of it,
// the scroll bar beside the last column, and no sideways scrolling.
function assertWhole(at, what, columns = 80) {
  const { viewport: v } = at;
  assert.equal(at.columns, columns, what);
  assert.ok(at.scrollWidth <= v.width, `${what}: the document is ${at.scrollWidth} px wide in ${v.width}`);
  assert.equal(at.scrollX, 0, `${what}: scrolled sideways`);
  assert.ok(at.frame.left >= 0 && at.frame.right <= v.width, `${what}: terminal ${JSON.stringify(at.frame)}`);
  assert.ok(at.screen.left >= at.frame.left && at.screen.right <= at.frame.right, `${what}: screen outside its frame`);
  assert.ok(at.scrollbar.left >= at.screen.right - 0.5, `${what}: the scroll bar covers the last column`);
  assert.ok(at.scrollbar.right <= at.frame.right + 0.5, `${what}: the scroll bar outside the frame`);
  assert.ok(at.frame.height <= v.height, `${what}: the terminal is taller than the window`);
  assert.equal(at.rows.length, at.rowCount, what);
  for (const row of at.rows) {
    assert.ok(row.left >= 0 && row.right <= v.width, `${what}: a row from ${row.left} to ${row.right}`);
  }
}

// A copy of the site, changed by `change(dir)`, served on its own; the
// changes can be undone in `dir` while it is served.
async function alteredSite(change) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'torvex-site-'));
  cpSync(SITE, dir, { recursive: true });
  change(dir);
  const server = await serve(dir);
  return {
    dir,
    url: server.url,
    restore: (name) => cpSync(path.join(SITE, name), path.join(dir, name)),
    close: () => {
      server.close();
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

// A WebAssembly module with the exports the page runs (memory, _start and
// the asyncify entry points) whose _start traps at once: the fault of a
// program, without a faulty program.
function trappingModule() {
  const leb = (n) => {
    const out = [];
    do {
      let byte = n & 0x7f;
      n >>>= 7;
      if (n !== 0) byte |= 0x80;
      out.push(byte);
    } while (n !== 0);
    return out;
  };
  const vector = (items) => [...leb(items.length), ...items.flat()];
  const name = (s) => vector([...Buffer.from(s)]);
  const section = (id, content) => [id, ...leb(content.length), ...content];
  const I32 = 0x7f;
  const types = [
    [0x60, 0, 0], // () -> ()
    [0x60, 1, I32, 0], // (i32) -> ()
    [0x60, 0, 1, I32], // () -> i32
  ];
  // [export name, type, body]
  const functions = [
    ['_start', 0, [0x00]], // unreachable
    ['asyncify_start_unwind', 1, []],
    ['asyncify_stop_unwind', 0, []],
    ['asyncify_start_rewind', 1, []],
    ['asyncify_stop_rewind', 0, []],
    ['asyncify_get_state', 2, [0x41, 0x00]], // i32.const 0
  ];
  const code = functions.map(([, , body]) => {
    const content = [0, ...body, 0x0b]; // no locals, the body, end
    return [...leb(content.length), ...content];
  });
  const exports = [
    [...name('memory'), 0x02, 0],
    ...functions.map(([n], i) => [...name(n), 0x00, ...leb(i)]),
  ];
  return Uint8Array.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    ...section(1, vector(types)),
    ...section(3, vector(functions.map(([, type]) => [type]))),
    ...section(5, vector([[0x00, 1]])), // one memory of at least one page
    ...section(7, vector(exports)),
    ...section(10, vector(code)),
  ]);
}

for (const engine of ENGINES) {
  describe(engine, () => {
    test('at every width the README session matches tmux at as many columns, all of them in view', async (t) => {
      const sizes = [
        // [width, height, touch, device pixels per CSS pixel, columns]: a
        // phone has the largest type that shows the banner and the menu
        // whole, 48 columns; a wider window 80.
        [390, 844, true, 3, 48],
        [768, 1024, false, 1, 80],
        [1280, 800, false, 1, 80],
        [1920, 1080, false, 1, 80],
      ];
      const widths = [];
      mkdirSync(SCREENSHOTS, { recursive: true });
      for (const [width, height, touch, deviceScaleFactor, columns] of sizes) {
        await t.test(`${width}×${height}${touch ? ' with touch' : ''}`, async () => {
          const nativeLines = (await native(README_KEYS, columns)).lines;
          const page = await openPage({ engine, width, height, touch, deviceScaleFactor });
          try {
            const what = `${engine} ${width}×${height}`;
            const start = await layout(page);
            assertWhole(start, `${what} at the start`, columns);
            // When it opens, all of the terminal is in the window.
            assert.ok(start.frame.top >= 0 && start.frame.bottom <= start.viewport.height, `${what}: terminal off the window`);
            // So is the status line, which says what the program does.
            assert.ok(start.status.bottom <= start.viewport.height, `${what}: the status line at ${start.status.bottom}`);
            assert.equal(start.keysShown, touch, `${what}: the on-screen keys`);
            if (touch) {
              for (const key of start.keys) {
                assert.ok(key.width >= 44 && key.height >= 44, `${what}: the key ${key.label} is ${key.width}×${key.height}`);
                assert.ok(key.left >= 0 && key.right <= start.viewport.width, `${what}: the key ${key.label} off the window`);
                assert.ok(key.label, 'every key has a name for screen readers');
              }
            }
            await page.typeKeys(README_KEYS);
            assert.deepEqual(await page.screenLines(), nativeLines);
            assertWhole(await layout(page), `${what} after the session`, columns);
            widths.push(start.screen.width);
            await page.screenshot(path.join(SCREENSHOTS, `${engine}-${width}x${height}.png`), false);
            assert.deepEqual(page.errors, []);
            assert.deepEqual(await page.violations(), []);
          } finally {
            await page.close();
          }
        });
      }
      // The terminal grows with the window, and a wide one has more than
      // the old fixed 738 px.
      assert.equal(widths.length, sizes.length);
      assert.ok(widths[0] < widths[1] && widths[1] < widths[2] && widths[2] <= widths[3], JSON.stringify(widths));
      assert.ok(widths[3] > 900, JSON.stringify(widths));
    });

    test('on a touch screen the on-screen keys give Ctrl-D and Ctrl-C and keep the keyboard', async () => {
      const page = await openPage({ engine, width: 390, height: 844, touch: true });
      try {
        assert.equal(await page.attribute('#keys', 'role'), 'toolbar');
        assert.ok(await page.attribute('#keys', 'aria-label'));
        // A tap on the terminal gives it the keyboard.
        await page.click('#about');
        assert.notEqual((await page.focused()).className, 'xterm-helper-textarea');
        await page.tap('#terminal');
        assert.equal((await page.focused()).className, 'xterm-helper-textarea');
        // Ctrl-D at the menu is an end of input: the menu is asked again.
        await page.tap('#keys [data-key="endOfInput"]');
        await page.waitForReads(1);
        assert.equal((await page.focused()).className, 'xterm-helper-textarea', 'the key kept the focus');
        assert.deepEqual(await page.screenLines(), (await native(['\x04'], await page.evaluate(() => globalThis.torvex.terminal.cols))).lines);
        // Brouncker at -1,073,741,824, started with the on-screen Enter, runs
        // for minutes; the on-screen Ctrl-C ends it.
        await page.typeKeys('7\rN\r-1073741824');
        await page.tap('#keys [data-key="enter"]');
        await page.waitForState('running');
        assert.equal((await page.focused()).className, 'xterm-helper-textarea');
        // A run of more than a moment is said to be one.
        await page.waitFor(() => document.getElementById('status').textContent === 'The program is computing…', null, 5000);
        await page.tap('#keys [data-key="interrupt"]');
        await page.waitForState('interrupted', 5000);
        await page.flush();
        assert.match(await page.text('#status'), /Ctrl-C ended the program/);
        assert.equal((await page.screenLines()).at(-1), '^C');
        // The on-screen Enter starts it again.
        await page.tap('#keys [data-key="enter"]');
        await page.waitForReads(0);
        assert.equal(await page.state(), 'reading');
        // Turned to landscape, the terminal grows to 80 columns, all in view.
        const portrait = await layout(page);
        await page.page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
        await page.waitFor((before) => document.querySelector('#terminal .xterm-screen').getBoundingClientRect().width > before,
          portrait.screen.width, 5000);
        const landscape = await layout(page);
        assertWhole(landscape, `${engine} in landscape`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('a desktop with a mouse has no on-screen keys; the terminal has a role and a label', async () => {
      const page = await openPage({ engine });
      try {
        assert.equal((await layout(page)).keysShown, false);
        assert.equal(await page.text('#status'), 'The program is waiting for your answer.');
        assert.equal(await page.attribute('#terminal', 'role'), 'region');
        assert.match(await page.attribute('#terminal', 'aria-label'), /terminal/i);
      } finally {
        await page.close();
      }
    });

    test('keys typed ahead during a run, arrows and Backspace included, show as in tmux', async () => {
      // Brouncker at -2,117,483,647, whose doubled count wraps to make
      // 30,000,000 passes, computes for a second or more, natively too: the
      // keys after its Enter arrive while it runs. They make the line "2",
      // which answers the run-again question (and is no answer: it is asked
      // again, and N ends the program).
      const count = '7\rN\r-2117483647';
      const ahead = ['2', '\x1b[D', '\x7f', '\x7f', '\x7f', '\r'];
      const expected = await nativeScreen([...count, { key: '\r', wait: false }, ...ahead, 'N', '\r']);
      const page = await openPage({ engine });
      try {
        await page.typeKeys(count);
        await page.press('Enter');
        await page.type('2');
        await page.press('ArrowLeft');
        for (let i = 0; i < 3; i++) await page.press('Backspace');
        await page.flush();
        // Echoed and erased at once: the cursor's line holds the 2 alone.
        const cursorLine = await page.evaluate(() => {
          const buffer = globalThis.torvex.terminal.buffer.active;
          return buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(true).trimEnd();
        });
        assert.equal(cursorLine, '2');
        await page.press('Enter');
        assert.equal(await page.state(), 'running', 'the keys were typed while the method ran');
        await page.waitForReads(4);
        await page.typeKeys('N\r');
        assert.deepEqual(await page.screenLines(), expected.lines);
        assert.equal(expected.status, 0);
        assert.equal(await page.state(), 'exited');
      } finally {
        await page.close();
      }
    });

    test('select and Ctrl+C copies and the program keeps running; Ctrl+Shift+C copies', async () => {
      const page = await openPage({ engine });
      try {
        await page.grantClipboard();
        // Drag across the banner's title with the mouse, at the cells where
        // the terminal shows it.
        const from = await page.evaluate(() => {
          const { terminal } = globalThis.torvex;
          const buffer = terminal.buffer.active;
          let line = 0;
          while (!buffer.getLine(line).translateToString().includes('TORVEX VERSION')) line++;
          const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
          const cell = { width: screen.width / terminal.cols, height: screen.height / terminal.rows };
          const y = screen.top + (line - buffer.viewportY + 0.5) * cell.height;
          return { y, start: screen.left + cell.width * 15.2, end: screen.left + cell.width * 33.5 };
        });
        const mouse = page.page.mouse;
        for (const [combo, clipboard] of [
          ['Control+C', 'before Ctrl+C'],
          ['Control+Shift+C', 'before Ctrl+Shift+C'],
        ]) {
          await page.evaluate((text) => navigator.clipboard.writeText(text), clipboard);
          await mouse.move(from.start, from.y);
          await mouse.down();
          await mouse.move(from.end, from.y, { steps: 5 });
          await mouse.up();
          const selected = await page.evaluate(() => globalThis.torvex.terminal.getSelection());
          assert.match(selected, /^TORVEX VERSION 1\.0/, `${combo}: the selection`);
          await page.press(combo);
          await page.waitFor((text) => navigator.clipboard.readText().then((t) => t === text), selected, 5000);
          assert.equal(await page.state(), 'reading', `${combo} left the program alone`);
          assert.ok(!(await page.screenLines()).some((l) => l.includes('^C')), `${combo} sent nothing`);
        }
        // Nothing selected, Ctrl+C ends the program.
        await page.evaluate(() => globalThis.torvex.terminal.clearSelection());
        await page.press('Control+C');
        await page.waitForState('interrupted', 5000);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('Ctrl+V, Ctrl+Shift+V and Shift+Insert paste the clipboard as answers', async (t) => {
      const keys = '2\rY\r1\rN\r25\rN\r';
      const expected = await native(keys);
      for (const combo of ['Control+V', 'Control+Shift+V', 'Shift+Insert']) {
        await t.test(combo, async () => {
          const page = await openPage({ engine });
          try {
            await page.grantClipboard();
            await page.evaluate((text) => navigator.clipboard.writeText(text), keys.replaceAll('\r', '\n'));
            await page.press(combo);
            await page.waitForState('exited', 30000);
            await page.flush();
            assert.deepEqual(await page.screenLines(), expected.lines);
            assert.match(await page.text('#status'), /ended with exit status 0\b/);
          } finally {
            await page.close();
          }
        });
      }
    });

    test('the manual opens in a new tab and the session goes on', async () => {
      const page = await openPage({ engine });
      try {
        await page.typeKeys('1\rN\r');
        const before = await page.screenLines();
        const opened = page.context.waitForTarget((target) => target.url().endsWith('/torvex.1.txt'), { timeout: 10000 });
        await page.click('#about a');
        const manual = await (await opened).page();
        await manual.waitForFunction(() => document.body?.textContent.includes('TORVEX(1)'), { timeout: 10000 });
        assert.ok(page.page.url().endsWith('/'), `the page is still at ${page.page.url()}`);
        assert.deepEqual(await page.screenLines(), before);
        // Back on the page, the terminal has the keyboard again.
        await page.page.bringToFront();
        assert.equal((await page.focused()).className, 'xterm-helper-textarea');
        await page.typeKeys('25\rN\r');
        assert.equal(await page.state(), 'exited');
        assert.equal((await page.screenLines()).at(-1), 'Stop - Program terminated.');
      } finally {
        await page.close();
      }
    });

    test('a module or worker that fails is named in words, and Start again tries again', async (t) => {
      const cases = [
        // [what, change to the site, status, file to restore before Start again]
        ['the module answers 404', (dir) => unlinkSync(path.join(dir, 'torvex.wasm')),
          /could not be loaded: fetching torvex\.wasm failed: the server answered 404/, 'torvex.wasm'],
        ['the module is corrupt', (dir) => writeFileSync(path.join(dir, 'torvex.wasm'), 'not a module'),
          /could not be loaded: torvex\.wasm is not a program this browser can run/, 'torvex.wasm'],
        ['the worker does not load', (dir) => unlinkSync(path.join(dir, 'worker.js')),
          /worker \(worker\.js\) could not be loaded/, 'worker.js'],
        // A crash and a trap are not a failed fetch: Start again runs the
        // same worker and module again, and they fail again.
        ['the worker crashes', (dir) => writeFileSync(path.join(dir, 'worker.js'),
          "self.onmessage = () => setTimeout(() => { throw new Error('forced fault'); });\n"),
        /worker crashed: .*forced fault/, null],
        ['the program traps', (dir) => writeFileSync(path.join(dir, 'torvex.wasm'), trappingModule()),
          /stopped with an error: unreachable/, null],
      ];
      for (const [what, change, status, restore] of cases) {
        await t.test(what, async () => {
          const site = await alteredSite(change);
          const page = await openPage({ engine, url: site.url, program: false });
          try {
            await page.waitForState('error', 20000);
            assert.match(await page.text('#status'), status);
            assert.match(await page.text('#status'), /Start again/);
            assert.equal(await page.evaluate(() => document.getElementById('restart').hidden), false);
            if (restore === null) {
              // The page's states from the click on: loading again, then the
              // same failure.
              await page.evaluate(() => {
                globalThis.states = [];
                new MutationObserver(() => globalThis.states.push(document.body.dataset.state))
                  .observe(document.body, { attributes: true, attributeFilter: ['data-state'] });
              });
              await page.click('#restart');
              await page.waitFor(() => globalThis.states.at(-1) === 'error', null, 20000);
              assert.equal((await page.evaluate(() => globalThis.states))[0], 'loading');
              assert.match(await page.text('#status'), status);
              return;
            }
            // Mended on the server, the next start fetches it afresh.
            site.restore(restore);
            await page.click('#restart');
            await page.waitForReads(0, 20000);
            assert.equal(await page.state(), 'reading', await page.text('#status'));
            await page.typeKeys('2\rN\r');
            assert.match(await page.text('#status'), /ended with exit status 0\b/);
          } finally {
            await page.close();
            site.close();
          }
        });
      }
    });
  });
}
