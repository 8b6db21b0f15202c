// A content server that fails, stalls, drips, answers junk, sends an endless body or redirects to a
// file, in the browser: each time the boot still reaches the Main scene with its first menu (as on
// the desktop), and the report names the request with the outcome and the failure kind the desktop
// gives it. The same for the first sprite: it is skipped and the loading pass asks for the next one,
// as on the desktop. Each case in a fresh browser profile, all at once.
// Usage: node bad_content_test.mjs SITE-DIR
// Exits 77 (skipped) when SITE-DIR does not exist.
import {existsSync, readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}

const keys = Object.keys(JSON.parse(readFileSync(join(dirname(fileURLToPath(import.meta.url)), '../../assets/Quibo.json'))));
const MANIFEST = '/content/Update.json';
const FIRST_SPRITE = `/content/${keys[0]}.png`;
const NEXT_SPRITE = `/content/${keys[1]}.png`;

// What the request comes to: the stall limit ends a stalled or dripping transfer, the size cap an
// endless body; a redirect to a file: address is refused.
const CASES = [
  {path: MANIFEST, mode: 'fail', outcome: 'httpError'},
  {path: MANIFEST, mode: 'junk', outcome: 'ok'},
  {path: MANIFEST, mode: 'stall', outcome: 'networkError', failure: 'stall'},
  {path: MANIFEST, mode: 'drip', outcome: 'networkError', failure: 'stall'},
  {path: MANIFEST, mode: 'huge', outcome: 'networkError', failure: 'sizeCap'},
  {path: MANIFEST, mode: 'redirect-file', outcome: 'networkError', failure: 'refused'},
  {path: FIRST_SPRITE, mode: 'stall', outcome: 'networkError', failure: 'stall', next: NEXT_SPRITE},
  {path: FIRST_SPRITE, mode: 'huge', outcome: 'networkError', failure: 'sizeCap', next: NEXT_SPRITE},
];

const runCase = async ({path, mode, outcome, failure, next}) => {
  const server = await serve(site, {misbehave: (asked) => (asked === path ? mode : undefined)});
  const browser = await Browser.launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    // A sprite case leaves the sprite cache to the boot's downloads, which the page's shipped skins
    // would otherwise have filled.
    await browser.send('Page.navigate', {url: server.url + '?seed=7&test-hooks' + (next ? '&skins=download' : '')});
    const report = await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
      ' return r && r.scene === "Main" && (window.quibo.controlCentre("PLAY") || window.quibo.controlCentre("Slot1")) && r; })()',
    60000, `the first menu with a content server that does "${mode}"`);
    const asked = report.http.find((request) => request.url.endsWith(path));
    const then = next && report.http.find((request) => request.url.endsWith(next));
    const ok = !!asked && asked.outcome === outcome && asked.failure === failure && (!next || !!then);
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${path} ${mode}: the boot reached Main; its request: ${JSON.stringify(asked)}` +
      (next ? `; the next sprite's: ${JSON.stringify(then)}` : ''));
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
