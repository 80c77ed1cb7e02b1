// The page for everyone, in each browser engine: what a screen reader hears
// (the page's live region, the hidden input, the session as text), the
// keyboard alone (the way out of the terminal, the order of the controls,
// one focus style, names that hold the visible labels), a phone with its
// keyboard up, and the type's size.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { ENGINES, ROOT, closeBrowsers, nativeScreen, openPage } from './harness.mjs';

after(closeBrowsers);

const SCREENSHOTS = path.join(ROOT, 'build/web/screenshots');
const RUN_AGAIN = 'DO YOU WANT TO RUN AGAIN (Y/N)';

// Starts noting, in the page, each announcement of the live region: the
// text of what one change added to it.
function noteAnnouncements(page) {
  return page.evaluate(() => {
    globalThis.announced = [];
    const log = document.getElementById('replies');
    new MutationObserver((records) => {
      const added = records.flatMap((r) => [...r.addedNodes]).map((n) => n.textContent).join('\n');
      if (added !== '') globalThis.announced.push(added);
    }).observe(log, { childList: true, subtree: true, characterData: true });
  });
}

const announcements = (page) => page.evaluate(() => globalThis.announced.splice(0));
const region = (page) => page.evaluate(() => [...document.getElementById('replies').children].map((p) => p.textContent));
const hiddenInput = (page) => page.evaluate(() => globalThis.torvex.terminal.textarea.value);

// The line the cursor is on, with the rows it wraps onto joined.
const cursorLine = (page) =>
  page.evaluate(() => {
    const buffer = globalThis.torvex.terminal.buffer.active;
    let y = buffer.baseY + buffer.cursorY;
    let text = buffer.getLine(y).translateToString(true);
    while (y > 0 && buffer.getLine(y).isWrapped) text = buffer.getLine(--y).translateToString(false) + text;
    return text.trimEnd();
  });

// What has the focus: an id, a data- key, or the terminal's input.
const focused = (page) =>
  page.evaluate(() => {
    const element = document.activeElement;
    if (element?.classList.contains('xterm-helper-textarea')) return 'terminal';
    if (element?.dataset.size) return element.dataset.size;
    if (element?.dataset.key) return element.dataset.key;
    if (element?.tagName === 'SUMMARY') return 'summary';
    if (element?.tagName === 'A') return 'manual';
    return element?.id || element?.tagName;
  });

// Where the prompt's row and the key row stand, against the visible part of
// the window; and the banner's first row.
function placeOnScreen(page) {
  return page.evaluate(() => {
    const { terminal } = globalThis.torvex;
    const buffer = terminal.buffer.active;
    const screen = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const cell = screen.height / terminal.rows;
    const row = (line) => ({ top: screen.top + (line - buffer.viewportY) * cell, bottom: screen.top + (line - buffer.viewportY + 1) * cell });
    let banner = 0;
    while (!buffer.getLine(banner).translateToString(true).startsWith('*****')) banner++;
    const keys = document.getElementById('keys').getBoundingClientRect();
    const view = window.visualViewport;
    return {
      view: { top: view.offsetTop, bottom: view.offsetTop + view.height },
      window: window.innerHeight,
      prompt: row(buffer.baseY + buffer.cursorY),
      banner: { ...row(banner), inView: banner >= buffer.viewportY },
      keys: { top: keys.top, bottom: keys.bottom },
      fontSize: terminal.options.fontSize,
      cols: terminal.cols,
    };
  });
}

const inside = (box, view) => box.top >= view.top - 0.5 && box.bottom <= view.bottom + 0.5;

for (const engine of ENGINES) {
  describe(engine, () => {
    test('every reply is announced in the page\'s live region, and the hidden input holds only the typed line', async () => {
      const keys = '1\rY\r1000\r';
      const native = await nativeScreen(keys);
      const page = await openPage({ engine });
      try {
        // The page's polite log is the one live region besides the status
        // line; xterm.js's own is silenced.
        const live = await page.evaluate(() =>
          [...document.querySelectorAll('[aria-live]')].filter((e) => e.getAttribute('aria-live') !== 'off' && !e.closest('[hidden]')).map((e) => e.id));
        assert.deepEqual(live, ['replies']);
        assert.equal(await page.attribute('#replies', 'role'), 'log');
        assert.equal(await page.attribute('#replies', 'aria-live'), 'polite');
        assert.equal(await page.attribute('#status', 'role'), 'status');
        // The banner and the menu are announced at the start.
        const first = await region(page);
        assert.equal(first[0], native.lines.find((l) => l !== ''));
        assert.equal(first.at(-1), native.lines.find((l) => l.includes('OR FOR DUMP PI')).replace(/ 1$/, ''));

        await noteAnnouncements(page);
        for (const key of ['1', '\r', 'Y', '\r', '1', '0', '0', '0', '\r']) {
          await page.typeKeys(key);
          if (key === '\r') assert.equal(await hiddenInput(page), '', 'the input after Enter');
        }
        assert.equal(await hiddenInput(page), '');
        // Choice 1 with printout and 1,000 terms: a long reply, read as its
        // last lines, the result and the next question among them.
        const result = native.lines.find((l) => l.startsWith('    ESTIMATED VALUE FOR PI IS'));
        const heard = await region(page);
        assert.match(heard[0], /^The reply has \d+ lines; the last 10:$/);
        assert.ok(heard.includes(result), JSON.stringify(heard));
        assert.equal(heard.at(-1), `    ${RUN_AGAIN}`);
        assert.ok(!heard.some((l) => l.includes('ENTER NUMBER OF TERMS')), 'the region was emptied');
        assert.deepEqual((await announcements(page)).map((a) => a.split('\n').at(-1)), [
          '    DO YOU WANT INTERMEDIATE PRINTOUT (Y/N)', '    ENTER NUMBER OF TERMS', `    ${RUN_AGAIN}`]);
        // The input holds the line being typed until its Enter.
        await page.type('x');
        assert.equal(await hiddenInput(page), 'x');
        await page.press('Backspace');
        await page.flush();
        assert.equal(await hiddenInput(page), '');
      } finally {
        await page.close();
      }
    });

    test('60 answers of Enter alone at the run-again question: each question is announced again', async () => {
      const page = await openPage({ engine });
      try {
        await page.typeKeys('5\rY\r1000000\r');
        await noteAnnouncements(page);
        for (let i = 0; i < 60; i++) {
          await page.typeKeys('\r');
          assert.equal(await hiddenInput(page), '');
          assert.deepEqual(await region(page), [`    ${RUN_AGAIN}`], `answer ${i + 1}`);
        }
        const heard = await announcements(page);
        assert.equal(heard.length, 60);
        assert.ok(heard.every((a) => a === `    ${RUN_AGAIN}`), JSON.stringify(heard.slice(0, 3)));
      } finally {
        await page.close();
      }
    });

    test('a restart, after the end or during a run, starts a fresh text', async () => {
      const page = await openPage({ engine });
      try {
        await page.typeKeys('2\rN\r');
        assert.deepEqual(await region(page), ['Stop - Program terminated.']);
        await page.press('Enter'); // Start again has the focus
        await page.waitForReads(0);
        const fresh = await region(page);
        assert.match(fresh[0], /^\*+$/);
        assert.ok(!fresh.some((l) => l.includes('Stop')), JSON.stringify(fresh));
        // Start again is shown during a run and restarts it.
        await page.click('#terminal');
        await page.typeKeys('7\rN\r-1073741824');
        await page.press('Enter');
        await page.waitForState('running');
        assert.equal(await page.evaluate(() => document.getElementById('restart').hidden), false);
        await page.click('#restart');
        await page.waitForReads(0);
        assert.equal(await page.state(), 'reading');
        // The first run's banner, the one after its end, and the new one.
        const banners = (await page.screenLines()).filter((l) => l.includes('TORVEX VERSION 1.0'));
        assert.equal(banners.length, 3);
        assert.match((await region(page))[0], /^\*+$/);
        // The new run answers.
        await page.click('#terminal');
        await page.typeKeys('2\rN\r');
        assert.equal(await page.state(), 'exited');
      } finally {
        await page.close();
      }
    });

    test('the session as text: Alt+F2 and Text view open it, Escape and Back return to the prompt', async () => {
      const page = await openPage({ engine });
      try {
        await page.typeKeys('1\rN\r25\rY\r');
        await page.type('4');
        await page.flush();
        const screen = await page.screenLines();
        for (const open of ['Alt+F2', 'button']) {
          if (open === 'button') await page.click('#text-view-open');
          else await page.press('Alt+F2');
          const view = await page.evaluate(() => {
            const text = document.getElementById('text-view-text');
            return { open: document.getElementById('text-view').open, text: text.value, caret: text.selectionStart, focus: document.activeElement.id };
          });
          assert.equal(view.open, true, open);
          assert.equal(view.focus, 'text-view-text');
          assert.deepEqual(view.text.split('\n').map((l) => l.trimEnd()), screen);
          assert.equal(view.caret, view.text.length, 'the caret at the prompt');
          if (open === 'button') await page.click('#text-view-close');
          else await page.press('Escape');
          assert.equal(await page.evaluate(() => document.getElementById('text-view').open), false);
          assert.equal(await focused(page), 'terminal');
        }
        // Nothing reached the program: the typed 4 waits on its line.
        assert.deepEqual(await page.screenLines(), screen);
        await page.typeKeys('\rN\r25\rN\r');
        assert.equal(await page.state(), 'exited');
      } finally {
        await page.close();
      }
    });

    for (const touch of [false, true]) {
      const where = touch ? 'with the on-screen keys' : 'on a desktop';
      test(`Escape then Tab leaves the terminal, forward through the controls ${where}, and back with Shift+Tab`, async () => {
        const page = await openPage({ engine, width: touch ? 390 : 1000, height: touch ? 844 : 760, touch });
        try {
          await page.type('12');
          await page.flush();
          const line = await cursorLine(page);
          assert.match(line, /8 12$/);
          await page.press('Escape');
          await page.press('Tab');
          const order = [];
          for (;;) {
            order.push(await focused(page));
            if (order.at(-1) === 'text-view-open') break;
            assert.ok(order.length < 20, JSON.stringify(order));
            await page.press('Tab');
          }
          const screenKeys = ['interrupt', 'endOfInput', 'left', 'right', 'up', 'down', 'enter'];
          assert.deepEqual(order, ['smaller', 'larger', ...(touch ? screenKeys : []), 'restart', 'text-view-open']);
          // Back into the terminal, and out backwards: to the manual's link,
          // or on a narrow screen to the folded paragraph's summary.
          await page.click('#terminal');
          await page.press('Escape');
          await page.press('Shift+Tab');
          assert.equal(await focused(page), touch ? 'summary' : 'manual');
          await page.click('#terminal');
          // Shift+Tab alone moves back too, and types nothing.
          await page.press('Shift+Tab');
          assert.notEqual(await focused(page), 'terminal');
          await page.click('#terminal');
          await page.flush();
          assert.equal(await cursorLine(page), line, 'nothing reached the answer');
          // Tab alone is a character for the program; Escape before a key is
          // typed too.
          await page.press('Tab');
          await page.press('Escape');
          await page.type('x');
          await page.flush();
          assert.equal(await focused(page), 'terminal');
          // At 48 columns the tab stops at the last column, as at a terminal.
          assert.match(await cursorLine(page), touch ? /8 12 *\^\[x$/ : /8 12 +\^\[x$/);
          assert.deepEqual(page.errors, []);
        } finally {
          await page.close();
        }
      });
    }

    test('one focus style for every control, names that hold the visible labels, key names on one line', async () => {
      const page = await openPage({ engine, width: 900, height: 760 });
      try {
        // Every control reached from the keyboard, and the terminal's frame.
        const rings = [];
        const ring = () => page.evaluate(() => {
          const element = document.activeElement;
          const target = element.classList.contains('xterm-helper-textarea') ? document.getElementById('terminal') : element;
          const style = getComputedStyle(target);
          return [style.outlineStyle, style.outlineWidth, style.outlineColor, style.outlineOffset].join(' ');
        });
        rings.push(['terminal', await ring()]);
        await page.press('Escape');
        await page.press('Shift+Tab');
        rings.push([await focused(page), await ring()]);
        await page.press('Shift+Tab');
        rings.push([await focused(page), await ring()]);
        await page.click('#terminal');
        await page.press('Escape');
        await page.press('Tab');
        for (let i = 0; i < 4; i++) {
          rings.push([await focused(page), await ring()]);
          await page.press('Tab');
        }
        assert.deepEqual(rings.map(([what]) => what), ['terminal', 'manual', 'summary', 'smaller', 'larger', 'restart', 'text-view-open']);
        for (const [what, style] of rings) assert.equal(style, rings[0][1], what);
        assert.match(rings[0][1], /^solid 3px /);

        // A control's accessible name holds its visible label; an arrow's
        // label is a symbol, which its name says in words.
        const controls = await page.evaluate(() =>
          [...document.querySelectorAll('button, a, summary')].map((e) => ({
            name: (e.getAttribute('aria-label') ?? e.textContent).replace(/\s+/g, ' ').trim(),
            label: e.textContent.replace(/\s+/g, ' ').trim(),
          })));
        for (const { name, label } of controls) {
          if (/^[←→↑↓]$/.test(label)) assert.match(name, /arrow/i, label);
          else assert.ok(name.toLowerCase().includes(label.toLowerCase()), `"${name}" for "${label}"`);
        }
        // No key's name is broken across two lines, at any width.
        await page.evaluate(() => (document.getElementById('about').open = true));
        for (const width of [900, 390, 1280, 610]) {
          await page.page.setViewport({ width, height: 760 });
          const broken = await page.evaluate(() =>
            [...document.querySelectorAll('#about kbd')].filter((k) => k.getClientRects().length !== 1).map((k) => k.textContent));
          assert.deepEqual(broken, [], `${width} px`);
        }
        assert.ok((await page.attribute('meta[name="description"]', 'content'))?.length > 50);
        assert.match(await page.attribute('#terminal', 'aria-describedby'), /terminal-help/);
        assert.match(await page.text('#terminal-help'), /Escape, then Tab/);
        assert.equal(await page.attribute('.xterm-helper-textarea', 'aria-describedby'), 'terminal-help');
      } finally {
        await page.close();
      }
    });

    test('in landscape on a phone, 844×390, the banner and the prompt show at load, at 80 columns', async () => {
      const page = await openPage({ engine, width: 844, height: 390, touch: true, deviceScaleFactor: 3 });
      try {
        const load = await placeOnScreen(page);
        assert.ok(load.banner.inView && inside(load.banner, load.view), JSON.stringify(load));
        assert.ok(inside(load.prompt, load.view), JSON.stringify(load));
        assert.equal(load.cols, 80);
      } finally {
        await page.close();
      }
    });

    for (const [width, height] of [[390, 844], [360, 740]]) {
      test(`at ${width}×${height} with touch the banner and the prompt show at load, and with the keyboard up the prompt and the keys`, async () => {
        const page = await openPage({ engine, width, height, touch: true, deviceScaleFactor: 3 });
        try {
          const load = await placeOnScreen(page);
          assert.ok(load.banner.inView && inside(load.banner, load.view), JSON.stringify(load));
          assert.ok(inside(load.prompt, load.view), JSON.stringify(load));
          assert.equal(load.cols, 48);
          // The paragraph is folded, and the terminal starts near the top.
          assert.equal(await page.evaluate(() => document.getElementById('about').open), false);
          assert.ok(await page.evaluate(() => document.getElementById('terminal').getBoundingClientRect().top < 120));

          await page.tap('#terminal');
          await page.page.setViewport({ width, height: 420, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
          await page.waitFor(() => globalThis.torvex.terminal.rows < 30, null, 5000);
          await page.flush();
          const up = await placeOnScreen(page);
          assert.ok(inside(up.prompt, up.view), `the prompt row: ${JSON.stringify(up)}`);
          assert.ok(inside(up.keys, up.view), `the key row: ${JSON.stringify(up)}`);
          assert.equal(up.fontSize, load.fontSize, 'the keyboard leaves the type as it was');
          mkdirSync(SCREENSHOTS, { recursive: true });
          await page.screenshot(path.join(SCREENSHOTS, `${engine}-${width}x${height}-keyboard.png`), false);

          // A+ to at least 14 px: the prompt and the keys stay in view.
          while ((await placeOnScreen(page)).fontSize < 14) await page.tap('[data-size="larger"]');
          await page.flush();
          const larger = await placeOnScreen(page);
          assert.ok(larger.cols < 48, JSON.stringify(larger));
          assert.ok(inside(larger.prompt, larger.view), `the prompt row with A+: ${JSON.stringify(larger)}`);
          assert.ok(inside(larger.keys, larger.view), `the key row with A+: ${JSON.stringify(larger)}`);
          assert.equal(await focused(page), 'terminal', 'the keys keep the keyboard up');
          await page.screenshot(path.join(SCREENSHOTS, `${engine}-${width}x${height}-keyboard-larger.png`), false);
          assert.deepEqual(page.errors, []);
        } finally {
          await page.close();
        }
      });
    }

    test('A+, A− and a pinch change the type and the columns follow; the size stays after a reload', async () => {
      const page = await openPage({ engine, width: 390, height: 844, touch: true, deviceScaleFactor: 3 });
      const size = () => page.evaluate(() => ({ font: globalThis.torvex.terminal.options.fontSize, cols: globalThis.torvex.terminal.cols }));
      try {
        const start = await size();
        assert.equal(start.cols, 48);
        await page.tap('[data-size="larger"]');
        const larger = await size();
        assert.ok(larger.font > start.font && larger.cols < start.cols, JSON.stringify([start, larger]));
        await page.reload();
        assert.deepEqual(await size(), larger, 'after a reload');
        // A+ reaches 14 px and more; A− the 80 columns that fit.
        let last = null;
        for (let i = 0; i < 30 && JSON.stringify(last) !== JSON.stringify(await size()); i++) {
          last = await size();
          await page.tap('[data-size="larger"]');
        }
        assert.ok(last.font >= 14, JSON.stringify(last));
        last = null;
        for (let i = 0; i < 60 && JSON.stringify(last) !== JSON.stringify(await size()); i++) {
          last = await size();
          await page.tap('[data-size="smaller"]');
        }
        assert.equal(last.cols, 80);

        // A pinch, two fingers moving apart on the terminal.
        const before = await size();
        const box = await page.evaluate(() => document.getElementById('terminal').getBoundingClientRect().toJSON());
        const y = box.top + box.height / 2;
        const x = box.left + box.width / 2;
        const [a, b] = [await page.page.touchscreen.touchStart(x - 30, y), await page.page.touchscreen.touchStart(x + 30, y)];
        for (let d = 40; d <= 90; d += 10) {
          await a.move(x - d, y);
          await b.move(x + d, y);
        }
        await a.end();
        await b.end();
        const pinched = await size();
        assert.ok(pinched.font > before.font * 2 && pinched.cols < before.cols, JSON.stringify([before, pinched]));
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('on a phone the session reflows with the type as a terminal of that width wraps it', async () => {
      const keys = '1\rY\r25\rY\r';
      const page = await openPage({ engine, width: 390, height: 844, touch: true });
      const columns = () => page.evaluate(() => globalThis.torvex.terminal.cols);
      try {
        await page.typeKeys(keys);
        assert.deepEqual(await page.screenLines(), (await nativeScreen(keys, { cols: 48 })).lines);
        // Larger, then smaller, with the menu's prompt waiting: the screen is
        // what tmux shows at each width, and the answer goes after the prompt.
        for (const [key, times] of [['larger', 3], ['smaller', 6]]) {
          for (let i = 0; i < times; i++) await page.tap(`[data-size="${key}"]`);
          await page.flush();
          const cols = await columns();
          assert.deepEqual(await page.screenLines(), (await nativeScreen(keys, { cols })).lines, `${cols} columns`);
        }
        const cols = await columns();
        await page.typeKeys('2\rN\r');
        assert.deepEqual(await page.screenLines(), (await nativeScreen(`${keys}2\rN\r`, { cols })).lines);
      } finally {
        await page.close();
      }
    });

    test('on a desktop with the type made larger, the README session matches tmux at as many columns', async () => {
      const page = await openPage({ engine, width: 1280, height: 800 });
      const columns = () => page.evaluate(() => globalThis.torvex.terminal.cols);
      try {
        for (let i = 0; i < 20 && (await columns()) === 80; i++) await page.click('[data-size="larger"]');
        await page.click('[data-size="larger"]');
        const cols = await columns();
        assert.ok(cols < 80 && cols >= 48, `${cols} columns`);
        await page.click('#terminal');
        const keys = '1\rY\r25\rY\r2\rN\r';
        const native = await nativeScreen(keys, { cols });
        await page.typeKeys(keys);
        assert.deepEqual(await page.screenLines(), native.lines);
      } finally {
        await page.close();
      }
    });
  });
}
