// A small client of WebDriver BiDi for the browser tests: starts Debian's firefox-esr with a fresh
// profile and its remote agent on a free loopback port (no geckodriver: Firefox speaks BiDi over a
// WebSocket itself), and drives its first tab. It needs a display (run under xvfb-run: headless
// Firefox has no WebGL) and Node's WebSocket (Node 22, or Node 20 with --experimental-websocket).
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

// Quiet first start: no welcome pages, updates, telemetry or default-browser question; WebGL on the
// display's software renderer.
const PREFERENCES = {
  'browser.shell.checkDefaultBrowser': false, 'browser.aboutwelcome.enabled': false,
  'browser.startup.homepage_override.mstone': 'ignore', 'startup.homepage_welcome_url': 'about:blank',
  'datareporting.policy.dataSubmissionEnabled': false, 'toolkit.telemetry.reportingpolicy.firstRun': false,
  'app.update.auto': false, 'app.update.enabled': false, 'webgl.force-enabled': true,
  'media.autoplay.default': 0,
};

export class Firefox {
  static async launch({binary = '/usr/bin/firefox-esr'} = {}) {
    const dir = mkdtempSync(join(tmpdir(), 'quibo-firefox-'));
    writeFileSync(join(dir, 'user.js'), Object.entries(PREFERENCES)
      .map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
    const child = spawn(binary, ['--remote-debugging-port', '0', '--profile', dir, '--no-remote', 'about:blank'],
      {stdio: ['ignore', 'ignore', 'pipe']});
    const address = await new Promise((resolve, reject) => {
      let text = '';
      child.stderr.on('data', (chunk) => {
        text += chunk.toString('utf8');
        const found = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(text);
        if (found) resolve(found[1]);
      });
      child.on('exit', (code) => reject(new Error(`firefox ended (${code}) before its remote agent listened: ${text.slice(-500)}`)));
    });
    const socket = new WebSocket(`${address}/session`);
    await new Promise((resolve, reject) => { socket.onopen = resolve; socket.onerror = () => reject(new Error(`no BiDi connection at ${address}`)); });
    const firefox = new Firefox(child, dir, socket);
    await firefox.send('session.new', {capabilities: {}});
    firefox.context = (await firefox.send('browsingContext.getTree', {})).contexts[0].context;
    return firefox;
  }

  constructor(child, dir, socket) {
    this.child = child;
    this.dir = dir;
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const {resolve, reject} = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.type === 'error') reject(new Error(`${message.error}: ${message.message}`));
        else resolve(message.result);
      } else if (message.type === 'event') {
        this.listeners.forEach((listener) => listener(message));
      }
    };
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({id, method, params}));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }

  on(listener) { this.listeners.push(listener); }

  navigate(url) { return this.send('browsingContext.navigate', {context: this.context, url, wait: 'none'}); }

  /// The value of a JavaScript expression in the page (promises awaited), as JSON carries it.
  async evaluate(expression) {
    const result = await this.send('script.evaluate', {
      expression: `Promise.resolve(${expression}).then(function(value) { return JSON.stringify(value === undefined ? null : value); })`,
      target: {context: this.context}, awaitPromise: true, resultOwnership: 'none'});
    if (result.type === 'exception') throw new Error(`${expression}: ${result.exceptionDetails.text}`);
    return JSON.parse(result.result.value);
  }

  async waitFor(expression, timeoutMs, what = expression) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression); } catch (error) { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  async close() {
    try { await Promise.race([this.send('browser.close', {}), new Promise((resolve) => setTimeout(resolve, 3000))]); } catch (error) { /* gone */ }
    try { this.socket.close(); } catch (error) { /* closed */ }
    await new Promise((resolve) => { if (this.child.exitCode !== null) resolve(); else { this.child.once('exit', resolve); setTimeout(resolve, 5000); } });
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    rmSync(this.dir, {recursive: true, force: true});
  }
}
