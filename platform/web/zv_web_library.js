// The C++ side's calls into the page (see WebBridge.h and WebAudioBackend.h).
// The work is done by Module.zv (pre.js); these only convert the arguments.
mergeInto(LibraryManager.library, {
  zv_js_alert: function (title, text) { window.alert(UTF8ToString(title) + '\n\n' + UTF8ToString(text)); },
  zv_js_confirm: function (title, text) {
    return window.confirm(UTF8ToString(title) + '\n\n' + UTF8ToString(text)) ? 1 : 0;
  },
  zv_js_open_url: function (url) { return Module.zv.openUrl(UTF8ToString(url)); },
  zv_js_download: function (path) { return Module.zv.download(UTF8ToString(path)); },
  zv_js_online: function () { return navigator.onLine ? 1 : 0; },
  zv_js_page_script: function () {
    var text = Module.zv.pageScript();
    return text ? allocateUTF8(text) : 0;
  },
  zv_js_persist: function () { Module.zv.persist(); },
  zv_js_ended: function () {
    Module.zv.ended = true;
    Module.zv.showNotice('The game has ended. Reload the page to play again.');
  },
  zv_js_fatal: function (text) { Module.zv.showNotice('The game cannot start: ' + UTF8ToString(text)); },
  zv_js_started: function () { Module.zv.started(); },
  zv_js_console_dump: function (dump) { console.log('zuvirazov-dump ' + UTF8ToString(dump)); },

  zv_js_audio_effect: function (id, path, loop, volume) { Module.zv.audio.effect(id, UTF8ToString(path), !!loop, volume); },
  zv_js_audio_stop_effect: function (id) { Module.zv.audio.stopEffect(id); },
  zv_js_audio_stop_effects: function () { Module.zv.audio.stopEffects(); },
  zv_js_audio_effects_volume: function (volume) { Module.zv.audio.setEffectsVolume(volume); },
  zv_js_audio_music: function (path, loop, volume) { Module.zv.audio.music(UTF8ToString(path), !!loop, volume); },
  zv_js_audio_music_pause: function (paused) { Module.zv.audio.pauseMusic(!!paused); },
  zv_js_audio_music_stop: function () { Module.zv.audio.stopMusic(); },
  zv_js_audio_music_volume: function (volume) { Module.zv.audio.setMusicVolume(volume); },
  zv_js_audio_suspend: function (suspended) { Module.zv.audio.suspend(!!suspended); },
});
