// The page around the game: the canvas letterboxed into the window, pointers
// as fingers, Escape and the browser's back as the back key, the page hidden
// or shown, sound started on the first touch, and window.zuvirazov for drivers:
//   zuvirazov.run("tap 320 400\nwait 1")  runs script lines now; {ok, error, dumps}
//   zuvirazov.dump()                      the state dump (JSON text)
//   zuvirazov.frames()                    frames run so far (1/60 s each)
//   zuvirazov.touches                     every touch so far: {phase, finger, x, y, frame}
//   zuvirazov.persist()                   a Promise: the saved game is written
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var loadStart = performance.now();
  var api = { ready: false, firstFrameMs: null, touches: [], loading: { shownAt: performance.now(), progress: [] } };
  window.zuvirazov = api;
  var Module = window.Module = window.Module || {};

  function call(name, types, args) { return Module.ccall(name, types.ret, types.args, args); }

  function fit() {
    var w = canvas.width, h = canvas.height;
    if (!w || !h) return;
    var scale = Math.min(window.innerWidth / w, window.innerHeight / h);
    var cssW = Math.floor(w * scale), cssH = Math.floor(h * scale);
    canvas.style.width = cssW + 'px';
    canvas.style.height = cssH + 'px';
    canvas.style.left = Math.floor((window.innerWidth - cssW) / 2) + 'px';
    canvas.style.top = Math.floor((window.innerHeight - cssH) / 2) + 'px';
  }
  window.addEventListener('resize', fit);

  // Pointers (mouse, pen, each finger) become the game's fingers 0..9.
  var fingers = new Map();
  function freeFinger() {
    for (var f = 0; f < 10; ++f) {
      var used = false;
      fingers.forEach(function (v) { if (v === f) used = true; });
      if (!used) return f;
    }
    return -1;
  }
  function devicePoint(e) {
    var r = canvas.getBoundingClientRect();
    return [(e.clientX - r.left) * canvas.width / r.width, (e.clientY - r.top) * canvas.height / r.height];
  }
  function touch(phase, e) {
    var p = devicePoint(e);
    var finger = fingers.get(e.pointerId);
    Module._zv_web_touch(phase, finger, p[0], p[1]);
    // Kept small: a long session keeps only the latest touches.
    if (api.touches.length > 5000) api.touches.splice(0, 1000);
    api.touches.push({ phase: phase, finger: finger, x: p[0], y: p[1], frame: Module._zv_web_frames() });
  }
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    Module.zv && Module.zv.audio.unlock();
    if (!api.ready || fingers.has(e.pointerId)) return;
    var finger = freeFinger();
    if (finger < 0) return;
    fingers.set(e.pointerId, finger);
    try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
    touch(0, e);
  });
  canvas.addEventListener('pointermove', function (e) {
    if (api.ready && fingers.has(e.pointerId)) touch(1, e);
  });
  function lift(phase) {
    return function (e) {
      if (!fingers.has(e.pointerId)) return;
      if (api.ready) touch(phase, e);
      fingers.delete(e.pointerId);
    };
  }
  canvas.addEventListener('pointerup', lift(2));
  canvas.addEventListener('pointercancel', lift(3));

  // Back: Escape (or Backspace) and the browser's own back navigation, which
  // leaves the page only after the game itself has nowhere further back to go.
  function ended() { return !!(Module.zv && Module.zv.ended); }
  window.addEventListener('keydown', function (e) {
    if (!api.ready || e.repeat || ended()) return;
    if (e.key === 'Escape' || e.key === 'Backspace') {
      e.preventDefault();
      Module._zv_web_back();
    }
  });
  function armBack() { history.pushState({ zuvirazov: 'game' }, ''); }
  window.addEventListener('popstate', function () {
    if (!api.ready) return;
    if (ended()) { history.back(); return; }  // the game is over: back leaves the page
    Module._zv_web_back();
    armBack();
  });

  document.addEventListener('visibilitychange', function () {
    if (api.ready) Module._zv_web_visibility(document.hidden ? 0 : 1);
  });
  window.addEventListener('pagehide', function () { if (Module.zv) Module.zv.persist(); });

  // The asset folder comes in two packages: zuvirazov.data with what the splash
  // and the menu need, loaded before the first frame, and zuvirazov-more.data
  // (its loader zuvirazov-more.js) with the rest. The release page asks for the
  // rest at the first frame, so the splash shows early; the automation page
  // takes both before it starts, as its scripts may go anywhere at once. The
  // page is ready (touches, keys, run()) when the game runs with every file.
  var started = false, moreAsked = false, moreHere = false;
  function loadMore(then) {
    moreAsked = true;
    api.loading.moreRequestedAt = performance.now();
    var script = document.createElement('script');
    script.src = 'zuvirazov-more.js';
    script.async = true;
    if (then) script.onload = script.onerror = then;
    document.body.appendChild(script);
  }
  function becomeReady() {
    if (api.ready || !started || !moreHere) return;
    api.loading.readyAt = performance.now();
    api.ready = true;
    fit();
    history.replaceState({ zuvirazov: 'base' }, '');
    armBack();
    if (Module.zv) Module.zv.audio.retry();
  }
  Module.monitorRunDependencies = function (left) {
    // The second package's loader records itself in preloadResults when it starts.
    var mine = Module.preloadResults && Module.preloadResults['zuvirazov-more.data'];
    if (left === 0 && moreAsked && mine && !moreHere) {
      moreHere = true;
      api.loading.moreLoadedAt = performance.now();
      becomeReady();
    }
  };

  Module.onGameStarted = function (at) {
    var loading = document.getElementById('loading');
    if (loading) loading.hidden = true;
    api.loading.hiddenAt = performance.now();
    api.firstFrameMs = at - loadStart;
    api.firstFrameSinceNavigationMs = at;  // performance.now() counts from the navigation's start
    started = true;
    if (!moreAsked) loadMore();
    becomeReady();
  };

  var refusedRun = false;
  api.run = function (lines) {
    if (!Module._zv_web_run) {
      // The release page: no script lines from other scripts either.
      if (!refusedRun) console.warn('zuvirazov: this release page does not run script lines');
      refusedRun = true;
      return { ok: false, error: 'script lines are off in this build', dumps: [] };
    }
    if (!api.ready) return { ok: false, error: 'the game has not started', dumps: [] };
    return JSON.parse(call('zv_web_run', { ret: 'string', args: ['string'] }, [String(lines)]));
  };
  api.dump = function () {
    return call('zv_web_dump', { ret: 'string', args: [] }, []);
  };
  api.frames = function () { return api.ready ? Module._zv_web_frames() : 0; };
  api.persist = function () { return Module.zv ? Module.zv.persist() : Promise.resolve(false); };
  api.audio = function () { return Module.zv ? Module.zv.audio.state() : null; };

  // The loading screen's bar: the asset bundle's download as emscripten reports
  // it ("Downloading data... (loaded/total)"). api.loading keeps when it moved.
  var bar = document.getElementById('loading-bar');
  Module.setStatus = function (text) {
    var m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (!m || !bar) return;
    var share = Math.min(1, Number(m[1]) / Math.max(1, Number(m[2])));
    bar.style.width = (share * 100).toFixed(1) + '%';
    if (api.loading.progress.length < 200) api.loading.progress.push({ at: performance.now(), share: share });
  };

  // The game is loaded once the service worker (sw.js) controls the page, so
  // that its files go into the offline copy as they arrive and nothing is
  // downloaded twice. Without a worker (no HTTPS, an old browser) it loads at once.
  var gameLoading = false;
  function loadGame() {
    if (gameLoading) return;
    gameLoading = true;
    api.loading.gameRequestedAt = performance.now();
    var game = function () {
      var script = document.createElement('script');
      script.src = 'zuvirazov.js';
      script.async = true;
      document.body.appendChild(script);
    };
    // The automation page: the rest's loader first, so the game waits for it.
    if (document.documentElement.dataset.build === 'automation') loadMore(game); else game();
  }
  api.offline = 'none';
  if (navigator.serviceWorker && window.isSecureContext) {
    var workers = navigator.serviceWorker;
    workers.addEventListener('controllerchange', function () {
      api.offline = 'ready';
      if (!gameLoading) loadGame();
      // A new build took over while this one was still loading: start the new one
      // whole. A game that is running goes on; the next start is the new build.
      else if (!api.ready) location.reload();
    });
    workers.register('sw.js').then(function (registration) {
      api.offline = workers.controller ? 'ready' : 'installing';
      if (workers.controller) loadGame();
      else if (!registration.installing && !registration.waiting && !registration.active) loadGame();
    }, function (error) {
      console.warn('zuvirazov: no offline copy in this browser (' + error + ')');
      loadGame();
    });
    // A worker that does not take over soon (it usually does within a few tenths
    // of a second) does not hold the game back; the offline copy then fills on
    // the next start.
    setTimeout(loadGame, 1500);
  } else {
    loadGame();
  }
})();
