// The terminal session without a browser: keys typed and pasted, reads
// answered, Ctrl-C, the on-screen keys.
import assert from 'node:assert/strict';
import test from 'node:test';

import { SCREEN_KEYS, screenKey } from '../../web/keys.js';
import { Session, pastedKeys } from '../../web/session.js';

const decoder = new TextDecoder();
const text = (data) => (typeof data === 'string' ? data : decoder.decode(data));

// A session on a host that records, in order, what the session did:
// ['write', text], ['answer', text], ['interrupt'], ['state', name].
// With `options`, the session's options (holdMs, timers).
function recorded(options) {
  const events = [];
  const session = new Session({
    write: (data) => events.push(['write', text(data)]),
    answer: (bytes) => events.push(['answer', text(bytes)]),
    interrupt: () => events.push(['interrupt']),
    state: (name) => events.push(['state', name]),
  }, options);
  const take = () => events.splice(0);
  const kinds = (kind) => take().filter(([k]) => k === kind).map(([, v]) => v);
  return { session, take, kinds };
}

test('keys typed while the program runs are echoed and edited at once, and read later', () => {
  const { session, take, kinds } = recorded();
  // No read waits: the program is computing. 2, the left arrow, three
  // Backspaces: the arrow shows as ^[[D, and the third Backspace takes off
  // the two columns of ^[.
  for (const key of ['2', '\x1b[D', '\x7f', '\x7f', '\x7f']) session.type(key);
  assert.deepEqual(take(), [
    ['write', '2'],
    ['write', '^['],
    ['write', '['],
    ['write', 'D'],
    ['write', '\b \b'],
    ['write', '\b \b'],
    ['write', '\b \b\b \b'],
  ]);
  session.type('\r');
  assert.deepEqual(take(), [['write', '\r\n']]);
  // The line waits for the next read, which gets it at once.
  session.read(4096);
  assert.deepEqual(take(), [['state', 'running'], ['answer', '2\n']]);
  assert.equal(session.reads, 1);
  // A read with nothing typed waits, and the next Enter answers it.
  session.read(4096);
  assert.deepEqual(take(), [['state', 'reading']]);
  session.type('Y');
  session.type('\r');
  assert.deepEqual(kinds('answer'), ['Y\n']);
});

test('lines typed ahead answer one read each, in order', () => {
  const { session, kinds } = recorded();
  for (const key of '1\rN\r25\r') session.type(key);
  const answers = [];
  for (let i = 0; i < 4; i++) {
    session.read(4096);
    answers.push(...kinds('answer'));
  }
  assert.deepEqual(answers, ['1\n', 'N\n', '25\n']);
});

test('Ctrl-D: an end of input on an empty line, the characters so far on a typed one', () => {
  const { session, kinds } = recorded();
  session.read(4096);
  session.type('\x04');
  assert.deepEqual(kinds('answer'), ['']);
  session.read(4096);
  session.type('4');
  session.type('2');
  session.type('\x04');
  assert.deepEqual(kinds('answer'), ['42']);
});

test('a paste is typed line by line, each line when the program asks for it', () => {
  const { session, take } = recorded();
  session.read(4096);
  take();
  // Line ends of every kind are one Enter each.
  session.paste('1\r\nY\n25\rN');
  assert.deepEqual(take(), [
    ['write', '1'],
    ['write', '\r\n'],
    ['state', 'running'],
    ['answer', '1\n'],
  ]);
  // A key typed meanwhile waits its turn behind the pasted ones.
  session.type('7');
  assert.deepEqual(take(), []);
  session.read(4096);
  assert.deepEqual(take(), [['write', 'Y'], ['write', '\r\n'], ['state', 'running'], ['answer', 'Y\n']]);
  session.read(4096);
  assert.deepEqual(take(), [['write', '2'], ['write', '5'], ['write', '\r\n'], ['state', 'running'], ['answer', '25\n']]);
  // The rest of the paste has no line end: it and the typed 7 stand on the
  // line, and the read waits for Enter.
  session.read(4096);
  assert.deepEqual(take(), [['write', 'N'], ['write', '7'], ['state', 'reading']]);
  session.type('\r');
  assert.deepEqual(take(), [['write', '\r\n'], ['state', 'running'], ['answer', 'N7\n']]);
});

test('pastedKeys: each line end, of any system, is one Enter', () => {
  assert.deepEqual(pastedKeys('a\r\nb\nc\rd'), ['a', '\r', 'b', '\r', 'c', '\r', 'd']);
  assert.deepEqual(pastedKeys('\n\n'), ['\r', '\r']);
  assert.deepEqual(pastedKeys(''), []);
});

test('Ctrl-C ends the session at once, however it comes', async (t) => {
  const cases = [
    // [what, drive the session]
    ['typed while the program runs', (s) => s.type('\x03')],
    ['typed on a half-typed line', (s) => (s.type('1'), s.type('2'), s.type('\x03'))],
    ['in a pasted block', (s) => s.paste('1\n\x03\nN\n')],
    ['typed while a paste is still being typed', (s) => (s.read(4096), s.paste('1\nY\n'), s.type('\x03'))],
    ['from the on-screen key', (s) => s.type(screenKey('interrupt'))],
  ];
  for (const [what, drive] of cases) {
    await t.test(what, () => {
      const { session, take } = recorded();
      drive(session);
      const events = take();
      assert.deepEqual(events.slice(-3), [['write', '^C'], ['write', '\r\n'], ['interrupt']]);
      assert.equal(events.filter(([k]) => k === 'interrupt').length, 1);
      // Nothing of the pasted block follows, and the ended session takes
      // nothing more.
      session.read(4096);
      session.type('5');
      session.type('\r');
      session.paste('6\n');
      session.output(new Uint8Array([65]));
      assert.deepEqual(take(), []);
    });
  }
});

test('the on-screen keys send what a keyboard sends', async (t) => {
  const cases = [
    // [key, echo, answer to a waiting read, or null]
    ['endOfInput', '', ''],
    ['enter', '\r\n', '\n'],
    ['left', '^[[D', null],
    ['right', '^[[C', null],
    ['up', '^[[A', null],
    ['down', '^[[B', null],
  ];
  for (const [key, echo, answer] of cases) {
    await t.test(key, () => {
      const { session, take } = recorded();
      session.read(4096);
      take();
      session.type(screenKey(key));
      const events = take();
      assert.equal(events.filter(([k]) => k === 'write').map(([, v]) => v).join(''), echo);
      const answers = events.filter(([k]) => k === 'answer').map(([, v]) => v);
      assert.deepEqual(answers, answer === null ? [] : [answer]);
    });
  }
  assert.deepEqual(Object.keys(SCREEN_KEYS).sort(), [...cases.map(([k]) => k), 'interrupt'].sort());
  assert.throws(() => screenKey('tab'), RangeError);
});

// Timers that run only when the test says so.
function manualTimers() {
  const waiting = new Map();
  let next = 1;
  return {
    setTimeout: (callback, ms) => (waiting.set(next, { callback, ms }), next++),
    clearTimeout: (id) => waiting.delete(id),
    waiting: () => [...waiting.values()].map(({ ms }) => ms),
    runAll: () => {
      const due = [...waiting.values()];
      waiting.clear();
      for (const { callback } of due) callback();
    },
  };
}

test('with holding, the echo of an answering Enter waits for the reply and goes with it', async (t) => {
  const reply = (s) => s.output(new TextEncoder().encode('OK\n'));
  const cases = [
    // [what, after the Enter, the events that follow the answer]
    ['the reply comes', reply, [['write', '\r\nOK\r\n'], ['state', 'running']]],
    ['no reply within the wait', (s, timers) => {
      assert.deepEqual(timers.waiting(), [10]);
      timers.runAll();
    }, [['write', '\r\n'], ['state', 'running']]],
    // A key typed before the reply releases what waits, so it is echoed at
    // once, after the Enter's echo.
    ['keys typed before the reply', (s) => (s.type('3'), s.type('\x1b[D'), reply(s)),
      [['write', '\r\n'], ['state', 'running'], ['write', '3'], ['write', '^['],
        ['write', '['], ['write', 'D'], ['write', 'OK\r\n']]],
    ['the program asks again with no output', (s) => s.read(4096),
      [['write', '\r\n'], ['state', 'running'], ['state', 'reading']]],
    ['Ctrl-C before the reply', (s) => s.type('\x03'),
      [['write', '\r\n'], ['state', 'running'], ['write', '^C'], ['write', '\r\n'],
        ['interrupt']]],
    ['the page ends the run', (s) => s.flush(), [['write', '\r\n'], ['state', 'running']]],
  ];
  for (const [what, then, expected] of cases) {
    await t.test(what, () => {
      const timers = manualTimers();
      const { session, take, kinds } = recorded({ holdMs: 10, timers });
      session.read(4096);
      // Keys that answer nothing are shown at once.
      session.type('1');
      session.type('2');
      assert.deepEqual(kinds('write'), ['1', '2']);
      // The answer goes to the program at once; the echo and the state wait.
      session.type('\r');
      assert.deepEqual(take(), [['answer', '12\n']]);
      then(session, timers);
      assert.deepEqual(take(), expected);
      // The wait is over: what comes next goes straight to the host.
      assert.deepEqual(timers.waiting(), []);
      if (!session.ended) {
        reply(session);
        assert.deepEqual(take(), [['write', 'OK\r\n']]);
      }
    });
  }
});

test('with holding, only an Enter that answers is held back', () => {
  const timers = manualTimers();
  const { session, take } = recorded({ holdMs: 10, timers });
  // Typed ahead while the program computes: echoed at once.
  session.type('5');
  session.type('\r');
  assert.deepEqual(take(), [['write', '5'], ['write', '\r\n']]);
  assert.deepEqual(timers.waiting(), []);
  // The read that takes the typed-ahead line has nothing to show.
  session.read(4096);
  assert.deepEqual(take(), [['answer', '5\n']]);
  session.output(new TextEncoder().encode('A'));
  assert.deepEqual(take(), [['write', 'A'], ['state', 'running']]);
  // A pasted line typed for a read is held like a typed one.
  session.paste('7\n');
  session.read(4096);
  assert.deepEqual(take(), [['answer', '7\n']]);
  session.output(new TextEncoder().encode('B\n'));
  assert.deepEqual(take(), [['write', '7\r\nB\r\n'], ['state', 'running']]);
});

test('output goes to the screen with line feeds as CR LF', () => {
  const { session, take } = recorded();
  session.output(new TextEncoder().encode('A\nB\n'));
  assert.deepEqual(take(), [['write', 'A\r\nB\r\n']]);
});
