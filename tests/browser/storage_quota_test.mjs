// A site allowed 50 kB of storage: the offline copy cannot be kept and saving fails. The page says
// each once, the game plays on (frames and the bot's runs go on), saving is tried again, and once the
// quota is lifted a retry saves.
// Usage: node storage_quota_test.mjs SITE-DIR   (exits 77, skipped, when SITE-DIR does not exist)
import {existsSync} from 'node:fs';
import {join} from 'node:path';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};
const REPORT = 'window.quibo && window.quibo.report && window.quibo.report()';

const server = await serve(site);
const origin = new URL(server.url).origin;
const browser = await Browser.launch();
try {
  await browser.send('Page.enable');
  await browser.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: 50 * 1024});
  await browser.send('Page.navigate', {url: server.url + '?bot&seed=7'});
  await browser.waitFor('window.quibo && window.quibo.syncFailures() >= 2', 60000, 'a save to fail and be tried again');
  const notices = await browser.waitFor('window.quibo.notices.some(function(n) { return /offline/.test(n); }) && window.quibo.notices', 60000,
    'the page to say the offline copy could not be kept');
  const told = notices.filter((text) => /saving is not possible right now/.test(text));
  check(told.length === 1 && notices.filter((text) => /offline/.test(text)).length === 1, `the player is told once that saving is not possible and once that no offline copy is kept (${await browser.evaluate('window.quibo.syncFailures()')} failed syncs): ${JSON.stringify(notices)}`);
  const before = await browser.evaluate(REPORT);
  const later = await browser.waitFor(`(function() { var r = ${REPORT}; return r && r.frames > ${before.frames + 60} && r.stats.runsStarted >= 1 && r; })()`,
    30000, 'the game to go on');
  check(true, `nothing hangs: ${later.frames - before.frames} frames later the bot has started ${later.stats.runsStarted} run(s)`);

  await browser.send('Storage.overrideQuotaForOrigin', {origin});
  const syncs = await browser.waitFor('window.quibo.syncs()', 60000, 'a retried save to land once the quota is lifted');
  check(syncs >= 1, `once the quota is lifted a retry saved (${syncs} sync(s))`);
} catch (error) {
  console.log(`FAIL ${error.message}`);
  failures++;
} finally {
  await browser.close();
  await server.stop();
}
process.exit(failures ? 1 : 0);
