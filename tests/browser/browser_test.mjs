// The browser edition on a phone: Debian's chromium, headless, emulating a 390 x 844 phone at pixel
// ratio 3 with touch, loads the page from a server on 127.0.0.1 and checks, with real touches:
//  1. the boot reaches the Main scene (the first frame and Main are timed);
//  2. a screenshot of the canvas is not blank and shows the menu's PLAY control where the game has it;
//  3. a touch on a level slot of the first menu chooses a level, a touch on PLAY starts a run, and
//     touches make the hero jump (the report's maxRunningLevel rises) until the run ends;
//  4. after a reload the chosen level is still there, and so is a best score that the page's bot
//     made (IndexedDB), read while the page was hidden; hidden, the run and the sound stand still;
//  5. a player's address (no ?test-hooks) has none of the tests' hooks;
//  6. with the server stopped, a reload starts the game again from the service worker's cache.
// Every wait is on something the page shows (its report's frames and state, a control's place, the
// count of finished IndexedDB syncs), never a fixed time.
// Usage: node browser_test.mjs SITE-DIR OUTPUT-DIR
// Exits 77 (skipped) when SITE-DIR does not exist.
import {existsSync, mkdirSync, writeFileSync, readdirSync, readFileSync, statSync} from 'node:fs';
import {join, relative} from 'node:path';
import {spawnSync} from 'node:child_process';
import {gzipSync} from 'node:zlib';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}
mkdirSync(output, {recursive: true});
const figures = {};
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
};

// The transfer of a cold load: every file the page fetches before it plays (all but the content
// repository's sprites, which the boot fetches through the game's HTTP client and also counts).
const files = (dir) => readdirSync(dir).flatMap((name) => {
  const path = join(dir, name);
  return statSync(path).isDirectory() ? files(path) : [path];
});
let raw = 0, gzipped = 0;
for (const file of files(site)) {
  const bytes = readFileSync(file);
  raw += bytes.length;
  gzipped += gzipSync(bytes, {level: 9}).length;
}
figures.transferMiB = +(raw / 1048576).toFixed(2);
figures.transferGzipMiB = +(gzipped / 1048576).toFixed(2);

const server = await serve(site);
const browser = await Browser.launch();
const errors = [];
browser.on((message) => {
  if (message.method === 'Runtime.exceptionThrown') errors.push(message.params.exceptionDetails.text);
});
const report = () => browser.evaluate('window.quibo && window.quibo.report && window.quibo.report()');
const touch = async ({x, y}) => {
  await browser.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  await browser.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
};
const touchControl = async (name) => {
  const centre = await browser.waitFor(`window.quibo.controlCentre(${JSON.stringify(name)})`, 20000, `the control ${name}`);
  await touch(centre);
  return centre;
};
// Game time: until the page has drawn `count` more frames.
const framesPass = async (count) => {
  const frames = (await report()).frames;
  await browser.waitFor(`window.quibo.report().frames >= ${frames + count}`, 30000, `${count} frames`);
};
// Until the control `name` has stood at one place for half a second of frames (an entrance or a
// panel's motion is over); its centre then.
const settled = (name) => browser.waitFor(`(function() {
  var centre = window.quibo.controlCentre(${JSON.stringify(name)}), frames = window.quibo.report().frames, last = window.quiboSettling;
  var place = centre && centre.x + ',' + centre.y;
  if (!last || last.name !== ${JSON.stringify(name)} || last.place !== place) {
    window.quiboSettling = {name: ${JSON.stringify(name)}, place: place, frames: frames};
    return false;
  }
  return centre && frames - last.frames >= 30 && centre;
})()`, 20000, `the control ${name} to stand still`);
// The first menu of the Main scene: PLAY, or the level chooser's slots before any level was chosen.
const reachMain = (timeoutMs) => browser.waitFor(
  '(function() { var r = window.quibo && window.quibo.report && window.quibo.report(); var q = window.quibo;' +
  ' return r && r.scene === "Main" && (q.controlCentre("PLAY") || q.controlCentre("Slot1")) && r; })()',
  timeoutMs, 'the first menu of the Main scene');
const startRun = async () => {
  const runs = (await report()).stats.runsStarted || 0;
  const name = (await browser.evaluate('!!window.quibo.controlCentre("REPLAY")')) ? 'REPLAY' : 'PLAY';
  await touch(await settled(name));
  return browser.waitFor(`(function() { var r = window.quibo.report(); return r.stats.runsStarted > ${runs} && r; })()`, 15000, 'a run to start');
};

try {
  await browser.send('Runtime.enable');
  await browser.send('Page.enable');
  await browser.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
  await browser.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});

  // 1. Boot to Main.
  await browser.send('Page.navigate', {url: server.url + '?seed=7&test-hooks'});
  figures.firstFrameMs = Math.round(await browser.waitFor('window.quibo && window.quibo.firstFrame', 30000, 'the first frame'));
  await reachMain(30000);
  figures.mainMs = Math.round(await browser.evaluate('performance.now()'));
  check(true, `the boot reached Main (first frame at ${figures.firstFrameMs} ms, Main by ${figures.mainMs} ms)`);
  const canvasSize = await browser.evaluate('[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]');
  check(canvasSize[0] === canvasSize[2] * 3 && canvasSize[2] === 390 && canvasSize[3] === 844,
    `the canvas covers the viewport at the pixel ratio: ${canvasSize.join(' x ')}`);

  // 2. A screenshot of the canvas.
  await settled((await browser.evaluate('!!window.quibo.controlCentre("Slot1")')) ? 'Slot1' : 'PLAY');  // the menu's entrance is over
  const box = await browser.evaluate('(function(r) { return {x: r.left, y: r.top, width: r.width, height: r.height}; })(canvas.getBoundingClientRect())');
  const shot = await browser.send('Page.captureScreenshot', {format: 'png', clip: {...box, scale: 1}});
  const shotPath = join(output, 'web_menu.png');
  writeFileSync(shotPath, Buffer.from(shot.data, 'base64'));
  const play = await browser.evaluate('window.quibo.controlCentre("Slot1") || window.quibo.controlCentre("PLAY")');
  const analysis = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image, ImageStat
image = Image.open(sys.argv[1]).convert('RGB')
scale = image.width / float(sys.argv[4])
colours = len(set(image.resize((97, 172)).getdata()))
spread = sum(ImageStat.Stat(image).stddev) / 3
# The PLAY control against the sky above the menu: the control is drawn where the game has it.
x, y = float(sys.argv[2]) * scale, float(sys.argv[3]) * scale
control = ImageStat.Stat(image.crop((int(x - 20), int(y - 20), int(x + 20), int(y + 20)))).mean
sky = ImageStat.Stat(image.crop((0, 0, image.width, int(image.height * 0.05)))).mean
print(colours, round(spread, 1), round(sum(abs(a - b) for a, b in zip(control, sky)) / 3, 1))
`, shotPath, String(play.x - box.x), String(play.y - box.y), String(box.width)], {encoding: 'utf8'});
  const [colours, spread, contrast] = analysis.stdout.trim().split(' ').map(Number);
  check(colours > 200 && spread > 20, `the screenshot is not blank: ${colours} colours, spread ${spread}`);
  check(contrast > 25, `the first menu's control shows where the game has it (contrast with the sky ${contrast})`);

  // 3. Choose a level, play a run with touches.
  if (!(await browser.evaluate('window.quibo.controlCentre("Slot1")'))) {
    await touchControl('LEVEL');
  }
  const firstShown = (await report()).playing.levelPLAY;
  await touch(await settled('Slot2'));
  const chosen = await browser.waitFor(`window.quibo.report().playing.runningLevelPLAY === ${firstShown + 2} && ${firstShown + 2}`,
    10000, 'the third slot\'s level');
  check(true, `a touch on the third slot chose level ${chosen}`);
  await startRun();
  check(true, 'a touch on PLAY started a run');
  // The run's start: the hero stands, ready for a jump.
  await browser.waitFor('window.quibo.report().playing.mainState === "GAME_PLAY"', 15000, 'the run to begin');
  let ended = null, maxRunningLevel = 0;
  for (let i = 0; i < 300 && !ended; ++i) {
    await touch({x: 195, y: 500});
    await framesPass(18);
    const now = await report();
    maxRunningLevel = Math.max(maxRunningLevel, now.stats.maxRunningLevel);
    if (now.stats.runsEnded >= 1) ended = now;
  }
  check(maxRunningLevel > 0, `touches made the hero jump: maxRunningLevel ${maxRunningLevel}`);
  if (!ended) throw new Error('the run did not end');
  figures.frameMs = ended.stats.frameMs;
  figures.missingGlyphs = ended.stats.missingGlyphs;
  // Stored and synced.
  await browser.waitFor('!window.quibo.syncPending()', 20000, 'the saved data in IndexedDB');

  // 4. Reload: the chosen level is kept.
  await browser.send('Page.reload');
  await reachMain(30000);
  const reloaded = await report();
  check(reloaded.playing.runningLevelPLAY === chosen, `after a reload the level is ${reloaded.playing.runningLevelPLAY} (chosen: ${chosen})`);

  // A best score: the page's own bot plays until a run scores; then a plain load shows it again.
  await browser.send('Page.navigate', {url: server.url + '?bot&seed=7&test-hooks'});
  const scored = await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
    ' return r && r.playing.bestScore > 0 && r.stats.runsEnded >= 1 && r; })()', 120000, 'a run with a score');
  // Hidden at once: the bot's run and the sound stand still while frames still come (a headless page
  // keeps its animation frames), go on when shown again, and the best score just made is flushed.
  const setVisibility = (state) => browser.evaluate(`Object.defineProperty(document, 'visibilityState',
    {value: '${state}', configurable: true}); document.dispatchEvent(new Event('visibilitychange')); true`);
  await setVisibility('hidden');
  await framesPass(2);  // the frame that takes the pause
  const hidden = await report();
  await framesPass(120);
  const stillHidden = await report();
  const sound = await browser.evaluate('window.Module && Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state');
  check(stillHidden.frames > hidden.frames && JSON.stringify(stillHidden.playing) === JSON.stringify(hidden.playing) &&
    sound === 'suspended', `hidden, the run stands still over ${stillHidden.frames - hidden.frames} frames and the sound is ${sound}`);
  await setVisibility('visible');
  const shown = await browser.waitFor(`(function() { var r = window.quibo.report();
    return JSON.stringify(r.playing) !== ${JSON.stringify(JSON.stringify(stillHidden.playing))} && r; })()`, 10000, 'the run to go on');
  check(!!shown, 'shown again, the run goes on');
  // The bot plays on while shown, and may better its score: the best is read hidden again, where the
  // run stands still, once the sync that hiding starts has ended.
  const syncsBeforeHiding = await browser.evaluate('window.quibo.syncs()');
  await setVisibility('hidden');
  await browser.waitFor(`window.quibo.syncs() > ${syncsBeforeHiding} && !window.quibo.syncPending()`, 20000, 'the sync of a hidden page');
  const best = (await report()).playing.bestScore;

  // 5. A player's address: the same game, without the tests' hooks.
  const mainOfReport = '(function() { var r = window.quibo && window.quibo.report && window.quibo.report(); return r && r.scene === "Main" && r; })()';
  await browser.send('Page.navigate', {url: server.url});
  const kept = await browser.waitFor(mainOfReport, 30000, 'the Main scene');
  check(best > 0 && kept.playing.bestScore === best, `a best score of ${best} (after ${scored.stats.runsEnded} runs) is ${kept.playing.bestScore} after a reload`);
  check(await browser.evaluate('typeof window.quibo.controlCentre === "undefined"'), 'a player\'s page has no test hooks');

  // 6. Offline: the service worker starts the game again.
  await browser.waitFor('navigator.serviceWorker.ready.then(function(r) { return !!r.active && !!navigator.serviceWorker.controller; })',
    30000, 'the service worker to take the page');
  await server.stop();
  await browser.send('Page.reload');
  const offline = await browser.waitFor(mainOfReport, 30000, 'the Main scene offline');
  check(offline.playing.bestScore === best, `with the server stopped the game started again (best score ${offline.playing.bestScore})`);
  check(errors.length === 0, `no uncaught error in the page${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (error) {
  check(false, String(error.stack || error));
  try {
    const shot = await browser.send('Page.captureScreenshot', {format: 'png'});
    writeFileSync(join(output, 'failure.png'), Buffer.from(shot.data, 'base64'));
    console.log(`the page at the failure: ${join(output, 'failure.png')}; the report: ${JSON.stringify(await report())}`);
  } catch (ignored) { /* the browser is gone */ }
} finally {
  await browser.close();
  await server.stop().catch(() => {});
}
writeFileSync(join(output, 'figures.json'), JSON.stringify(figures, null, 2));
console.log('figures: ' + JSON.stringify(figures));
process.exit(failures ? 1 : 0);
