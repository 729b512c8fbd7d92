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
  var api = { ready: false, firstFrameMs: null, touches: [] };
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

  Module.onGameStarted = function (at) {
    api.firstFrameMs = at - loadStart;
    api.firstFrameSinceNavigationMs = at;  // performance.now() counts from the navigation's start
    api.ready = true;
    fit();
    history.replaceState({ zuvirazov: 'base' }, '');
    armBack();
  };

  api.run = function (lines) {
    if (!api.ready) return { ok: false, error: 'the game has not started', dumps: [] };
    return JSON.parse(call('zv_web_run', { ret: 'string', args: ['string'] }, [String(lines)]));
  };
  api.dump = function () {
    return call('zv_web_dump', { ret: 'string', args: [] }, []);
  };
  api.frames = function () { return api.ready ? Module._zv_web_frames() : 0; };
  api.persist = function () { return Module.zv ? Module.zv.persist() : Promise.resolve(false); };
  api.audio = function () { return Module.zv ? Module.zv.audio.state() : null; };
})();
