// A browser that refuses storage (private modes, a full disk): the page hides IndexedDB before any of
// its scripts run, and the game must still boot to Main, play a run, and say once that nothing is kept.
// Usage: node storage_refused_test.mjs SITE-DIR   (exits 77, skipped, when SITE-DIR does not exist)
import {existsSync} from 'node:fs';
import {join} from 'node:path';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}

const server = await serve(site);
const browser = await Browser.launch();
let ok = false;
try {
  await browser.send('Page.enable');
  await browser.send('Page.addScriptToEvaluateOnNewDocument', {source: 'Object.defineProperty(window, "indexedDB", {value: undefined});'});
  await browser.send('Page.navigate', {url: server.url + '?bot&seed=7'});
  const report = await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
    ' return r && r.stats.runsStarted >= 1 && r; })()', 60000, 'a run without storage');
  const notice = await browser.evaluate('window.quibo.storageNotice || ""');
  ok = report.scene === 'Main' && notice.length > 0;
  console.log(`${ok ? 'ok  ' : 'FAIL'} without IndexedDB the bot started ${report.stats.runsStarted} run(s); the page said: "${notice}"`);
} catch (error) {
  console.log(`FAIL ${error.message}`);
} finally {
  await browser.close();
  await server.stop();
}
process.exit(ok ? 0 : 1);
