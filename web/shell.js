// The page around the app: what it is started with, the canvas at the device's pixel ratio, the
// browser's back button as the app's back key, and the service worker for playing offline.
'use strict';

(function () {
  const canvas = document.getElementById('canvas');
  const status = document.getElementById('status');

  // [SECTION] Pixel ratio
  // Drawn at the device's pixel ratio, at most 2 and at most about four million pixels, so that
  // a large tablet does not hold a frame buffer of tens of megabytes. SDL reads the global.
  const maxRatio = 2;
  const maxPixels = 4.2e6;
  const real = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio') ||
               Object.getOwnPropertyDescriptor(Window.prototype, 'devicePixelRatio');
  if (real && real.get) {
    Object.defineProperty(window, 'devicePixelRatio', {
      configurable: true,
      get() {
        const ratio = real.get.call(window) || 1;
        const cssPixels = Math.max(1, window.innerWidth * window.innerHeight);
        return Math.max(1, Math.min(ratio, maxRatio, Math.sqrt(maxPixels / cssPixels)));
      },
    });
  }

  // [SECTION] Start-up arguments
  // Only these page parameters reach the app, each checked: a link cannot name files or folders.
  const params = new URLSearchParams(location.search);
  const args = ['--size', `${Math.max(1, window.innerWidth)}x${Math.max(1, window.innerHeight)}`];
  const name = /^[A-Za-z0-9_]{1,64}$/;
  for (const key of ['scene', 'shortcut']) {
    const v = params.get(key);
    if (v !== null && name.test(v)) args.push(`--${key}`, v);
  }
  if (params.get('camera') === 'pattern') args.push('--camera', 'pattern');
  if (params.has('no-microphone')) args.push('--no-microphone');
  // A seed makes the parental gate ask the same questions on every load, which a child could learn
  // from a bookmark: it is taken only on a page served from this machine (development and tests).
  const seed = params.get('seed');
  const loopback = ['127.0.0.1', 'localhost', '[::1]'].includes(location.hostname);
  if (loopback && seed !== null && /^[0-9]{1,9}$/.test(seed)) args.push('--seed', seed);
  // The maker's data comes from the server that served the page: a browser lets the page ask
  // only its own origin (the maker's server sends no cross-origin permission), so the build's
  // configured address would be refused here unless the page happened to come from it.
  if (location.protocol === 'http:' || location.protocol === 'https:') args.push('--server-base', location.origin);

  // [SECTION] The module
  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { status.textContent = text; status.hidden = !text; },
    monitorRunDependencies: () => {},
    onAbort: (what) => { status.hidden = false; status.textContent = 'Fernhollow stopped: ' + what; },
    preRun: [],
    postRun: [],
    // Polled by the app's loader scene (platform/core/page_packages.h).
    fhPackagesPending: () => later !== 'done',
  };

  // [SECTION] The later package
  // The play scenes' sounds come in a package of their own (fernhollow-scenes.js fetches
  // fernhollow-scenes.data and writes its files) once the first screen is drawn, so that the menu
  // does not wait for them; the app's loader scene waits while they are on their way. A page that
  // opens a play scene or a shortcut itself fetches them first and starts the app after them.
  let later = 'waiting';  // then 'loading', 'done'
  // (the screens before the map play none of those sounds)
  const firstScreens = ['Splash', 'MainMenu', 'ForParents', 'Marketplace'];
  const opensPlayScene = args.includes('--shortcut') ||
    (args.includes('--scene') && !firstScreens.includes(args[args.indexOf('--scene') + 1]));
  const loadLater = (loaded = () => {}) => {
    if (later !== 'waiting') return;
    later = 'loading';
    const script = document.createElement('script');
    script.src = 'fernhollow-scenes.js';
    script.onload = loaded;
    // (then the scenes play without their ambient sound rather than wait for good)
    script.onerror = () => {
      later = 'done';
      console.warn('the play scenes\' sounds did not load');
      loaded();
    };
    document.head.appendChild(script);
  };
  window.Module.preRun.push(() => {
    // The package holds this dependency until its files are written.
    const remove = window.Module.removeRunDependency;
    window.Module.removeRunDependency = (id) => {
      remove(id);
      if (id === 'datafile_fernhollow-scenes.data') later = 'done';
    };
    if (opensPlayScene) {
      window.Module.addRunDependency('fernhollow-scenes.js');
      loadLater(() => window.Module.removeRunDependency('fernhollow-scenes.js'));
    }
  });
  // Two frames after main() has started the loop: the first screen is on the canvas.
  window.Module.postRun.push(() => requestAnimationFrame(() => requestAnimationFrame(() => loadLater())));
  window.addEventListener('error', (e) => {
    status.hidden = false;
    status.textContent = 'Fernhollow stopped: ' + e.message;
  });

  // [SECTION] Input
  // Touch is the main input: the page itself never scrolls, zooms or opens a menu on a long press.
  for (const type of ['touchstart', 'touchmove', 'touchend', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false });
  }
  document.addEventListener('contextmenu', (e) => e.preventDefault());

  // The browser's back button and the system's back gesture are the app's back key (Escape): an
  // extra history entry is kept on top, and going back from it presses the key and puts it back.
  // The app's exit window decides about leaving, as it does for the key.
  const pressBack = () => {
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true }));
    }
  };
  history.replaceState({ fernhollow: 'base' }, '');
  history.pushState({ fernhollow: 'playing' }, '');
  let leaving = false;
  window.addEventListener('popstate', () => {
    if (leaving) return;
    pressBack();
    history.pushState({ fernhollow: 'playing' }, '');
  });

  // The app's exit window said yes: the app has stopped and stored what it keeps. The page goes
  // back past its own entries; where there is nothing before it (opened from the home screen), it
  // starts again rather than stay frozen. The pause lets the data folder's last write finish.
  window.fernhollowLeave = () => {
    leaving = true;
    status.hidden = false;
    status.textContent = '';
    setTimeout(() => {
      history.go(-2);
      setTimeout(() => location.reload(), 1000);
    }, 500);
  };

  // [SECTION] Offline
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                       location.hostname === 'localhost')) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));
    });
  }
})();
