// The browser edition's figures, measured on a built site (tools/web.sh --build-only):
//  - transfer of a cold load: every file of the site, as stored and gzipped (level 9);
//  - time from navigation to the first drawn frame and to the Main scene's first menu, in headless
//    chromium as a 390 x 844 phone at pixel ratio 3, median of RUNS fresh profiles: the first visit
//    (nothing cached, nothing saved) and a later one (the same profile, loaded again);
//  - the game's frame work (the report's frameMs and workMs) over a bot session of real time, as it
//    comes, with the processor throttled 4x at pixel ratio 3 and 6x at pixel ratio 1;
//  - the engine's frame against a bare SDL loop drawing the same sprites in the same browser
//    (render_bench, built with `cmake --build build-web --target render_bench`; 177 and 1000 sprites
//    over the layers), interleaved: ROUNDS rounds of a fresh page in which the two take turns frame by
//    frame, the median of the rounds' ratios (bench/web/render_rounds.mjs, which also runs on its own);
//  - glyph coverage: each of the 22 languages through the boot, the first menu, a bot's run and the
//    menu after it, and the check scene with a line in every language: the report's missingGlyphs
//    (run with a headless browser's virtual time, so they take seconds).
// Usage: node bench/web/web_figures.mjs [SITE-DIR] [RUNS] [ROUNDS]
import {execFile} from 'node:child_process';
import {promisify} from 'node:util';
import {readdirSync, readFileSync, statSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {Browser} from '../../tests/browser/cdp.mjs';
import {serve} from '../../tests/browser/static_server.mjs';
import {renderRounds} from './render_rounds.mjs';

const site = process.argv[2] || 'build-web/site';
const runs = Number(process.argv[3] || 3);
const rounds = Math.max(9, Number(process.argv[4] || 9));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const LANGUAGES = ['English', 'Arabic', 'Catalan', 'Chinese', 'Danish', 'Dutch', 'Finnish', 'French', 'German',
  'Icelandic', 'Indonesian', 'Italian', 'Japanese', 'Korean', 'Norwegian', 'Portuguese', 'Russian', 'Spanish',
  'Swedish', 'Thai', 'Ukrainian', 'Vietnamese'];

const files = (dir) => readdirSync(dir).flatMap((name) => {
  const path = join(dir, name);
  return statSync(path).isDirectory() ? files(path) : [path];
});
let raw = 0, gzipped = 0;
const byKind = {};
for (const file of files(site)) {
  const bytes = readFileSync(file);
  const kind = file.includes('/content/') ? 'content' : file.split('.').pop();
  raw += bytes.length;
  const packed = gzipSync(bytes, {level: 9}).length;
  gzipped += packed;
  byKind[kind] = byKind[kind] || [0, 0];
  byKind[kind][0] += bytes.length;
  byKind[kind][1] += packed;
}
const mib = (bytes) => +(bytes / 1048576).toFixed(2);
console.log(`transfer: ${mib(raw)} MiB, ${mib(gzipped)} MiB gzipped`);
for (const [kind, [a, b]] of Object.entries(byKind)) console.log(`  ${kind}: ${mib(a)} MiB, ${mib(b)} MiB gzipped`);

const server = await serve(site);
const visits = {first: {firstFrames: [], mains: []}, later: {firstFrames: [], mains: []}};
const phone = (ratio) => ({width: 390, height: 844, deviceScaleFactor: ratio, mobile: true});
for (let run = 0; run < runs; ++run) {
  const browser = await Browser.launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', phone(3));
    for (const visit of ['first', 'later']) {
      await browser.send('Page.navigate', {url: server.url + '?seed=7&test-hooks'});
      visits[visit].firstFrames.push(await browser.waitFor('window.quibo && window.quibo.firstFrame', 30000));
      // The page's clock read in the same look that finds the menu, not one round trip after it.
      visits[visit].mains.push(await browser.waitFor('(function() { var r = window.quibo.report(); return r && r.scene === "Main" && (window.quibo.controlCentre("PLAY") || window.quibo.controlCentre("Slot1")) && performance.now(); })()', 30000));
    }
  } finally {
    await browser.close();
  }
}
const spread = (values) => `median ${Math.round(median(values))} ms of ${values.map(Math.round).join(', ')}`;
for (const [visit, {firstFrames, mains}] of Object.entries(visits)) {
  console.log(`${visit} visit: first frame ${spread(firstFrames)}; Main scene's first menu ${spread(mains)}`);
}

// A bot session of 30 s of real time after the boot, as it comes and with the processor throttled.
for (const {ratio, throttle} of [{ratio: 3, throttle: 1}, {ratio: 3, throttle: 4}, {ratio: 1, throttle: 6}]) {
  const browser = await Browser.launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', phone(ratio));
    await browser.send('Emulation.setCPUThrottlingRate', {rate: throttle});
    await browser.send('Page.navigate', {url: server.url + '?bot&seed=7'});
    await browser.waitFor('(function() { var r = window.quibo && window.quibo.report && window.quibo.report(); return r && r.scene === "Main"; })()', 60000);
    await sleep(30000);
    const stats = (await browser.evaluate('window.quibo.report()')).stats;
    console.log(`frames over 30 s of a bot session at pixel ratio ${ratio}, processor throttled ${throttle}x: ` +
      `frameMs ${JSON.stringify(stats.frameMs)}, workMs ${JSON.stringify(stats.workMs)}, slow frames ${stats.slowFrameCount}`);
  } finally {
    await browser.close();
  }
}

// Asynchronous, so that this process's server answers the browser meanwhile.
const dumpReport = async (query, budget) => {
  const {stdout: dom} = await promisify(execFile)('/usr/bin/chromium', ['--headless=new', '--no-sandbox', '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader', `--virtual-time-budget=${budget}`, '--window-size=390,844', '--dump-dom',
    server.url + query + '&test-hooks'],
  {encoding: 'utf8', maxBuffer: 64 << 20, timeout: 120000});
  const text = /<pre id="quibo-report">([\s\S]*?)<\/pre>/.exec(dom);
  if (!text || !text[1]) return null;
  return JSON.parse(text[1].replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"').replace(/&amp;/g, '&'));
};
let missing = 0;
for (const language of LANGUAGES) {
  const report = await dumpReport(`?language=${language}&bot&seed=7&frames=1800`, 60000);
  if (!report) { console.log(`${language}: no report`); missing++; continue; }
  missing += report.stats.missingGlyphs;
  console.log(`${language}: ${report.stats.missingGlyphs} missing glyphs (${report.stats.runsEnded} runs, scene ${report.scene})` +
    (report.stats.missingGlyphs ? ' ' + JSON.stringify(report.stats.missingGlyphCharacters) : ''));
}
const showcase = await dumpReport('?scene=Showcase&frames=60', 20000);
console.log(`Showcase (a line in each language): ${showcase ? showcase.stats.missingGlyphs : 'no report'} missing glyphs`);
console.log(`glyphs missing in all: ${missing + (showcase ? showcase.stats.missingGlyphs : 1)}`);
await server.stop();

await renderRounds(join(site, '../bench'), rounds);
