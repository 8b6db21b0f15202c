// The browser edition on five screens (three phones, a phone held sideways, a tablet), in Debian's
// chromium with touch, served on 127.0.0.1. On each: the canvas covers the viewport and the top and
// bottom rows of a screenshot are the game's scenery (no bars); the report's stats.layout gives the
// viewport and, upright, controls of at least 44 and texts of at least 12 CSS px; the community page
// and the share sheet are called while the touch's activation lasts; the browser's back closes the
// leaderboard card and keeps the page; in a run, touches where bars used to be make the hero jump.
// Every text of the menu and the run stands out 4.5:1 from what is drawn behind it (the report's
// stats.layout.lowestTextContrast), and with a safe area's insets (set through the page's CSS
// variables, as a notch would through env(safe-area-inset-*)) the top bar keeps to its corners. On
// the first screen, with the network cut, the network-settings control shows its offline notice.
// The menu and the run of each screen are written to OUTPUT-DIR as web_<screen>_menu.png and _run.png.
// Usage: node screens_test.mjs SITE-DIR OUTPUT-DIR. Exits 77 (skipped) when SITE-DIR does not exist.
import {existsSync, mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {spawnSync} from 'node:child_process';
import {Browser} from './cdp.mjs';
import {serve} from './static_server.mjs';

const [site, output] = process.argv.slice(2);
if (!site || !existsSync(join(site, 'index.html'))) {
  console.log(`skipped: no browser edition in ${site} (tools/web.sh --build-only builds it)`);
  process.exit(77);
}
mkdirSync(output, {recursive: true});
let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
};

const screens = [
  {name: 'phone_390x844', width: 390, height: 844, ratio: 3},
  {name: 'phone_412x915', width: 412, height: 915, ratio: 2.625},
  {name: 'phone_360x640', width: 360, height: 640, ratio: 2},
  {name: 'phone_sideways_844x390', width: 844, height: 390, ratio: 3},
  {name: 'tablet_820x1180', width: 820, height: 1180, ratio: 2},
];

// The top and bottom 10 rows of a screenshot: how many colours each holds, and whether any pixel has
// the page's own background colour (what bars were drawn in).
const edges = (path) => {
  const result = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGB')
rows = lambda top: [image.getpixel((x, y)) for y in range(top, top + 10) for x in range(image.width)]
page = (0x3a, 0x2e, 0x4d)
for band in (rows(0), rows(image.height - 10)):
    print(len(set(band)), sum(1 for p in band if p == page))
`, path], {encoding: 'utf8'});
  const lines = result.stdout.trim().split('\n').map((line) => line.split(' ').map(Number));
  return {top: {colours: lines[0][0], page: lines[0][1]}, bottom: {colours: lines[1][0], page: lines[1][1]}};
};

// The share of a box's pixels (CSS pixels of a screenshot) that are dark, as the offline notice's shade is.
const darkShare = (path, [left, top, width, height], cssWidth) => {
  const result = spawnSync('/usr/bin/python3', ['-c', `
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGB')
scale = image.width / float(sys.argv[6])
box = [round(float(v) * scale) for v in sys.argv[2:6]]
pixels = [image.getpixel((x, y)) for y in range(box[1], box[1] + box[3]) for x in range(box[0], box[0] + box[2])]
print(sum(1 for p in pixels if sum(p) < 240) / max(1, len(pixels)))
`, path, left, top, width, height, cssWidth].map(String), {encoding: 'utf8'});
  return Number(result.stdout.trim());
};

const server = await serve(site);
const browser = await Browser.launch();
const errors = [];
browser.on((message) => {
  if (message.method === 'Runtime.exceptionThrown') errors.push(message.params.exceptionDetails.text);
});
const report = () => browser.evaluate('window.quibo && window.quibo.report && window.quibo.report()');
const touch = async ({x, y}) => {
  await browser.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y, id: 1}]});
  // The game sees the touch in a frame of its own, before the touch ends, as on a phone.
  const frames = (await report()).frames;
  await browser.waitFor(`window.quibo.report().frames > ${frames + 1}`, 10000, 'the frames after a touch');
  await browser.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
};
const touchControl = async (name) => touch(await browser.waitFor(`window.quibo.controlCentre(${JSON.stringify(name)})`, 20000, `the control ${name}`));
const framesPass = async (count) => {
  const frames = (await report()).frames;
  await browser.waitFor(`window.quibo.report().frames >= ${frames + count}`, 30000, `${count} frames`);
};
const screenshotPath = async (path) => {
  const shot = await browser.send('Page.captureScreenshot', {format: 'png'});
  writeFileSync(path, Buffer.from(shot.data, 'base64'));
  return path;
};
const screenshot = async (path) => edges(await screenshotPath(path));
const reachMain = () => browser.waitFor(
  '(function() { var r = window.quibo && window.quibo.report && window.quibo.report(); var q = window.quibo;' +
  ' return r && r.scene === "Main" && (q.controlCentre("PLAY") || q.controlCentre("Slot1")) && r; })()',
  30000, 'the first menu of the Main scene');

try {
  await browser.send('Runtime.enable');
  await browser.send('Page.enable');
  await browser.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  // What the page hands to window.open and navigator.share is recorded with the activation of the
  // moment, and nothing is opened or shared.
  await browser.send('Page.addScriptToEvaluateOnNewDocument', {source: `
    window.quiboCalls = {open: [], share: []};
    window.open = function(url) { window.quiboCalls.open.push({url: url, active: navigator.userActivation.isActive}); return null; };
    navigator.share = function() { window.quiboCalls.share.push({active: navigator.userActivation.isActive}); return Promise.resolve(); };
    navigator.canShare = function() { return true; };`});

  for (const screen of screens) {
    const upright = screen.height > screen.width;
    await browser.send('Emulation.setDeviceMetricsOverride',
      {width: screen.width, height: screen.height, deviceScaleFactor: screen.ratio, mobile: true});
    await browser.send('Page.navigate', {url: server.url + '?seed=7&measure-contrast&test-hooks'});
    await reachMain();
    await framesPass(90);  // the menu's entrance settles

    const canvas = await browser.evaluate('(function(r) { return [r.left, r.top, r.width, r.height]; })(canvas.getBoundingClientRect())');
    check(canvas[0] === 0 && canvas[1] === 0 && canvas[2] === screen.width && canvas[3] === screen.height,
      `${screen.name}: the canvas covers the viewport (${canvas.join(', ')})`);
    const menu = await screenshot(join(output, `web_${screen.name}_menu.png`));
    check(menu.top.page === 0 && menu.bottom.page === 0 && menu.top.colours > 1 && menu.bottom.colours > 1,
      `${screen.name}: no bars in the menu (top rows ${menu.top.colours} colours, bottom rows ${menu.bottom.colours})`);
    const layout = (await report()).stats.layout;
    check(layout.viewCssWidth === screen.width && layout.viewCssHeight === screen.height,
      `${screen.name}: stats.layout is the viewport, ${layout.viewCssWidth} x ${layout.viewCssHeight}`);
    if (upright) {
      check(layout.smallestControlCssPx >= 44 && layout.smallestTextCssPx >= 12,
        `${screen.name}: smallest control ${layout.smallestControlCssPx.toFixed(1)} CSS px, smallest text ${layout.smallestTextCssPx.toFixed(1)}`);
    }
    check(layout.lowestTextContrast >= 4.5,
      `${screen.name}: the menu's texts stand out ${layout.lowestTextContrast.toFixed(2)}:1 from what is behind them`);

    // A notch's insets: the top bar's first and last controls move in from their corners by them.
    const corners = async () => [await browser.evaluate('window.quibo.controlCentre("SoundSwitch", 2)'),
      await browser.evaluate('window.quibo.controlCentre("NetworkSettings", 2)')];
    const [sound, network] = await corners();
    const setInsets = (top, left, right) => browser.evaluate(`(function(s) {
      s.setProperty('--quibo-safe-top', '${top}px'); s.setProperty('--quibo-safe-left', '${left}px');
      s.setProperty('--quibo-safe-right', '${right}px'); window.dispatchEvent(new Event('resize')); return true;
    })(document.documentElement.style)`);
    await setInsets(47, 20, 16);
    await browser.waitFor(`(function(c) { return c && c.y > ${sound.y + 40}; })(window.quibo.controlCentre("SoundSwitch", 2))`,
      10000, 'the top bar to move under the insets');
    const [soundIn, networkIn] = await corners();
    const near = (a, b) => Math.abs(a - b) <= 2;
    check(near(soundIn.x - sound.x, 20) && near(soundIn.y - sound.y, 47) && near(networkIn.x - network.x, -16) &&
      near(networkIn.y - network.y, 47),
      `${screen.name}: with insets of 47 (top), 20 (left) and 16 (right) the top bar's corners moved by ` +
      `${(soundIn.x - sound.x).toFixed(1)}, ${(soundIn.y - sound.y).toFixed(1)} and ${(networkIn.x - network.x).toFixed(1)}, ${(networkIn.y - network.y).toFixed(1)}`);
    await setInsets(0, 0, 0);
    await browser.waitFor(`(function(c) { return c && c.y < ${sound.y + 2}; })(window.quibo.controlCentre("SoundSwitch", 2))`,
      10000, 'the top bar back in its corners');

    if (screen === screens[0]) {
      // Offline, the network-settings control has no settings to open in a page: a notice over the
      // logo says so (the menu canvas keeps the design frame whole: the logo stands 615 units above
      // the centre of a 1080 x 1920 frame, the notice is 920 x 170).
      const scale = screen.width / screen.height < 1080 / 1920 ? screen.width / 1080 : screen.height / 1920;
      const box = [screen.width / 2 - 400 * scale, screen.height / 2 - 615 * scale - 70 * scale, 800 * scale, 140 * scale];
      const before = darkShare(await screenshotPath(join(output, `web_${screen.name}_online.png`)), box, screen.width);
      await browser.send('Network.enable');
      await browser.send('Network.emulateNetworkConditions', {offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
      await browser.waitFor('navigator.onLine === false', 5000, 'the page to be offline');
      await touchControl('NetworkSettings');
      await framesPass(5);
      const after = darkShare(await screenshotPath(join(output, `web_${screen.name}_offline_notice.png`)), box, screen.width);
      check(before < 0.3 && after > 0.6,
        `${screen.name}: offline, the network-settings control shows its notice (dark share over the logo ${before.toFixed(2)} -> ${after.toFixed(2)})`);
      await browser.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});
    }

    const hint = await browser.evaluate('!document.getElementById("rotate-hint").hidden');
    check(hint === !upright, `${screen.name}: the hint to turn the phone is ${hint ? 'shown' : 'hidden'}`);

    // Community and share, each from a touch.
    await touchControl('Community');
    const opened = await browser.waitFor('window.quiboCalls.open.length && window.quiboCalls.open[0]', 10000, 'window.open');
    check(opened.active, `${screen.name}: the community page is opened with the touch's activation (${opened.url})`);
    await touchControl('Share');
    const shared = await browser.waitFor('window.quiboCalls.share.length && window.quiboCalls.share[0]', 10000, 'navigator.share');
    check(shared.active, `${screen.name}: the share sheet is called with the touch's activation`);

    // The leaderboard card, closed by the browser's back.
    await touchControl('Leaderboard');
    await browser.waitFor('window.quibo.controlCentre("LeaderboardClose") && window.quibo.backEntries === 1', 10000, 'the leaderboard card');
    const page = await browser.evaluate('location.href');
    await browser.evaluate('history.back(), true');
    await browser.waitFor('!window.quibo.controlCentre("LeaderboardClose") && window.quibo.backEntries === 0', 10000, 'the card to close');
    const frames = (await report()).frames;
    await framesPass(10);
    check((await browser.evaluate('location.href')) === page && (await report()).frames > frames,
      `${screen.name}: back closed the leaderboard card and the page plays on`);

    // A run: touches at the top and bottom edges, where the bars were, make the hero jump. A run that
    // a hole ends before the touches is played again.
    let height = 0;
    for (let attempt = 0; attempt < 3 && height < 2; ++attempt) {
      await browser.send('Page.navigate', {url: server.url + '?seed=7&start-run&measure-contrast&test-hooks'});
      await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report();' +
        ' return r && r.stats.runsStarted >= 1 && r.playing.mainState === "GAME_PLAY" && !r.playing.boolStart; })()', 30000, 'the run');
      await framesPass(60);  // the hero is shown
      height = 0;
      for (const y of [6, screen.height - 6]) {
        await touch({x: Math.round(screen.width * 0.5), y});
        height = await browser.waitFor(`window.quibo.report().stats.maxRunningLevel > ${height} && window.quibo.report().stats.maxRunningLevel`,
          5000, `a jump from a touch at y ${y}`).catch(() => height);
        // A touch while the hero still rises is no jump: the next one waits until it stands again.
        await browser.waitFor('window.quibo.report().playing.mainState === "GAME_PLAY"', 5000, 'the hero standing').catch(() => null);
      }
    }
    check(height >= 2, `${screen.name}: touches at y 6 and ${screen.height - 6} made the hero jump (height ${height})`);
    const run = await screenshot(join(output, `web_${screen.name}_run.png`));
    const runContrast = (await report()).stats.layout.lowestTextContrast;
    check(runContrast === 0 || runContrast >= 4.5, `${screen.name}: the run's texts stand out ${runContrast.toFixed(2)}:1 (0: none shown)`);
    // In a run the view's edges may lie on a flat part of the scenery (a hill), as in the design frame.
    check(run.top.page === 0 && run.bottom.page === 0,
      `${screen.name}: no bars in the run (top rows ${run.top.colours} colours, bottom rows ${run.bottom.colours}, none of the page's)`);
  }
  check(errors.length === 0, `no uncaught error in the page${errors.length ? ': ' + errors.join('; ') : ''}`);
} catch (error) {
  check(false, String(error.stack || error));
} finally {
  await browser.close();
  await server.stop().catch(() => {});
}
process.exit(failures ? 1 : 0);
