// One game per site at a time: tab A plays (the page's bot) until it holds a best score; tab B opened
// beside it says the game is open in another tab and offers to play there; taking it makes A save,
// stop and say so, and B starts from A's saved data. B plays on; B is closed, then A (after its own
// "Play here" started it again from B's data): a new tab shows B's best score, and A never wrote
// while it was stopped; a tab that finds the game elsewhere then starts by itself once that tab closes.
// Usage: node two_tabs_test.mjs SITE-DIR   (exits 77, skipped, when SITE-DIR does not exist)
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
const browser = await Browser.launch();
try {
  const a = await browser.openTab(`${server.url}?bot&seed=7`);
  const aBest = (await a.waitFor(`(function() { var r = ${REPORT}; return r && r.playing.bestScore > 0 && r; })()`, 120000,
    'a best score in tab A')).playing.bestScore;

  const b = await browser.openTab(`${server.url}?bot&seed=8`);
  const offer = await b.waitFor('window.quibo && window.quibo.elsewhere && document.getElementById("message").textContent', 30000,
    'tab B to find the game elsewhere');
  check(/open in another tab/.test(offer) && (await b.evaluate(`${REPORT}`)) === null,
    `tab B does not start while A plays: "${offer}"`);
  await b.evaluate('document.querySelector("#message button").click(), true');
  const stopped = await a.waitFor('window.quibo.handedOver() && document.getElementById("message").textContent', 30000, 'tab A to stop');
  const aSyncs = await a.evaluate('window.quibo.syncs()');
  const aFinal = (await a.evaluate(REPORT)).playing.bestScore;
  check(/another tab/.test(stopped), `tab A saved, stopped and says: "${stopped}"`);

  const bStart = await b.waitFor(`(function() { var r = ${REPORT}; return r && r.scene === 'Main' && r; })()`, 60000, 'tab B at Main');
  check(bStart.playing.bestScore === aFinal, `tab B starts from A's saved best score ${bStart.playing.bestScore} (A: ${aBest}, then ${aFinal})`);
  // B plays until it has ended a run of its own and holds its best score.
  const bBest = (await b.waitFor(`(function() { var r = ${REPORT}; return r && r.stats.runsEnded >= 1 && r; })()`, 120000,
    'a run ended in tab B')).playing.bestScore;
  await b.waitFor(`window.quibo.syncs() > 0 && ${REPORT}.playing.bestScore === ${bBest}`, 10000, 'tab B to save');
  const bFinal = (await b.evaluate(REPORT)).playing.bestScore;
  await b.close();
  // A is still open: nothing it does now may reach the saved data.
  await a.evaluate('window.Module.quiboSync(), true');
  check(await a.evaluate('window.quibo.syncs()') === aSyncs, 'the stopped tab A syncs nothing more');
  // A's own offer: it starts again from the data B saved.
  await a.evaluate('document.querySelector("#message button").click(), true');
  const again = await a.waitFor(`(function() { var r = ${REPORT}; return r && r.scene === 'Main' && r; })()`, 60000, 'tab A at Main again');
  check(again.playing.bestScore === bFinal, `"Play here" in tab A starts it again with B's best score: ${again.playing.bestScore}`);
  await a.close();

  const c = await browser.openTab(`${server.url}?seed=9`);
  const after = await c.waitFor(`(function() { var r = ${REPORT}; return r && r.scene === 'Main' && r; })()`, 60000, 'a new tab at Main');
  check(after.playing.bestScore === bFinal && bFinal >= aFinal,
    `after both closed, B's best score ${bFinal} is kept: ${after.playing.bestScore}`);
  // A tab that found the game elsewhere starts by itself once that tab has gone (as a reloaded page
  // does once the page before it has let go).
  const d = await browser.openTab(`${server.url}?seed=10`);
  await d.waitFor('window.quibo && window.quibo.elsewhere', 30000, 'tab D to find the game elsewhere');
  await c.close();
  const alone = await d.waitFor(`(function() { var r = ${REPORT}; return r && r.scene === 'Main' && r; })()`, 60000,
    'tab D at Main once C closed');
  check(alone.playing.bestScore === bFinal, `tab D starts by itself when C closes, with the best score ${alone.playing.bestScore}`);
  await d.close();
} catch (error) {
  console.log(`FAIL ${error.message}`);
  failures++;
} finally {
  await browser.close();
  await server.stop();
}
process.exit(failures ? 1 : 0);
