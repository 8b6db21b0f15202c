// The engine's frame against a bare SDL loop drawing the same sprites in the same browser
// (render_bench, built with `cmake --build build-web --target render_bench`), for 177 and 1000
// sprites over the layers: ROUNDS rounds, each a fresh page in which the two take turns frame by
// frame (?loop=both: on a shared machine the load changes from second to second, and so falls on
// both alike), FRAMES measured frames of each; prints each round and the median of the rounds'
// ratios. The pages are served cross-origin isolated, so that their clock counts in 5 µs steps
// instead of 0.1 ms.
// Usage: node bench/web/render_rounds.mjs [BENCH-DIR] [ROUNDS] [FRAMES]  (bench/web/web_figures.mjs
// runs it too)
import {statSync} from 'node:fs';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {Browser} from '../../tests/browser/cdp.mjs';
import {serve} from '../../tests/browser/static_server.mjs';

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ISOLATED = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};

/// Measures the rounds; false when `benchDir` holds no render benchmark.
export async function renderRounds(benchDir, rounds, frames = 600) {
  try {
    statSync(join(benchDir, 'render_bench.wasm'));
  } catch (error) {
    console.log(`no render benchmark in ${benchDir} (cmake --build build-web --target render_bench): ${error.message}`);
    return false;
  }
  const server = await serve(benchDir, {headers: () => ISOLATED});
  const measure = async (sprites) => {
    const browser = await Browser.launch();
    try {
      await browser.send('Page.navigate', {url: `${server.url}?loop=both&sprites=${sprites}&frames=${frames}`});
      const result = JSON.parse(await browser.waitFor('document.getElementById("result").textContent', 120000));
      if (!(await browser.evaluate('crossOriginIsolated'))) throw new Error('the benchmark page is not cross-origin isolated');
      return result;
    } finally {
      await browser.close();
    }
  };
  try {
    for (const sprites of [177, 1000]) {
      const ratios = [], engineMeans = [], bareMeans = [];
      for (let round = 0; round < rounds; ++round) {
        const {engine, bare} = await measure(sprites);
        engineMeans.push(engine.mean);
        bareMeans.push(bare.mean);
        ratios.push(engine.mean / bare.mean);
        console.log(`  ${sprites} sprites, round ${round + 1}: engine ${engine.mean.toFixed(3)} ms (p90 ${engine.p90.toFixed(3)}), ` +
          `bare ${bare.mean.toFixed(3)} ms (p90 ${bare.p90.toFixed(3)}), ratio ${ratios.at(-1).toFixed(2)}`);
      }
      console.log(`engine frame against a bare SDL loop, ${sprites} sprites, ${rounds} rounds of ${frames} frames each, taking turns: ` +
        `ratio median ${median(ratios).toFixed(2)} (of ${ratios.map((r) => r.toFixed(2)).join(', ')}); engine median ` +
        `${median(engineMeans).toFixed(3)} ms, bare median ${median(bareMeans).toFixed(3)} ms`);
    }
  } finally {
    await server.stop();
  }
  return true;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  await renderRounds(process.argv[2] || 'build-web/bench', Math.max(9, Number(process.argv[3] || 9)), Number(process.argv[4] || 600));
}
