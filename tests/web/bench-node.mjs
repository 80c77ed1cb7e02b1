// Speed of torvex.wasm modules under node against native programs, measured
// side by side in one run, each case's runs taking turns between them: the
// page's engine without the page. A module built with asyncify (the site's)
// runs as the page's worker runs it, through program.js and wasi.js, each
// read a Promise; any other (the wasm preset's) with reads answered at once.
// The time runs from the read of the count to the write of the result line,
// natively from writing the count's line on a pipe to reading that line.
// Prints a Markdown table of medians and of their ratios to the first
// native program.
// Usage: node tests/web/bench-node.mjs [--runs N] [--native PROGRAM]...
//        [--module FILE.wasm]... CASE...
// CASE is choice:printout:count, e.g. 1:N:1000000 or 3:Y:1000000, for the
// choices whose result line is the estimate's, 1, 3, 4 and 7 (the needles'
// estimate depends on the clock, and the polygons print two).
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';

import { runProgram } from '../../web/program.js';
import { ProgramExit, importsFor, wasiImports } from '../../web/wasi.js';
import { RESULT, estimateIn, median, nativeRun } from './bench-common.mjs';

const { values: options, positionals: cases } = parseArgs({
  allowPositionals: true,
  options: {
    runs: { type: 'string', default: '9' },
    native: { type: 'string', multiple: true, default: [] },
    module: { type: 'string', multiple: true, default: [] },
  },
});
const RUNS = Number(options.runs);
const encoder = new TextEncoder();

// The answers before the count; the Japanese method asks twice about the
// printout.
const before = (choice, printout) => (choice === '3' && printout === 'Y' ? [choice, 'Y', 'Y'] : [choice, printout]);

async function moduleRun(module, choice, printout, count) {
  const answers = [...before(choice, printout), count, 'N'];
  let start = 0;
  let out = '';
  let time = null;
  let estimate = '';
  const next = () => {
    const answer = answers.shift();
    if (answer === count && start === 0) {
      out = '';
      start = performance.now();
    }
    return answer === undefined ? new Uint8Array() : encoder.encode(`${answer}\n`);
  };
  const terminal = {
    write(fd, bytes) {
      if (start === 0 || time !== null) return;
      out += Buffer.from(bytes).toString('latin1');
      if (out.includes(RESULT)) {
        time = performance.now() - start;
        estimate = estimateIn(out);
      }
    },
    read: () => new Promise((resolve) => setTimeout(() => resolve(next()), 0)),
  };
  const suspends = WebAssembly.Module.exports(module).some((e) => e.name === 'asyncify_start_unwind');
  if (suspends) {
    await runProgram(module, terminal);
  } else {
    let instance = null;
    const wasi = wasiImports({
      memory: () => instance.exports.memory,
      write: terminal.write,
      read: next,
      now: () => Date.now(),
      monotonic: () => performance.now(),
    });
    instance = await WebAssembly.instantiate(module, importsFor(module, wasi));
    try {
      instance.exports._start();
    } catch (error) {
      if (!(error instanceof ProgramExit)) throw error;
    }
  }
  if (time === null) throw new Error(`no result line for ${choice}:${printout}:${count}`);
  return { time, estimate };
}

const ms = (x) => (x >= 100 ? `${x.toFixed(0)} ms` : `${x.toFixed(2)} ms`);

const builds = [
  ...options.native.map((program) => ({
    name: program,
    run: (choice, printout, count) => nativeRun(program, before(choice, printout), count),
  })),
  ...options.module.map((file) => {
    const module = new WebAssembly.Module(readFileSync(file));
    return { name: file, run: (...a) => moduleRun(module, ...a) };
  }),
];
const label = (name) => path.relative(process.cwd(), name) || name;
console.log(`node ${process.version}, medians of ${RUNS}; ratios to ${label(builds[0].name)}\n`);
console.log(`| Case | ${builds.map((b) => label(b.name)).join(' | ')} | ${builds.slice(1).map(() => 'ratio').join(' | ')} |`);
console.log(`| --- | ${builds.map(() => '---').join(' | ')} | ${builds.slice(1).map(() => '---').join(' | ')} |`);
for (const oneCase of cases) {
  const [choice, printout, count] = oneCase.split(':');
  if (!['1', '3', '4', '7'].includes(choice) || !['Y', 'N'].includes(printout)) {
    throw new Error(`${oneCase}: a case is choice:printout:count, the choice 1, 3, 4 or 7, the printout Y or N`);
  }
  const times = builds.map(() => []);
  const estimates = new Set();
  for (let i = 0; i < RUNS; i++) {
    for (const [b, build] of builds.entries()) {
      const { time, estimate } = await build.run(choice, printout, count);
      times[b].push(time);
      estimates.add(estimate);
    }
  }
  // Every build must print the same estimate.
  if (estimates.size !== 1) throw new Error(`${oneCase}: the builds printed ${[...estimates].join(', ')}`);
  const m = times.map(median);
  console.log(`| ${oneCase} | ${m.map(ms).join(' | ')} | ${m.slice(1).map((x) => (x / m[0]).toFixed(2)).join(' | ')} |`);
}
