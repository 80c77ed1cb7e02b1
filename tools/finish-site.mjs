// Writes the web site's generated files, once every other file is in the
// site folder:
// - service-worker.js, from web/service-worker.js with the site's version
//   (a hash of all its files) and the list of files to keep offline;
// - torvex.html, the whole page in one file, which runs from a file://
//   address: the style sheets and classic scripts inline, the modules and
//   torvex.wasm in a JSON block that web/single-file.js turns into Blob URLs;
//   its Content-Security-Policy allows its two inline scripts by their
//   hashes, and the Blob URLs that they make.
//
//   node tools/finish-site.mjs SITE_DIR WEB_SOURCE_DIR
import { createHash } from 'node:crypto';
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';

const [site, webSource] = process.argv.slice(2);
if (!site || !webSource) {
  console.error('usage: node tools/finish-site.mjs SITE_DIR WEB_SOURCE_DIR');
  process.exit(2);
}

function fail(message) {
  console.error(`finish-site.mjs: ${message}`);
  process.exit(1);
}

const GENERATED = new Set(['service-worker.js', 'torvex.html']);
const read = (name) => readFileSync(path.join(site, name));
const readText = (name) => readFileSync(path.join(site, name), 'utf8');

// Every file of the site, as paths relative to it with '/', sorted.
function siteFiles(dir = site, prefix = '') {
  const files = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) files.push(...siteFiles(path.join(dir, entry.name), `${name}/`));
    else if (!GENERATED.has(name)) files.push(name);
  }
  return files.sort();
}

// Replaces the one line `from` of `text` by `to`, which must be there.
function replaceLine(text, from, to, where) {
  const at = text.indexOf(from);
  if (at < 0 || text.indexOf(from, at + 1) >= 0) fail(`${where} must hold the line ${from} once`);
  return text.slice(0, at) + to + text.slice(at + from.length);
}

// --- The service worker.
function writeServiceWorker() {
  const files = siteFiles();
  const hash = createHash('sha256');
  for (const file of files) hash.update(`${file}\0`).update(read(file)).update('\0');
  const template = readFileSync(path.join(webSource, 'service-worker.js'), 'utf8');
  hash.update(template);
  const version = hash.digest('hex').slice(0, 16);
  let worker = replaceLine(template, "const VERSION = 'development';", `const VERSION = '${version}';`, 'service-worker.js');
  // The page is asked for as the folder's address as well as by its name.
  worker = replaceLine(worker, 'const FILES = [];', `const FILES = ${JSON.stringify(['./', ...files])};`, 'service-worker.js');
  writeFileSync(path.join(site, 'service-worker.js'), worker);
}

// --- The single-file page.

// Relative module specifiers: in static imports and exports, and in import().
const SPECIFIER = /(\b(?:import|export)\b[^'";]*?\bfrom\s*|\bimport\s*\(?\s*)(['"])(\.\.?\/[^'"]+)\2/g;

// The module that gives the page its program and worker, for the single
// file: both are Blob URLs made by single-file.js. The worker is a classic
// script, as Chromium runs no module worker in a page from a file.
const EMBEDDED_ASSETS = `export const PROGRAM_URL = 'torvex-module:torvex.wasm';

export function createWorker() {
  return new Worker('torvex-module:worker-classic.js');
}
`;

// The worker's modules as one classic script: each module becomes a function
// that returns its exports, called after those of the modules it imports.
// The worker's modules use only named imports and exported declarations.
function classicScript(entry) {
  const parts = [];
  const done = new Map(); // module path -> the variable of its exports
  const visit = (name) => {
    if (done.has(name)) return done.get(name);
    done.set(name, null);
    let source = readText(name);
    const exported = [];
    source = source.replace(
      /^import\s*\{([^}]*)\}\s*from\s*(['"])(\.\.?\/[^'"]+)\2;?/gm,
      (_, names, quote, specifier) => {
        const target = path.posix.normalize(path.posix.join(path.posix.dirname(name), specifier));
        const variable = visit(target);
        if (variable === null) fail(`the worker's modules import each other in a cycle through ${target}`);
        const bindings = names.split(',').map((n) => n.trim()).filter(Boolean).map((n) => n.replace(/\s+as\s+/, ': '));
        return `const { ${bindings.join(', ')} } = ${variable};`;
      },
    );
    source = source.replace(/^export\s+((?:async\s+)?function\*?|class|const|let|var)\s+([\w$]+)/gm, (_, kind, id) => {
      exported.push(id);
      return `${kind} ${id}`;
    });
    const left = /^\s*(import|export)\b.*$/m.exec(source);
    if (left) fail(`${name}: the classic worker takes only named imports and exported declarations, not: ${left[0]}`);
    const variable = `workerModule${parts.length}`;
    parts.push(`// ${name}\nconst ${variable} = (() => {\n${source}\nreturn { ${exported.join(', ')} };\n})();\n`);
    done.set(name, variable);
    return variable;
  };
  visit(entry);
  return `'use strict';\n${parts.join('\n')}`;
}

// The modules reachable from `entries` (paths in the site), each with its
// relative imports written as `torvex-module:PATH`, in an order where every
// module comes after those it imports.
function bundleModules(entries) {
  const modules = {};
  const order = [];
  const visiting = new Set();
  const visit = (name) => {
    if (name in modules || name === 'torvex.wasm') return;
    if (visiting.has(name)) fail(`the modules import each other in a cycle through ${name}`);
    visiting.add(name);
    if (name === 'worker-classic.js') {
      modules[name] = classicScript('worker.js');
      order.push(name);
      return;
    }
    let source = name === 'assets.js' ? EMBEDDED_ASSETS : readText(name);
    const dependencies = name === 'assets.js' ? ['worker-classic.js'] : [];
    if (name !== 'assets.js' && source.includes('import.meta.url')) {
      fail(`${name} uses import.meta.url, which a Blob URL module cannot resolve against; find files through assets.js`);
    }
    source = source.replace(SPECIFIER, (_, head, quote, specifier) => {
      const target = path.posix.normalize(path.posix.join(path.posix.dirname(name), specifier));
      dependencies.push(target);
      return `${head}${quote}torvex-module:${target}${quote}`;
    });
    for (const dependency of dependencies) visit(dependency);
    visiting.delete(name);
    modules[name] = source;
    order.push(name);
  };
  for (const entry of entries) visit(entry);
  return { modules, order };
}

// Text that goes inside an element whose end tag must not appear in it.
function inline(text, tag, where) {
  if (new RegExp(`</${tag}`, 'i').test(text)) fail(`${where} holds </${tag}, which would end the inline element`);
  return text;
}

// The single file's policy: its inline scripts by their SHA-256 hashes, the
// modules, the worker and the program as the Blob URLs that single-file.js
// makes of them, and wasm compiled from them.
function singlePagePolicy(scripts) {
  const hashes = scripts.map((text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`);
  return [
    `script-src ${hashes.join(' ')} blob: 'wasm-unsafe-eval'`,
    'worker-src blob:',
    'connect-src blob:',
    'img-src data:',
    "font-src 'none'",
    "media-src 'none'",
    "frame-src 'none'",
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}

const attribute = (tag, name) => new RegExp(`\\b${name}="([^"]*)"`).exec(tag)?.[1] ?? null;

function writeSinglePage() {
  const html = readText('index.html');
  const entries = [];
  const inlineScripts = [];
  let bundleAt = -1;
  // Each tag with its line end, so that a tag left out leaves no blank line.
  const page = html.replace(/(?:<link\b[^>]*>|<script\b[^>]*>\s*<\/script>)\n?/g, (line, offset) => {
    const tag = line.trimEnd();
    const end = line.slice(tag.length);
    if (tag.startsWith('<link')) {
      const rel = attribute(tag, 'rel');
      const href = attribute(tag, 'href');
      if (rel === 'stylesheet') return `<style>\n${inline(readText(href), 'style', href)}</style>${end}`;
      if (rel === 'icon' && href && !href.startsWith('data:')) {
        const type = attribute(tag, 'type') ?? 'image/svg+xml';
        return `<link rel="icon" href="data:${type};base64,${read(href).toString('base64')}">${end}`;
      }
      // Preloads and the manifest are for the served site.
      if (['modulepreload', 'preload', 'manifest'].includes(rel)) return '';
      return line;
    }
    const src = attribute(tag, 'src');
    if (src === null) return line;
    if (attribute(tag, 'type') === 'module') {
      entries.push(src);
      if (bundleAt >= 0) return '';
      bundleAt = offset;
      return `\u0000BUNDLE\u0000${end}`;
    }
    const text = `\n${inline(readText(src), 'script', src)}`;
    inlineScripts.push(text);
    return `<script>${text}</script>${end}`;
  });
  if (entries.length === 0) fail('index.html has no module script');
  const { modules, order } = bundleModules(entries);
  const bundle = {
    entries,
    order,
    modules,
    assets: { 'torvex.wasm': { type: 'application/wasm', base64: read('torvex.wasm').toString('base64') } },
  };
  const boot = `\n${inline(readFileSync(path.join(webSource, 'single-file.js'), 'utf8'), 'script', 'single-file.js')}`;
  inlineScripts.push(boot);
  const block =
    `<script type="application/json" id="torvex-bundle">${JSON.stringify(bundle).replace(/</g, '\\u003c')}</script>\n` +
    `<script type="module">${boot}</script>`;
  const policy = /<meta http-equiv="Content-Security-Policy" content="[^"]*">/;
  if (!policy.test(page)) fail('index.html must have its Content-Security-Policy in a meta tag');
  const single = page
    .replace(policy, () => `<meta http-equiv="Content-Security-Policy" content="${singlePagePolicy(inlineScripts)}">`)
    .replace('\u0000BUNDLE\u0000', () => block);
  writeFileSync(path.join(site, 'torvex.html'), single);
}

writeServiceWorker();
writeSinglePage();
