// The exported demo played in headless Chromium to each of its endings, once by keys and once
// by clicks: after every move the page shows the text the native tool prints for that move,
// the score box and the replay question say what the native tool's say, and the inventory,
// the readme and the game's information are the native tool's. The play-throughs of saving,
// restoring and undoing are played on the page's keys for them (F4, F9, Ctrl+Z), and a page
// reloaded in the middle of a game offers to go on from where it was, and does. On the way to
// every ending axe-core finds no accessibility violation on any place of the demo, nor in its
// boxes and menu, and each place's text is in the live region that screen readers read.
//
//   node browser-play.mjs ENGINE_DIR TOOL GAME GOLDEN_DIR
//
// ENGINE_DIR holds the built page (build-web/src/web); TOOL exports GAME with it and plays
// GAME natively; GOLDEN_DIR holds the play-throughs (tests/golden), whose demo_* moves are
// played.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { finishTest, launchChromium, nativePlay, serve } from './lib/site.mjs';

const [engineDir, tool, game, goldenDir] = process.argv.slice(2);
if (!goldenDir) {
  console.error('usage: node browser-play.mjs ENGINE_DIR TOOL GAME GOLDEN_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-browser-'));
const axeScript = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const ENDINGS = ['demo_drown', 'demo_fall', 'demo_win'];
// Played by keys only: saving, restoring and undoing have keys and no buttons.
const KEYS_ONLY = ['save_restore_demo', 'undo_demo'];
const PLAY_THROUGH_KEYS = { save: 'F4', restore: 'F9', undo: 'Control+z' };

// The moves of a golden play-through, without its comments.
function moves(name) {
  return fs.readFileSync(path.join(goldenDir, name, 'moves.txt'), 'utf8').split('\n')
    .map((line) => line.trim()).filter((line) => line && !line.startsWith('#'));
}

// What the native tool shows for each move: the text of the last node shown (null when the
// move shows none), its information lines, its question and the answer given, its inventory
// and its readme. The answers to questions are no moves of their own.
function expectations(output) {
  const steps = [];
  let step = null;
  let node = null;
  for (const line of output.split('\n')) {
    if (line.startsWith('> ')) {
      step = { move: line.slice(2), text: null, info: [], question: null, inventory: null, readme: [] };
      steps.push(step);
      node = null;
    } else if (!step) {
      continue;
    } else if (line.startsWith('== node ')) {
      // A fast node shows no text of its own: the page keeps the text it shows.
      node = [];
      if (!line.endsWith('(fast) =='))
        step.text = node;
    } else if ((line === '|' || line.startsWith('| ')) && node) {
      node.push(line.slice(2));
    } else if ((line === '|' || line.startsWith('| ')) && step.move === 'readme') {
      step.readme.push(line.slice(2));
    } else if (line.startsWith('[info] ')) {
      step.info.push(line.slice(7));
    } else if (line.startsWith('[question] ')) {
      // The answer is the next move of the script, which the tool shows here.
      const [, question, reply] = line.slice(11).match(/^(.*) -> (yes|no)$/);
      step.question = question;
      step.answer = reply === 'yes' ? 'Yes' : 'No';
    } else if (line.startsWith('inventory: ')) {
      step.inventory = line.slice(11) ? line.slice(11).split('|') : [];
    }
  }
  return steps;
}

const DIRECTION_KEYS = { up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight' };
const DIRECTION_BUTTONS = { up: 'Up', down: 'Down', left: 'Left', right: 'Right' };

// axe-core's violations on the page as it stands, each as "rule: element", once each.
async function accessibility(page, seen, report) {
  const found = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.flatMap((violation) =>
      violation.nodes.map((node) => `${violation.id}: ${node.target.join(' ')}`));
  });
  for (const violation of found) {
    if (!seen.has(violation)) {
      seen.add(violation);
      report(`axe: ${violation}`);
    }
  }
}

// Presses a key, or a key with Control ("Control+z").
async function press(page, keys) {
  const parts = keys.split('+');
  for (const key of parts.slice(0, -1))
    await page.keyboard.down(key);
  await page.keyboard.press(parts[parts.length - 1]);
  for (const key of parts.slice(0, -1).reverse())
    await page.keyboard.up(key);
}

// The node text that the page shows.
function shownText(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('[data-control="NodeText"] .tw-line')].map((line) => line.textContent));
}

// Waits until the page's command has ended or waits for the player in a dialog; the dialog's
// title and text, or null.
async function settled(page) {
  await page.waitForFunction(
    () => !document.documentElement.dataset.busy || document.querySelector('.tw-overlay'),
    { timeout: 30000 });
  return page.evaluate(() => {
    const box = document.querySelector('.tw-overlay [role]');
    return box ? { title: box.querySelector('h2').textContent,
                   text: box.querySelector('.tw-dialog-body').textContent } : null;
  });
}

// Presses the dialog's button `label`: by keys (the default button has the focus; Tab moves
// on), or by a click.
async function answer(page, label, byKeys) {
  const box = await page.$('.tw-overlay');
  if (byKeys) {
    for (let i = 0; i < 4; ++i) {
      const focused = await page.evaluate(() => document.activeElement.textContent);
      if (focused === label)
        break;
      await page.keyboard.press('Tab');
    }
    await page.keyboard.press('Enter');
  } else {
    const buttons = await page.$$('.tw-overlay button');
    for (const button of buttons) {
      if ((await button.evaluate((node) => node.textContent)) === label) {
        await button.click();
        break;
      }
    }
  }
  await page.waitForFunction((shown) => !shown.isConnected, { timeout: 10000 }, box);
}

// Opens the menu and picks `label`: F10 and the arrows, or clicks; `opened` runs with the
// menu open.
async function menu(page, label, byKeys, opened) {
  if (byKeys) {
    await page.keyboard.press('F10');
    await opened();
    for (let i = 0; i < 10; ++i) {
      const focused = await page.evaluate(() => document.activeElement.textContent);
      if (focused.startsWith(label))
        break;
      await page.keyboard.press('ArrowDown');
    }
    await page.keyboard.press('Enter');
  } else {
    await page.click('[data-control="MenuButton"]');
    await opened();
    const items = await page.$$('.tw-menu [role="menuitem"]');
    for (const item of items) {
      if ((await item.evaluate((node) => node.textContent)).startsWith(label)) {
        await item.click();
        break;
      }
    }
  }
}

async function play(browser, url, name, byKeys, problems) {
  const expected = expectations(nativePlay(tool, game, moves(name), path.join(work, `native-${name}`)));
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const report = (what) => problems.push(`${name} by ${byKeys ? 'keys' : 'clicks'}: ${what}`);
  page.on('pageerror', (error) => report(String(error)));
  page.on('console', (message) => report(`console: ${message.text()}`));
  // axe-core comes in as a script of the test's own, which the page's policy would refuse.
  const checked = byKeys && ENDINGS.includes(name);
  const seen = new Set();
  if (checked)
    await page.setBypassCSP(true);
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready, { timeout: 60000 });
  if (checked)
    await page.addScriptTag({ path: axeScript });
  for (const step of expected) {
    const move = step.move;
    const text = () => shownText(page);
    if (move === 'inv') {
      const shown = await page.evaluate(() =>
        [...document.querySelectorAll('.tw-item-name')].map((item) => item.textContent));
      if (JSON.stringify(shown) !== JSON.stringify(step.inventory))
        report(`inventory ${JSON.stringify(shown)}, not ${JSON.stringify(step.inventory)}`);
      continue;
    } else if (move === 'readme' || move === 'info') {
      await menu(page, move === 'readme' ? 'Plik Readme' : 'Informacje o grze', byKeys,
                 async () => checked && accessibility(page, seen, report));
      const box = await settled(page);
      if (checked)
        await accessibility(page, seen, report);
      if (!box) {
        report(`${move}: no window`);
      } else if (move === 'readme' && box.text !== step.readme.join('\n').replace(/\n$/, '') &&
                 box.text.replace(/\r\n/g, '\n').replace(/\n$/, '') !== step.readme.join('\n')) {
        report(`readme: ${JSON.stringify(box.text.slice(0, 80))}...`);
      }
      await answer(page, 'OK', byKeys);
      continue;
    } else if (PLAY_THROUGH_KEYS[move]) {
      await press(page, PLAY_THROUGH_KEYS[move]);
    } else {
      if (byKeys) {
        const key = DIRECTION_KEYS[move] || (/^[1-4]$/.test(move) ? move : 'Enter');
        await page.keyboard.press(key);
      } else {
        const control = DIRECTION_BUTTONS[move] || (/^[1-4]$/.test(move) ? `Choice${move}`
          : move === 'ok' ? 'ItemButton' : 'EndButton');
        await page.click(`[data-control="${control}"]`);
      }
    }
    let box = await settled(page);
    if (checked)
      await accessibility(page, seen, report);
    if (step.info.length > 0) {
      if (!box || box.text.replace(/\r\n?/g, '\n') !== step.info.join('\n'))
        report(`${move}: the score box says ${JSON.stringify(box)}, not ${JSON.stringify(step.info)}`);
      else
        await answer(page, 'OK', byKeys);
      box = await settled(page);
    }
    if (step.question) {
      if (!box || box.text !== step.question) {
        report(`${move}: the question is ${JSON.stringify(box)}, not ${JSON.stringify(step.question)}`);
        break;
      }
      await answer(page, step.answer, byKeys);
      box = await settled(page);
    }
    if (box) {
      report(`${move}: unexpected box ${JSON.stringify(box)}`);
      break;
    }
    if (step.text !== null && JSON.stringify(await text()) !== JSON.stringify(step.text))
      report(`${move}: the page shows ${JSON.stringify(await text())}, not ${JSON.stringify(step.text)}`);
    if (step.text !== null && step.text.length > 0 &&
        (await page.evaluate(() => document.getElementById('tw-place').textContent)) !== step.text.join('\n'))
      report(`${move}: the live region does not hold the place's text`);
  }
  // Every ending leaves the player at the welcome window, as the native play-through does.
  if (ENDINGS.includes(name) && !(await page.evaluate(() => !document.querySelector('.tw-welcome').hidden)))
    report('the welcome window is not shown at the end');
  await context.close();
}

// Three moves, then the page reloaded: the engine offers to go on from the kept play-through;
// Yes brings the place back, and Undo cannot step back over it. Reloaded again, No starts the
// game afresh, and the next reload asks nothing.
async function reload(browser, url, problems) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const report = (what) => problems.push(`reload: ${what}`);
  page.on('pageerror', (error) => report(String(error)));
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.ready, { timeout: 60000 });
  const start = await shownText(page);
  for (const key of ['1', 'ArrowLeft', '3']) {
    await page.keyboard.press(key);
    await settled(page);
  }
  const before = await shownText(page);
  const question = async () => {
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.ready ||
                                      document.querySelector('.tw-overlay'), { timeout: 60000 });
    return settled(page);
  };
  let box = await question();
  if (!box || box.title !== 'Confirm' || !box.text.includes('Tajemnica starego młyna')) {
    report(`no offer to go on: ${JSON.stringify(box)}`);
  } else {
    await answer(page, 'Yes', true);
    await settled(page);
    if (JSON.stringify(await shownText(page)) !== JSON.stringify(before))
      report(`Yes shows ${JSON.stringify(await shownText(page))}, not ${JSON.stringify(before)}`);
    await press(page, 'Control+z');
    await settled(page);
    if (JSON.stringify(await shownText(page)) !== JSON.stringify(before))
      report('Undo stepped back over the play-through taken up again');
  }
  box = await question();
  if (!box) {
    report('the second reload offers nothing');
  } else {
    await answer(page, 'No', true);
    await settled(page);
    if (JSON.stringify(await shownText(page)) !== JSON.stringify(start))
      report(`No shows ${JSON.stringify(await shownText(page))}, not the start`);
  }
  box = await question();
  if (box)
    report(`after No the reload still asks: ${JSON.stringify(box)}`);
  await context.close();
}

let browser = null;
let server = null;
const problems = [];
try {
  const site = path.join(work, 'site');
  execFileSync(tool, ['export-web', game, site, '--engine', engineDir], { stdio: 'inherit' });
  server = await serve(site);
  browser = await launchChromium(work);
  const url = `http://127.0.0.1:${server.address().port}/`;
  for (const name of ENDINGS) {
    for (const byKeys of [true, false])
      await play(browser, url, name, byKeys, problems);
  }
  for (const name of KEYS_ONLY)
    await play(browser, url, name, true, problems);
  await reload(browser, url, problems);
} catch (error) {
  problems.push(String(error && error.stack || error));
}
await finishTest({ browser, server, work }, problems,
                 'the demo played to each ending by keys and by clicks, saved, restored, undone and reloaded');
