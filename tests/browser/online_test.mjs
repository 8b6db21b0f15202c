// The browser edition served by quibo-server (--site): the page finds the games server on its own
// origin, a bot session's runs are submitted as replays, and the server's native code accepts them.
// Usage: node online_test.mjs SITE-DIR QUIBO-SERVER-BINARY   (exits 77, skipped, without SITE-DIR)
import {spawn} from 'node:child_process';
import {existsSync, mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {createInterface} from 'node:readline';
import {Browser} from './cdp.mjs';

const [site, serverBinary] = process.argv.slice(2);
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}

const dir = mkdtempSync(join(tmpdir(), 'quibo-online-'));
const server = spawn(serverBinary, ['--port', '0', '--data-dir', join(dir, 'server'), '--site', site],
  {stdio: ['ignore', 'pipe', 'inherit']});
const port = await new Promise((resolve, reject) => {
  createInterface({input: server.stdout}).on('line', (line) => {
    const found = /listening on 127\.0\.0\.1:(\d+)/.exec(line);
    if (found) resolve(Number(found[1]));
  });
  server.on('exit', (code) => reject(new Error(`quibo-server ended (${code})`)));
});
const origin = `http://127.0.0.1:${port}`;
const browser = await Browser.launch();
let ok = false;
try {
  await browser.send('Page.enable');
  await browser.send('Page.navigate', {url: `${origin}/?bot&start-run&seed=7`});
  const report = await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
    ' return r && r.games && r.games.accepted >= 1 && r; })()', 180000, 'a run accepted by the server');
  const board = await (await fetch(`${origin}/v1/leaderboards/leaderboard_quibo?span=all&limit=10`)).json();
  const listed = board.entries.some((entry) => entry.playerId === report.games.playerId);
  ok = report.games.server === origin && listed;
  console.log(`${ok ? 'ok  ' : 'FAIL'} the page played on ${report.games.server}: ${JSON.stringify(report.games)}; ` +
    `the board lists it: ${listed}`);
} catch (error) {
  console.log(`FAIL ${error.message}`);
} finally {
  await browser.close();
  server.kill('SIGTERM');
  rmSync(dir, {recursive: true, force: true});
}
process.exit(ok ? 0 : 1);
