// What the browser tests share: a local server for a folder, Debian's Chromium through
// puppeteer-core, the native tool's play-through of a game for the expected texts, and the end of
// a test (its clean-up and its verdict).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.json': 'application/json', '.wasm': 'application/wasm',
  '.png': 'image/png', '.jpg': 'image/jpeg', '.gif': 'image/gif', '.bmp': 'image/bmp',
  '.ico': 'image/x-icon', '.ogg': 'audio/ogg', '.wav': 'audio/wav', '.txt': 'text/plain',
  '.ttf': 'font/ttf', '.otf': 'font/otf', '.woff': 'font/woff', '.woff2': 'font/woff2',
};

// Serves the files under `root` on a free port of the loopback address, as a static host
// would; nothing outside `root`. The icon that the browser asks for by itself is answered
// with nothing. Resolves to the server; its URL is `http://127.0.0.1:${server.address().port}/`.
export function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/'))
      name += 'index.html';
    if (name === '/favicon.ico') {
      response.writeHead(204).end();
      return;
    }
    const file = path.resolve(base, `.${name}`);
    if (!file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Debian's Chromium, headless, with a fresh profile under `work`; $TW_CHROMIUM names another.
export function launchChromium(work) {
  return puppeteer.launch({
    executablePath: process.env.TW_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // Without the background traffic flags Chromium's own connections are refused on a closed
    // network and slow every start. Sound plays into nothing, but it plays.
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--autoplay-policy=user-gesture-required', `--user-data-dir=${path.join(work, 'profile')}`],
  });
}

// What the native tool prints when it plays `game` with `moves` (one a line), with saves and
// temporary files under `home`.
export function nativePlay(tool, game, moves, home) {
  const script = path.join(home, 'moves.txt');
  fs.mkdirSync(path.join(home, 'run'), { recursive: true, mode: 0o700 });
  fs.writeFileSync(script, moves.join('\n') + '\n');
  return execFileSync(tool, ['play', path.resolve(game), '--script', script], {
    env: { ...process.env, XDG_DATA_HOME: home, TMPDIR: home, XDG_RUNTIME_DIR: path.join(home, 'run') },
    encoding: 'utf8',
  });
}

// The node texts of the native tool's output: one array of lines per node shown, from its
// "| " lines (a lone "|" is an empty line).
export function nodeTexts(output) {
  const texts = [];
  let current = null;
  for (const line of output.split('\n')) {
    if (line === '|' || line.startsWith('| ')) {
      if (current === null)
        texts.push((current = []));
      current.push(line.slice(2));
    } else {
      current = null;
    }
  }
  return texts;
}

// Ends a browser test: closes the browser and the server, removes the test's folder, prints
// each problem and then `success` (or how many problems there were), and exits 0 only when
// there were none.
export async function finishTest({ browser, server, work }, problems, success) {
  if (browser)
    await browser.close();
  if (server)
    server.close();
  fs.rmSync(work, { recursive: true, force: true });
  for (const problem of problems)
    console.error(problem);
  console.log(problems.length === 0 ? success : `${problems.length} problem(s)`);
  process.exit(problems.length === 0 ? 0 : 1);
}
