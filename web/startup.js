// Runs before the page's modules, as a classic script (which every browser
// runs from a file too):
// - where the modules cannot load, as in Chromium from a file:// page, the
//   status line says why and what to do instead of waiting forever;
// - served over http(s), it registers the service worker that keeps the site
//   for use offline;
// - it starts the program's worker, which loads its modules and runs the
//   program to its first question while the page's own modules load;
//   assets.js hands it to the page.
(() => {
  // Not in the single-file page, which has its worker inside (and this
  // script inline, without a src).
  if (document.currentScript?.src && typeof Worker === 'function') {
    try {
      const worker = new Worker('worker.js?early', { type: 'module' });
      worker.early = true;
      // A failure before the page listens is noted, so that the page starts
      // a worker of its own and hears of the failure itself.
      worker.addEventListener('error', () => (worker.failed = true), { once: true });
      globalThis.torvexEarlyWorker = worker;
    } catch {
      // The page starts its worker itself and reports what fails.
    }
  }

  const explain = () => {
    const status = document.getElementById('status');
    if (!status || document.body.dataset.state === 'error') return;
    document.body.dataset.state = 'error';
    const fromFile = location.protocol === 'file:';
    status.textContent = fromFile
      ? 'This browser does not run the page’s modules from a file. Open torvex.html from the same ' +
        'folder, which holds the whole page in one file, or serve the folder: tools/serve-web.sh, ' +
        'or any static web server (for example python3 -m http.server), then open its address.'
      : 'The page’s scripts could not be loaded. Reload the page to try again.';
  };
  // A module script that fails to load, or one of its imports, fires an
  // error event at its element; such events do not bubble, so listen in the
  // capture phase.
  addEventListener(
    'error',
    (event) => {
      const target = event.target;
      if (target instanceof HTMLScriptElement && target.type === 'module') explain();
    },
    true,
  );

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    addEventListener('load', () => {
      navigator.serviceWorker.register('service-worker.js').catch(() => {
        // Without it the page still works, only not offline.
      });
    });
  }
})();
