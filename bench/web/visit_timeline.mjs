// Where a phone's visit spends its time from navigation to the Main scene's first menu, in headless
// chromium as a 390 x 844 phone at pixel ratio 3: a first visit (fresh profile) and a later one
// (the same profile, loaded again), RUNS times each. Before any of the page's scripts a watcher is
// put into each document (DevTools' addScriptToEvaluateOnNewDocument, which the content security
// policy does not cover) that notes when things begin and end: every WebGL context made, the
// WebAssembly compile and instantiation, IndexedDB opened, the service worker registered, the lock
// taken, and in every animation frame the game's scene, until the first menu's control is there.
// and every frame interval over 50 ms (where the game's clock drops time). With the browser's
// resource timing (each file's request and its last byte) that is the timeline, in ms since
// navigation. The first menu is the moment web_figures.mjs waits for (Main, and its PLAY or Slot1
// control there to be pressed), looked for once a frame with a coarser scan of the canvas.
// Usage: node bench/web/visit_timeline.mjs [SITE-DIR] [RUNS]
import {Browser} from '../../tests/browser/cdp.mjs';
import {serve} from '../../tests/browser/static_server.mjs';

const site = process.argv[2] || 'build-web/site';
const runs = Number(process.argv[3] || 1);

const WATCHER = `(function() {
  var t = function() { return Math.round(performance.now()); };
  var log = window.__timeline = [];
  var note = function(what, start, end) { log.push({what: what, start: start, end: end === undefined ? start : end}); };
  var wrapPromise = function(owner, name, label) {
    var original = owner && owner[name];
    if (typeof original !== 'function') return;
    owner[name] = function() {
      var start = t();
      var result = original.apply(this, arguments);
      if (result && typeof result.then === 'function') {
        result.then(function() { note(label, start, t()); }, function() { note(label + ' (failed)', start, t()); });
      } else {
        note(label, start, t());
      }
      return result;
    };
  };
  wrapPromise(WebAssembly, 'instantiateStreaming', 'wasm instantiateStreaming');
  wrapPromise(WebAssembly, 'compileStreaming', 'wasm compileStreaming');
  wrapPromise(WebAssembly, 'compile', 'wasm compile');
  wrapPromise(WebAssembly, 'instantiate', 'wasm instantiate');
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function(type) {
    var start = t();
    var made = getContext.apply(this, arguments);
    if (/webgl/.test(type)) note('getContext ' + type + (this.id ? ' #' + this.id : ' (probe)') + (made ? '' : ' (none)'), start, t());
    return made;
  };
  if (window.indexedDB) {
    var open = indexedDB.open;
    indexedDB.open = function(name) {
      var start = t(), request = open.apply(indexedDB, arguments);
      request.addEventListener('success', function() { note('IndexedDB open ' + name, start, t()); });
      return request;
    };
  }
  if (window.Worker) {
    var NativeWorker = window.Worker;
    window.Worker = function(address) {
      var start = t(), worker = new NativeWorker(address);
      worker.addEventListener('message', function() { note('worker ' + String(address).split('/').pop() + ' answered', start, t()); });
      return worker;
    };
  }
  if (navigator.serviceWorker) wrapPromise(navigator.serviceWorker, 'register', 'service worker register');
  var watchFrames = function() {
    var q = window.quibo, seen = {};
    var last = null;
    var look = function(now) {
      // A frame interval far over the display's is where the game's clock loses time (a frame runs
      // at most 8 ticks of 1/60 s, and drops the rest).
      if (last !== null && now - last > 50) note('long frame interval ' + Math.round(now - last) + ' ms', Math.round(last), Math.round(now));
      last = now;
      if (q && q.started && !seen.started) { seen.started = true; note('program started (main)', Math.round(q.started)); }
      if (q && q.firstFrame && !seen.firstFrame) { seen.firstFrame = true; note('first frame', Math.round(q.firstFrame)); }
      var r = q && q.report && q.report();
      if (r && r.scene !== seen.scene) { note('scene ' + r.scene + ' (frame ' + r.frames + ')', t()); seen.scene = r.scene; }
      if (r && r.scene === 'Main' && q.controlCentre && (q.controlCentre('PLAY', 24) || q.controlCentre('Slot1', 24))) {
        note('first menu (frame ' + r.frames + ')', t());
        return;
      }
      requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
  };
  var waitForPage = function() { if (window.quibo) watchFrames(); else setTimeout(waitForPage, 1); };
  waitForPage();
})();`;

const server = await serve(site);
const phone = {width: 390, height: 844, deviceScaleFactor: 3, mobile: true};
for (let run = 0; run < runs; ++run) {
  const browser = await Browser.launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', phone);
    await browser.send('Page.enable');
    await browser.send('Page.addScriptToEvaluateOnNewDocument', {source: WATCHER});
    for (const visit of ['first', 'later']) {
      await browser.send('Page.navigate', {url: server.url + '?seed=7&test-hooks'});
      await browser.waitFor('window.__timeline && window.__timeline.some(function(e) { return /^first menu/.test(e.what); })', 30000);
      const {events, files} = await browser.evaluate(`({events: window.__timeline, files: performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation')).map(function(e) {
        return {what: e.name.replace(location.origin + '/', '') || 'index.html', start: Math.round(e.startTime), end: Math.round(e.responseEnd),
          firstByte: Math.round(e.responseStart), bytes: e.transferSize, kind: e.initiatorType};
      })})`);
      const lines = [
        ...files.map((f) => ({...f, what: `${f.kind} ${f.what} (first byte ${f.firstByte}, ${f.bytes} bytes over the wire)`})),
        ...events];
      lines.sort((a, b) => a.start - b.start || a.end - b.end);
      console.log(`run ${run + 1}, ${visit} visit:`);
      for (const line of lines) console.log(`  ${String(line.start).padStart(5)} .. ${String(line.end).padStart(5)}  ${line.what}`);
    }
  } finally {
    await browser.close();
  }
}
await server.stop();
