// Starts the single-file page. Its modules and the compiled program travel
// in the page, in the JSON block #torvex-bundle: each module becomes a Blob
// URL, with its imports (written `torvex-module:NAME`) pointed at the Blob
// URLs of the modules it imports, which come before it in `order`; then the
// first module of `entries` is imported. Nothing is fetched, so the page
// runs from a file:// address as from a server.
const status = document.getElementById('status');

function decodeBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

try {
  const { order, modules, assets, entries } = JSON.parse(document.getElementById('torvex-bundle').textContent);
  const urls = new Map();
  for (const [name, { type, base64 }] of Object.entries(assets)) {
    urls.set(name, URL.createObjectURL(new Blob([decodeBase64(base64)], { type })));
  }
  for (const name of order) {
    const source = modules[name].replace(/torvex-module:([\w./-]+)/g, (_, dependency) => urls.get(dependency));
    urls.set(name, URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
  }
  for (const entry of entries) await import(urls.get(entry));
} catch (error) {
  document.body.dataset.state = 'error';
  status.textContent =
    `This browser did not start the page from a file (${error?.message ?? error}). Serve the ` +
    'folder instead: tools/serve-web.sh, or any static web server (for example ' +
    'python3 -m http.server), then open its address.';
}
