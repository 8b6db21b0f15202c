// The browser edition in a second engine: Debian's Firefox ESR under Xvfb, driven over WebDriver
// BiDi, boots to the Main scene's first menu with no error in its console, and the bot plays a run.
// Usage: xvfb-run -a node --experimental-websocket firefox_test.mjs SITE-DIR
// Exits 77 (skipped) when SITE-DIR, firefox-esr or a display is missing.
import {existsSync} from 'node:fs';
import {join} from 'node:path';
import {Firefox} from './bidi.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}
if (!existsSync('/usr/bin/firefox-esr') || !process.env.DISPLAY || typeof WebSocket !== 'function') {
  console.log('skipped: needs /usr/bin/firefox-esr, a display (xvfb-run) and a WebSocket client (node --experimental-websocket)');
  process.exit(77);
}
const REPORT = 'window.quibo && window.quibo.report && window.quibo.report()';
let ok = false;
const server = await serve(site);
const firefox = await Firefox.launch();
const errors = [];
firefox.on((event) => {
  if (event.method === 'log.entryAdded' && event.params.level === 'error') errors.push(event.params.text);
});
try {
  await firefox.send('session.subscribe', {events: ['log.entryAdded']});
  const started = Date.now();
  await firefox.navigate(server.url + '?bot&seed=7');
  await firefox.waitFor(`(function() { var r = ${REPORT}; return r && r.scene === 'Main'; })()`, 90000, 'the Main scene in Firefox');
  const mainMs = Date.now() - started;
  const run = await firefox.waitFor(`(function() { var r = ${REPORT}; return r && r.stats.runsStarted >= 1 && r; })()`, 60000, 'a run in Firefox');
  ok = errors.length === 0;
  console.log(`${ok ? 'ok  ' : 'FAIL'} Firefox ${firefox.version || 'ESR'} reached Main ${mainMs} ms after the navigation and started ${run.stats.runsStarted} run(s); ` +
    `${errors.length} console errors${errors.length ? ': ' + errors.slice(0, 5).join('; ') : ''}`);
} catch (error) {
  console.log(`FAIL ${error.message}`);
} finally {
  await firefox.close();
  await server.stop();
}
process.exit(ok ? 0 : 1);
