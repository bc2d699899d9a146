// The page that plays a game written by `talewright-tool export-web`: it draws what the engine
// (talewright-engine.js, the same C++ as the desktop's) tells its stage, from the window layout
// that the export resolved, and hands clicks and keys back as the engine's commands. No rule of
// the game or the skin lives here: this file only puts each value on its element. Game texts
// reach the page as text (textContent), never as markup.
'use strict';

(() => {
  // The engine's enums, in the order of src/engine/stage.h.
  const ACTION_PAGES = ['Blank', 'ChoicesPage', 'DirectionsPage', 'ItemPage', 'EndPage'];
  const MOVE_BUTTONS = ['Choice1', 'Choice2', 'Choice3', 'Choice4', 'Up', 'Down', 'Left', 'Right'];
  const PICTURE_PAGES = ['none', 'still', 'animation'];
  // The keys that press an action button, each on the page that shows it (as on the desktop).
  const BUTTON_KEYS = {
    '1': ['ChoicesPage', 'Choice1'], '2': ['ChoicesPage', 'Choice2'],
    '3': ['ChoicesPage', 'Choice3'], '4': ['ChoicesPage', 'Choice4'],
    ArrowUp: ['DirectionsPage', 'Up'], ArrowDown: ['DirectionsPage', 'Down'],
    ArrowLeft: ['DirectionsPage', 'Left'], ArrowRight: ['DirectionsPage', 'Right'],
    Enter: ['ItemPage', 'ItemButton', 'EndPage', 'EndButton'],
  };
  // What each button does: an engine command.
  const BUTTON_COMMANDS = {
    Choice1: ['tw_move', 0], Choice2: ['tw_move', 1], Choice3: ['tw_move', 2],
    Choice4: ['tw_move', 3], Up: ['tw_move', 4], Down: ['tw_move', 5], Left: ['tw_move', 6],
    Right: ['tw_move', 7], ItemButton: ['tw_take_item'], EndButton: ['tw_finish'],
    CloseButton: ['tw_end_game'],
  };
  // The names screen readers give the window's buttons, as on the desktop.
  const BUTTON_NAMES = {
    Choice1: 'Wybór 1', Choice2: 'Wybór 2', Choice3: 'Wybór 3', Choice4: 'Wybór 4',
    Up: 'W górę', Down: 'W dół', Left: 'W lewo', Right: 'W prawo', EndButton: 'Koniec gry',
    ItemButton: 'Dalej', CloseButton: 'Zakończ grę', MinimiseButton: 'Minimalizuj',
    MenuButton: 'Menu',
  };
  // Save, restore and undo, on keys that the browser leaves to the page (F5, the desktop's
  // save key, reloads the page): F4, F9 and Ctrl+Z.
  const PLAY_THROUGH_KEYS = { F4: 'tw_save', F9: 'tw_restore' };
  const BANNER_MS = 3000;
  // Where the engine keeps the player's data (saves, the kept play-through): the files under
  // it are kept in the browser's IndexedDB between visits, one record a game, by its SHA-256.
  const DATA_FOLDER = '/talewright-data';
  const DATABASE = 'talewright';
  const STORE = 'kept-files';
  const SAFE_FILE = /^[A-Za-z0-9._-]+(\/[A-Za-z0-9._-]+)*$/;

  const page = {
    game: null,        // game.json
    engine: null,
    controls: new Map(),  // control name -> element
    pages: new Map(),     // action page name -> element
    media: new Map(),     // role -> (name in the game's folder -> file entry)
    actionPage: 'Blank',
    readmeEnabled: false,
    running: false,       // a command runs (maybe waiting in a dialog)
    commands: 0,          // commands run to their end, for tests
    bannerTimer: 0,
    lastText: [],
  };
  window.talewright = page;

  // --- Small helpers -------------------------------------------------------------------------

  function element(tag, attributes = {}, parent = null) {
    const node = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes))
      node.setAttribute(name, value);
    if (parent)
      parent.appendChild(node);
    return node;
  }

  function fileUrl(name) {
    return typeof name === 'string' && SAFE_FILE.test(name) ? name : null;
  }

  function cssColour(value) {
    return typeof value === 'string' && /^#[0-9a-f]{6}$/.test(value) ? value : null;
  }

  // The name in the game's folder of a path the engine gives (Windows-1250 on its side, which
  // the bridge turned into characters): back to its bytes, which the page's file system holds
  // as UTF-8, and without the game's folder.
  const win1250Bytes = (() => {
    const decoder = new TextDecoder('windows-1250');
    const bytes = new Map();
    for (let byte = 0; byte < 256; ++byte)
      bytes.set(decoder.decode(new Uint8Array([byte])), byte);
    return bytes;
  })();
  function folderName(path) {
    let name = path.replace(/\\/g, '/');
    const folder = page.game.folder;
    if (name.startsWith(folder))
      name = name.slice(folder.length);
    while (name.startsWith('./'))
      name = name.slice(2);
    const bytes = [];
    for (const character of name) {
      const byte = win1250Bytes.get(character);
      if (byte === undefined)
        return name;
      bytes.push(byte);
    }
    return new TextDecoder('utf-8').decode(new Uint8Array(bytes));
  }

  function medium(role, path) {
    const files = page.media.get(role);
    return files ? files.get(folderName(path)) : undefined;
  }

  // --- Dialogs: in the page, announced by screen readers, never the browser's own boxes --------

  let dialogCount = 0;
  // Shows a modal dialog and resolves with the value of the button pressed (Escape: `cancel`).
  function dialog({ title, body, buttons, alert = false, cancel = null, wide = false }) {
    return new Promise((resolve) => {
      const id = `tw-dialog-${++dialogCount}`;
      const overlay = element('div', { class: 'tw-overlay' }, document.body);
      const box = element('div', {
        class: wide ? 'tw-dialog tw-wide' : 'tw-dialog',
        role: alert ? 'alertdialog' : 'dialog', 'aria-modal': 'true',
        'aria-labelledby': `${id}-title`, 'aria-describedby': `${id}-body`,
      }, overlay);
      const heading = element('h2', { id: `${id}-title`, class: 'tw-dialog-title' }, box);
      heading.textContent = title;
      const content = element('div', { id: `${id}-body`, class: 'tw-dialog-body' }, box);
      content.appendChild(body);
      const row = element('div', { class: 'tw-dialog-buttons' }, box);
      const returnTo = document.activeElement;
      let first = null;
      const close = (value) => {
        overlay.remove();
        // Back where the player was; after a window of the menu, on the first move on offer.
        if (returnTo && document.contains(returnTo) && returnTo !== document.body &&
            returnTo.dataset.control !== 'MenuButton')
          returnTo.focus();
        else if (!page.running)
          focusFirstMove();
        resolve(value);
      };
      for (const spec of buttons) {
        const button = element('button', { type: 'button' }, row);
        button.textContent = spec.label;
        button.addEventListener('click', () => close(spec.value));
        if (spec.default || !first)
          first = button;
      }
      box.addEventListener('keydown', (event) => {
        event.stopPropagation();
        if (event.key === 'Escape') {
          event.preventDefault();
          close(cancel);
        } else if (event.key === 'Tab') {
          // Focus stays inside the box.
          const focusable = [...box.querySelectorAll('button, [tabindex="0"]')];
          const at = focusable.indexOf(document.activeElement);
          const next = (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
          event.preventDefault();
          focusable[next].focus();
        }
      });
      first.focus();
    });
  }

  function textBlock(text) {
    const block = element('p', { class: 'tw-dialog-text' });
    block.textContent = text.replace(/\r\n?/g, '\n');
    return block;
  }

  function errorBox(message) {
    return dialog({ title: 'Talewright Reader', body: textBlock(message), alert: true,
                    buttons: [{ label: 'OK', value: true, default: true }], cancel: true });
  }

  // --- The window, from the resolved layout --------------------------------------------------

  function placePicture(node, picture) {
    const file = picture && fileUrl(picture.file);
    node.style.backgroundImage = file ? `url("${file}")` : '';
    node.classList.toggle('tw-builtin', !!picture && !file);
  }

  function applyLayout(node, control) {
    const [left, top, width, height] = control.rect;
    node.style.left = `${left}px`;
    node.style.top = `${top}px`;
    if (control.sizing !== 'text') {
      node.style.width = `${width}px`;
      node.style.height = `${height}px`;
    }
    // The action panel's pages fill it inside its frame.
    if (control.border !== undefined && control.name === 'ActionPanel') {
      for (const pane of page.pages.values())
        pane.style.inset = `${control.border}px`;
    }
    if (control.name === 'PicturePages') {
      page.still.width = width;
      page.still.height = height;
    }
    if (control.flat !== undefined)
      node.classList.toggle('tw-flat', control.flat);
    if (cssColour(control.fill))
      node.style.backgroundColor = control.fill;
    if (cssColour(control.fontColour))
      node.style.color = control.fontColour;
    if (typeof control.fontFamily === 'string')
      node.style.fontFamily = `"${control.fontFamily.replace(/["\\]/g, '\\$&')}", Tahoma, sans-serif`;
    if (control.fontSize && control.fontSize.pixels > 0)
      node.style.fontSize = `${control.fontSize.pixels}px`;
    if (node.tagName === 'BUTTON')
      placeFocusDots(node, width, height);
    if (control.picture && node.tagName === 'BUTTON') {
      placePicture(node, control.picture);
      node.dataset.normal = fileUrl(control.picture.file) || '';
      node.dataset.highlight = (control.highlight && fileUrl(control.highlight.file)) || '';
    }
    if (control.name === 'BannerIcon' && control.picture && fileUrl(control.picture.file))
      node.src = control.picture.file;
  }

  // Where the dots of the focus ring start on each side of a button of this size: the desktop
  // dots every third pixel of the ring's inner square, counted on from its top-left corner
  // (the second pixel is the first dot) through the right, bottom and left sides.
  function placeFocusDots(button, width, height) {
    const across = width - 2;
    const down = height - 2;
    const third = (count) => `${((count % 3) + 3) % 3}px`;
    button.style.setProperty('--tw-dots-right', third(2 - across));
    button.style.setProperty('--tw-dots-bottom', third(2 * across + down - 4));
    button.style.setProperty('--tw-dots-left', third(2 * across + 2 * down - 5));
  }

  function makeButton(name) {
    const button = element('button', { type: 'button', class: 'tw-button',
                                       'aria-label': BUTTON_NAMES[name] || name });
    // The highlight shows while the mouse is over the button and after a click.
    const show = (which) => {
      const file = button.dataset[which];
      if (file)
        button.style.backgroundImage = `url("${file}")`;
    };
    button.addEventListener('mouseenter', () => show('highlight'));
    button.addEventListener('mouseleave', () => show('normal'));
    button.addEventListener('click', () => {
      show('highlight');
      pressButton(name);
    });
    return button;
  }

  function buildWindow(layout) {
    const root = element('main', { id: 'tw-window', class: 'tw-window', 'aria-label': 'Gra' });
    root.style.width = `${layout.width}px`;
    root.style.height = `${layout.height}px`;
    if (layout.shaped && fileUrl(layout.mask)) {
      root.style.maskImage = `url("${layout.mask}")`;
      root.style.webkitMaskImage = `url("${layout.mask}")`;
    }
    if (layout.background && fileUrl(layout.background.file))
      root.style.backgroundImage = `url("${layout.background.file}")`;

    const byName = new Map(layout.controls.map((control) => [control.name, control]));
    const make = (name) => {
      let node;
      if (name === 'ActionPanel') {
        node = element('div', { class: 'tw-panel' });
        for (const pageName of ACTION_PAGES) {
          const pane = element('div', { class: 'tw-page', hidden: '' }, node);
          page.pages.set(pageName, pane);
        }
      } else if (name === 'NodeText') {
        node = element('div', { class: 'tw-text', role: 'region', 'aria-label': 'Opis miejsca' });
      } else if (name === 'PictureFrame') {
        node = element('div', { class: 'tw-frame' });
      } else if (name === 'PicturePages') {
        node = element('div', { class: 'tw-pictures' });
        page.still = element('canvas', { class: 'tw-still', hidden: '', role: 'img',
                                         'aria-label': 'Obraz miejsca' }, node);
        page.animation = element('img', { class: 'tw-animation', hidden: '',
                                          alt: 'Animacja miejsca' }, node);
      } else if (name === 'Inventory') {
        node = element('ul', { class: 'tw-inventory', 'aria-label': 'Przedmioty' });
      } else if (name === 'BannerIcon') {
        node = element('img', { class: 'tw-banner-icon', alt: '', hidden: '' });
      } else if (name === 'BannerText') {
        node = element('div', { class: 'tw-banner', role: 'status', hidden: '' });
      } else if (name.startsWith('ChoiceLabel')) {
        node = element('span', { class: 'tw-label' });
      } else if (name === 'DragStrip') {
        node = element('div', { class: 'tw-strip' });
      } else {
        node = makeButton(name);
      }
      node.dataset.control = name;
      page.controls.set(name, node);
      return node;
    };
    // Made in the desktop's order, which decides what lies over what.
    for (const name of ['NodeText', 'ActionPanel', 'PictureFrame', 'PicturePages', 'DragStrip',
                        'Inventory', 'CloseButton', 'MinimiseButton', 'MenuButton', 'BannerIcon',
                        'BannerText', 'Choice1', 'Choice2', 'Choice3', 'Choice4',
                        'ChoiceLabel1', 'ChoiceLabel2', 'ChoiceLabel3', 'ChoiceLabel4', 'Up',
                        'Down', 'Left', 'Right', 'EndButton', 'ItemButton']) {
      make(name);
    }
    for (const [name, node] of page.controls) {
      const control = byName.get(name);
      if (!control)
        continue;
      applyLayout(node, control);
      const parent = control.parent === 'Window' ? root
        : control.parent === 'PictureFrame' ? page.controls.get('PictureFrame')
        : page.pages.get(control.parent);
      (parent || root).appendChild(node);
    }
    // The buttons' pictures fetched now, so that those of the first place show with it; their
    // highlights once the game is open (preloadHighlights).
    for (const control of layout.controls) {
      if (control.picture && fileUrl(control.picture.file))
        new Image().src = control.picture.file;
    }
    // The action buttons show only once the engine says so.
    for (const name of MOVE_BUTTONS)
      page.controls.get(name).hidden = true;
    page.controls.get('MinimiseButton').disabled = true;
    page.controls.get('MenuButton').setAttribute('aria-haspopup', 'menu');
    page.root = root;
    return root;
  }

  // --- The menu ------------------------------------------------------------------------------

  const MENU = [
    { label: 'Zagraj ponownie', key: 'Ctrl+P', command: 'tw_replay' },
    { label: 'Koniec gry', key: 'Ctrl+S', command: 'tw_end_game' },
    null,
    { label: 'Informacje o grze', key: 'Ctrl+A', command: 'tw_show_game_info' },
    { label: 'Plik Readme', key: 'Ctrl+R', command: 'tw_show_readme', readme: true },
    null,
    { label: 'O programie', command: 'tw_show_about' },
  ];

  function openMenu() {
    if (page.running)
      return;
    const button = page.controls.get('MenuButton');
    const menu = element('ul', { class: 'tw-menu', role: 'menu', 'aria-label': 'Menu' },
                         page.root);
    menu.style.left = button.style.left;
    menu.style.top = `${button.offsetTop + button.offsetHeight}px`;
    const items = [];
    const close = (chosen) => {
      menu.remove();
      document.removeEventListener('pointerdown', outside, true);
      if (!chosen)
        button.focus();
    };
    const outside = (event) => {
      if (!menu.contains(event.target))
        close();
    };
    for (const entry of MENU) {
      if (!entry) {
        element('li', { role: 'separator', class: 'tw-separator' }, menu);
        continue;
      }
      const item = element('li', { role: 'menuitem', tabindex: '-1' }, menu);
      item.textContent = entry.key ? `${entry.label}\u2003${entry.key}` : entry.label;
      if (entry.readme && !page.readmeEnabled) {
        item.setAttribute('aria-disabled', 'true');
      } else {
        item.addEventListener('click', () => {
          close(true);
          command(entry.command);
        });
      }
      items.push(item);
    }
    menu.addEventListener('keydown', (event) => {
      event.stopPropagation();
      const at = items.indexOf(document.activeElement);
      if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
        event.preventDefault();
        items[(at + (event.key === 'ArrowDown' ? 1 : -1) + items.length) % items.length].focus();
      } else if (event.key === 'Enter' || event.key === ' ') {
        event.preventDefault();
        if (at >= 0)
          items[at].click();
      } else if (event.key === 'Escape' || event.key === 'Tab') {
        event.preventDefault();
        close();
      }
    });
    document.addEventListener('pointerdown', outside, true);
    items[0].focus();
  }

  // --- Sound: Web Audio, started by the player's first click or key --------------------------

  const audio = page.audio = {
    context: null,
    unlocked: false,
    buffers: new Map(),  // url -> Promise of the decoded buffer
    music: null,         // { entry, source }
    musicToken: 0,
    sound: null,
  };

  function audioContext() {
    if (!audio.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context)
        return null;
      audio.context = new Context();
    }
    return audio.context;
  }

  function decoded(url) {
    if (!audio.buffers.has(url)) {
      const context = audioContext();
      audio.buffers.set(url, fetch(url)
        .then((response) => response.arrayBuffer())
        .then((bytes) => context.decodeAudioData(bytes)));
    }
    return audio.buffers.get(url);
  }

  function startMusic() {
    const playing = audio.music;
    if (!playing || playing.source || !audio.unlocked)
      return;
    const token = audio.musicToken;
    decoded(playing.entry.url).then((buffer) => {
      if (token !== audio.musicToken || audio.music !== playing)
        return;
      const source = audio.context.createBufferSource();
      source.buffer = buffer;
      source.loop = true;
      // The music starts again where the tune ends, without a gap.
      if (playing.entry.loopFrames > 0 && playing.entry.rate > 0)
        source.loopEnd = Math.min(playing.entry.loopFrames / playing.entry.rate, buffer.duration);
      source.connect(audio.context.destination);
      source.start();
      playing.source = source;
      audio.musicBuffer = buffer;
    }).catch(() => {});
  }

  function stopMusic() {
    audio.musicToken++;
    if (audio.music && audio.music.source)
      audio.music.source.stop();
    audio.music = null;
  }

  function unlockAudio() {
    if (audio.unlocked)
      return;
    audio.unlocked = true;
    const cue = document.getElementById('tw-sound-cue');
    if (cue)
      cue.hidden = true;
    const context = audioContext();
    if (context)
      context.resume().then(startMusic, () => {});
  }

  // --- The stage: what the engine calls ------------------------------------------------------

  function showButton(name, visible) {
    const node = page.controls.get(name);
    if (node)
      node.hidden = !visible;
  }

  const stage = {
    setText(lines) {
      const text = page.controls.get('NodeText');
      text.replaceChildren();
      for (const line of lines) {
        const row = element('div', { class: 'tw-line' }, text);
        row.textContent = line;
      }
      page.lastText = lines;
    },
    selectPicturePage(index) {
      const which = PICTURE_PAGES[index];
      page.still.hidden = which !== 'still';
      page.animation.hidden = which !== 'animation';
    },
    clearAnimation() {
      page.animation.removeAttribute('src');
    },
    loadAnimation(path) {
      const entry = medium('picture', path);
      if (!entry || !entry.url)
        return entry && entry.failure ? entry.failure : `Cannot open file ${path}`;
      page.animation.src = entry.url;
      return undefined;
    },
    loadStillPicture(path) {
      const entry = medium('picture', path);
      if (!entry || !entry.url)
        return entry && entry.failure ? entry.failure : `Cannot open file ${path}`;
      // Centred at its own size, cut off equally on all sides when larger; a still picture
      // shows one frame, also of a GIF.
      const picture = new Image();
      const canvas = page.still;
      const token = (page.stillToken = (page.stillToken || 0) + 1);
      picture.addEventListener('load', () => {
        if (token !== page.stillToken)
          return;
        const context = canvas.getContext('2d');
        context.clearRect(0, 0, canvas.width, canvas.height);
        context.drawImage(picture, Math.floor((canvas.width - picture.naturalWidth) / 2),
                          Math.floor((canvas.height - picture.naturalHeight) / 2));
        canvas.dataset.shown = entry.url;
      });
      picture.src = entry.url;
      return undefined;
    },
    playSound(path) {
      const entry = medium('sound', path);
      if (!entry || !entry.url)
        return entry && entry.failure ? entry.failure : (entry ? undefined : `Couldn't open ${path}`);
      if (audio.sound)
        audio.sound.stop();
      audio.sound = null;
      if (!audio.unlocked)
        return undefined;
      decoded(entry.url).then((buffer) => {
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.context.destination);
        source.start();
        audio.sound = source;
        audio.soundBuffer = buffer;
      }).catch(() => {});
      return undefined;
    },
    playMusic(path) {
      const entry = medium('music', path) || medium('sound', path);
      if (!entry || !entry.url)
        return entry && entry.failure ? entry.failure : (entry ? undefined : `Couldn't open ${path}`);
      stopMusic();
      audio.music = { entry, source: null };
      startMusic();
      return undefined;
    },
    stopMusic() {
      stopMusic();
    },
    selectActionPage(index) {
      page.actionPage = ACTION_PAGES[index] || 'Blank';
      for (const [name, pane] of page.pages)
        pane.hidden = name !== page.actionPage;
    },
    setButtonVisible(button, visible) {
      showButton(MOVE_BUTTONS[button], visible);
    },
    setChoiceLabel(index, text) {
      const label = page.controls.get(`ChoiceLabel${index}`);
      if (!label)
        return;
      label.textContent = text;
      page.controls.get(`Choice${index}`).setAttribute(
        'aria-label', text ? `${index}: ${text}` : `Wybór ${index}`);
    },
    clearInventory() {
      page.controls.get('Inventory').replaceChildren();
    },
    addInventoryEntry(caption, icon, description) {
      const list = page.controls.get('Inventory');
      const item = element('li', { class: 'tw-item', title: description }, list);
      const entry = icon ? medium('icon', icon) : undefined;
      if (entry && entry.url) {
        const picture = element('img', { class: 'tw-item-icon', alt: '', src: entry.url }, item);
        picture.addEventListener('error', () => picture.replaceWith(placeholder()));
      } else {
        item.appendChild(placeholder());
      }
      const name = element('span', { class: 'tw-item-name' }, item);
      name.textContent = caption;
      // As wide as the desktop makes it: its name's width rounded to whole pixels and 3 pixels
      // either side, at least the icon's; the icon at the whole pixel left of the middle.
      const width = Math.max(32, Math.round(name.getBoundingClientRect().width - 6) + 6);
      item.style.width = `${width}px`;
      item.style.setProperty('--tw-icon-left', `${Math.floor((width - 32) / 2)}px`);
      if (description) {
        const about = element('span', { class: 'tw-hidden' }, item);
        about.textContent = `: ${description}`;
      }
    },
    removeInventoryEntry(index) {
      const item = page.controls.get('Inventory').children[index];
      if (item)
        item.remove();
    },
    showBanner(text) {
      const banner = page.controls.get('BannerText');
      banner.textContent = text;
      banner.hidden = false;
      page.controls.get('BannerIcon').hidden = false;
      // A banner that shows already keeps its time.
      if (!page.bannerTimer) {
        page.bannerTimer = setTimeout(() => {
          page.bannerTimer = 0;
          banner.hidden = true;
          page.controls.get('BannerIcon').hidden = true;
        }, BANNER_MS);
      }
    },
    showInformation(text) {
      return dialog({ title: 'Information', body: textBlock(text),
                      buttons: [{ label: 'OK', value: true, default: true }], cancel: true });
    },
    askYesNo(text) {
      return dialog({ title: 'Confirm', body: textBlock(text), alert: true, cancel: false,
                      buttons: [{ label: 'Yes', value: true, default: true },
                                { label: 'No', value: false }] });
    },
    setCaption(caption) {
      document.title = caption;
      page.heading.textContent = caption;
    },
    setMainWindowVisible(visible) {
      page.root.hidden = !visible;
    },
    setWelcomeVisible(visible) {
      page.welcome.hidden = !visible;
      if (visible)
        page.welcome.querySelector('button').focus();
    },
    setReadmeEnabled(enabled) {
      page.readmeEnabled = !!enabled;
    },
    showReadme(path) {
      let text = '';
      try {
        text = new TextDecoder('windows-1250').decode(
          page.engine.FS.readFile(page.game.folder + folderName(path)));
      } catch (failure) {
        return;
      }
      const body = element('pre', { class: 'tw-readme', tabindex: '0' });
      body.textContent = text;
      dialog({ title: 'Readme', body, wide: true,
               buttons: [{ label: 'OK', value: true, default: true }], cancel: true });
    },
    showGameInfo(fields) {
      const info = new Map();
      for (let i = 0; i + 1 < fields.length; i += 2)
        info.set(fields[i], fields[i + 1]);
      const value = (key, fallback) => info.get(key) || fallback;
      const body = element('dl', { class: 'tw-info' });
      const row = (label, text) => {
        element('dt', {}, body).textContent = label;
        element('dd', {}, body).textContent = text;
      };
      row('Nazwa:', value('Nazwa', 'Talewright Game'));
      row('Opis:', value('Opis', ''));
      row('Data:', value('Data', '03-01-01'));
      row('Autor:', `${value('Imie', '')} "${value('Xywa', 'Nieznany')}" ${value('Nazw', '')}`);
      row('Miejscowosc:', value('Miasto', '<nieznane>'));
      row('E-Mail:', value('Mail', 'brak'));
      row('WWW:', value('WWW', 'brak'));
      row('Tlen ID:', value('Tlen', 'brak'));
      row('Gadu-Gadu #:', value('GG', 'brak'));
      dialog({ title: 'Informacje o grze', body,
               buttons: [{ label: 'OK', value: true, default: true }], cancel: true });
    },
    showAbout() {
      const body = element('div');
      element('p', { class: 'tw-about-name' }, body).textContent = 'Talewright';
      element('p', {}, body).textContent =
        'Gry paragrafowe z obrazami i dźwiękiem, tu w przeglądarce.';
      dialog({ title: 'O programie...', body,
               buttons: [{ label: 'OK', value: true, default: true }], cancel: true });
    },
    chooseGameFile() {
      return page.game.game.path;
    },
    applySkin(gameSkin) {
      // The layout was resolved by the export; its colour error stops the game's skin.
      return gameSkin && page.game.layout.failure ? page.game.layout.failure : undefined;
    },
    reportMediaFailure(message) {
      errorBox(message);
    },
    reportAutosaveFailure(message) {
      errorBox(message);
    },
    reportError(message) {
      errorBox(message);
    },
  };

  // The icon of an item that has none: the desktop's placeholder, which the export drew, or a
  // plain stand-in.
  function placeholder() {
    const file = fileUrl(page.game.layout.placeholder);
    if (file)
      return element('img', { class: 'tw-item-icon', alt: '', src: file });
    return element('span', { class: 'tw-item-icon tw-builtin', 'aria-hidden': 'true' });
  }

  // --- Commands ------------------------------------------------------------------------------

  // Runs an engine command; one at a time: a command that waits for the player (a question)
  // holds the others back until it ends.
  async function command(name, ...args) {
    if (page.running || !page.engine)
      return false;
    page.running = true;
    document.documentElement.dataset.busy = '1';
    try {
      await page.engine.ccall(name, 'number', args.map(() => 'number'), args, { async: true });
      // What the command shows is in the page now; the next frame paints it.
      document.dispatchEvent(new CustomEvent('tw-shown'));
    } catch (failure) {
      errorBox(String(failure));
    } finally {
      await keepData();
      page.running = false;
      announcePlace();
      focusFirstMove();
      delete document.documentElement.dataset.busy;
      page.commands++;
      document.documentElement.dataset.commands = String(page.commands);
    }
    return true;
  }

  // A new place's text, read by screen readers from the live region, as the desktop has it read
  // after every move; the moves on offer follow from the focus on the first of them.
  function announcePlace() {
    if (page.lastText === page.announced)
      return;
    page.announced = page.lastText;
    page.live.textContent = page.lastText.join('\n');
  }

  // The keyboard focus on the first move on offer, as the desktop puts it after every move, so
  // that a screen reader reads the place and its moves; nothing while a window is open.
  function focusFirstMove() {
    if (document.querySelector('.tw-overlay, .tw-menu'))
      return;
    const pane = page.pages.get(page.actionPage);
    const first = pane && [...pane.querySelectorAll('.tw-button')].find((button) => !button.hidden);
    if (first)
      first.focus();
  }

  function pressButton(name) {
    const spec = BUTTON_COMMANDS[name];
    if (spec)
      command(...spec);
    else if (name === 'MenuButton')
      openMenu();
  }

  function buttonForKey(key) {
    const spec = BUTTON_KEYS[key];
    if (!spec)
      return null;
    for (let i = 0; i < spec.length; i += 2) {
      if (spec[i] !== page.actionPage)
        continue;
      const button = page.controls.get(spec[i + 1]);
      return button && !button.hidden && !button.disabled ? spec[i + 1] : null;
    }
    return null;
  }

  function onKey(event) {
    unlockAudio();
    if (page.running || document.querySelector('.tw-overlay, .tw-menu'))
      return;
    const plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if (event.key === 'F10' || event.key === 'ContextMenu') {
      event.preventDefault();
      openMenu();
      return;
    }
    const playThrough = plain ? PLAY_THROUGH_KEYS[event.key]
      : event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey &&
        event.key.toLowerCase() === 'z' ? 'tw_undo' : null;
    if (playThrough) {
      event.preventDefault();
      command(playThrough);
      return;
    }
    if (!plain)
      return;
    // Enter on a focused button presses that button, as the desktop's Tab focus does.
    if (event.key === 'Enter' && document.activeElement &&
        document.activeElement.classList.contains('tw-button'))
      return;
    const name = buttonForKey(event.key);
    if (name) {
      event.preventDefault();
      pressButton(name);
    }
  }

  // --- Nothing lost: the engine's data kept in IndexedDB ------------------------------------

  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DATABASE, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function transact(mode, work) {
    if (!page.database)
      return Promise.resolve(undefined);
    return new Promise((resolve, reject) => {
      const transaction = page.database.transaction(STORE, mode);
      const request = work(transaction.objectStore(STORE));
      transaction.oncomplete = () => resolve(request.result);
      transaction.onerror = () => reject(transaction.error);
    });
  }

  // Every file under the data folder, by its path inside it.
  function dataFiles(fs) {
    const files = {};
    const walk = (folder) => {
      for (const name of fs.readdir(folder)) {
        if (name === '.' || name === '..')
          continue;
        const path = `${folder}/${name}`;
        const mode = fs.stat(path).mode;
        if (fs.isDir(mode))
          walk(path);
        else if (fs.isFile(mode))
          files[path.slice(DATA_FOLDER.length + 1)] = fs.readFile(path);
      }
    };
    walk(DATA_FOLDER);
    return files;
  }

  function sameFiles(files, kept) {
    if (!kept || Object.keys(files).length !== Object.keys(kept).length)
      return false;
    return Object.entries(files).every(([name, bytes]) => {
      const other = kept[name];
      return other && other.length === bytes.length && other.every((byte, i) => byte === bytes[i]);
    });
  }

  // Keeps what the engine wrote: after every command, so that a reload or a closed tab loses
  // nothing the desktop would keep.
  async function keepData() {
    try {
      const files = dataFiles(page.engine.FS);
      if (sameFiles(files, page.keptFiles))
        return;
      page.keptFiles = files;
      await transact('readwrite', (store) => store.put(files, page.game.game.sha256));
    } catch (failure) {
      if (!page.keepFailed) {
        page.keepFailed = true;
        errorBox(`Przeglądarka nie przechowa postępu gry: ${failure}`);
      }
    }
  }

  // The files kept for this game, or none (a browser that keeps nothing, in private mode, say:
  // the game plays on without).
  async function readKept() {
    try {
      page.database = await openDatabase();
      return await transact('readonly', (store) => store.get(page.game.game.sha256)) || {};
    } catch (failure) {
      page.database = null;
      return {};
    }
  }

  // Puts the kept files back where the engine looks for them, before the game opens.
  function restoreKept(fs, files) {
    fs.mkdir(DATA_FOLDER, 0o700);
    for (const [name, bytes] of Object.entries(files)) {
      if (name.split('/').some((part) => part === '..' || part === '') || !(bytes instanceof Uint8Array))
        continue;
      const path = `${DATA_FOLDER}/${name}`;
      makeFolders(fs, path, 0o700);
      fs.writeFile(path, bytes);
    }
  }

  // --- Start ---------------------------------------------------------------------------------

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok)
      throw new Error(`${url}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The fonts that the desktop draws the skin's font names with, which the export shipped:
  // each file fetched once and given the name of every family it stands for, so that the
  // stylesheet's family names find it. A font that does not load leaves its family to the
  // browser's own choice.
  function loadFonts(fonts) {
    if (!Array.isArray(fonts) || typeof FontFace !== 'function')
      return Promise.resolve();
    const files = new Map();
    for (const font of fonts) {
      const file = font && fileUrl(font.file);
      if (file && typeof font.family === 'string')
        files.set(file, [...(files.get(file) || []), font.family]);
    }
    return Promise.all([...files].map(([file, families]) => fetch(file)
      .then((response) => (response.ok ? response.arrayBuffer() : Promise.reject(response.status)))
      .then((bytes) => Promise.all(families.map((family) => {
        const face = new FontFace(family, bytes);
        document.fonts.add(face);
        return face.load();
      })))
      .catch(() => {})));
  }

  // Makes the folders of `path` in the engine's file system.
  function makeFolders(fs, path, mode = 0o755) {
    const parts = path.split('/').filter((part) => part);
    let at = '';
    for (const part of parts.slice(0, -1)) {
      at += `/${part}`;
      try {
        fs.mkdir(at, mode);
      } catch (exists) {
        // already there
      }
    }
  }

  // Every file the game names that the page takes (its name inside the game's folder), with
  // the bytes of the skin and the readme, which the engine reads itself.
  async function fetchFiles() {
    const files = page.game.files.filter((entry) => typeof entry.fs === 'string' &&
      !entry.fs.startsWith('/') && !entry.fs.split('/').some((part) => part === '..' || part === ''));
    return Promise.all(files.map(async (entry) => {
      const withBytes = (entry.role === 'skin' || entry.role === 'readme') && fileUrl(entry.url);
      return [entry, withBytes ? await fetchBytes(entry.url) : new Uint8Array(0)];
    }));
  }

  // Puts every file where the engine looks for it (the others as empty stand-ins: the page
  // shows them from their url), and keeps them for the stage's look-ups by role.
  function placeFiles(fs, files) {
    for (const [entry, bytes] of files) {
      if (!page.media.has(entry.role))
        page.media.set(entry.role, new Map());
      page.media.get(entry.role).set(entry.fs, entry);
      const path = page.game.folder + entry.fs;
      makeFolders(fs, path);
      fs.writeFile(path, bytes);
    }
  }

  function buildWelcome() {
    const welcome = element('section', { class: 'tw-welcome', hidden: '', 'aria-label': 'Powitanie' });
    const open = element('button', { type: 'button' }, welcome);
    open.textContent = 'Otwórz grę';
    open.addEventListener('click', () => command('tw_open'));
    page.welcome = welcome;
    return welcome;
  }

  // The page's heading (the game's caption, for screen readers) and the cue that sound waits
  // for the player's first click or key, as browsers require.
  function buildHeader() {
    const header = element('header');
    page.heading = element('h1', { class: 'tw-hidden' }, header);
    page.heading.textContent = document.title;
    const cue = element('p', { id: 'tw-sound-cue', class: 'tw-cue' }, header);
    cue.textContent = 'Muzyka i dźwięki zagrają po pierwszym kliknięciu lub naciśnięciu klawisza.';
    return header;
  }

  // The page's keys, listed under the window: the desktop's, but for saving (F5 reloads a
  // page).
  function buildKeyList() {
    const footer = element('footer', { class: 'tw-keys' });
    const list = element('p', {}, footer);
    list.textContent = 'Klawisze: 1\u20134 i strzałki \u2013 ruchy, Enter \u2013 dalej, ' +
      'F10 \u2013 menu, F4 \u2013 zapisz grę, F9 \u2013 wróć do zapisu, Ctrl+Z \u2013 cofnij ruch.';
    return footer;
  }

  async function start() {
    // What needs only the network starts at once: the engine, the game and its files.
    // The data folder is named before the engine starts, which reads its environment once.
    const engineReady = createTalewrightEngine({
      stage, preRun: [(module) => { module.ENV.XDG_DATA_HOME = DATA_FOLDER; }],
    });
    page.game = await (await fetch('game.json')).json();
    const scriptReady = fetchBytes(page.game.game.script).then(gunzip);
    const fontsReady = loadFonts(page.game.fonts);
    const filesReady = fetchFiles();
    const keptReady = readKept();
    page.live = element('div', { class: 'tw-hidden', 'aria-live': 'polite', id: 'tw-place' });
    document.body.append(buildHeader(), buildWindow(page.game.layout), buildWelcome(),
                         buildKeyList(), page.live);
    document.addEventListener('keydown', onKey);
    // Focus rings show while the player uses the keyboard, as on the desktop.
    const keyboard = (inUse) => () => {
      if (inUse)
        document.documentElement.dataset.keyboard = '1';
      else
        delete document.documentElement.dataset.keyboard;
    };
    document.addEventListener('keydown', keyboard(true), true);
    document.addEventListener('pointerdown', keyboard(false), true);
    document.addEventListener('pointerdown', unlockAudio, true);
    const engine = await engineReady;
    performance.mark('tw-engine-ready');
    page.engine = engine;
    page.keptFiles = await keptReady;
    restoreKept(engine.FS, page.keptFiles);
    makeFolders(engine.FS, page.game.game.path);
    engine.FS.writeFile(page.game.game.path, await scriptReady);
    placeFiles(engine.FS, await filesReady);
    engine.ccall('tw_add_game', 'number', ['string', 'string'],
                 [page.game.game.path, page.game.game.sha256]);
    performance.mark('tw-files-placed');
    // The first place's text in the desktop's font, not in a stand-in that a moment later
    // changes.
    await fontsReady;
    await command('tw_open');
    performance.mark('tw-game-open');
    document.documentElement.dataset.ready = '1';
    for (const control of page.game.layout.controls) {
      if (control.highlight && fileUrl(control.highlight.file))
        new Image().src = control.highlight.file;
    }
  }

  start().catch((failure) => {
    document.documentElement.dataset.failed = String(failure);
    errorBox(String(failure));
  });
})();
