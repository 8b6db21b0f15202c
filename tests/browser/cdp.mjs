// A small client of the Chrome DevTools Protocol for the browser test: starts Debian's chromium
// headless with a fresh profile, connects to its page target over WebSocket (Node 20 with
// --experimental-websocket), and sends commands. No npm packages.
import {spawn} from 'node:child_process';
import {mkdtempSync, readFileSync, existsSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class Browser {
  static async launch({binary = '/usr/bin/chromium', profile} = {}) {
    const dir = profile || mkdtempSync(join(tmpdir(), 'quibo-browser-'));
    const child = spawn(binary, [
      '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--autoplay-policy=no-user-gesture-required',
      `--user-data-dir=${dir}`, '--remote-debugging-port=0', 'about:blank'], {stdio: ['ignore', 'ignore', 'pipe']});
    child.stderr.on('data', () => {});
    const portFile = join(dir, 'DevToolsActivePort');
    for (let i = 0; i < 200 && !existsSync(portFile); ++i) await sleep(50);
    if (!existsSync(portFile)) throw new Error('chromium did not start');
    const port = readFileSync(portFile, 'utf8').split('\n')[0];
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find((t) => t.type === 'page');
    const browser = new Browser(child, dir, !profile);
    await browser.connect(page.webSocketDebuggerUrl);
    return browser;
  }

  constructor(child, dir, ownsProfile) {
    this.child = child;
    this.dir = dir;
    this.ownsProfile = ownsProfile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
  }

  connect(url) {
    return new Promise((resolve, reject) => {
      this.socket = new WebSocket(url);
      this.socket.onopen = resolve;
      this.socket.onerror = reject;
      this.socket.onmessage = (event) => {
        const message = JSON.parse(event.data);
        if (message.id && this.pending.has(message.id)) {
          const {resolve: done, reject: fail} = this.pending.get(message.id);
          this.pending.delete(message.id);
          if (message.error) fail(new Error(`${message.error.message} ${message.error.data || ''}`));
          else done(message.result);
        } else if (message.method) {
          this.listeners.forEach((listener) => listener(message));
        }
      };
    });
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({id, method, params}));
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }

  on(listener) { this.listeners.push(listener); }

  /// The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true});
    if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text} ${JSON.stringify(result.exceptionDetails.exception || {})}`);
    return result.result.value;
  }

  /// Waits until `expression` is truthy in the page; its value, or an error after `timeoutMs`.
  async waitFor(expression, timeoutMs, what = expression) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try { value = await this.evaluate(expression); } catch (error) { value = undefined; }
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
      await sleep(100);
    }
  }

  async close() {
    try { await this.send('Browser.close'); } catch (error) { /* already gone */ }
    await new Promise((resolve) => { if (this.child.exitCode !== null) resolve(); else this.child.once('exit', resolve); setTimeout(resolve, 3000); });
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    if (this.ownsProfile) rmSync(this.dir, {recursive: true, force: true});
  }
}
