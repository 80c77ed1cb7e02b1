// What a screen reader hears of the program, without a browser: each reply
// as lines, a long one cut to its last lines, and when the live region is
// emptied.
import assert from 'node:assert/strict';
import test from 'node:test';

import { LONG_REPLY_TAIL, Replies, WHOLE_REPLY_LINES, announced, replyLines } from '../../web/replies.js';

const encoder = new TextEncoder();

// A Replies on a region that records, in order, what it was told.
function recorded() {
  const events = [];
  const replies = new Replies({
    replace: (lines) => events.push(['replace', lines]),
    append: (lines) => events.push(['append', lines]),
    clear: () => events.push(['clear']),
  });
  return { replies, take: () => events.splice(0) };
}

test('replyLines: line ends of any kind, blanks at the ends and empty lines dropped', () => {
  const cases = [
    ['\r\n    DO YOU WANT TO RUN AGAIN (Y/N) ', ['    DO YOU WANT TO RUN AGAIN (Y/N)']],
    ['A\r\n\r\n  \r\nB\nC\rD', ['A', 'B', 'C', 'D']],
    ['', []],
    ['\r\n\r\n', []],
  ];
  for (const [text, lines] of cases) assert.deepEqual(replyLines(text), lines, JSON.stringify(text));
});

test(`announced: up to ${WHOLE_REPLY_LINES} lines whole, a longer reply as its last ${LONG_REPLY_TAIL}`, () => {
  const lines = (n) => Array.from({ length: n }, (_, i) => `line ${i + 1}`);
  assert.deepEqual(announced(lines(20)), lines(20));
  // 100 progress lines, the result block and the next question: the result
  // and the question are among the lines read.
  const progress = Array.from({ length: 100 }, (_, i) => `For EULERS METHOD & ${String((i + 1) * 10).padStart(8)} TERMS/THROWS PI=`);
  const reply = [...progress, 'Method  1 EULERS METHOD FOR       1000 TERMS',
    '    ESTIMATED VALUE FOR PI IS    3.140638056205995', '    DO YOU WANT TO RUN AGAIN (Y/N)'];
  const heard = announced(reply);
  assert.equal(heard.length, 1 + LONG_REPLY_TAIL);
  assert.equal(heard[0], `The reply has 103 lines; the last ${LONG_REPLY_TAIL}:`);
  assert.deepEqual(heard.slice(-3), reply.slice(-3));
  assert.deepEqual(heard.slice(1), reply.slice(-LONG_REPLY_TAIL));
});

test('each reply to an answer replaces the last; replies with no answer between them follow it', () => {
  const { replies, take } = recorded();
  replies.start();
  assert.deepEqual(take(), [['clear']]);
  // The banner and the menu, before the first question.
  replies.output(encoder.encode('*** TORVEX ***\r\n'));
  replies.output(encoder.encode('     OR FOR DUMP PI........................8 '));
  replies.question();
  assert.deepEqual(take(), [['replace', ['*** TORVEX ***', '     OR FOR DUMP PI........................8']]]);
  // An answer, and the question that comes back.
  for (let i = 0; i < 3; i++) {
    replies.answer();
    replies.output(encoder.encode('\r\n    DO YOU WANT TO RUN AGAIN (Y/N) '));
    replies.question();
    assert.deepEqual(take(), [['replace', ['    DO YOU WANT TO RUN AGAIN (Y/N)']]]);
  }
  // Answers typed ahead: the program asks again with no answer waited for.
  replies.output(encoder.encode('\r\nA\r\n'));
  replies.question();
  assert.deepEqual(take(), [['append', ['A']]]);
  // A question with nothing written before it (an empty line at a count
  // prompt) announces nothing.
  replies.answer();
  replies.question();
  assert.deepEqual(take(), []);
  // A restart: a fresh text, the old one gone.
  replies.output(encoder.encode('left over'));
  replies.start();
  replies.output(encoder.encode('NEW\r\n'));
  replies.question();
  assert.deepEqual(take(), [['clear'], ['replace', ['NEW']]]);
});

test('a character split across two writes is read whole', () => {
  const { replies, take } = recorded();
  const bytes = encoder.encode('computing…\r\n');
  const cut = bytes.indexOf(0xe2) + 1;
  replies.output(bytes.subarray(0, cut));
  replies.output(bytes.subarray(cut));
  replies.question();
  assert.deepEqual(take(), [['replace', ['computing…']]]);
});
