// Which keys copy or paste, and the way out of the terminal, without a
// browser.
import assert from 'node:assert/strict';
import test from 'node:test';

import { WayOut, clipboardAction } from '../../web/keys.js';

test('clipboardAction: copy and paste keys, and the keys left to the program', async (t) => {
  const key = (chord) => {
    // 'ctrl+shift+c' and the like; the last part is the key.
    const parts = chord.split('+');
    const name = parts.pop();
    const event = { ctrlKey: false, shiftKey: false, altKey: false, metaKey: false };
    for (const m of parts) event[`${m}Key`] = true;
    event.key = name.length === 1 && event.shiftKey ? name.toUpperCase() : name;
    event.code = name.length === 1 ? `Key${name.toUpperCase()}` : name;
    return event;
  };
  const cases = [
    // [keys, text selected, on macOS, action]
    ['ctrl+c', true, false, 'copy'],
    ['ctrl+c', false, false, null], // interrupts
    ['ctrl+shift+c', false, false, 'copy'],
    ['ctrl+shift+c', true, false, 'copy'],
    ['ctrl+Insert', true, false, 'copy'],
    ['ctrl+v', false, false, 'paste'],
    ['ctrl+shift+v', false, false, 'paste'],
    ['shift+Insert', false, false, 'paste'],
    ['meta+c', true, true, 'copy'],
    ['meta+v', false, true, 'paste'],
    ['ctrl+c', false, true, null], // Ctrl-C interrupts on macOS too
    ['meta+c', true, false, null], // the Windows key is no copy key
    ['ctrl+alt+v', false, false, null],
    ['ctrl+d', false, false, null],
    ['ctrl+u', true, false, null],
    ['c', true, false, null],
    ['Insert', false, false, null],
  ];
  for (const [chord, selected, mac, action] of cases) {
    await t.test(`${chord}${selected ? ' with a selection' : ''}${mac ? ' on macOS' : ''}`, () => {
      assert.equal(clipboardAction(key(chord), selected, mac), action);
    });
  }
  // A layout without Latin letters: the key's place decides.
  const cyrillic = { key: 'с', code: 'KeyC', ctrlKey: true, shiftKey: false, altKey: false, metaKey: false };
  assert.equal(clipboardAction(cyrillic, true), 'copy');
});

test('the way out: Escape then Tab or Shift+Tab moves the focus and sends nothing', async (t) => {
  const key = (chord) => {
    const parts = chord.split('+');
    const name = parts.pop();
    const event = { key: name, ctrlKey: false, shiftKey: false, altKey: false, metaKey: false };
    for (const m of parts) event[`${m}Key`] = true;
    return event;
  };
  const cases = [
    // [keys ('blur' for the focus leaving), what each does, what is sent]
    [['Escape', 'Tab'], ['swallow', 'focus'], []],
    [['Escape', 'Shift', 'shift+Tab'], ['swallow', 'swallow', 'focus'], []],
    [['shift+Tab'], ['focus'], []],
    [['Tab'], ['type'], []],
    [['Escape', 'Tab', 'Tab'], ['swallow', 'focus', 'type'], []],
    // An Escape that another key follows is typed before it.
    [['Escape', 'a'], ['swallow', 'type'], ['\x1b']],
    [['Escape', 'Escape'], ['swallow', 'swallow'], ['\x1b']],
    [['Escape', 'Escape', 'Tab'], ['swallow', 'swallow', 'type'], ['\x1b']],
    [['Escape', 'blur', 'Tab'], ['swallow', null, 'type'], []],
    [['ctrl+Tab'], ['type'], []],
    [['ctrl+Escape'], ['type'], []],
  ];
  for (const [keys, ways, sent] of cases) {
    await t.test(keys.join(' '), () => {
      const out = [];
      const wayOut = new WayOut((data) => out.push(data));
      const got = keys.map((k) => (k === 'blur' ? (wayOut.blur(), null) : wayOut.keydown(key(k))));
      assert.deepEqual(got, ways);
      assert.deepEqual(out, sent);
    });
  }
});
