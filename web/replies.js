// What a screen reader hears of the program: each reply, from an answer to
// the program's next question, as lines of text. The page shows them in a
// polite live region of its own (role="log"), which is emptied when a reply
// to a new answer comes, so that it always changes and never fills up.
// Nothing here touches the DOM, so node's test runner runs it.

// A reply of up to this many lines is read whole; a longer one as its last
// LONG_REPLY_TAIL lines (the last progress lines, the result block and the
// next question), after a line that says how long it was.
export const WHOLE_REPLY_LINES = 20;
export const LONG_REPLY_TAIL = 10;

// The lines of the program's output `text` as they are read out: its line
// ends of CR LF or LF, blanks at the ends of lines and empty lines dropped.
export function replyLines(text) {
  return text
    .split(/\r?\n|\r/)
    .map((line) => line.trimEnd())
    .filter((line) => line.trim() !== '');
}

// The lines that are announced for a reply of `lines`.
export function announced(lines) {
  if (lines.length <= WHOLE_REPLY_LINES) return lines;
  return [`The reply has ${lines.length} lines; the last ${LONG_REPLY_TAIL}:`, ...lines.slice(-LONG_REPLY_TAIL)];
}

export class Replies {
  // `region` takes what is announced:
  //   replace(lines)  empties the live region and announces `lines`
  //   append(lines)   announces `lines` after what the region holds
  //   clear()         empties the live region, announcing nothing
  constructor(region) {
    this.region = region;
    this.decoder = new TextDecoder();
    this.text = '';
    this.answered = true; // whether an answer came since the last announcement
  }

  // A new run: a fresh text.
  start() {
    this.decoder = new TextDecoder();
    this.text = '';
    this.answered = true;
    this.region.clear();
  }

  // Bytes the program wrote.
  output(bytes) {
    this.text += this.decoder.decode(bytes, { stream: true });
  }

  // The program's answer has gone to it: the next reply replaces what the
  // region holds.
  answer() {
    this.answered = true;
  }

  // The program asks its next question, or has ended: what it wrote since
  // the last announcement is announced. Replies that come without an answer
  // between them (answers typed ahead or pasted) follow each other.
  question() {
    const lines = announced(replyLines(this.text));
    this.text = '';
    if (lines.length === 0) return;
    if (this.answered) this.region.replace(lines);
    else this.region.append(lines);
    this.answered = false;
  }
}
