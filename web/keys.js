// The keys of the page: the terminal's keys on their way to the session,
// the way out of the terminal, copy and paste, the type's size, and the
// on-screen keys of a touch screen. The tables, clipboardAction() and
// WayOut touch no DOM, so node's test runner runs them; connectKeys() wires
// them to the page.

// What the terminal sends for each of the on-screen keys: the keys a phone's
// keyboard lacks. The arrows send what a keyboard's arrows send, which the
// line discipline takes as characters, as a terminal in canonical mode does.
export const SCREEN_KEYS = Object.freeze({
  interrupt: '\x03', // Ctrl-C
  endOfInput: '\x04', // Ctrl-D
  enter: '\r',
  left: '\x1b[D',
  right: '\x1b[C',
  up: '\x1b[A',
  down: '\x1b[B',
});

// What the on-screen key `name` sends; a name not in SCREEN_KEYS is a
// RangeError.
export function screenKey(name) {
  const data = SCREEN_KEYS[name];
  if (data === undefined) throw new RangeError(`no on-screen key ${name}`);
  return data;
}

// The letter of a key event, on any keyboard layout that has Latin letters.
function letterOf(event) {
  if (/^[a-z]$/i.test(event.key ?? '')) return event.key.toLowerCase();
  const match = /^Key([A-Z])$/.exec(event.code ?? '');
  return match ? match[1].toLowerCase() : '';
}

// What a key does to the clipboard, as in web terminals: 'copy', 'paste', or
// null for a key that goes to the program. Ctrl+C copies only when text is
// selected, and interrupts otherwise; Ctrl+Shift+C and Ctrl+Insert copy;
// Ctrl+V, Ctrl+Shift+V and Shift+Insert paste; on macOS, Cmd+C and Cmd+V.
// `event` has the fields of a KeyboardEvent (key, code, ctrlKey, shiftKey,
// altKey, metaKey).
export function clipboardAction(event, hasSelection, onMac = false) {
  const { ctrlKey: ctrl, shiftKey: shift, altKey: alt, metaKey: meta } = event;
  if (alt) return null;
  const letter = letterOf(event);
  if (onMac && meta && !ctrl) {
    if (letter === 'c') return 'copy';
    if (letter === 'v') return 'paste';
    return null;
  }
  if (meta) return null;
  if (event.key === 'Insert') {
    if (shift && !ctrl) return 'paste';
    if (ctrl && !shift) return 'copy';
    return null;
  }
  if (!ctrl) return null;
  if (letter === 'c') return shift || hasSelection ? 'copy' : null;
  if (letter === 'v') return 'paste';
  return null;
}

const ESCAPE = '\x1b';
const unmodified = (event) => !(event.ctrlKey || event.altKey || event.metaKey || event.shiftKey);

// The way out of the terminal, as Tab stays a character for the program:
// Escape, then Tab, moves the focus forward out of it, and Escape, then
// Shift+Tab, back; neither sends anything. Shift+Tab alone moves the focus
// back too, as on the rest of the page, and never types ^[[Z. An Escape that
// another key follows is typed before that key, so that Escape still types
// the character ^[ (twice, one ^[).
//
// keydown(event) returns what to do with a key: 'focus' (let the browser
// move the focus), 'swallow' (nothing), or 'type' after sending, through
// `send`, an Escape held back; 'type' lets the terminal handle the key.
export class WayOut {
  constructor(send) {
    this.send = send;
    this.armed = false;
  }

  keydown(event) {
    const { key } = event;
    if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(key)) return 'swallow';
    if (key === 'Tab' && !(event.ctrlKey || event.altKey || event.metaKey)) {
      if (this.armed || event.shiftKey) {
        this.armed = false;
        return 'focus';
      }
      return 'type';
    }
    if (key === 'Escape' && unmodified(event)) {
      if (!this.armed) {
        this.armed = true;
        return 'swallow';
      }
      this.armed = false;
      this.send(ESCAPE);
      return 'swallow';
    }
    if (this.armed) {
      this.armed = false;
      this.send(ESCAPE);
    }
    return 'type';
  }

  // The focus has left the terminal: a held Escape is dropped.
  blur() {
    this.armed = false;
  }
}

// A plain Enter, not part of a composition.
const plainEnter = (event) =>
  event.key === 'Enter' &&
  !(event.ctrlKey || event.altKey || event.metaKey || event.shiftKey) &&
  !event.isComposing &&
  event.keyCode !== 229;

// Puts the terminal's selection on the clipboard: by the Clipboard API where
// the page may use it, else by the browser's copy command on a scratch text
// field.
function copySelection(terminal) {
  const text = terminal.getSelection();
  if (text === '') return;
  const byCommand = () => {
    const scratch = document.createElement('textarea');
    scratch.value = text;
    scratch.setAttribute('readonly', '');
    scratch.style.position = 'fixed';
    scratch.style.opacity = '0';
    document.body.append(scratch);
    scratch.select();
    document.execCommand('copy');
    scratch.remove();
    terminal.focus();
  };
  if (navigator.clipboard?.writeText) navigator.clipboard.writeText(text).catch(byCommand);
  else byCommand();
}

// The distance between two touches.
const spread = (a, b) => Math.hypot(a.clientX - b.clientX, a.clientY - b.clientY);

// Connects the keys of `terminal` (open in `frame`), the on-screen keys in
// `keys` and the Text view key to `lifecycle`; `size` changes the type's size
// (fit.js) and `textView` opens the session as text.
export function connectKeys({ terminal, frame, keys, lifecycle, size, textView }) {
  const onMac = /Mac|iPhone|iPad/.test(navigator.userAgentData?.platform ?? navigator.platform ?? '');
  const wayOut = new WayOut((data) => lifecycle.typed(data));

  // The hidden input, which a screen reader reads as the terminal's value,
  // holds only the line being typed: it is set to the line once the line is
  // empty again, or shorter than the input; never while a composition is
  // under way in it.
  let composing = false;
  terminal.textarea?.addEventListener('compositionstart', () => (composing = true));
  terminal.textarea?.addEventListener('compositionend', () => (composing = false));
  const syncInput = () => {
    const input = terminal.textarea;
    if (!input || composing) return;
    const line = lifecycle.session?.line ?? '';
    if (input.value !== line) input.value = line;
  };

  terminal.onData((data) => {
    lifecycle.typed(data);
    if ((lifecycle.session?.line ?? '').length < (terminal.textarea?.value.length ?? 0)) syncInput();
  });
  terminal.textarea?.addEventListener('blur', () => wayOut.blur());

  // A plain Enter goes to the session from here, past xterm.js's handling
  // of keys. Any change to the page makes the browser draw a frame before
  // it takes the worker's reply, which then reaches the screen a frame late;
  // with the page left unchanged (the session holds the echo), the reply is
  // drawn in the next frame together with the echo. What xterm.js would do
  // besides is done here: the view returns to the bottom, a selection goes,
  // and the hidden input is emptied, that last with the reply, since even
  // that change to the page would take a frame of its own.
  const enterKey = (event) => {
    if (event.type !== 'keydown') return;
    event.preventDefault();
    wayOut.blur();
    if (terminal.hasSelection()) terminal.clearSelection();
    const buffer = terminal.buffer.active;
    if (buffer.viewportY !== buffer.baseY) terminal.scrollToBottom();
    lifecycle.typed('\r');
    lifecycle.onceWritten(syncInput);
  };

  // Copy keys copy and never reach the program; paste keys are left to the
  // browser, whose paste event brings the text (see below).
  terminal.attachCustomKeyEventHandler((event) => {
    if (plainEnter(event)) {
      enterKey(event);
      return false;
    }
    if (event.key === 'F2' && event.altKey && !(event.ctrlKey || event.metaKey)) {
      if (event.type === 'keydown') {
        event.preventDefault();
        textView();
      }
      return false;
    }
    if (event.type === 'keydown') {
      const way = wayOut.keydown(event);
      if (way === 'focus') return false; // the browser moves the focus
      if (way === 'swallow') {
        if (event.key === 'Escape') event.preventDefault();
        return false;
      }
    } else if (event.key === 'Tab' || event.key === 'Escape') {
      return false;
    }
    const action = clipboardAction(event, terminal.hasSelection(), onMac);
    if (action === null) return true;
    if (event.type === 'keydown' && action === 'copy') {
      event.preventDefault();
      copySelection(terminal);
    }
    return false;
  });

  // A paste, from a key or the context menu, goes to the session, before
  // xterm.js would send it to the program as one block.
  frame.addEventListener(
    'paste',
    (event) => {
      event.preventDefault();
      event.stopPropagation();
      lifecycle.paste(event.clipboardData?.getData('text/plain') ?? '');
    },
    true,
  );

  // An on-screen key keeps the focus in the terminal, so a phone's keyboard
  // stays up.
  keys.addEventListener('pointerdown', (event) => event.preventDefault());
  keys.addEventListener('mousedown', (event) => event.preventDefault());
  keys.addEventListener('click', (event) => {
    const button = event.target.closest('button');
    if (button === null) return;
    // From the keyboard (the focus on the key), the focus stays there.
    const fromKeyboard = document.activeElement === button;
    if (button.dataset.size) {
      size.step(button.dataset.size === 'larger' ? 1 : -1);
      if (!fromKeyboard) terminal.focus();
      return;
    }
    if (!button.dataset.key) return;
    if (!fromKeyboard) terminal.focus();
    lifecycle.typed(screenKey(button.dataset.key));
  });

  // A tap on the terminal brings up the keyboard.
  frame.addEventListener('click', () => terminal.focus());

  // A pinch on the terminal: two touches whose spread changes scale the
  // type by as much, the columns following.
  const touches = new Map();
  let pinch = null;
  const onPointer = (event) => {
    if (event.pointerType !== 'touch') return;
    if (event.type === 'pointerdown') touches.set(event.pointerId, event);
    else if (event.type === 'pointermove' && touches.has(event.pointerId)) touches.set(event.pointerId, event);
    else touches.delete(event.pointerId);
    const [a, b] = touches.values();
    if (touches.size !== 2) {
      pinch = null;
      return;
    }
    if (pinch === null) {
      pinch = { spread: spread(a, b), fontSize: terminal.options.fontSize };
      return;
    }
    event.preventDefault();
    const now = spread(a, b);
    if (pinch.spread > 0 && Math.abs(now - pinch.spread) > 4) size.scale(pinch.fontSize, now / pinch.spread);
  };
  for (const type of ['pointerdown', 'pointermove', 'pointerup', 'pointercancel']) {
    frame.addEventListener(type, onPointer, { capture: true, passive: false });
  }
}
