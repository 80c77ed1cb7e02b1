// The checks of tools/check-packages.sh that need node:
//
//   node check-packages.mjs sections torvex.wasm
//     compiles the module (so it is valid WebAssembly) and prints the names
//     of the custom sections of symbols and debugging information left in
//     it, on one line (an empty line when there are none);
//   node check-packages.mjs page SITE
//     runs the arctangent session through the web page's own modules in the
//     folder SITE, both streams terminals (so the answer 2 shares the menu's
//     line), and prints what the program wrote, then "status N".
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [job, path] = process.argv.slice(2);

if (job === 'sections') {
  const module = await WebAssembly.compile(await readFile(path));
  const names = ['name', '.debug_info', '.debug_line', '.debug_str'];
  console.log(names.filter(
    (name) => WebAssembly.Module.customSections(module, name).length > 0).join(' '));
} else if (job === 'page') {
  const { runProgram } = await import(pathToFileURL(join(path, 'program.js')).href);
  const module = await WebAssembly.compile(await readFile(join(path, 'torvex.wasm')));
  const answers = ['2\n', 'N\n'];
  let text = '';
  const status = await runProgram(module, {
    write(fd, data) { text += new TextDecoder().decode(data); },
    read() { return Promise.resolve(new TextEncoder().encode(answers.shift() ?? '')); },
  });
  process.stdout.write(`${text}status ${status}`);
} else {
  console.error('usage: node check-packages.mjs sections FILE.wasm | page SITE');
  process.exitCode = 2;
}
