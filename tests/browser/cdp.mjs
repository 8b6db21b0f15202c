// A small client of the Chrome DevTools Protocol for the browser tests: starts Debian's chromium
// headless with a fresh profile and talks to it over --remote-debugging-pipe (file descriptors 3 and
// 4, messages ended by a NUL byte), attached to its page. Any Node from 18 on; no npm packages.
import {spawn} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const evaluateIn = async (browser, session, expression) => {
  const result = await browser.send('Runtime.evaluate', {expression, awaitPromise: true, returnByValue: true}, session);
  if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text} ${JSON.stringify(result.exceptionDetails.exception || {})}`);
  return result.result.value;
};

const waitForIn = async (browser, session, expression, timeoutMs, what) => {
  const end = Date.now() + timeoutMs;
  for (;;) {
    let value;
    try { value = await evaluateIn(browser, session, expression); } catch (error) { value = undefined; }
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
};

/// A tab opened with Browser.openTab: the page's commands, and closing it as a player closes a tab.
export class Tab {
  constructor(browser, targetId, session) {
    this.browser = browser;
    this.targetId = targetId;
    this.session = session;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.session); }
  evaluate(expression) { return evaluateIn(this.browser, this.session, expression); }
  waitFor(expression, timeoutMs, what = expression) { return waitForIn(this.browser, this.session, expression, timeoutMs, what); }
  close() { return this.browser.send('Target.closeTarget', {targetId: this.targetId}, null); }
}

export class Browser {
  static async launch({binary = '/usr/bin/chromium'} = {}) {
    const dir = mkdtempSync(join(tmpdir(), 'quibo-browser-'));
    const child = spawn(binary, [
      '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--no-first-run', '--no-default-browser-check', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding', '--autoplay-policy=no-user-gesture-required',
      `--user-data-dir=${dir}`, '--remote-debugging-pipe', 'about:blank'],
    {stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe']});
    child.stderr.on('data', () => {});
    const browser = new Browser(child, dir);
    const {targetInfos} = await browser.send('Target.getTargets', {}, null);
    const page = targetInfos.find((t) => t.type === 'page');
    browser.targetId = page.targetId;
    browser.session = (await browser.send('Target.attachToTarget', {targetId: page.targetId, flatten: true}, null)).sessionId;
    return browser;
  }

  constructor(child, dir) {
    this.child = child;
    this.dir = dir;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.session = null;
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(buffered.slice(0, end)));
        buffered = buffered.slice(end + 1);
      }
    });
    child.on('exit', () => this.pending.forEach(({reject}) => reject(new Error('chromium ended'))));
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const {resolve, reject} = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${message.error.message} ${message.error.data || ''}`));
      else resolve(message.result);
    } else if (message.method) {
      this.listeners.forEach((listener) => listener(message));
    }
  }

  /// Sends a command to the page (or, with `session` null, to the browser); its result.
  send(method, params = {}, session = this.session) {
    const id = this.nextId++;
    const message = {id, method, params};
    if (session) message.sessionId = session;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.pending.set(id, {resolve, reject}));
  }

  on(listener) { this.listeners.push(listener); }

  /// The value of a JavaScript expression in the page (promises awaited).
  evaluate(expression) { return evaluateIn(this, this.session, expression); }

  /// Waits until `expression` is truthy in the page; its value, or an error after `timeoutMs`.
  waitFor(expression, timeoutMs, what = expression) { return waitForIn(this, this.session, expression, timeoutMs, what); }

  /// Opens another tab of the same profile at `url`; `onNewDocument` is a script run before any of
  /// each document's own.
  async openTab(url, {onNewDocument = null} = {}) {
    const {targetId} = await this.send('Target.createTarget', {url: 'about:blank'}, null);
    const {sessionId} = await this.send('Target.attachToTarget', {targetId, flatten: true}, null);
    const tab = new Tab(this, targetId, sessionId);
    await tab.send('Page.enable');
    await tab.send('Runtime.enable');
    if (onNewDocument) await tab.send('Page.addScriptToEvaluateOnNewDocument', {source: onNewDocument});
    await tab.send('Page.navigate', {url});
    return tab;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close', {}, null), new Promise((resolve) => setTimeout(resolve, 3000))]); } catch (error) { /* gone */ }
    await new Promise((resolve) => { if (this.child.exitCode !== null) resolve(); else { this.child.once('exit', resolve); setTimeout(resolve, 3000); } });
    if (this.child.exitCode === null) this.child.kill('SIGKILL');
    rmSync(this.dir, {recursive: true, force: true});
  }
}
