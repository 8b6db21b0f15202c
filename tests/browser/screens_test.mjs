// The browser edition on five screens (three phones, a phone held sideways, a tablet), in Debian's
// chromium with touch, served on 127.0.0.1. On each: the canvas covers the viewport and the top and
// bottom rows of a screenshot are the game's scenery (no bars); the report's stats.layout gives the
// viewport and, upright, controls of at least 44 and texts of at least 12 CSS px; the community page
// and the share sheet are called while the touch's activation lasts; the browser's back closes the
// leaderboard card and keeps the page; in a run, touches where bars used to be make the hero jump.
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
const screenshot = async (path) => {
  const shot = await browser.send('Page.captureScreenshot', {format: 'png'});
  writeFileSync(path, Buffer.from(shot.data, 'base64'));
  return edges(path);
};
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
    await browser.send('Page.navigate', {url: server.url + '?seed=7&test-hooks'});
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
      await browser.send('Page.navigate', {url: server.url + '?seed=7&start-run&test-hooks'});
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
