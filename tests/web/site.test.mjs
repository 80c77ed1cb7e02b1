// The site beyond one served page, in both engines: the single-file page and
// the site's folder opened from file:// addresses, and the site kept by its
// service worker for use offline, replaced by a new version when there is one.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, describe, test } from 'node:test';
import { gzipSync } from 'node:zlib';

import { createHash } from 'node:crypto';

import { ENGINES, ROOT, SITE, cannot, closeBrowsers, nativeScreen, openPage, serve, siteUrl } from './harness.mjs';

const README_SESSION = '1\rY\r25\rY\r2\rN\r';

let scratch;
let native;

before(async () => {
  scratch = mkdtempSync(path.join(os.tmpdir(), 'torvex-site-'));
  native = await nativeScreen(README_SESSION);
});

after(async () => {
  await closeBrowsers();
  rmSync(scratch, { recursive: true, force: true });
});

// A copy of the site in a new folder of the scratch folder.
function copySite(name) {
  const dir = path.join(scratch, name);
  cpSync(SITE, dir, { recursive: true });
  return dir;
}

// Waits until a service worker controls the page and its cache is complete:
// resolves with the names of the site's caches.
function whenKeptOffline(page) {
  return page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
    }
    return (await caches.keys()).filter((key) => key.startsWith('torvex-'));
  });
}

test('the single-file page stays at most 600 KB gzipped, and holds the program and its modules', () => {
  const page = readFileSync(path.join(SITE, 'torvex.html'));
  assert.ok(gzipSync(page, { level: 9 }).length <= 600 * 1024);
  const bundle = JSON.parse(/<script type="application\/json" id="torvex-bundle">(.*?)<\/script>/s.exec(page.toString())[1]);
  assert.deepEqual(Buffer.from(bundle.assets['torvex.wasm'].base64, 'base64'), readFileSync(path.join(SITE, 'torvex.wasm')));
  // Every module comes after those it imports, and nothing is left to fetch.
  for (const [i, name] of bundle.order.entries()) {
    for (const [, dependency] of bundle.modules[name].matchAll(/torvex-module:([\w./-]+)/g)) {
      assert.ok(dependency === 'torvex.wasm' || bundle.order.indexOf(dependency) < i, `${name} imports ${dependency}`);
    }
    assert.doesNotMatch(bundle.modules[name], /from\s*['"]\.\.?\//, name);
  }
});

// The Content-Security-Policy of a page's meta tag, as directive -> sources.
function policyOf(html) {
  const content = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(html)?.[1];
  assert.ok(content, 'a Content-Security-Policy');
  return new Map(content.split(';').map((d) => d.trim().split(/\s+/)).map(([name, ...sources]) => [name, sources]));
}

test('the policies allow no inline script but the single file\'s own, no eval, and wasm', () => {
  const served = policyOf(readFileSync(path.join(SITE, 'index.html'), 'utf8'));
  const singleHtml = readFileSync(path.join(SITE, 'torvex.html'), 'utf8');
  const single = policyOf(singleHtml);
  for (const policy of [served, single]) {
    const all = [...policy.values()].flat();
    assert.ok(!all.includes("'unsafe-inline'") && !all.includes("'unsafe-eval'"), JSON.stringify([...policy]));
    assert.ok(policy.get('script-src').includes("'wasm-unsafe-eval'"));
    assert.deepEqual(policy.get('object-src'), ["'none'"]);
    assert.deepEqual(policy.get('base-uri'), ["'none'"]);
  }
  assert.deepEqual(served.get('script-src'), ["'self'", "'wasm-unsafe-eval'"]);
  // The single file's scripts that run (not its JSON) are allowed by their
  // hashes, and by nothing else inline.
  const inline = [...singleHtml.matchAll(/<script(?: type="module")?>(.*?)<\/script>/gs)].map(([, text]) => text);
  assert.equal(inline.length, 2);
  const hashes = inline.map((text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`);
  assert.deepEqual(single.get('script-src').filter((s) => s.startsWith("'sha256-")).sort(), hashes.sort());
});

const versionOf = (dir) => /const VERSION = '([0-9a-f]+)';/.exec(readFileSync(path.join(dir, 'service-worker.js'), 'utf8'))[1];

for (const engine of ENGINES) {
  describe(engine, () => {
    test('torvex.html alone in a folder runs the README session from file://', async () => {
      const dir = path.join(scratch, `single-${engine}`);
      mkdirSync(dir);
      copyFileSync(path.join(SITE, 'torvex.html'), path.join(dir, 'torvex.html'));
      const page = await openPage({ engine, url: pathToFileURL(path.join(dir, 'torvex.html')).href });
      await page.typeKeys(README_SESSION);
      assert.deepEqual(await page.screenLines(), native.lines);
      assert.equal(await page.state(), 'exited');
      assert.deepEqual(page.errors, []);
      assert.deepEqual(await page.violations(), [], 'under its Content-Security-Policy');
      await page.close();
    });

    test('the served page runs under its Content-Security-Policy, which stops an injected script', async () => {
      const page = await openPage({ engine, url: await siteUrl() });
      try {
        await page.typeKeys(README_SESSION);
        assert.deepEqual(await page.screenLines(), native.lines);
        assert.deepEqual(await page.violations(), []);
        // An inline script put in the page does not run, and is reported.
        await page.evaluate(() => {
          const script = document.createElement('script');
          script.textContent = 'globalThis.injected = true;';
          document.body.append(script);
        });
        await page.waitFor(() => globalThis.torvexViolations.length > 0, null, 5000);
        assert.equal(await page.evaluate(() => globalThis.injected ?? false), false);
        assert.match((await page.violations())[0], /^script-src/);
      } finally {
        await page.close();
      }
    });

    test("the site's folder from file:// runs, or says in the page why not and what to do", async () => {
      const page = await openPage({ engine, url: pathToFileURL(path.join(SITE, 'index.html')).href, program: false });
      await page.waitForState(['reading', 'error']);
      if ((await page.state()) === 'error') {
        const status = await page.text('#status');
        assert.match(status, /from a file/);
        assert.match(status, /torvex\.html/);
        assert.match(status, /tools\/serve-web\.sh/);
      } else {
        await page.typeKeys(README_SESSION);
        assert.deepEqual(await page.screenLines(), native.lines);
        assert.deepEqual(await page.violations(), []);
      }
      await page.close();
    });

    test('the served site can be installed as an app', { skip: cannot(engine, 'installability') }, async () => {
      // The default context: Chromium installs nothing from a private one.
      const page = await openPage({ engine, freshContext: false });
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cdp = await page.page.createCDPSession();
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      assert.match(manifest.url, /manifest\.webmanifest$/);
      assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
      await page.close();
    });

    test('after one visit the site runs with its server gone; a new version replaces the old', async (t) => {
      const dir = copySite(`offline-${engine}`);
      const server = await serve(dir);
      t.after(() => server.close());
      const page = await openPage({ engine, url: server.url });
      assert.deepEqual(await whenKeptOffline(page), [`torvex-${versionOf(dir)}`]);

      // A new version: a changed page, and the service worker made again.
      // Their times are set a minute ahead, as the server's Last-Modified
      // has whole seconds and would otherwise call them unchanged.
      const index = path.join(dir, 'index.html');
      writeFileSync(index, readFileSync(index, 'utf8').replace('</title>', ' (new)</title>'));
      execFileSync('node', [path.join(ROOT, 'tools/finish-site.mjs'), dir, path.join(ROOT, 'web')]);
      const later = new Date(Date.now() + 60000);
      for (const file of ['index.html', 'service-worker.js']) utimesSync(path.join(dir, file), later, later);
      const version = versionOf(dir);
      await page.reload();
      assert.match(await page.evaluate(() => document.title), / \(new\)$/);
      await page.waitFor(
        async (name) => JSON.stringify((await caches.keys()).filter((k) => k.startsWith('torvex-'))) === JSON.stringify([name]),
        `torvex-${version}`,
      );

      // No server: the page, its modules and the program come from the cache.
      await server.close();
      await assert.rejects(fetch(server.url));
      await page.reload();
      assert.match(await page.evaluate(() => document.title), / \(new\)$/);
      await page.typeKeys(README_SESSION);
      assert.deepEqual(await page.screenLines(), native.lines);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  });
}
