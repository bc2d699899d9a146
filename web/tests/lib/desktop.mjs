// The desktop program on the X display that $DISPLAY names (the test's own Xvfb), played by
// keys through xdotool and photographed with ImageMagick's import: the same player a user
// runs, with nothing added to it. The program says which place it shows after every key
// (TALEWRIGHT_TRACE_STATE), so a picture is taken only once the move has been made and
// drawn.
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fromPpm } from './raw-image.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls `test` every 50 ms until it returns something; throws `what` after `ms`.
async function until(test, ms, what) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await test();
    if (value)
      return value;
    if (Date.now() > deadline)
      throw new Error(`the desktop program: ${what}`);
    await sleep(50);
  }
}

export class DesktopGame {
  // Starts `program` on `game` with its settings, data and temporary files under `home`
  // (fresh for each game: nothing of an earlier play-through is offered).
  static async open(program, game, home) {
    for (const folder of ['config', 'data', 'tmp', 'run'])
      fs.mkdirSync(path.join(home, folder), { recursive: true, mode: 0o700 });
    const desktop = new DesktopGame();
    desktop.errors = '';
    desktop.process = spawn(program, [game], {
      env: { ...process.env, QT_QPA_PLATFORM: 'xcb', SDL_AUDIODRIVER: 'dummy',
             TALEWRIGHT_TRACE_STATE: '1', XDG_CONFIG_HOME: path.join(home, 'config'),
             XDG_DATA_HOME: path.join(home, 'data'), TMPDIR: path.join(home, 'tmp'),
             XDG_RUNTIME_DIR: path.join(home, 'run') },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    desktop.process.stderr.setEncoding('utf8');
    desktop.process.stderr.on('data', (text) => { desktop.errors += text; });
    desktop.window = await until(() => {
      try {
        return execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(desktop.process.pid)],
                            { encoding: 'utf8' }).split('\n')[0];
      } catch (none) {
        return null;
      }
    }, 30000, 'no window shown');
    // The keyboard focus in the window, as a player's: the focused button draws its ring. The
    // pointer out of the way, so that no button shows its highlight.
    execFileSync('xdotool', ['mousemove', '0', '0', 'windowfocus', '--sync', desktop.window]);
    await until(() => desktop.places().length > 0, 30000, 'no place shown');
    return desktop;
  }

  // The places that the program has said it shows, one a command.
  places() {
    return [...this.errors.matchAll(/^talewright-state: node=(\S*)/gm)].map((match) => match[1]);
  }

  // Presses `key` (an X key name: "1", "Left", "Return") and waits until the program has shown
  // `place` after it.
  async press(key, place) {
    const before = this.places().length;
    execFileSync('xdotool', ['key', '--window', this.window, key]);
    await this.shown(place, before);
  }

  // Waits until the program, after its `before` first reports, says it shows `place`.
  async shown(place, before) {
    try {
      await until(() => this.places().length > before && this.places().at(-1) === place, 10000,
                  `${place} not shown`);
    } catch (error) {
      throw new Error(`the desktop program shows ${this.places().at(-1)}, not ${place}`);
    }
  }

  // The window as it stands ({ width, height, rgb }), once two pictures of it 100 ms apart are
  // the same: whatever the move made is painted.
  async photograph() {
    let last = null;
    return until(async () => {
      const picture = fromPpm(execFileSync('import', ['-window', this.window, '-depth', '8', 'ppm:-'],
                                           { maxBuffer: 64 << 20 }));
      const same = last !== null && picture.rgb.equals(last.rgb);
      last = picture;
      if (!same)
        await sleep(100);
      return same && picture;
    }, 10000, 'the window does not stop changing');
  }

  async close() {
    if (this.process.exitCode === null) {
      this.process.kill();
      await new Promise((resolve) => this.process.once('exit', resolve));
    }
  }
}
