// A content server that fails, stalls, drips or answers junk, in the browser: each time the boot
// still reaches the Main scene with its first menu (as on the desktop), and the report names the
// manifest's request with the outcome the desktop gives it. Each case in a fresh browser profile,
// the four at once. Usage: node bad_content_test.mjs SITE-DIR
// Exits 77 (skipped) when SITE-DIR does not exist.
import {existsSync} from 'node:fs';
import {join} from 'node:path';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}

// What the manifest's request comes to: the stall limit ends a stalled or dripping transfer.
const CASES = [
  {mode: 'fail', outcome: 'httpError'},
  {mode: 'junk', outcome: 'ok'},
  {mode: 'stall', outcome: 'networkError'},
  {mode: 'drip', outcome: 'networkError'},
];

const runCase = async ({mode, outcome}) => {
  const server = await serve(site, {misbehave: (path) => (path === '/content/Update.json' ? mode : undefined)});
  const browser = await Browser.launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    await browser.send('Page.navigate', {url: server.url + '?seed=7'});
    const report = await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
      ' return r && r.scene === "Main" && (window.quibo.controlCentre("PLAY") || window.quibo.controlCentre("Slot1")) && r; })()',
    60000, `the first menu with a content server that does "${mode}"`);
    const manifest = report.http.find((request) => request.url.endsWith('/content/Update.json'));
    const ok = !!manifest && manifest.outcome === outcome;
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${mode}: the boot reached Main; the manifest's request: ${JSON.stringify(manifest)}`);
    return ok;
  } catch (error) {
    console.log(`FAIL ${mode}: ${error.message}`);
    return false;
  } finally {
    await browser.close();
    await server.stop();
  }
};

const results = await Promise.all(CASES.map(runCase));
process.exit(results.every(Boolean) ? 0 : 1);
