// What the benchmarks share: the result line they wait for, medians, and a
// run of a native program on pipes.
import { spawn } from 'node:child_process';

// The start of the result line of the methods that the benchmarks time.
export const RESULT = 'ESTIMATED VALUE FOR PI IS';

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// The printed estimate of the result line in `out`.
export const estimateIn = (out) => out.slice(out.indexOf(RESULT) + RESULT.length).split('\r')[0].trim();

// One native run: `answers` on a pipe, then the count once its prompt has
// come, then N to the run-again question. Resolves with the milliseconds
// from writing the count's line to reading the result line, and the
// estimate that line printed.
export function nativeRun(program, answers, count) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, [], { stdio: ['pipe', 'pipe', 'inherit'] });
    let out = '';
    let start = 0;
    let result = null;
    child.stdout.setEncoding('latin1');
    child.stdout.on('data', (data) => {
      out += data;
      if (start === 0 && /ENTER NUMBER OF /.test(out)) {
        out = '';
        start = performance.now();
        child.stdin.write(`${count}\n`);
      } else if (start !== 0 && result === null && out.includes(RESULT)) {
        result = { time: performance.now() - start, estimate: estimateIn(out) };
        child.stdin.end('N\n');
      }
    });
    child.on('exit', () => (result === null ? reject(new Error(out)) : resolve(result)));
    child.stdin.write(`${answers.join('\n')}\n`);
  });
}
