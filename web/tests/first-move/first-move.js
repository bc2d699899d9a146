// The page of the first browser test: makes the engine, hands it the game's deciphered script
// and digest as served beside the page, opens the game and makes the first choice. What the
// engine showed is kept in window.harness for the test to read once `done` is true.
'use strict';

(async () => {
  const harness = { texts: [], errors: [], done: false };
  window.harness = harness;
  const text = document.getElementById('text');
  const stage = {
    // An emptied text box comes before each node's lines; only the lines are kept.
    setText(lines) {
      if (lines.length > 0)
        harness.texts.push(lines);
      text.textContent = lines.join('\n');
    },
    chooseGameFile() { return '/game/game.mud'; },
    reportError(message) { harness.errors.push(message); },
    reportMediaFailure(message) { harness.errors.push(message); },
    reportAutosaveFailure(message) { harness.errors.push(message); },
  };
  try {
    const engine = await createTalewrightEngine({ stage });
    const script = new Uint8Array(await (await fetch('game.script')).arrayBuffer());
    const digest = (await (await fetch('game.sha256')).text()).trim();
    engine.FS.mkdir('/game');
    engine.FS.writeFile('/game/game.mud', script);
    if (engine.ccall('tw_add_game', 'number', ['string', 'string'], ['/game/game.mud', digest]) &&
        engine._tw_open())
      engine._tw_move(0);
  } catch (failure) {
    harness.errors.push(String(failure));
  }
  harness.done = true;
})();
