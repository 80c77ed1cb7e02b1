// Lighthouse's audits of the served page, in its mobile and its desktop
// mode, in the system's Chromium: Accessibility and SEO at 100. Best
// Practices is printed, with each of its audits that did not pass, and the
// report is saved under build/web/lighthouse/.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { after, test } from 'node:test';

import lighthouse, { desktopConfig } from 'lighthouse';

import { ENGINES, ROOT, closeBrowsers, launch, siteUrl } from './harness.mjs';

const REPORTS = path.join(ROOT, 'build/web/lighthouse');
const CATEGORIES = ['accessibility', 'seo', 'best-practices'];

let browser = null;
after(async () => {
  await browser?.close();
  await closeBrowsers();
});

const skip = ENGINES.includes('chromium') ? false : 'Lighthouse drives Chromium only';

for (const [mode, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
  test(`Lighthouse in its ${mode} mode: Accessibility 100, SEO 100`, { skip, timeout: 240000 }, async (t) => {
    browser ??= await launch('chromium');
    const port = Number(new URL(browser.wsEndpoint()).port);
    const result = await lighthouse(await siteUrl(), {
      port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: CATEGORIES,
    }, config);
    const { lhr } = result;
    mkdirSync(REPORTS, { recursive: true });
    writeFileSync(path.join(REPORTS, `${mode}.json`), result.report);
    assert.equal(lhr.runtimeError, undefined, JSON.stringify(lhr.runtimeError));
    // What did not pass, by category, for the reader of the test's output.
    const failing = (category) =>
      lhr.categories[category].auditRefs
        .map(({ id }) => lhr.audits[id])
        .filter((audit) => audit.score !== null && audit.score < 1)
        .map((audit) => `${audit.id}: ${audit.title}`);
    const scores = Object.fromEntries(CATEGORIES.map((c) => [c, Math.round(lhr.categories[c].score * 100)]));
    t.diagnostic(`${mode}: ${JSON.stringify(scores)}; Best Practices short of full: ${JSON.stringify(failing('best-practices'))}`);
    assert.deepEqual(failing('accessibility'), []);
    assert.deepEqual(failing('seo'), []);
    assert.equal(scores.accessibility, 100);
    assert.equal(scores.seo, 100);
  });
}
