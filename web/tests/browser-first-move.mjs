// The first browser test: Debian's Chromium, headless and driven by puppeteer-core, loads a
// small page from a local server; the page makes the web engine, opens the game and makes the
// first choice. The texts of the first two nodes must equal what the native tool prints.
//
//   node browser-first-move.mjs ENGINE_DIR TOOL GAME
//
// ENGINE_DIR holds talewright-engine.js and .wasm; TOOL (talewright-tool) deciphers GAME, as
// the web export does, and plays it natively for the expected texts.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { launchChromium, nativePlay, nodeTexts, serve } from './lib/site.mjs';

const [engineDir, tool, game] = process.argv.slice(2);
if (!game) {
  console.error('usage: node browser-first-move.mjs ENGINE_DIR TOOL GAME');
  process.exit(2);
}
const pageDir = path.join(path.dirname(fileURLToPath(import.meta.url)), 'first-move');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-browser-'));

// The node texts that the native tool prints for GAME and the moves `moves`.
function nativeTexts(moves) {
  return nodeTexts(nativePlay(tool, game, moves, path.join(work, 'native')));
}

// The site: the page, the engine, and the game as the export will serve it.
function makeSite() {
  const site = path.join(work, 'site');
  fs.mkdirSync(site);
  for (const name of fs.readdirSync(pageDir))
    fs.copyFileSync(path.join(pageDir, name), path.join(site, name));
  for (const name of ['talewright-engine.js', 'talewright-engine.wasm'])
    fs.copyFileSync(path.join(engineDir, name), path.join(site, name));
  execFileSync(tool, ['decode', game, path.join(site, 'game.script')]);
  const digest = createHash('sha256').update(fs.readFileSync(game)).digest('hex');
  fs.writeFileSync(path.join(site, 'game.sha256'), digest + '\n');
  return site;
}

let browser = null;
let server = null;
let failed = false;
try {
  const expected = nativeTexts(['1']).slice(0, 2);
  server = await serve(makeSite());
  browser = await launchChromium(work);
  const page = await browser.newPage();
  const console_lines = [];
  page.on('console', (message) => console_lines.push(message.text()));
  page.on('pageerror', (error) => console_lines.push(String(error)));
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  await page.waitForFunction(() => window.harness && window.harness.done, { timeout: 60000 });
  const harness = await page.evaluate(() => window.harness);
  console.log(harness.texts.map((lines) => lines.join('\n')).join('\n--\n'));
  if (harness.errors.length > 0 || console_lines.length > 0) {
    console.error('the page reported:', [...harness.errors, ...console_lines].join('\n'));
    failed = true;
  }
  if (JSON.stringify(harness.texts) !== JSON.stringify(expected)) {
    console.error('the page showed other texts than the native tool:', JSON.stringify(expected));
    failed = true;
  }
} catch (error) {
  console.error(error);
  failed = true;
} finally {
  if (browser)
    await browser.close();
  if (server)
    server.close();
  fs.rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
