// The live plot beside the terminal: |estimate - pi| against the count on
// log-log axes, one series per run, drawn in SVG as the program prints its
// progress lines and results. It reads the program's output as the page
// passes it on to the terminal and changes none of it. Beside the picture:
// a legend, the error laws as faint lines, a tip with a point's values on
// hover or tap, the values as a table in a disclosure, one polite sentence
// when a run ends, and a Clear key. The points stay when the program starts
// again; a reload of the page clears them.

import {
  Convergence,
  ERROR_LAWS,
  choiceOf,
  errorText,
  grouped,
  powerOfTen,
  runName,
  runSentence,
} from './convergence.js';
import { CHOICE, EstimateReader } from './estimates.js';

const SVG = 'http://www.w3.org/2000/svg';

// Series colours, each at least 4.3:1 against the plot's white and the
// page's background, and a marker shape for each, so that no series is
// told from another by its colour alone.
const COLOURS = ['#0072b2', '#c4470a', '#00795c', '#a8347e', '#8c6d00', '#5b45a8', '#b5004f', '#1d1d1d'];
const MARKERS = ['circle', 'square', 'triangle', 'diamond', 'down'];
const LAW_COLOUR = '#8a8a8a';
// Room around the plotting area for the axes' labels, in CSS pixels.
const MARGIN = { left: 56, right: 14, top: 10, bottom: 38 };
// A pointer within this distance of a point (CSS pixels) shows its tip.
const NEAR = { mouse: 16, touch: 28 };

const colourOf = (run) => COLOURS[(run.number - 1) % COLOURS.length];
const markerOf = (run) => MARKERS[(run.number - 1) % MARKERS.length];

// The outline of a marker of `shape` centred at (x, y), as path data.
function markerPath(shape, x, y, r = 3.5) {
  const f = (n) => n.toFixed(1);
  switch (shape) {
    case 'square':
      return `M${f(x - r)} ${f(y - r)}h${f(2 * r)}v${f(2 * r)}h${f(-2 * r)}z`;
    case 'triangle':
      return `M${f(x)} ${f(y - 1.2 * r)}l${f(1.1 * r)} ${f(2 * r)}h${f(-2.2 * r)}z`;
    case 'down':
      return `M${f(x)} ${f(y + 1.2 * r)}l${f(1.1 * r)} ${f(-2 * r)}h${f(-2.2 * r)}z`;
    case 'diamond':
      return `M${f(x)} ${f(y - 1.3 * r)}l${f(1.3 * r)} ${f(1.3 * r)}l${f(-1.3 * r)} ${f(1.3 * r)}l${f(-1.3 * r)} ${f(-1.3 * r)}z`;
    default:
      return `M${f(x - r)} ${f(y)}a${f(r)} ${f(r)} 0 1 0 ${f(2 * r)} 0a${f(r)} ${f(r)} 0 1 0 ${f(-2 * r)} 0`;
  }
}

function element(name, attributes = {}, text) {
  const node = name.startsWith('svg:')
    ? document.createElementNS(SVG, name.slice(4))
    : document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// The words for which estimate of a polygon run a point is.
const estimateName = (point, run) => (run.choice === CHOICE.polygons ? (point.which === 0 ? 'tangent, above pi' : 'sine, below pi') : '');

export class ConvergencePlot {
  // Builds the plot in `section`, an empty element of the page.
  // `afterTerminal(then)` runs `then` once the terminal has taken the output
  // written to it so far (main.js: an empty write with a callback); by
  // default at once, where no terminal shows the output.
  constructor(section, { afterTerminal = (then) => then() } = {}) {
    this.afterTerminal = afterTerminal;
    this.reader = new EstimateReader();
    this.model = new Convergence();
    this.rows = new Map(); // run -> its rows of the table
    // What was last drawn: the layout (size, axes and laws) and, for each
    // run, its elements and its points as placed ({ px, py, run, point }).
    // While the layout stays, an update draws only the new runs and those
    // that changed.
    this.layout = '';
    this.drawnRuns = new Map();
    this.changed = new Set();
    // What the next update brings to the page: rows to add ['row', run,
    // point] and runs whose rows go ['drop', run], and the sentence to say.
    this.pending = [];
    this.sentence = null;
    this.scheduled = false; // whether an update is on its way
    // Milliseconds spent reading the output and drawing, for the benchmark.
    this.spent = 0;
    this.scale = null; // the axes' scales of the last full drawing
    this.#build(section);
    // The first drawing waits for a frame, after the terminal's first screen.
    new ResizeObserver(() => this.#schedule()).observe(this.figure);
  }

  #build(section) {
    section.setAttribute('aria-labelledby', 'plot-title');
    section.append(element('h2', { id: 'plot-title' }, 'How close to pi'));
    this.figure = element('div', { id: 'plot-figure' });
    this.svg = element('svg:svg', { id: 'plot-svg', role: 'img', 'aria-describedby': 'plot-note' });
    this.tip = element('div', { id: 'plot-tip', hidden: '' });
    this.figure.append(this.svg, this.tip);
    this.legend = element('ul', { id: 'plot-legend', 'aria-label': 'Runs plotted' });
    // The sentence at a run's end, shown and said: a polite live region of
    // its own, so that it follows the page's log of the program's replies
    // without changing what that log holds.
    this.said = element('p', { id: 'plot-said', 'aria-live': 'polite', 'aria-atomic': 'true' });
    const note = element(
      'p',
      { id: 'plot-note' },
      'Each run is a series: the error of every estimate the program prints against the count, on ' +
        'log–log axes, with each method’s error law as a faint dashed line. Choice 2 and the dump have ' +
        'no count and draw nothing. Brouncker’s progress lines give no estimate, so its runs show their ' +
        'results alone; a count below 1 is not drawn.',
    );
    this.clearButton = element('button', { type: 'button', id: 'plot-clear', 'aria-label': 'Clear the plot' }, 'Clear');
    this.clearButton.addEventListener('click', () => this.clear());
    // A click leaves the keyboard where it was, in the terminal as a rule,
    // as the on-screen keys do; from the keyboard the key keeps the focus.
    this.clearButton.addEventListener('mousedown', (event) => event.preventDefault());
    const details = element('details', { id: 'plot-values' });
    details.append(element('summary', {}, 'The plotted values as a table'));
    const table = element('table', { id: 'plot-table' });
    table.append(element('caption', {}, 'Each estimate plotted: its run, method, count, estimate and error'));
    const head = element('tr');
    for (const name of ['Run', 'Method', 'Count', 'Estimate', 'Error']) head.append(element('th', { scope: 'col' }, name));
    const thead = element('thead');
    thead.append(head);
    table.append(thead);
    this.body = element('tbody');
    table.append(this.body);
    details.append(table);
    const controls = element('p', { class: 'plot-controls' });
    controls.append(this.clearButton);
    section.append(this.figure, this.legend, this.said, note, controls, details);

    // A point's values on hover, and on a tap, which a touch screen has
    // instead.
    const show = (event) => this.#tipAt(event);
    this.svg.addEventListener('pointermove', show);
    this.svg.addEventListener('pointerdown', show);
    this.svg.addEventListener('pointerleave', (event) => {
      if (event.pointerType === 'mouse' && !this.#overTip(event)) this.#hideTip();
    });
    // Escape puts the tip away; the key goes on to the terminal as well.
    document.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') this.#hideTip();
    });
  }

  // Bytes the program wrote, on their way to the screen. They are read at
  // once; the page changes only after the terminal's next frame.
  output(bytes) {
    const start = performance.now();
    for (const record of this.reader.read(bytes)) {
      const { added, run, finished, dropped } = this.model.add(record);
      for (const old of dropped) this.pending.push(['drop', old]);
      for (const point of added) this.pending.push(['row', run, point]);
      if (finished) this.sentence = runSentence(finished);
      if (added.length > 0 || finished || dropped.length > 0) {
        if (run) this.changed.add(run);
        this.#schedule();
      }
    }
    this.spent += performance.now() - start;
  }

  // The program starts (again): a record it had begun is dropped, and a run
  // it had not finished ends where it was.
  started() {
    this.reader.reset();
    const stopped = this.model.stop();
    if (stopped) {
      this.changed.add(stopped);
      this.#schedule();
    }
  }

  clear() {
    this.model.clear();
    this.pending = [];
    this.sentence = 'The plot is empty.';
    this.rows.clear();
    this.body.replaceChildren();
    this.#hideTip();
    this.#schedule();
  }

  // Puts the sentence in the live region as a new text node, which a screen
  // reader announces even when the words are those of the last one. It is
  // one change, made with the plot's, so that nothing changes on the page
  // later, when a key may come (a change then would delay the frame of the
  // program's reply).
  #say(sentence) {
    this.said.replaceChildren(document.createTextNode(sentence));
  }

  #addRow(run, point) {
    const row = element('tr');
    row.dataset.run = String(run.number);
    row.dataset.kind = point.kind;
    const { short } = choiceOf(run.choice);
    const which = estimateName(point, run);
    const count = point.count === null ? '*' : grouped(point.count);
    const cells = [
      String(run.number),
      which ? `${short}, ${which}` : short,
      point.sides ? `${count} (${grouped(point.sides)} sides)` : count,
      point.printed,
      point.error === null ? '' : errorText(point.error),
    ];
    for (const text of cells) row.append(element('td', {}, text));
    row.cells[2].dataset.printed = point.count === null ? '' : String(point.count);
    this.body.append(row);
    if (!this.rows.has(run)) this.rows.set(run, []);
    this.rows.get(run).push(row);
  }

  // The update comes after the frame that shows the terminal's output, so
  // that the plot never holds up that frame. It asks for that frame only
  // once the terminal has taken the output: asked for any earlier, while
  // the rest of the program's reply is still on its way from the worker,
  // the frame has Chromium hold the rest back until it is drawn, and the
  // reply reaches the screen a frame late.
  #schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    this.afterTerminal(() => requestAnimationFrame(() => setTimeout(() => {
      const start = performance.now();
      this.scheduled = false;
      this.#update();
      this.spent += performance.now() - start;
    })));
  }

  // Brings the page up to date: the table's rows, the sentence, the plot.
  #update() {
    for (const [what, run, point] of this.pending) {
      if (what === 'row') {
        this.#addRow(run, point);
      } else {
        for (const row of this.rows.get(run) ?? []) row.remove();
        this.rows.delete(run);
      }
    }
    this.pending = [];
    if (this.sentence !== null) this.#say(this.sentence);
    this.sentence = null;
    this.#draw();
  }

  // Draws what changed: the runs with new points and the new runs, or, when
  // the size, the axes or the laws change or a run has gone, the whole plot.
  #draw() {
    const width = Math.max(240, Math.floor(this.figure.clientWidth));
    const height = Math.round(Math.min(440, Math.max(240, width * 0.72)));
    const { x: xd, y: yd } = this.model.decades();
    const laws = this.#lawsShown();
    const layout = JSON.stringify([width, height, xd, yd, laws]);
    const changed = this.changed;
    this.changed = new Set();
    const runs = new Set(this.model.runs);
    if (layout !== this.layout || [...this.drawnRuns.keys()].some((run) => !runs.has(run))) {
      this.layout = layout;
      this.#drawAll(width, height, xd, yd, laws);
    } else {
      for (const run of this.model.runs) {
        if (!this.drawnRuns.has(run)) this.#appendRun(run);
        else if (changed.has(run)) this.#redrawRun(run);
      }
    }
    this.svg.setAttribute('aria-label', this.#name());
  }

  // Draws a new run, above the others, and adds it to the legend.
  #appendRun(run) {
    const drawn = this.#series(run);
    for (const part of drawn.parts) this.ring.before(part);
    this.legend.append(drawn.item);
    this.drawnRuns.set(run, drawn);
  }

  #drawAll(width, height, xd, yd, laws) {
    const svg = this.svg;
    svg.setAttribute('width', width);
    svg.setAttribute('height', height);
    svg.setAttribute('viewBox', `0 0 ${width} ${height}`);
    const area = {
      left: MARGIN.left,
      top: MARGIN.top,
      right: width - MARGIN.right,
      bottom: height - MARGIN.bottom,
    };
    const sx = (x) => area.left + ((Math.log10(x) - xd[0]) / (xd[1] - xd[0])) * (area.right - area.left);
    const sy = (y) => area.bottom - ((Math.log10(y) - yd[0]) / (yd[1] - yd[0])) * (area.bottom - area.top);
    this.scale = { sx, sy };

    const parts = [];
    parts.push(element('svg:rect', {
      x: area.left, y: area.top, width: area.right - area.left, height: area.bottom - area.top, class: 'plot-area',
    }));
    parts.push(...this.#axes(area, xd, yd, sx, sy));
    const clip = element('svg:clipPath', { id: 'plot-clip' });
    clip.append(element('svg:rect', {
      x: area.left - 5, y: area.top - 5, width: area.right - area.left + 10, height: area.bottom - area.top + 10,
    }));
    const defs = element('svg:defs');
    defs.append(clip);
    const inside = element('svg:g', { 'clip-path': 'url(#plot-clip)' });
    inside.append(...this.#laws(laws, xd, sx, sy));
    const labels = element('svg:g', { class: 'plot-law-labels' });
    labels.append(...this.#lawLabels(laws, area, xd, yd, sx, sy));
    this.ring = element('svg:circle', { r: 7, class: 'plot-ring', visibility: 'hidden' });
    this.drawnRuns = new Map();
    const items = [];
    for (const run of this.model.runs) {
      const drawn = this.#series(run);
      inside.append(...drawn.parts);
      items.push(drawn.item);
      this.drawnRuns.set(run, drawn);
    }
    inside.append(this.ring);
    svg.replaceChildren(defs, ...parts, inside, labels);
    this.legend.replaceChildren(...items);
    this.#hideTip();
  }

  // Draws one run again in its place, with its legend entry: the same
  // elements with their new outlines where it has as many as before.
  #redrawRun(run) {
    const old = this.drawnRuns.get(run);
    if (old === undefined) return;
    const drawn = this.#series(run);
    if (drawn.parts.length === old.parts.length) {
      old.parts.forEach((part, i) => part.setAttribute('d', drawn.parts[i].getAttribute('d')));
      drawn.parts = old.parts;
    } else {
      const anchor = old.parts[0] ?? this.ring;
      for (const part of drawn.parts) anchor.before(part);
      for (const part of old.parts) part.remove();
    }
    if (drawn.item.textContent === old.item.textContent) drawn.item = old.item;
    else old.item.replaceWith(drawn.item);
    this.drawnRuns.set(run, drawn);
  }

  #axes(area, xd, yd, sx, sy) {
    const parts = [];
    const every = (from, to) => (to - from > 8 ? 2 : 1);
    const xStep = every(...xd);
    for (let e = xd[0]; e <= xd[1]; e++) {
      const x = sx(10 ** e);
      parts.push(element('svg:line', { x1: x, x2: x, y1: area.top, y2: area.bottom, class: 'plot-grid' }));
      if ((e - xd[0]) % xStep === 0) {
        parts.push(element('svg:text', { x, y: area.bottom + 16, 'text-anchor': 'middle', class: 'plot-tick' }, powerOfTen(e)));
      }
    }
    const yStep = every(...yd);
    for (let e = yd[0]; e <= yd[1]; e++) {
      const y = sy(10 ** e);
      parts.push(element('svg:line', { x1: area.left, x2: area.right, y1: y, y2: y, class: 'plot-grid' }));
      if ((yd[1] - e) % yStep === 0) {
        parts.push(element('svg:text', { x: area.left - 6, y: y + 4, 'text-anchor': 'end', class: 'plot-tick' }, powerOfTen(e)));
      }
    }
    parts.push(element('svg:text', {
      x: (area.left + area.right) / 2, y: area.bottom + 33, 'text-anchor': 'middle', class: 'plot-axis',
    }, 'count (terms, sides, throws)'));
    const middle = (area.top + area.bottom) / 2;
    parts.push(element('svg:text', {
      x: 11, y: middle, 'text-anchor': 'middle', transform: `rotate(-90 11 ${middle})`, class: 'plot-axis',
    }, '|estimate − π|'));
    return parts;
  }

  // The error laws of the methods plotted, each once: [law, names of its
  // methods].
  #lawsShown() {
    const shown = new Map();
    for (const run of this.model.runs) {
      for (const law of ERROR_LAWS[run.choice] ?? []) {
        const key = `${law.a}/${law.power}`;
        if (!shown.has(key)) shown.set(key, { law, names: [] });
        const names = shown.get(key).names;
        const { short } = choiceOf(run.choice);
        if (!names.includes(short)) names.push(short);
      }
    }
    return [...shown.values()];
  }

  #laws(laws, xd, sx, sy) {
    return laws.map(({ law }) => {
      // A straight line on log-log axes: its two ends are enough.
      const [x0, x1] = [10 ** xd[0], 10 ** xd[1]];
      const d = `M${sx(x0).toFixed(1)} ${sy(law.a / x0 ** law.power).toFixed(1)}L${sx(x1).toFixed(1)} ${sy(law.a / x1 ** law.power).toFixed(1)}`;
      return element('svg:path', { d, class: 'plot-law', stroke: LAW_COLOUR });
    });
  }

  // Each law's label where its line leaves the plotting area on the right or
  // at the bottom, moved apart so that none covers another.
  #lawLabels(laws, area, xd, yd, sx, sy) {
    const labels = [];
    for (const { law, names } of laws) {
      let x = 10 ** xd[1];
      let y = law.a / x ** law.power;
      if (y < 10 ** yd[0]) {
        y = 10 ** yd[0];
        x = (law.a / y) ** (1 / law.power);
      }
      if (y > 10 ** yd[1] || x < 10 ** xd[0]) continue;
      labels.push({ x: Math.min(sx(x), area.right) - 3, y: sy(y) - 4, text: `${names.join(', ')} ${law.text}` });
    }
    labels.sort((a, b) => a.y - b.y);
    for (let i = 1; i < labels.length; i++) {
      if (Math.abs(labels[i].x - labels[i - 1].x) < 140 && labels[i].y - labels[i - 1].y < 12) labels[i].y = labels[i - 1].y + 12;
    }
    return labels.map(({ x, y, text }) =>
      element('svg:text', { x: x.toFixed(1), y: y.toFixed(1), 'text-anchor': 'end', class: 'plot-law-label' }, text),
    );
  }

  // A run's lines and markers, its points as placed, and its legend entry:
  // the needles' as markers alone, the polygons' two estimates as two lines,
  // the sine's dashed with open markers.
  #series(run) {
    const { sx, sy } = this.scale;
    const colour = colourOf(run);
    const shape = markerOf(run);
    const parts = [];
    const placed = [];
    for (const which of run.choice === CHOICE.polygons ? [0, 1] : [0]) {
      let line = '';
      let marks = '';
      for (const point of run.points) {
        if (point.which !== which || point.x === null || point.y === null) continue;
        const px = sx(point.x);
        const py = sy(point.y);
        line += `${line ? 'L' : 'M'}${px.toFixed(1)} ${py.toFixed(1)}`;
        marks += markerPath(shape, px, py);
        placed.push({ px, py, run, point });
      }
      if (run.choice !== 6 && line.includes('L')) {
        parts.push(element('svg:path', {
          d: line, class: 'plot-line', stroke: colour, 'stroke-dasharray': which === 1 ? '5 3' : 'none',
        }));
      }
      if (marks) {
        parts.push(element('svg:path', {
          d: marks, class: 'plot-marks', stroke: colour, fill: which === 1 ? '#fff' : colour,
        }));
      }
    }
    const item = element('li');
    const swatch = element('svg:svg', { width: 26, height: 12, 'aria-hidden': 'true', class: 'plot-swatch' });
    if (run.choice !== 6) swatch.append(element('svg:path', { d: 'M1 6H25', stroke: colour, class: 'plot-line' }));
    swatch.append(element('svg:path', { d: markerPath(shape, 13, 6), stroke: colour, fill: colour, class: 'plot-marks' }));
    item.append(swatch, `${run.number}: ${runName(run)}`);
    return { parts, placed, item };
  }

  // The picture's accessible name: what it shows and how many runs.
  #name() {
    const runs = this.model.runs;
    const what = 'Plot of the error of each estimate against the count, log–log';
    if (runs.length === 0) return `${what}: no runs yet`;
    return `${what}: ${runs.length} ${runs.length === 1 ? 'run' : 'runs'}, the last ${runName(runs.at(-1))}. The values are in the table below.`;
  }

  // Shows the tip of the point nearest to the pointer, if it is near
  // enough; a tap away from every point hides it.
  #tipAt(event) {
    const box = this.svg.getBoundingClientRect();
    const x = event.clientX - box.left;
    const y = event.clientY - box.top;
    let best = null;
    let bestDistance = event.pointerType === 'mouse' ? NEAR.mouse : NEAR.touch;
    for (const placed of [...this.drawnRuns.values()].flatMap((drawn) => drawn.placed)) {
      const distance = Math.hypot(placed.px - x, placed.py - y);
      if (distance <= bestDistance) {
        best = placed;
        bestDistance = distance;
      }
    }
    if (best === null) {
      // The pointer may rest on the tip itself, which stays.
      if (!this.#overTip(event)) this.#hideTip();
      return;
    }
    const { px, py, run, point } = best;
    const which = estimateName(point, run);
    const count = point.sides ? `${grouped(point.count)} (${grouped(point.sides)} sides)` : grouped(point.count);
    this.tip.replaceChildren(
      element('strong', {}, `${run.number}: ${runName(run)}${which ? `, ${which}` : ''}`),
      element('br'),
      `count ${count}`,
      element('br'),
      `estimate ${point.printed}`,
      element('br'),
      `error ${errorText(point.error)}`,
    );
    this.tip.hidden = false;
    this.ring.setAttribute('cx', px);
    this.ring.setAttribute('cy', py);
    this.ring.setAttribute('stroke', colourOf(run));
    this.ring.setAttribute('visibility', 'visible');
    // Beside the point, inside the figure.
    const tipWidth = this.tip.offsetWidth;
    const tipHeight = this.tip.offsetHeight;
    const left = px + 12 + tipWidth > box.width ? px - 12 - tipWidth : px + 12;
    const top = Math.min(Math.max(0, py - tipHeight / 2), box.height - tipHeight);
    this.tip.style.left = `${Math.max(0, left)}px`;
    this.tip.style.top = `${Math.max(0, top)}px`;
  }

  #overTip(event) {
    if (this.tip.hidden) return false;
    const box = this.tip.getBoundingClientRect();
    return event.clientX >= box.left && event.clientX <= box.right && event.clientY >= box.top && event.clientY <= box.bottom;
  }

  #hideTip() {
    this.tip.hidden = true;
    this.ring?.setAttribute('visibility', 'hidden');
  }
}
