// Replays cross between the builds: runs recorded natively (build/quibo --record-runs) are checked
// in the browser edition (?replay=), and runs recorded in the browser (?record-runs, recordedRuns in
// the report) are checked natively (--replay); each time the same state hashes are reached.
// Usage: node replay_test.mjs SITE-DIR QUIBO-BINARY   (exits 77, skipped, without SITE-DIR)
import {execFileSync} from 'node:child_process';
import {existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const [site, quibo] = process.argv.slice(2);
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}

const dir = mkdtempSync(join(tmpdir(), 'quibo-replays-'));
// The native check of a replay file: its report's replay section (exit 1 means "does not match").
const checkNatively = (file) => {
  const report = join(dir, 'check.json');
  try {
    execFileSync(quibo, ['--replay', file, '--report', report], {stdio: 'pipe'});
  } catch (error) {
    if (error.status !== 1) throw error;
  }
  return JSON.parse(readFileSync(report, 'utf8')).replay;
};

execFileSync(quibo, ['--headless', '--seed', '11', '--bot', '--start-run', '--frames', '1500', '--data-dir', join(dir, 'data'),
  '--record-runs', join(dir, 'native')], {stdio: 'pipe'});
const native = readdirSync(join(dir, 'native')).sort().map((name) => readFileSync(join(dir, 'native', name), 'utf8'));
const files = {};
native.forEach((text, i) => { files[`/replays/native-${i}.json`] = text; });

const server = await serve(site, {files});
const browser = await Browser.launch();
const failures = [];
const report = async (query, what) => {
  await browser.send('Page.navigate', {url: server.url + query});
  const text = await browser.waitFor('(function() { var pre = document.getElementById("quibo-report");' +
    ' return window.quibo && window.quibo.ended && pre && pre.textContent; })()', 120000, what);
  return JSON.parse(text);
};
try {
  await browser.send('Page.enable');
  for (let i = 0; i < native.length; ++i) {
    const inBrowser = (await report(`?replay=/replays/native-${i}.json`, `native replay ${i} in the browser`)).replay;
    const expected = checkNatively(join(dir, 'native', readdirSync(join(dir, 'native')).sort()[i]));
    const ok = inBrowser && inBrowser.matches === true && inBrowser.hash === expected.hash && inBrowser.score === expected.score;
    console.log(`${ok ? 'ok  ' : 'FAIL'} native run ${i + 1} in the browser: ${JSON.stringify(inBrowser)}`);
    if (!ok) failures.push(`native run ${i + 1}`);
  }
  const session = await report('?bot&start-run&seed=7&frames=1500&record-runs', 'a bot session recording its runs');
  const recorded = session.recordedRuns || [];
  if (recorded.length === 0) failures.push('no run recorded in the browser');
  recorded.forEach((run, i) => {
    const file = join(dir, `browser-${i}.json`);
    writeFileSync(file, JSON.stringify(run));
    const verdict = checkNatively(file);
    const ok = verdict.matches === true && verdict.score === run.score;
    console.log(`${ok ? 'ok  ' : 'FAIL'} browser run ${i + 1} natively: ${JSON.stringify(verdict)}`);
    if (!ok) failures.push(`browser run ${i + 1}`);
  });
} catch (error) {
  failures.push(error.message);
  console.log(`FAIL ${error.message}`);
} finally {
  await browser.close();
  await server.stop();
  rmSync(dir, {recursive: true, force: true});
}
console.log(failures.length ? `FAIL: ${failures.join('; ')}` : 'all replays matched across the builds');
process.exit(failures.length ? 1 : 0);
