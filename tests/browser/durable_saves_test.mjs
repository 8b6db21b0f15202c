// A best score lands when it is made: ten times, the page's bot plays until it has made a best score,
// the tab is closed 300 ms later (as a player closes it), and a new tab shows that score.
// Usage: node durable_saves_test.mjs SITE-DIR   (exits 77, skipped, when SITE-DIR does not exist)
import {existsSync} from 'node:fs';
import {join} from 'node:path';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}
const ROUNDS = 10;
const CLOSE_AFTER_MS = 300;

const server = await serve(site);
const origin = new URL(server.url).origin;
const browser = await Browser.launch();
let kept = 0;
try {
  for (let round = 1; round <= ROUNDS; ++round) {
    // Each round starts from nothing saved.
    await browser.send('Storage.clearDataForOrigin', {origin, storageTypes: 'indexeddb'});
    const player = await browser.openTab(`${server.url}?bot&start-run&seed=${round}`);
    // Polled within the page, so a new best score is seen within a few milliseconds of being made: the
    // tab is closed 300 ms after it, mid-run (stricter than after the run, whose end flushes the store
    // too, and quicker: the bot's runs may last minutes).
    const scored = await player.evaluate(`new Promise(function(resolve) {
      var poll = setInterval(function() {
        var r = window.quibo && window.quibo.report && window.quibo.report();
        if (r && r.playing.bestScore > 0) { clearInterval(poll); resolve(r.playing.bestScore); }
      }, 5);
    })`);
    await new Promise((resolve) => setTimeout(resolve, CLOSE_AFTER_MS));
    await player.close();
    const next = await browser.openTab(`${server.url}?seed=1`);
    const best = await next.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
      ' return r && r.scene === "Main" && String(r.playing.bestScore); })()', 60000, 'the next tab at Main');
    const ok = Number(best) === scored;
    if (ok) ++kept;
    console.log(`${ok ? 'ok  ' : 'FAIL'} round ${round}: best score ${scored}, closed ${CLOSE_AFTER_MS} ms after it was made; the next tab shows ${best}`);
    await next.close();
  }
} catch (error) {
  console.log(`FAIL ${error.message}`);
} finally {
  await browser.close();
  await server.stop();
}
console.log(`${kept} of ${ROUNDS} scores kept`);
process.exit(kept === ROUNDS ? 0 : 1);
