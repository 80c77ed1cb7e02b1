// The page in headless Chromium and headless Firefox: the terminal's text
// after keys typed key by key, against the native program in tmux for the
// same keys.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { after, describe, test } from 'node:test';

import { ENGINES, ROOT, closeBrowsers, nativeScreen, openPage, siteUrl } from './harness.mjs';

const SCREENSHOTS = path.join(ROOT, 'build/web');

after(closeBrowsers);

for (const engine of ENGINES) {
  describe(engine, () => {
    // Types `keys` into a fresh page and into the native program; the two
    // terminals must show the same text. Returns the page for further checks.
    async function sameAsNative(keys) {
      const [page, native] = await Promise.all([openPage({ engine }), nativeScreen(keys)]);
      await page.typeKeys(keys);
      assert.deepEqual(await page.screenLines(), native.lines);
      assert.deepEqual(page.errors, []);
      return { page, native };
    }

    test("the README's session, typed key by key, shows what a terminal shows", async () => {
      const { page, native } = await sameAsNative('1\rY\r25\rY\r2\rN\r');
      assert.equal(native.status, 0);
      assert.equal(await page.state(), 'exited');
      assert.match(await page.text('#status'), /exit status 0\b/);
      const lines = await page.screenLines();
      assert.equal(lines.at(-1), 'Stop - Program terminated.');
      mkdirSync(SCREENSHOTS, { recursive: true });
      await page.screenshot(path.join(SCREENSHOTS, `readme-session-${engine}.png`));
      await page.close();
    });

    test('answers edited with Backspace, Ctrl-U, Ctrl-W and tabs; a lone comma; radix answers', async () => {
      const keys = [
        ...'3\x7f1\r', // menu: 3 erased, then 1 (Euler)
        ...'n\x7fY\r', // printout: n erased, then Y
        ...'2\t6\x7f\x7f\x7f12 34\x17\x1525\r', // terms: a tab erased, a word, the line
        ...'Y\r,\r', // again; a lone comma chooses Euler again
        ...'N\r,\r', // no printout; a lone comma keeps the 25 terms
        ...'Y\r4\rN\r16#FF\r', // Gregory for 255 terms
        ...'Y\r8\r', // the dump: an arrow key is characters too, ^[[D, erased
        '\x1b[D',
        ...'\x7f\x7f\x7f16#1a\r', // of 26 places
        ...'N\r',
      ];
      const { page, native } = await sameAsNative(keys);
      assert.equal(native.status, 0);
      const lines = await page.screenLines();
      assert.ok(lines.includes('Method  4 GREGORY METHOD FOR        255 TERMS'), 'Gregory ran for 255 terms');
      assert.equal(lines.filter((l) => l === 'Method  1 EULERS METHOD FOR         25 TERMS').length, 2);
      await page.close();
    });

    test('Ctrl-D and Ctrl-Z: an end of input for one question, and characters sent without a line end', async () => {
      // 1 then Ctrl-D sends "1" alone; Enter completes the line. Y Ctrl-Z ends
      // the input for the printout question only, which is asked again.
      const { page } = await sameAsNative('1\x04\rY\x1a\rY\r10\r\x04\rN\r');
      assert.equal(await page.state(), 'exited');
      await page.close();
    });

    test('three Ctrl-D end the program with the farewell line and status 0; it starts again', async () => {
      const { page, native } = await sameAsNative('\x04\x04\x04');
      assert.equal(native.status, 0);
      assert.equal((await page.screenLines()).at(-1), 'Stop - Program terminated.');
      assert.equal(await page.state(), 'exited');
      assert.match(await page.text('#status'), /exit status 0\b/);

      // The offer to start again has the keyboard focus: Enter takes it.
      assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
      const before = (await page.screenLines()).length;
      await page.press('Enter');
      await page.waitForReads(0);
      assert.equal(await page.state(), 'reading');
      const lines = await page.screenLines();
      assert.ok(lines.slice(before).includes('*              TORVEX VERSION 1.0             *'), 'a new banner');
      // The new run has the keyboard, and answers.
      await page.typeKeys('2\rN\r');
      assert.equal(await page.state(), 'exited');
      assert.equal((await page.screenLines()).at(-1), 'Stop - Program terminated.');
      await page.close();
    });

    test('the dump of 10,000 places ends with the right line', async () => {
      const { page } = await sameAsNative('8\r10000\r');
      const lines = await page.screenLines();
      // The last group of digits stands just above the run-again question.
      assert.match(lines.at(-1), /DO YOU WANT TO RUN AGAIN \(Y\/N\)/);
      await page.close();
    });

    test('Japanese with printout at 1,000,000: the progress lines and the result; the page answers meanwhile', async () => {
      const page = await openPage({ engine });
      const native = await nativeScreen('3\rY\r1000000\rN\r');
      await page.typeKeys('3\rY\r1000000');
      // The run takes some milliseconds, too few to be sure that an input sent
      // from here arrives during it; so the page itself clicks and presses a
      // key as soon as Enter has gone in, and notes for each whether the
      // program was still running (had its answer and had not asked for the
      // next) and the result was not on the screen when its handler ran.
      await page.evaluate(() => {
        globalThis.handled = [];
        const note = (what) => () => {
          const buffer = globalThis.torvex.terminal.buffer.active;
          let done = false;
          for (let i = 0; i < buffer.length; i++) {
            if (buffer.getLine(i).translateToString(true).startsWith('Method  3')) done = true;
          }
          globalThis.handled.push({ what, done, running: globalThis.torvex.running() });
        };
        document.addEventListener('click', note('click'), true);
        document.addEventListener('keydown', note('key'), true);
        // The timeout runs once the terminal's own handler, which stops the
        // event, has sent the line to the program.
        const textarea = document.querySelector('.xterm-helper-textarea');
        document.addEventListener('keydown', function pressAgain(event) {
          if (event.key !== 'Enter') return;
          document.removeEventListener('keydown', pressAgain, true);
          setTimeout(() => {
            document.getElementById('terminal').click();
            textarea.dispatchEvent(new KeyboardEvent('keydown', { key: 'Shift', bubbles: true }));
          });
        }, true);
      });
      await page.typeKeys('\rN\r');
      assert.deepEqual(await page.screenLines(), native.lines);
      const handled = await page.evaluate(() => globalThis.handled);
      const whileRunning = handled.filter((h) => !h.done && h.running).map((h) => h.what);
      assert.deepEqual(whileRunning, ['click', 'key'], JSON.stringify(handled));
      await page.close();
    });

    test('a pasted answer script of several sessions is typed line by line', async () => {
      const script = '1\nN\n1000\nY\n4\nY\n100\nY\n7\nN\n-5\nY\n,\nN\n3\nY\n2\nN\n';
      const native = await nativeScreen(script.replaceAll('\n', '\r'));
      const page = await openPage({ engine });
      await page.click('#terminal');
      await page.paste(script);
      await page.waitForState('exited');
      await page.flush();
      assert.deepEqual(await page.screenLines(), native.lines);
      assert.equal(native.status, 0);
      await page.close();
    });

    test('a long run keeps the page responsive; Ctrl-C stops it and it starts again', async () => {
      const page = await openPage({ engine });
      // Brouncker at -1,073,741,824 makes about a billion passes.
      await page.typeKeys('7\rN\r-1073741824');
      await page.press('Enter');
      await page.type('42');
      // Typed ahead while the method runs: echoed at once, as a terminal does.
      await page.waitFor(() => {
        const buffer = globalThis.torvex.terminal.buffer.active;
        return buffer.getLine(buffer.baseY + buffer.cursorY).translateToString(true).trimEnd() === '42';
      });
      // A click elsewhere takes the focus from the terminal, a click on it brings
      // the focus back, all while the method runs.
      await page.click('#about');
      assert.notEqual(await page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
      await page.click('#terminal');
      assert.equal(await page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
      assert.equal(await page.state(), 'running');
      await page.press('Control+C');
      assert.equal(await page.state(), 'interrupted');
      assert.match(await page.text('#status'), /Ctrl-C/);
      await page.press('Enter');
      await page.waitForReads(0);
      assert.equal(await page.state(), 'reading');
      await page.close();
    });

    test('the page explains itself, links the manual, and the terminal is in screen-reader mode', async () => {
      const page = await openPage({ engine });
      assert.equal(await page.count('main > details#about > p'), 1);
      const href = await page.attribute('#about a', 'href');
      const manual = await fetch(new URL(href, await siteUrl()));
      assert.equal(manual.status, 200);
      const text = await manual.text();
      assert.match(text, /^TORVEX\(1\)/);
      assert.match(text, /torvex - estimate pi by seven classical methods/);
      // xterm.js keeps an accessibility tree of the rows in screen-reader mode,
      // brought up to date a moment after each change.
      await page.waitFor(() =>
        document.querySelector('.xterm-accessibility-tree')?.textContent.includes('OR FOR DUMP PI'),
      );
      // The terminal has the keyboard from the start.
      assert.equal(await page.evaluate(() => document.activeElement.className), 'xterm-helper-textarea');
      await page.close();
  });
});
}
