// Runs inside the game's module before it starts: the canvas, the command
// line from the page's address, the writable folder kept in the browser's
// storage (IndexedDB), and the page-side helpers the C++ host calls (Module.zv).
var zvQuery = new URLSearchParams(window.location.search);

// The device the game lays itself out for: ?device=WxH, else the window in
// device pixels (its shape is what matters; the long side is kept modest).
function zvDeviceSize() {
  var asked = zvQuery.get('device');
  if (asked) return asked;
  var ratio = window.devicePixelRatio || 1;
  var w = Math.max(1, Math.round(window.innerWidth * ratio));
  var h = Math.max(1, Math.round(window.innerHeight * ratio));
  // The window's own shape: the game shows itself upright in a play area of
  // it with calm bars beside or above it, as on every other host.
  var scale = Math.min(1, 2048 / Math.max(w, h));
  return Math.round(w * scale) + 'x' + Math.round(h * scale);
}

Module.arguments = ['--data-dir', '/data', '--assets', '/assets', '--device', zvDeviceSize()];
// The automation entries (a script, the date, the ad networks, the seed) are a
// test harness: only the automation build takes them (zvAutomation, written by
// the build). A release page ignores them, since a link could otherwise rewrite
// the child's saved game, and says so once.
var zvAutomationEntries = ['script', 'ads', 'date', 'seed'].filter(function (name) { return zvQuery.has(name); });
if (zvAutomation) {
  ['ads', 'date', 'seed'].forEach(function (name) {
    var value = zvQuery.get(name);
    if (value !== null) Module.arguments.push('--' + name, value);
  });
} else if (zvAutomationEntries.length) {
  console.warn('zuvirazov: this release page ignores ' +
    zvAutomationEntries.map(function (n) { return '?' + n + '='; }).join(', ') + ' in its address');
}
Module.canvas = document.getElementById('canvas');
Module.print = function (text) { console.log(text); };
// The engine's log goes to standard error; its level picks the console's.
Module.printErr = function (text) {
  if (/^\[(error|fatal)\]/.test(text)) console.error(text);
  else if (/^\[warn/.test(text)) console.warn(text);
  else console.log(text);
};

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // Settings, unlocked items and saved pictures: the folder is filled from
  // the browser's storage before the game opens its store.
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('zv-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('zuvirazov: the saved game cannot be read (' + error + '); starting fresh');
    removeRunDependency('zv-data');
  });
});

Module.zv = (function () {
  var syncing = false, again = false, waiters = [];
  function persist() {
    return new Promise(function (resolve) {
      waiters.push(resolve);
      if (syncing) { again = true; return; }
      syncing = true;
      var done = waiters; waiters = [];
      FS.syncfs(false, function (error) {
        syncing = false;
        if (error) console.warn('zuvirazov: the game cannot be saved in this browser (' + error + ')');
        done.forEach(function (r) { r(!error); });
        if (again || waiters.length) { again = false; persist().then(function () {}); }
      });
    });
  }

  function download(path) {
    try {
      var data = FS.readFile(path);
      var url = URL.createObjectURL(new Blob([data], { type: 'image/png' }));
      var link = document.createElement('a');
      link.href = url;
      link.download = path.split('/').pop();
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      return 1;
    } catch (e) {
      console.warn('zuvirazov: cannot offer ' + path + ' as a download: ' + e);
      return 0;
    }
  }

  function openUrl(url) {
    // noopener: the new tab gets no handle on the game's page.
    window.open(url, '_blank', 'noopener');
    return 1;
  }

  function showNotice(text) {
    var notice = document.getElementById('notice');
    if (!notice) return;
    notice.textContent = text;
    notice.hidden = false;
  }

  var startedAt = null;
  function started() {
    startedAt = performance.now();
    if (Module.onGameStarted) Module.onGameStarted(startedAt);
  }

  return {
    persist: persist, download: download, openUrl: openUrl, showNotice: showNotice, started: started,
    pageScript: function () { return zvAutomation ? zvQuery.get('script') || '' : ''; },
    audio: zvMakeAudio(),
  };
})();

// Web Audio for the game's effects and music. Nothing sounds until the page
// was touched (browsers require it); effects asked for before are skipped,
// music waits and starts with the first touch.
function zvMakeAudio() {
  var ctx = null, effectsGain = null, musicGain = null, suspendedByGame = false;
  var effectsVolume = 1, musicVolume = 1;  // kept until the context exists
  var buffers = {};   // path -> Promise of an AudioBuffer
  var effects = {};   // id -> {source} or {pending: true}
  var music = null;   // {path, loop, source, startedAt, offset, paused}

  function decoded(path) {
    if (!buffers[path]) {
      var bytes;
      // The sounds come with the second package: one asked for before it is
      // there is skipped (music is asked for again once it is).
      try { bytes = FS.readFile(path); } catch (e) { return Promise.reject(e); }
      buffers[path] = ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
      buffers[path].catch(function (e) { console.warn('zuvirazov: cannot play ' + path + ': ' + e); });
    }
    return buffers[path];
  }
  function running() { return ctx && ctx.state === 'running'; }

  function startMusic() {
    if (!music || music.paused || music.source || !running()) return;
    var wanted = music;
    decoded(wanted.path).then(function (buffer) {
      if (music !== wanted || wanted.paused || wanted.source) return;
      var source = ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = wanted.loop;
      source.connect(musicGain);
      var offset = wanted.offset % buffer.duration;
      source.start(0, offset);
      wanted.source = source;
      wanted.startedAt = ctx.currentTime - offset;
    }, function () {});
  }
  function stopMusicSource() {
    if (music && music.source) {
      music.offset = ctx.currentTime - music.startedAt;
      try { music.source.stop(); } catch (e) {}
      music.source = null;
    }
  }

  return {
    unlock: function () {
      if (!ctx) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        ctx = new Context();
        effectsGain = ctx.createGain();
        musicGain = ctx.createGain();
        effectsGain.gain.value = effectsVolume;
        musicGain.gain.value = musicVolume;
        effectsGain.connect(ctx.destination);
        musicGain.connect(ctx.destination);
      }
      if (ctx.state === 'suspended' && !suspendedByGame) ctx.resume().then(startMusic);
      else startMusic();
    },
    effect: function (id, path, loop, volume) {
      if (!running()) return;
      effects[id] = { pending: true };
      decoded(path).then(function (buffer) {
        if (!effects[id] || !effects[id].pending) return;  // stopped before it could start
        var source = ctx.createBufferSource();
        var gain = ctx.createGain();
        source.buffer = buffer;
        source.loop = loop;
        gain.gain.value = volume;
        source.connect(gain).connect(effectsGain);
        source.onended = function () { if (effects[id] && effects[id].source === source) delete effects[id]; };
        source.start();
        effects[id] = { source: source };
      }, function () { delete effects[id]; });
    },
    stopEffect: function (id) {
      var effect = effects[id];
      delete effects[id];
      if (effect && effect.source) try { effect.source.stop(); } catch (e) {}
    },
    stopEffects: function () { var self = this; Object.keys(effects).forEach(function (id) { self.stopEffect(id); }); },
    setEffectsVolume: function (volume) { effectsVolume = volume; if (effectsGain) effectsGain.gain.value = volume; },
    music: function (path, loop, volume) {
      this.stopMusic();
      music = { path: path, loop: loop, source: null, startedAt: 0, offset: 0, paused: false };
      this.setMusicVolume(volume);
      startMusic();
    },
    pauseMusic: function (paused) {
      if (!music) return;
      if (paused) { stopMusicSource(); music.paused = true; } else { music.paused = false; startMusic(); }
    },
    stopMusic: function () { if (music) { stopMusicSource(); music = null; } },
    setMusicVolume: function (volume) { musicVolume = volume; if (musicGain) musicGain.gain.value = volume; },
    suspend: function (suspended) {
      suspendedByGame = suspended;
      if (!ctx) return;
      if (suspended) ctx.suspend(); else ctx.resume();
    },
    // The second package is there: music that waited for its file starts.
    retry: function () { startMusic(); },
    // For the automation dump of the page and tests.
    state: function () { return { context: ctx ? ctx.state : 'none', effects: Object.keys(effects).length, music: music ? music.path : null }; },
  };
}
