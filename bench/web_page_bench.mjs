// The web page's benchmarks, in headless Chromium from a local server (bench/README.md):
//   size         the engine, the page and the demo's script and description, gzipped, without
//                the game's media and skin pictures (goal: at most 300 KB);
//   first paint  from navigation to the demo's first place painted (its text and picture),
//                against a bare page that shows the skin's picture (goal: at most 2 times);
//   move         from a key press to the frame that paints the next place, 99th percentile
//                (goal: within one 60 Hz frame, 16.7 ms).
//
//   node bench/web_page_bench.mjs SITE [--rounds N] [--moves N]
//
// SITE is an export of the demo (talewright-tool export-web demo/demo.mud SITE).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchChromium, serve } from '../web/tests/lib/site.mjs';

const args = process.argv.slice(2);
const site = args[0];
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? Number(args[at + 1]) : fallback;
};
const rounds = option('--rounds', 10);
const moves = option('--moves', 200);
if (!site || !fs.existsSync(path.join(site, 'game.json'))) {
  console.error('usage: node bench/web_page_bench.mjs SITE [--rounds N] [--moves N]');
  process.exit(2);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const percentile = (values, p) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
};

// --- Size.
const gzipped = (file) => zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
const parts = ['talewright-engine.wasm', 'talewright-engine.js', 'talewright-page.js',
               'talewright-page.css', 'index.html', 'game.json'];
let total = 0;
for (const part of parts) {
  const size = gzipped(part);
  total += size;
  console.log(`size: ${part} ${(size / 1024).toFixed(1)} KB gzipped`);
}
const script = fs.statSync(path.join(site, 'game/script.gz')).size;
total += script;
console.log(`size: game/script.gz ${(script / 1024).toFixed(1)} KB (gzipped already)`);
console.log(`size: total ${(total / 1024).toFixed(1)} KB gzipped (goal: at most 300 KB)`);

// --- First paint and moves.
const bare = path.join(site, 'bare.html');
const background = JSON.parse(fs.readFileSync(path.join(site, 'game.json'), 'utf8')).layout.background.file;
fs.writeFileSync(bare, `<!doctype html><html lang="pl"><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'self'">
<title>bare</title></head><body><img id="skin" src="${background}" alt=""></body></html>\n`);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-bench-'));
const server = await serve(site);
const browser = await launchChromium(work);
const base = `http://127.0.0.1:${server.address().port}/`;
try {
  // The time since navigation at the first animation frame in which `painted` holds, taken in
  // the page itself (a check in every frame from the document's start, put there through the
  // browser's debugging protocol, which the page's policy does not stop), and the page's own
  // marks (name -> time since navigation).
  const paintTime = async (url, painted) => {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.evaluateOnNewDocument(painted);
    await page.goto(url, { waitUntil: 'domcontentloaded' });
    const handle = await page.waitForFunction(() => window.twPainted, { timeout: 60000 });
    const time = await handle.jsonValue();
    const marks = await page.evaluate(() => Object.fromEntries(
      performance.getEntriesByType('mark').map((mark) => [mark.name, mark.startTime])));
    await context.close();
    return { time, marks };
  };
  const game = [];
  const plain = [];
  const marks = new Map();
  for (let round = 0; round < rounds; ++round) {
    plain.push((await paintTime(`${base}bare.html`, () => {
      const check = () => {
        const skin = document.getElementById('skin');
        if (skin && skin.complete && skin.naturalWidth > 0)
          window.twPainted = performance.now();
        else
          requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    })).time);
    const shown = await paintTime(base, () => {
      const check = () => {
        const still = document.querySelector('.tw-still');
        if (still && still.dataset.shown && document.querySelector('[data-control="NodeText"] .tw-line'))
          window.twPainted = performance.now();
        else
          requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    });
    game.push(shown.time);
    for (const [name, time] of Object.entries(shown.marks))
      marks.set(name, [...(marks.get(name) || []), time]);
  }
  console.log(`first paint: page ${median(game).toFixed(1)} ms, bare page ${median(plain).toFixed(1)} ms ` +
              `(medians of ${rounds}); ratio ${(median(game) / median(plain)).toFixed(2)} (goal: at most 2)`);
  // Where the page's first paint goes: its marks, in the order they come.
  const order = [...marks].map(([name, times]) => [name, median(times)]).sort((a, b) => a[1] - b[1]);
  console.log(`first paint, the page's marks (medians, ms since navigation): ${
    order.map(([name, time]) => `${name.replace(/^tw-/, '')} ${time.toFixed(1)}`).join(', ')}`);

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(base);
  await page.waitForFunction(() => document.documentElement.dataset.ready, { timeout: 60000 });
  await page.evaluate(() => {
    window.moveTimes = [];
    let pressed = 0;
    document.addEventListener('keydown', (event) => { pressed = event.timeStamp; }, true);
    document.addEventListener('tw-shown', () => {
      const start = pressed;
      requestAnimationFrame(() => window.moveTimes.push(performance.now() - start));
    });
  });
  await page.keyboard.press('1');  // to the crossroads: up to the mill and down again
  await page.waitForFunction(() => !document.documentElement.dataset.busy);
  for (let i = 0; i < moves; ++i) {
    await page.keyboard.press(i % 2 === 0 ? 'ArrowUp' : 'ArrowDown');
    await page.waitForFunction((count) => window.moveTimes.length >= count && !document.documentElement.dataset.busy,
                               { timeout: 10000 }, i + 2);
  }
  const times = (await page.evaluate(() => window.moveTimes)).slice(1);
  console.log(`move to paint: median ${median(times).toFixed(2)} ms, 99th percentile ` +
              `${percentile(times, 0.99).toFixed(2)} ms, maximum ${Math.max(...times).toFixed(2)} ms ` +
              `(${times.length} moves; goal: 99th percentile within 16.7 ms)`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(bare, { force: true });
  fs.rmSync(work, { recursive: true, force: true });
}
