// Pictures of the browser edition in a phone-sized headless chromium (390 x 844 CSS pixels, pixel
// ratio 3, touch), kept at half their pixels: the first menu in English, Japanese and Arabic, a run,
// and the Showcase check scene. Needs the built site (tools/web.sh --build-only).
// Usage: node docs/screenshots/web_screenshots.mjs [SITE-DIR] [OUT-DIR]
import {writeFileSync} from 'node:fs';
import {join, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {Browser} from '../../tests/browser/cdp.mjs';
import {serve} from '../../tests/browser/static_server.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] || join(here, '../../build-web/site');
const out = process.argv[3] || here;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const SHOTS = [
  {name: 'web_menu_en.png', query: '?seed=7', wait: 'Slot1', settle: 1500},
  {name: 'web_menu_ja.png', query: '?seed=7&language=Japanese', wait: 'Slot1', settle: 1500},
  {name: 'web_menu_ar.png', query: '?seed=7&language=Arabic', wait: 'Slot1', settle: 1500},
  {name: 'web_run.png', query: '?seed=3&start-run', wait: null, settle: 1200},
  {name: 'web_showcase.png', query: '?scene=Showcase', wait: null, settle: 2000},
];

const server = await serve(site);
for (const shot of SHOTS) {
  const browser = await Browser.launch();
  try {
    await browser.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 3, mobile: true});
    await browser.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await browser.send('Page.navigate', {url: server.url + shot.query + '&test-hooks'});
    await browser.waitFor('window.quibo && window.quibo.firstFrame', 30000);
    if (shot.wait) await browser.waitFor(`window.quibo.controlCentre(${JSON.stringify(shot.wait)})`, 30000);
    await sleep(shot.settle);
    const picture = await browser.send('Page.captureScreenshot', {format: 'png', clip: {x: 0, y: 0, width: 390, height: 844, scale: 0.5}});
    writeFileSync(join(out, shot.name), Buffer.from(picture.data, 'base64'));
    console.log(join(out, shot.name));
  } finally {
    await browser.close();
  }
}
await server.stop();
