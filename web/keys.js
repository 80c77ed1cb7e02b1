// The keys of the page: the terminal's keys on their way to the session,
// copy and paste, and the on-screen keys of a touch screen. The tables and
// clipboardAction() touch no DOM, so node's test runner runs them;
// connectKeys() wires them to the page.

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

// Connects the keys of `terminal` (open in `frame`) and the on-screen keys
// in `keys` to `lifecycle`.
export function connectKeys({ terminal, frame, keys, lifecycle }) {
  const onMac = /Mac|iPhone|iPad/.test(navigator.userAgentData?.platform ?? navigator.platform ?? '');

  terminal.onData((data) => lifecycle.typed(data));

  // A plain Enter goes to the session from here, past xterm.js's handling
  // of keys, which also empties its screen reader's live region. Any change
  // to the page makes the browser draw a frame before it takes the worker's
  // reply, which then reaches the screen a frame late; with the page left
  // unchanged (the session holds the echo), the reply is drawn in the next
  // frame together with the echo. What xterm.js would do besides is done
  // here: the view returns to the bottom and a selection goes.
  const enterKey = (event) => {
    if (event.type !== 'keydown') return;
    event.preventDefault();
    if (terminal.hasSelection()) terminal.clearSelection();
    const buffer = terminal.buffer.active;
    if (buffer.viewportY !== buffer.baseY) terminal.scrollToBottom();
    lifecycle.typed('\r');
  };

  // Copy keys copy and never reach the program; paste keys are left to the
  // browser, whose paste event brings the text (see below).
  terminal.attachCustomKeyEventHandler((event) => {
    if (plainEnter(event)) {
      enterKey(event);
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
    const button = event.target.closest('button[data-key]');
    if (button === null) return;
    terminal.focus();
    lifecycle.typed(screenKey(button.dataset.key));
  });

  // A tap on the terminal brings up the keyboard.
  frame.addEventListener('click', () => terminal.focus());
}
