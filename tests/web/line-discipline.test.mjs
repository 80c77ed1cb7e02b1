// The line discipline without a browser: what each key echoes and what the
// program gets, as a Unix terminal in canonical mode does it.
import assert from 'node:assert/strict';
import test from 'node:test';

import {
  INPUT_LIMIT,
  emptyQueue,
  initialState,
  queuedBytes,
  takeRead,
  typeKey,
  writeOutput,
} from '../../web/line-discipline.js';

const text = (bytes) => new TextDecoder().decode(bytes);

// Types `keys` from `state`; returns the echo, the chunks sent (as text) and
// the final state.
function type(keys, state = initialState()) {
  let echo = '';
  const sent = [];
  for (const key of keys) {
    const result = typeKey(state, key);
    state = result.state;
    echo += result.echo;
    if (result.send !== null) sent.push(text(result.send));
  }
  return { echo, sent, state };
}

test('keys: echo and bytes for the program', async (t) => {
  const cases = [
    // [what, keys, echo, chunks sent]
    ['Enter sends the line with a line feed', '25\r', '25\r\n', ['25\n']],
    ['a line feed key ends the line as Enter does', '7\n', '7\r\n', ['7\n']],
    ['an empty line is a line', '\r', '\r\n', ['\n']],
    ['Backspace erases the last character', '26\x7f5\r', '26\b \b5\r\n', ['25\n']],
    ['Ctrl-H erases as Backspace does', '26\b5\r', '26\b \b5\r\n', ['25\n']],
    ['Backspace on an empty line does nothing', '\x7f\x7f1\r', '1\r\n', ['1\n']],
    ['Ctrl-D on an empty line is an end of input, not echoed', '\x04', '', ['']],
    ['three Ctrl-D are three ends of input', '\x04\x04\x04', '', ['', '', '']],
    ['Ctrl-D after characters sends them without a line end', '12\x04\r', '12\r\n', ['12', '\n']],
    ['Ctrl-Z is the character 26, shown as ^Z', 'Y\x1a\r', 'Y^Z\r\n', ['Y\x1a\n']],
    ['an erased ^Z takes both columns back', '\x1a\x7fN\r', '^Z\b \b\b \bN\r\n', ['N\n']],
    ['other control characters are shown as ^X', '\x01\x1b[A\r', '^A^[[A\r\n', ['\x01\x1b[A\n']],
    ['Ctrl-U erases the whole line', '123\x159\r', '123\b \b\b \b\b \b9\r\n', ['9\n']],
    ['Ctrl-W erases the blanks and the word before them', 'ab cd  \x17\r', `ab cd  ${'\b \b'.repeat(4)}\r\n`, ['ab \n']],
    ['Ctrl-W keeps what stands before the word', '3,5\x17\x17\r', '3,5\b \b\b \b\b \b\r\n', ['\n']],
    ['a character beyond ASCII is one character to erase', 'é\x7fy\r', 'é\b \by\r\n', ['y\n']],
    ['a character beyond ASCII goes to the program in UTF-8', 'π\r', 'π\r\n', ['π\n']],
  ];
  for (const [what, keys, echo, sent] of cases) {
    await t.test(what, () => {
      const result = type(keys);
      assert.equal(result.echo, echo);
      assert.deepEqual(result.sent, sent);
    });
  }
});

test('Ctrl-C asks for an interrupt and discards the line', () => {
  const { state } = type('12');
  const result = typeKey(state, '\x03');
  assert.equal(result.interrupt, true);
  assert.equal(result.echo, '^C');
  assert.equal(result.send, null);
  assert.deepEqual(result.state.line, []);
});

test('an erased tab takes the cursor back to where the tab started', async (t) => {
  // After a prompt that ends at column 9, a tab reaches column 16.
  const prompt = writeOutput(initialState(), new TextEncoder().encode('\r\n   ENTER ')).state;
  assert.equal(prompt.column, 9);
  await t.test('from the prompt column', () => {
    const { echo } = type('\t\x7f', prompt);
    assert.equal(echo, '\t' + '\b'.repeat(7));
  });
  await t.test('after characters and a control character', () => {
    const { echo } = type('ab\x01\t\x7f', prompt);
    // 9 + "ab" + "^A" = column 13; the tab goes to 16.
    assert.equal(echo, 'ab^A\t\b\b\b');
  });
  await t.test('Ctrl-U over a tab', () => {
    const { echo } = type('a\tb\x15', prompt);
    assert.equal(echo, 'a\tb\b \b' + '\b'.repeat(6) + '\b \b');
  });
});

test('output: line feeds go out as CR LF, and the column follows', async (t) => {
  const cases = [
    // [what, output, bytes shown, column after]
    ['CR LF becomes CR CR LF, as onlcr does it', 'AB\r\n', 'AB\r\r\n', 0],
    ['a lone line feed', 'x\ny', 'x\r\ny', 1],
    ['a held prompt', '\r\n    ENTER NUMBER OF TERMS ', '\r\r\n    ENTER NUMBER OF TERMS ', 26],
    ['tabs go to the next multiple of 8', 'ab\tc', 'ab\tc', 9],
    ['backspace moves one back', 'abc\b', 'abc\b', 2],
    ['UTF-8 counts characters', 'π=3', 'π=3', 3],
  ];
  for (const [what, output, shown, column] of cases) {
    await t.test(what, () => {
      const result = writeOutput(initialState(), new TextEncoder().encode(output));
      assert.equal(text(result.bytes), shown);
      assert.equal(result.state.column, column);
    });
  }
  await t.test('output while a line is typed keeps the column the line started at', () => {
    let state = writeOutput(initialState(), new TextEncoder().encode('AB ')).state;
    state = typeKey(state, 'x').state;
    state = writeOutput(state, new TextEncoder().encode('\r\nmore')).state;
    assert.equal(state.column, 3);
    assert.deepEqual(state.line, ['x']);
  });
});

test('input is bounded', async (t) => {
  await t.test('a line takes at most the limit, line end included', () => {
    const { state, echo } = type('7'.repeat(INPUT_LIMIT + 10));
    assert.equal(state.line.length, INPUT_LIMIT - 1);
    assert.equal(echo.length, INPUT_LIMIT - 1);
    const end = typeKey(state, '\r');
    assert.equal(end.send.length, INPUT_LIMIT);
  });
  await t.test('a two-byte character that would not fit is dropped whole', () => {
    const { state } = type('7'.repeat(INPUT_LIMIT - 2) + 'é');
    assert.equal(state.line.length, INPUT_LIMIT - 2);
  });
  await t.test('room left by unread input limits the line', () => {
    let state = initialState();
    for (const key of '12345') state = typeKey(state, key, 4).state;
    assert.deepEqual(state.line, ['1', '2', '3']);
    assert.equal(typeKey(state, '\r', 3).send, null);
    assert.equal(text(typeKey(state, '\r', 4).send), '123\n');
  });
  await t.test('an end of input takes room too, so Ctrl-D cannot pile up', () => {
    assert.equal(typeKey(initialState(), '\x04', 0).send, null);
    assert.equal(queuedBytes([new Uint8Array(0), new Uint8Array(3)]), 4);
  });
});

test('reads take one chunk at a time, as at a terminal', () => {
  const enc = (s) => new TextEncoder().encode(s);
  let queue = [...emptyQueue(), enc('1\n'), enc(''), enc('12345\n')];
  const reads = [];
  for (const capacity of [100, 100, 4, 100]) {
    const result = takeRead(queue, capacity);
    queue = result.queue;
    reads.push(text(result.bytes));
  }
  // A read never joins two lines; an end of input is a read of nothing; a
  // line longer than the read's capacity comes in parts.
  assert.deepEqual(reads, ['1\n', '', '1234', '5\n']);
  assert.equal(takeRead(queue, 100).bytes, null);
});
