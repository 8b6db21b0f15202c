// Browsers that cannot play get a plain message, never a crash report; the program needs no
// WebAssembly tail calls, so an engine without them plays. Each case is a tab of its own under the
// site's content security policy (the test server sends tools/web/headers.json):
//  - an engine without tail calls (the page's probe refused, and the game's module too if it used
//    them, which wasm-opt tells) boots to Main with no policy violation;
//  - a build staged as needing tail calls, in that engine: the message names what to update;
//  - an engine that refuses the game's module (CompileError): the message asks for an update;
//  - an address with a 1 MB input= value: the message is cut to a readable length;
// and quibo.report() is null wherever the program did not start.
// Usage: node old_engine_test.mjs SITE-DIR   (exits 77, skipped, when SITE-DIR does not exist)
import {existsSync, mkdtempSync, readdirSync, rmSync} from 'node:fs';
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

const wasm = readdirSync(site).find((name) => /^quibo\.[0-9a-f]{16}\.wasm$/.test(name));
const validated = spawnSync('wasm-opt', [join(site, wasm), '--mvp-features', '-o', '/dev/null'], {encoding: 'utf8'});
const gameUsesTailCalls = validated.status !== 0;
check(!gameUsesTailCalls, `the game's module validates without tail calls or any feature past the first version${gameUsesTailCalls ? ': ' + validated.stderr.slice(0, 200) : ''}`);

const work = mkdtempSync(join(tmpdir(), 'quibo-features-'));
const staged = spawnSync('/usr/bin/python3', [join(root, 'tools/web/stage.py'), root, join(site, '..', 'program'), join(work, 'site'),
  '--wasm-features=tail-call'], {encoding: 'utf8'});
if (staged.status !== 0) { console.log(`FAIL laying out a site that needs tail calls: ${staged.stderr}`); process.exit(1); }

// Policy violations are counted from the first script on.
const COUNT_VIOLATIONS = `window.__violations = [];
  document.addEventListener('securitypolicyviolation', function(e) { window.__violations.push(e.violatedDirective + ' ' + e.blockedURI); });`;
// An engine without tail calls: a module using them does not validate or compile.
const NO_TAIL_CALLS = `(function() {
  var W = WebAssembly, validate = W.validate;
  var usesTailCalls = function(bytes) {
    var b = new Uint8Array(bytes.buffer || bytes);
    return b.length < 64 ? Array.prototype.indexOf.call(b, 0x12) >= 0 : ${gameUsesTailCalls};
  };
  var refuse = function() { return Promise.reject(new W.CompileError('WebAssembly.instantiate(): invalid opcode 0x12')); };
  W.validate = function(bytes) { return !usesTailCalls(bytes) && validate.call(W, bytes); };
  var instantiate = W.instantiate, compile = W.compile;
  W.instantiate = function(bytes) { return bytes instanceof W.Module || !usesTailCalls(bytes) ? instantiate.apply(W, arguments) : refuse(); };
  W.compile = function(bytes) { return !usesTailCalls(bytes) ? compile.apply(W, arguments) : refuse(); };
  W.instantiateStreaming = undefined;
})();`;
// An engine that refuses the game's module whatever it holds.
const REFUSES_THE_GAME = `(function() {
  var W = WebAssembly;
  var refuse = function() { return Promise.reject(new W.CompileError('WebAssembly.instantiate(): Compiling function #857 failed: invalid opcode 0x12')); };
  W.instantiate = refuse;
  W.instantiateStreaming = refuse;
})();`;

const MESSAGE = 'document.getElementById("message")';
let published = site;
const server = await serve(() => published);
const browser = await Browser.launch();
try {
  const plays = await browser.openTab(`${server.url}?seed=4`, {onNewDocument: COUNT_VIOLATIONS + NO_TAIL_CALLS});
  const main = await plays.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report(); return r && r.scene === "Main" && r; })()',
    60000, 'Main in an engine without tail calls');
  const violations = await plays.evaluate('window.__violations');
  check(main.scene === 'Main' && violations.length === 0,
    `an engine without tail calls plays: Main, ${violations.length} policy violations${violations.length ? ': ' + violations.join('; ') : ''}`);
  await plays.close();

  const cases = [
    {what: 'a build that needs tail calls, in an engine without them', dir: join(work, 'site'), query: '?seed=4', script: NO_TAIL_CALLS,
      expect: (text) => /tail calls/.test(text) && /update/i.test(text)},
    {what: 'an engine that refuses the game\'s module', dir: site, query: '?seed=4', script: REFUSES_THE_GAME,
      expect: (text) => /could not start the game/.test(text) && /update/i.test(text)},
    {what: 'a 1 MB input= value', dir: site, query: '?input=' + encodeURIComponent('30 ' + 'x'.repeat(1 << 20)), script: '',
      expect: (text) => text.length > 20 && text.length <= 700},
  ];
  for (const c of cases) {
    published = c.dir;
    const tab = await browser.openTab(server.url + c.query, {onNewDocument: COUNT_VIOLATIONS + c.script});
    const text = await tab.waitFor(`!${MESSAGE}.hidden && ${MESSAGE}.textContent`, 60000, `the message for ${c.what}`);
    const report = await tab.evaluate('window.quibo && window.quibo.report ? window.quibo.report() : "no quibo.report"');
    check(c.expect(text) && !/The game stopped/.test(text) && report === null,
      `${c.what}: ${text.length} characters, "${text.slice(0, 160)}…", report ${JSON.stringify(report)}`);
    await tab.close();
  }
} catch (error) {
  console.log(`FAIL ${error.message}`);
  failures++;
} finally {
  await browser.close();
  await server.stop();
  rmSync(work, {recursive: true, force: true});
}
process.exit(failures ? 1 : 0);
