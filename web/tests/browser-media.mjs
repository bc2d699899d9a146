// A game whose media browsers cannot show as they are, exported and played in headless
// Chromium: the WMF and the EMF picture show their pixels, the MIDI music plays as decoded
// audio that loops where the rendered tune ends, and the ADPCM wave plays as decoded audio of
// the original's length. The WMF picture's name has Polish letters: written in Windows-1250 in
// the script and stored in UTF-8 on disk, as an unpacked game has it.
//
//   node browser-media.mjs ENGINE_DIR TOOL MEDIA_DIR
//
// MEDIA_DIR holds the media tests' fixtures (tests/data/media); sox makes the ADPCM wave.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { finishTest, launchChromium, serve } from './lib/site.mjs';

const [engineDir, tool, mediaDir] = process.argv.slice(2);
if (!mediaDir) {
  console.error('usage: node browser-media.mjs ENGINE_DIR TOOL MEDIA_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'tw-media-'));
const problems = [];

function makeGame() {
  const folder = path.join(work, 'game');
  fs.mkdirSync(path.join(folder, 'media'), { recursive: true });
  fs.copyFileSync(path.join(mediaDir, 'hall.wmf'), path.join(folder, 'media', 'Łąka.wmf'));
  fs.copyFileSync(path.join(mediaDir, 'hall.emf'), path.join(folder, 'media', 'hall.emf'));
  fs.copyFileSync(path.join(mediaDir, 'tune.mid'), path.join(folder, 'media', 'tune.mid'));
  execFileSync('sox', [path.join(mediaDir, 'beep.wav'), '-e', 'ms-adpcm',
                       path.join(folder, 'media', 'beep.wav')]);
  const script = ['[Projekt]', 'MIDI=media\\tune.mid', '[Start]', 'Typ=S', 'OC=1', 'O_0=Hall',
                  'Rys=media\\ŁĄKA.WMF', 'Snd=media\\beep.wav', 's1e=1', 's1=Dalej', 's1a=Dalej',
                  '[Dalej]', 'Typ=S', 'Rys=media\\hall.emf', 's1e=1', 's1=Wróć', 's1a=Start',
                  ''].join('\r\n');
  fs.writeFileSync(path.join(work, 'media.ini'),
                   execFileSync('iconv', ['-f', 'UTF-8', '-t', 'WINDOWS-1250'], { input: script }));
  execFileSync(tool, ['encode', path.join(work, 'media.ini'), path.join(folder, 'media.mud')]);
  return path.join(folder, 'media.mud');
}

// The colour of the still picture's centre, as [red, green, blue, alpha].
function centre(page) {
  return page.evaluate(() => {
    const canvas = document.querySelector('.tw-still');
    return [...canvas.getContext('2d').getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data];
  });
}

let browser = null;
let server = null;
try {
  const site = path.join(work, 'site');
  execFileSync(tool, ['export-web', makeGame(), site, '--engine', engineDir], { stdio: 'inherit' });
  const game = JSON.parse(fs.readFileSync(path.join(site, 'game.json'), 'utf8'));
  const music = game.files.find((file) => file.role === 'music');
  server = await serve(site);
  browser = await launchChromium(work);
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(String(error)));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.waitForFunction(() => document.documentElement.dataset.ready, { timeout: 60000 });
  await page.waitForFunction(() => document.querySelector('.tw-still').dataset.shown, { timeout: 10000 });
  if (JSON.stringify(await centre(page)) !== '[255,0,0,255]')
    problems.push(`the WMF picture's centre is ${await centre(page)}, not red`);
  // The first click lets the page play: the music starts, and the next place's sound with it.
  await page.mouse.click(2, 2);
  await page.waitForFunction(() => window.talewright.audio.musicBuffer, { timeout: 20000 })
    .catch(() => { throw new Error('no music plays after the first click'); });
  const heard = await page.evaluate(() => {
    const audio = window.talewright.audio;
    return { duration: audio.musicBuffer.duration, loopEnd: audio.music.source.loopEnd,
             loop: audio.music.source.loop };
  });
  const tune = music.loopFrames / music.rate;
  if (!heard.loop || Math.abs(heard.loopEnd - tune) > 0.001 || heard.duration < tune - 0.001)
    problems.push(`the music: ${JSON.stringify(heard)}, not looping at ${tune} s`);
  await page.keyboard.press('1');
  await page.waitForFunction((url) => document.querySelector('.tw-still').dataset.shown !== url,
                             { timeout: 10000 }, game.files.find((f) => f.fs === 'media/Łąka.wmf').url);
  if (JSON.stringify(await centre(page)) !== '[255,0,0,255]')
    problems.push(`the EMF picture's centre is ${await centre(page)}, not red`);
  // Back at the first place, its sound plays now that sound is on.
  await page.keyboard.press('1');
  await page.waitForFunction(() => window.talewright.audio.soundBuffer, { timeout: 20000 });
  // As long as the ADPCM file's samples (its last block filled up), at its own rate.
  const wave = path.join(work, 'game', 'media', 'beep.wav');
  const length = Number(execFileSync('soxi', ['-s', wave], { encoding: 'utf8' })) /
                 Number(execFileSync('soxi', ['-r', wave], { encoding: 'utf8' }));
  const sound = await page.evaluate(() => window.talewright.audio.soundBuffer.duration);
  if (Math.abs(sound - length) > 0.001)
    problems.push(`the ADPCM sound lasts ${sound} s, not ${length} s`);
} catch (error) {
  problems.push(String(error && error.stack || error));
}
await finishTest({ browser, server, work }, problems,
                 'every converted medium plays in the page');
