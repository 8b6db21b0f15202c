// A new version published on a host that keeps scripts for a week (Cache-Control: max-age=604800 on
// every .js): the player who had version 1 plays version 2 by the second start, every start loads
// one build's script, module and data together, and with the server gone the offline copy is
// version 2's. Version 2 is this site's program with a changed script and module, laid out again by
// tools/web/stage.py.
// Usage: node update_test.mjs SITE-DIR   (exits 77, skipped, when SITE-DIR does not exist)
import {existsSync, cpSync, mkdtempSync, appendFileSync, rmSync} from 'node:fs';
import {spawnSync} from 'node:child_process';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const site = process.argv[2];
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}
const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
};

// Version 2: the same program with a comment more in the script and a custom section more in the module.
const work = mkdtempSync(join(tmpdir(), 'quibo-update-'));
const program = join(work, 'program');
cpSync(join(site, '..', 'program'), program, {recursive: true});
appendFileSync(join(program, 'quibo.js'), '\n// version 2\n');
appendFileSync(join(program, 'quibo.wasm'), Buffer.from([0, 3, 2, 0x76, 0x32]));
const staged = spawnSync('/usr/bin/python3', [join(root, 'tools/web/stage.py'), root, program, join(work, 'site')], {encoding: 'utf8'});
if (staged.status !== 0) { console.log(`FAIL laying out version 2: ${staged.stderr}`); process.exit(1); }

let published = site;
const server = await serve(() => published, {headers: (path) => (path.endsWith('.js') ? {'Cache-Control': 'public, max-age=604800'} : {})});
const browser = await Browser.launch();
const errors = [];
browser.on((message) => { if (message.method === 'Runtime.exceptionThrown') errors.push(message.params.exceptionDetails.text); });

// One start: the build it runs once at Main, and whether the program's files it loaded are that build's.
const start = async (what) => {
  await browser.send('Page.navigate', {url: server.url + '?seed=3'});
  return browser.waitFor(`(function() {
    var q = window.quibo, r = q && q.report && q.report();
    if (!r || r.scene !== 'Main') return null;
    var loaded = performance.getEntriesByType('resource').map(function(e) { return new URL(e.name).pathname.slice(1); })
      .filter(function(name) { return /^quibo\\.[0-9a-f]{16}\\.(js|wasm|data)$/.test(name); });
    var own = Object.keys(q.engineFiles).map(function(k) { return q.engineFiles[k]; });
    return {build: q.build, loaded: loaded, whole: loaded.length === 3 && loaded.every(function(n) { return own.indexOf(n) >= 0; })};
  })()`, 60000, what);
};

try {
  await browser.send('Runtime.enable');
  await browser.send('Page.enable');
  const first = await start('version 1 at Main');
  await browser.waitFor('navigator.serviceWorker.ready.then(function(r) { return !!r.active; })', 60000, 'the offline copy of version 1');
  const second = await start('version 1 at Main again');
  const v1 = first.build;
  check(first.whole && second.whole && second.build === v1 && await browser.evaluate('!!navigator.serviceWorker.controller'),
    `version 1 (${v1}) runs, kept by the service worker`);

  published = join(work, 'site');
  const starts = [];
  for (let i = 1; i <= 2; ++i) starts.push(await start(`start ${i} after version 2 was published`));
  const v2 = starts[1].build;
  check(v2 !== v1, `by the second start the player runs version 2 (${starts.map((s) => s.build).join(', then ')})`);
  check(starts.every((s) => s.whole), `every start loaded one build's script, module and data (${starts.map((s) => s.loaded.join(' ')).join('; ')})`);

  await browser.waitFor('navigator.serviceWorker.ready.then(function(r) { return !!r.active && !r.waiting && !r.installing; })', 60000,
    'version 2 kept');
  await server.stop();
  const offline = await start('the game with no server');
  check(offline.build === v2 && offline.whole, `with no server the kept copy starts version ${offline.build}`);
  check(errors.length === 0, `no uncaught error in the page${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (error) {
  console.log(`FAIL ${error.message}`);
  failures++;
} finally {
  await browser.close();
  await server.stop();
  rmSync(work, {recursive: true, force: true});
}
process.exit(failures ? 1 : 0);
