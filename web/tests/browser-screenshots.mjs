// The page looks as the desktop does: eight places of the demo, in its default skin and in its
// own, photographed in the desktop program (on the test's X display, 100 %) and in the
// exported page (headless Chromium), and compared pixel by pixel. Text areas have a looser
// tolerance than the rest of the window, since the two draw the same font with different
// rasterisers. The tolerances, and the differences measured, are in web/README.md.
//
//   node browser-screenshots.mjs ENGINE_DIR TOOL PROGRAM DEMO_DIR
//
// ENGINE_DIR holds the built page; TOOL exports the games with it; PROGRAM is the desktop
// player; DEMO_DIR holds demo.mud, demo-jesien.mud and their media. $DISPLAY names the X
// server. With $TW_SCREENSHOT_DIR set, the pictures of both sides and their differences are
// written there.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { DesktopGame } from './lib/desktop.mjs';
import { compareImages } from './lib/image-compare.mjs';
import { readAlpha, readRgb, writePng } from './lib/raw-image.mjs';
import { finishTest, launchChromium, serve } from './lib/site.mjs';

const [engineDir, tool, program, demoDir] = process.argv.slice(2);
if (!demoDir) {
  console.error('usage: node browser-screenshots.mjs ENGINE_DIR TOOL PROGRAM DEMO_DIR');
  process.exit(2);
}
const keep = process.env.TW_SCREENSHOT_DIR || '';
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-screenshots-'));

// A pixel differs when a channel differs by more than this (of 255): what two JPEG decoders,
// or two ways of blending the same picture, may disagree by; in the text, what two font
// rasterisers' smoothing of a glyph's edge may disagree by (a glyph out of place differs by
// its whole contrast).
const CHANNEL_TOLERANCE = 24;
const TEXT_CHANNEL_TOLERANCE = 96;
// The share of the window's pixels outside the text areas that may differ, and of the text's
// own pixels in them.
const REST_TOLERANCE = 0.0001;
const TEXT_TOLERANCE = 0.1;
// How long a banner shows (the desktop's time), and a margin for a busy machine.
const BANNER_MS = 3000 + 400;

// The walk: each key as X and the browser name it, the place it leads to, whether it shows a
// banner, and the name of the picture taken there (none: passed through). On the way: every
// action page, a JPEG, an icon and a BMP picture, the inventory with an icon and with the
// placeholder, the banner, four choices and the focus ring on the first move.
const WALK = [
  { place: 'Start', shot: 'start' },
  { x: '2', web: '2', place: 'Karczma' },
  { x: '1', web: '1', place: 'Rozmowa' },
  { x: '1', web: '1', place: 'Latarnia', banner: true, shot: 'item' },
  { x: 'Return', web: 'Enter', place: 'Start', shot: 'inventory' },
  { x: '1', web: '1', place: 'Droga', shot: 'crossroads' },
  { x: 'Left', web: 'ArrowLeft', place: 'Las' },
  { x: '1', web: '1', place: 'Polana', banner: true, shot: 'clearing' },
  { x: 'Left', web: 'ArrowLeft', place: 'Kapliczka', shot: 'shrine' },
  { x: '2', web: '2', place: 'Polana' },
  { x: 'Down', web: 'ArrowDown', place: 'Droga' },
  { x: 'Right', web: 'ArrowRight', place: 'Rzeka', shot: 'river' },
  { x: '1', web: '1', place: 'Utoniecie', shot: 'ending' },
];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Walks WALK on one side: `press(step)` makes its move (for the first, without a key, waits
// for the game to show its place), `photograph()` takes the window. A picture that should show
// no banner waits until the last one has gone.
async function walk(press, photograph) {
  const pictures = new Map();
  let bannerAt = -Infinity;
  for (const step of WALK) {
    await press(step);
    if (step.banner)
      bannerAt = Date.now();
    if (!step.shot)
      continue;
    if (!step.banner)
      await sleep(Math.max(0, bannerAt + BANNER_MS - Date.now()));
    pictures.set(step.shot, await photograph());
  }
  return pictures;
}

async function desktopPictures(game) {
  const desktop = await DesktopGame.open(program, game, path.join(work, `home-${path.basename(game)}`));
  try {
    const press = (step) => (step.x ? desktop.press(step.x, step.place) : desktop.shown(step.place, 0));
    return await walk(press, () => desktop.photograph());
  } finally {
    await desktop.close();
  }
}

async function pagePictures(browser, url, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(`page: ${error}`));
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready, { timeout: 60000 });
  const window = await page.$('#tw-window');
  const press = async (step) => {
    if (!step.web)
      return;
    const before = await page.evaluate(() => {
      delete document.querySelector('.tw-still').dataset.shown;
      return Number(document.documentElement.dataset.commands);
    });
    await page.keyboard.press(step.web);
    await page.waitForFunction((count) => Number(document.documentElement.dataset.commands) > count &&
                               !document.documentElement.dataset.busy, { timeout: 30000 }, before);
  };
  // Taken once the place's picture is drawn, every picture loaded and the fonts ready, in
  // the frame after that.
  const photograph = async () => {
    await page.waitForFunction(() => document.querySelector('.tw-still').dataset.shown &&
                               [...document.images].every((image) => image.complete),
                               { timeout: 30000 });
    await page.evaluate(() => document.fonts.ready.then(() => new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(resolve)))));
    const file = path.join(work, 'page.png');
    await window.screenshot({ path: file });
    // The items' names, the text of the inventory, where the page put them.
    const names = await page.evaluate(() => {
      const origin = document.getElementById('tw-window').getBoundingClientRect();
      return [...document.querySelectorAll('.tw-item-name')].map((name) => {
        const box = name.getBoundingClientRect();
        return [box.left - origin.left, box.top - origin.top, box.width, box.height].map(Math.round);
      });
    });
    return { image: readRgb(file), names };
  };
  try {
    return await walk(press, photograph);
  } finally {
    await context.close();
  }
}

// The text areas of the window, from the layout that both sides draw: the node text, the
// choices' labels and the banner, each line as high as two lines of its font; and the items'
// names where the page shows them (a name out of place on the page leaves the desktop's
// outside every text area).
function textAreas(layout, names) {
  const control = new Map(layout.controls.map((entry) => [entry.name, entry]));
  const areas = [control.get('NodeText').rect];
  for (const [left, top, width, height] of names)
    areas.push([left - 2, top - 2, width + 4, height + 4]);
  const panel = control.get('ActionPanel');
  const border = panel.border || 0;
  const line = (entry) => 2 * ((entry.fontSize && entry.fontSize.pixels) || 11);
  for (let i = 1; i <= 4; ++i) {
    const label = control.get(`ChoiceLabel${i}`);
    const left = panel.rect[0] + border + label.rect[0] - 2;
    const top = panel.rect[1] + border + label.rect[1] - 3;
    areas.push([left, top, panel.rect[0] + panel.rect[2] - left, line(label)]);
  }
  const banner = control.get('BannerText');
  areas.push([banner.rect[0] - 2, banner.rect[1] - 3, layout.width - banner.rect[0] + 2, line(banner)]);
  return areas;
}

const percent = (share) => `${(100 * share).toFixed(2)} %`;

let browser = null;
let server = null;
const problems = [];
try {
  browser = await launchChromium(work);
  for (const variant of ['demo', 'demo-jesien']) {
    const game = path.join(demoDir, `${variant}.mud`);
    const site = path.join(work, `site-${variant}`);
    execFileSync(tool, ['export-web', game, site, '--engine', engineDir]);
    const layout = JSON.parse(fs.readFileSync(path.join(site, 'game.json'), 'utf8')).layout;
    const inside = layout.shaped && layout.mask ? readAlpha(path.join(site, layout.mask)) : null;
    server = await serve(site);
    const page = await pagePictures(browser, `http://127.0.0.1:${server.address().port}/`, problems);
    server.close();
    server = null;
    const desktop = await desktopPictures(game);
    for (const [shot, expected] of desktop) {
      const name = `${variant}-${shot}`;
      const { image, names } = page.get(shot);
      const result = compareImages(expected, image,
                                   { inside, textAreas: textAreas(layout, names), channel: CHANNEL_TOLERANCE,
                                     textChannel: TEXT_CHANNEL_TOLERANCE });
      if (result.sizes) {
        problems.push(`${name}: the page's window is ${result.sizes}`);
        continue;
      }
      console.log(`${name}: ${percent(result.rest)} of the window and ${percent(result.text)} of ` +
                  'its text differ');
      if (result.rest > REST_TOLERANCE)
        problems.push(`${name}: ${percent(result.rest)} of the window outside the text differs (at most ${percent(REST_TOLERANCE)})`);
      if (result.text > TEXT_TOLERANCE)
        problems.push(`${name}: ${percent(result.text)} of the text differs (at most ${percent(TEXT_TOLERANCE)})`);
      if (keep) {
        writePng(expected, path.join(keep, `${name}-desktop.png`));
        writePng(image, path.join(keep, `${name}-page.png`));
        writePng(result.picture, path.join(keep, `${name}-difference.png`));
      }
    }
  }
} catch (error) {
  problems.push(String(error && error.stack || error));
}
await finishTest({ browser, server, work }, problems,
                 'the page looks as the desktop in every place photographed');
