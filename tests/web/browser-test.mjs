// The web build in headless Chromium, driven as a person would: real mouse
// events on the canvas from the splash through the menu and the level select
// into the flavour scene, a bottle poured; the canvas then matches the
// headless game's picture of the same frame, fed the same touches at the same
// frames, and both games' state dumps are the same. Also: a setting and a finished treat survive a reload, the page's script API, and a
// `?script=` run writing its dumps to the console.
//
//   node tests/web/browser-test.mjs --web build/web --game build/game/zuvirazov [--out DIR]
// Exit 77 (skipped) when the web build, Chromium or the driver is missing.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, a, i, all) =>
  (a.startsWith('--') ? [...pairs, [a.slice(2), all[i + 1]]] : pairs), []));
const webDir = path.resolve(args.web || path.join(root, 'build/web/automation'));
const releaseDir = path.resolve(args['release-web'] || path.join(root, 'build/web/site'));
const game = path.resolve(args.game || path.join(root, 'build/game/zuvirazov'));
const chromiumPath = process.env.ZV_CHROMIUM || '/usr/bin/chromium';
const driver = path.join(root, 'tools/web/node_modules/playwright-core/index.mjs');

if (process.env.ZV_WEB_SKIPPED) {
  console.log(`SKIPPED: ${process.env.ZV_WEB_SKIPPED}`);
  process.exit(77);
}
function skip(why) {
  console.log(`SKIPPED: the browser test needs ${why}`);
  process.exit(77);
}
if (!fs.existsSync(path.join(webDir, 'index.html'))) skip(`the web build in ${webDir} (tools/web/build.sh)`);
if (!fs.existsSync(path.join(releaseDir, 'index.html'))) skip(`the release page in ${releaseDir} (tools/web/build.sh)`);
if (!fs.existsSync(chromiumPath)) skip(`Chromium at ${chromiumPath} (Debian package chromium)`);
if (!fs.existsSync(driver)) skip('playwright-core (tools/web/fetch-deps.sh)');
if (!fs.existsSync(game)) skip(`the native game at ${game}`);
const { chromium } = await import(driver);

const outDir = args.out ? path.resolve(args.out) : fs.mkdtempSync(path.join(os.tmpdir(), 'zv-web-test-'));
fs.mkdirSync(outDir, { recursive: true });
const W = 640, H = 1136;  // the device both games run at
const TIMEOUT = 60000;

// --- the page's server and the browser -------------------------------------------
// Each page folder on a server of its own (its own origin: its own service
// worker and saved game). `sent` collects the server's line for every response.
async function serve(dir) {
  const child = spawn('python3', [path.join(root, 'tools/web/serve.py'), '--port', '0', '--dir', dir, '--log'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  const sent = [];
  const url = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      const lines = text.split('\n');
      text = lines.pop();
      for (const line of lines) {
        const m = line.match(/^serving (http:\/\/127\.0\.0\.1:\d+\/)/);
        if (m) resolve(m[1]);
        const s = line.match(/^sent (\S+) (\d+) (\d+) (\S+)/);
        if (s) sent.push({ path: s[1], status: Number(s[2]), bytes: Number(s[3]), encoding: s[4] });
      }
    });
    child.on('exit', (code) => reject(new Error(`the server of ${dir} ended (${code})`)));
  });
  return { child, url, sent };
}
const servers = [];
const main = await serve(webDir);
servers.push(main);
const base = main.url;
const release = await serve(releaseDir);
servers.push(release);

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-chromium-'));
const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--no-first-run', '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');  // Chromium refuses root otherwise
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath, headless: true, args: flags,
  viewport: { width: W / 2, height: H / 2 }, deviceScaleFactor: 2,  // a phone: the page scales the canvas
});

let passed = 0, failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}\n     ${String(error && error.stack || error).split('\n').slice(0, 4).join('\n     ')}`);
  }
}
function expect(condition, message) { if (!condition) throw new Error(message); }

const query = 'device=640x1136&seed=1&date=2024-03-05';
async function openGame(page, extra = '') {
  await page.goto(`${base}index.html?${query}${extra}`);
  await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
}
const dump = async (page) => JSON.parse(await page.evaluate(() => zuvirazov.dump()));
const frames = (page) => page.evaluate(() => zuvirazov.frames());
const untilFrame = (page, n) =>
  page.waitForFunction((target) => zuvirazov.frames() >= target, n, { timeout: TIMEOUT, polling: 'raf' });
const nextFrame = async (page) => untilFrame(page, (await frames(page)) + 1);
const untilSeconds = (page, seconds) => untilFrame(page, Math.round(seconds * 60));

// Design units (origin bottom-left, as scripts give them) to the page's CSS pixels.
async function cssPoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return [r.left + x * r.width / W, r.top + (H - y) * r.height / H];
}
async function tap(page, x, y) {
  const [cx, cy] = await cssPoint(page, x, y);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  await nextFrame(page);
  await page.mouse.up();
}
async function drag(page, x1, y1, x2, y2, steps) {
  const [ax, ay] = await cssPoint(page, x1, y1);
  const [bx, by] = await cssPoint(page, x2, y2);
  await page.mouse.move(ax, ay);
  await page.mouse.down();
  for (let i = 1; i <= steps; i++) {
    await nextFrame(page);
    await page.mouse.move(ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps);
  }
  await page.mouse.up();
}

// The touches the page recorded, as a headless script: each at its own frame.
function replayScript(touches, shotFrame, shotPath) {
  const lines = [];
  let at = 0;
  const waitUntil = (frame) => {
    if (frame > at) lines.push(`wait ${((frame - at) / 60).toFixed(6)}`);
    at = Math.max(at, frame);
  };
  for (const t of touches) {
    waitUntil(t.frame);
    const verb = ['down', 'move', 'up', 'up'][t.phase];
    lines.push(`${verb} ${t.x.toFixed(3)} ${(H - t.y).toFixed(3)} ${t.finger}`);
  }
  waitUntil(shotFrame);
  lines.push(`shot ${shotPath}`);
  lines.push(`dump ${shotPath.replace(/\.png$/, '.json')}`);
  return lines.join('\n') + '\n';
}

// Share of pixels whose colour differs by more than `tolerance` in any channel.
async function pictureDifference(page, a, b, tolerance) {
  const urls = [a, b].map((file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64'));
  return page.evaluate(async ([ua, ub, tol]) => {
    const load = (url) => new Promise((ok, bad) => { const i = new Image(); i.onload = () => ok(i); i.onerror = bad; i.src = url; });
    const [ia, ib] = await Promise.all([load(ua), load(ub)]);
    if (ia.width !== ib.width || ia.height !== ib.height) return { size: [ia.width, ia.height, ib.width, ib.height] };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let differing = 0;
    for (let i = 0; i < pa.length; i += 4) {
      if (Math.abs(pa[i] - pb[i]) > tol || Math.abs(pa[i + 1] - pb[i + 1]) > tol || Math.abs(pa[i + 2] - pb[i + 2]) > tol) differing++;
    }
    return { share: differing / (pa.length / 4) };
  }, [...urls, tolerance]);
}

try {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(e.message));

  await check('a first start on a 10 Mbit/s link shows the loading screen at once, then the game', async () => {
    // A browser that never saw the game, Chromium's own throttling (CDP), the
    // release page as a family gets it. This browser has no service worker: the
    // worker's own downloads would bypass the page's throttling (the offline
    // check below has it); the files downloaded are the same.
    const fresh = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-chromium-first-'));
    const first = await chromium.launchPersistentContext(fresh, {
      executablePath: chromiumPath, headless: true, args: flags, serviceWorkers: 'block',
      viewport: { width: W / 2, height: H / 2 }, deviceScaleFactor: 2,
    });
    try {
      await first.addInitScript(() => { delete Navigator.prototype.serviceWorker; });
      const p = await first.newPage();
      const cdp = await first.newCDPSession(p);
      await cdp.send('Network.enable');
      await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
      await cdp.send('Network.emulateNetworkConditions',
        { offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 5e6 / 8 });
      const responses = new Map();
      cdp.on('Network.responseReceived', (e) => responses.set(e.requestId, {
        file: new URL(e.response.url).pathname.split('/').pop() || 'index.html',
        encoding: e.response.headers['Content-Encoding'] || e.response.headers['content-encoding'] || 'identity',
      }));
      cdp.on('Network.loadingFinished', (e) => {
        const r = responses.get(e.requestId);
        if (r) r.bytes = e.encodedDataLength;
      });
      await p.goto(`${release.url}index.html?device=${W}x${H}`, { waitUntil: 'commit' });
      const seen = await (await p.waitForFunction(() => {
        const l = document.getElementById('loading');
        return l && !l.hidden && l.getBoundingClientRect().height > 0 ? performance.now() : false;
      }, null, { timeout: TIMEOUT, polling: 10 })).jsonValue();
      await p.screenshot({ path: path.join(outDir, 'page-loading.png') });
      await p.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
      const at = await p.evaluate(() => ({ first: zuvirazov.firstFrameSinceNavigationMs, loading: zuvirazov.loading }));
      await p.screenshot({ path: path.join(outDir, 'page-first-frame.png') });
      const files = [...responses.values()].filter((r) => r.bytes !== undefined);
      let total = 0;
      for (const r of files) {
        total += r.bytes;
        console.log(`     ${r.file.padEnd(24)} ${String(r.bytes).padStart(9)} bytes (${r.encoding})`);
      }
      const beforeFirst = files.filter((r) => !/^zuvirazov-more\./.test(r.file)).reduce((a, r) => a + r.bytes, 0);
      console.log(`     before the first frame ${beforeFirst} bytes; the rest (zuvirazov-more.*) after it, ` +
        `every file there ${(at.loading.readyAt - at.first).toFixed(0)} ms after the first frame`);
      console.log(`     downloaded ${total} bytes in ${files.length} files; loading screen at ${seen.toFixed(0)} ms, ` +
        `first frame at ${at.first.toFixed(0)} ms after the navigation (10 Mbit/s, 20 ms)`);
      const bar = at.loading.progress;
      console.log(`     the game's script asked for at ${(at.loading.gameRequestedAt || 0).toFixed(0)} ms; the bundle's bar ` +
        `from ${bar.length ? bar[0].at.toFixed(0) : '-'} to ${bar.length ? bar[bar.length - 1].at.toFixed(0) : '-'} ms`);
      expect(seen < at.first, `the loading screen showed at ${seen} ms, the first frame at ${at.first} ms`);
      const moves = at.loading.progress;
      expect(moves.length > 1 && moves[0].at < at.first, `the bar did not move before the first frame: ${JSON.stringify(moves).slice(0, 200)}`);
      expect(moves[moves.length - 1].share > 0.99, `the bar ended at ${moves[moves.length - 1].share}`);
      expect(await p.evaluate(() => document.getElementById('loading').hidden), 'the loading screen stays over the game');
      const big = files.filter((r) => /\.(wasm|data|js)$/.test(r.file));
      expect(big.every((r) => r.encoding === 'gzip'), `not compressed: ${big.filter((r) => r.encoding !== 'gzip').map((r) => r.file)}`);
    } finally {
      await first.close();
      fs.rmSync(fresh, { recursive: true, force: true });
    }
  });

  await check('plays from the splash to a poured bottle with the mouse', async () => {
    await openGame(page);
    const firstFrame = await page.evaluate(() => zuvirazov.firstFrameMs);
    console.log(`     first frame ${firstFrame.toFixed(0)} ms after the page's script ran`);
    await untilSeconds(page, 8.0);          // the menu takes taps 5.1 s after it opens at 2.5 s
    const silent = await page.evaluate(() => zuvirazov.audio());
    expect(silent.context === 'none', `sound started before a touch: ${JSON.stringify(silent)}`);
    await tap(page, 317, 252);              // Play
    let t = (await frames(page)) / 60;
    await untilSeconds(page, t + 9.0);      // the loading bar, then the street pans to its last cart
    for (let i = 0; i < 4; i++) await drag(page, 60, 600, 610, 600, 18);  // back to the street's start
    t = (await frames(page)) / 60;
    await untilSeconds(page, t + 0.5);
    await tap(page, 320, 453);              // the first cart
    t = (await frames(page)) / 60;
    await untilSeconds(page, t + 4.5);      // into the flavour scene, its panel scrolled in
    expect((await dump(page)).scene === 'Candy_View_1', `the flavour scene is not running: ${(await dump(page)).scene}`);
    await tap(page, 50, 640);               // bottle 1
    t = (await frames(page)) / 60;
    await untilSeconds(page, t + 7.0);      // poured; Next shows 6.5 s after the tap
    const state = await dump(page);
    expect(state.scene === 'Candy_View_1', `scene ${state.scene}`);
    const poured = state.sounds.filter((s) => String(s.file || s.name || s).includes('Pouring Drink.mp3'));
    expect(poured.length === 1, `the pour's sound played ${poured.length} times: ${JSON.stringify(state.sounds).slice(0, 300)}`);
    expect(problems.length === 0, `page errors: ${problems.join('; ')}`);
    const sound = await page.evaluate(() => zuvirazov.audio());
    expect(sound.context === 'running' && /\.mp3$/.test(sound.music || ''), `sound after the touches: ${JSON.stringify(sound)}`);

    // The canvas at one exact frame, and the headless game at that frame.
    const shot = await page.evaluate(() => ({ frame: zuvirazov.frames(), dump: zuvirazov.dump(), png: document.getElementById('canvas').toDataURL('image/png') }));
    fs.writeFileSync(path.join(outDir, 'browser-poured.json'), shot.dump);
    const browserPng = path.join(outDir, 'browser-poured.png');
    fs.writeFileSync(browserPng, Buffer.from(shot.png.split(',')[1], 'base64'));
    await page.screenshot({ path: path.join(outDir, 'page-poured.png') });
    const touches = await page.evaluate(() => zuvirazov.touches);
    const headlessPng = path.join(outDir, 'headless-poured.png');
    const scriptFile = path.join(outDir, 'replay.txt');
    fs.writeFileSync(scriptFile, replayScript(touches, shot.frame, headlessPng));
    const run = spawnSync(game, ['--headless', '--device', `${W}x${H}`, '--seed', '1', '--date', '2024-03-05',
      '--data-dir', fs.mkdtempSync(path.join(os.tmpdir(), 'zv-headless-')), '--script', scriptFile], { encoding: 'utf8' });
    expect(run.status === 0, `the headless replay failed (${run.status}): ${run.stderr}`);
    const headlessDump = fs.readFileSync(headlessPng.replace(/\.png$/, '.json'), 'utf8');
    expect(JSON.stringify(JSON.parse(headlessDump)) === JSON.stringify(JSON.parse(shot.dump)),
      `the headless game's state differs from the page's at frame ${shot.frame} (dumps in ${outDir})`);
    const diff = await pictureDifference(page, browserPng, headlessPng, 24);
    expect(diff.share !== undefined, `the pictures differ in size: ${diff.size}`);
    console.log(`     ${(diff.share * 100).toFixed(2)}% of the pixels differ from the headless picture`);
    expect(diff.share < 0.02, `${(diff.share * 100).toFixed(2)}% of the pixels differ (pictures in ${outDir})`);
  });

  await check('a setting and a saved picture survive a reload', async () => {
    const result = await page.evaluate(() => zuvirazov.run('store isMusicOn bool false\nshot /data/treat-test.png'));
    expect(result.ok, result.error);
    expect(await page.evaluate(() => zuvirazov.persist()), 'the saved game was not written');
    await page.reload();
    await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
    const store = (await dump(page)).store;
    expect(store.isMusicOn === false, `isMusicOn after the reload: ${JSON.stringify(store.isMusicOn)}`);
    const picture = await page.evaluate(() => Module.FS.analyzePath('/data/treat-test.png').exists);
    expect(picture, 'a picture saved in the writable folder is gone after the reload');
  });

  await check('a finished treat stays in the gallery across a reload', async () => {
    // The walk of the headless demo of cart 3 (the watermelon, whose eating
    // scene follows its one recipe scene), played by the page from its start.
    const data = fs.mkdtempSync(path.join(os.tmpdir(), 'zv-demo-'));
    const demo = spawnSync(game, ['--headless', '--device', `${W}x${H}`, '--seed', '1', '--date', '2024-03-05',
      '--demo', '3', '--data-dir', data], { encoding: 'utf8' });
    expect(demo.status === 0, `the headless demo failed (${demo.status}): ${demo.stderr}`);
    const walk = fs.readFileSync(path.join(data, 'demo', 'script.txt'), 'utf8')
      .split('\n').filter((line) => !/^\s*(shot|dump)\b/.test(line)).join('\n');
    await page.reload();
    await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
    const played = await page.evaluate((lines) => zuvirazov.run(lines), walk);
    expect(played.ok, played.error);
    let gallery = (await dump(page)).gallery;
    expect(gallery && gallery.count === 1 && gallery.newest.recipe === 4,
      `the gallery after the watermelon: ${JSON.stringify(gallery)}`);
    expect(await page.evaluate(() => zuvirazov.persist()), 'the saved game was not written');
    await page.reload();
    await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
    gallery = (await dump(page)).gallery;
    expect(gallery && gallery.count === 1, `the gallery after the reload: ${JSON.stringify(gallery)}`);
    const kept = await page.evaluate((g) => [g.picture, g.thumbnail].every((f) => Module.FS.analyzePath('/data/' + f).exists),
      gallery.newest);
    expect(kept, 'the treat\'s files are gone after the reload');
    const shown = await page.evaluate(() => zuvirazov.run('open Gallery\nwait 1\ndump -'));
    expect(shown.ok && shown.dumps[0].scene === 'Gallery', `open Gallery: ${JSON.stringify(shown).slice(0, 200)}`);
    fs.rmSync(data, { recursive: true, force: true });
  });

  await check('a damaged saved game is moved aside and the game starts afresh', async () => {
    const written = await page.evaluate(async () => {
      Module.FS.writeFile('/data/store.sqlite', 'this is not a database, it is a drawing of a cat');
      return zuvirazov.persist();
    });
    expect(written, 'the damaged file was not written');
    await page.reload();
    await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
    const files = await page.evaluate(() => Module.FS.readdir('/data'));
    expect(files.some((f) => /^store\.sqlite\.corrupt-\d+$/.test(f)), `files: ${files}`);
    const store = (await dump(page)).store;
    expect(store.isMusicOn !== false, `the old setting is still read: ${JSON.stringify(store.isMusicOn)}`);
  });

  await check('the back key and the browser\'s back on the menu ask before the game ends', async () => {
    await untilSeconds(page, 8.0);
    const asked = [];
    page.once('dialog', (d) => { asked.push(d.message()); d.dismiss(); });
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => true);
    expect(asked.length === 1 && /leave the game/.test(asked[0]), `the question: ${JSON.stringify(asked)}`);
    const goingOn = await frames(page);
    await untilFrame(page, goingOn + 5);  // "no": the game goes on
    // The browser's own back asks the same; "yes" ends the game and the page says so.
    const askedAgain = [];
    page.once('dialog', (d) => { askedAgain.push(d.message()); d.accept(); });
    await page.evaluate(() => history.back());
    await page.waitForSelector('#notice:not([hidden])', { timeout: TIMEOUT });
    expect(askedAgain.length === 1, 'the browser\'s back did not ask');
    await page.reload();  // the game starts again for the next checks
    await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
  });

  await check('every sound of the bundle decodes in the browser as it is', async () => {
    const result = await page.evaluate(async () => {
      const files = Module.FS.readdir('/assets').filter((f) => /\.mp3$/i.test(f));
      const ctx = new OfflineAudioContext(1, 1, 44100);
      const bad = [];
      for (const f of files) {
        const bytes = Module.FS.readFile('/assets/' + f);
        try {
          const buffer = await ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength));
          if (!(buffer.duration > 0)) bad.push(f + ' (empty)');
        } catch (e) { bad.push(f); }
      }
      return { count: files.length, bad };
    });
    expect(result.count > 0, 'no sounds in the bundle');
    expect(result.bad.length === 0, `sounds that do not decode: ${result.bad.join(', ')}`);
  });

  await check('a shared picture is offered as a download under its own name', async () => {
    const [download] = await Promise.all([
      page.waitForEvent('download', { timeout: TIMEOUT }),
      page.evaluate(() => {
        Module.FS.writeFile('/data/shared-test.png', Module.FS.readFile('/assets/Main_Candy_Box.png'));
        return Module.zv.download('/data/shared-test.png');
      }),
    ]);
    expect(download.suggestedFilename() === 'shared-test.png', `offered as ${download.suggestedFilename()}`);
  });

  await check('the canvas keeps the device\'s shape in any window, centred', async () => {
    for (const [w, h] of [[800, 600], [300, 900]]) {
      await page.setViewportSize({ width: w, height: h });
      const scale = Math.min(w / W, h / H);
      // The page refits on the window's resize event.
      await page.waitForFunction((want) => Math.abs(document.getElementById('canvas').getBoundingClientRect().height - want) <= 1,
        H * scale, { timeout: 5000 }).catch(() => {});
      const r = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
      expect(Math.abs(r.width - W * scale) <= 1 && Math.abs(r.height - H * scale) <= 1, `${w}x${h}: ${r.width}x${r.height}`);
      expect(Math.abs(r.left - (w - r.width) / 2) <= 1 && Math.abs(r.top - (h - r.height) / 2) <= 1, `${w}x${h}: at ${r.left},${r.top}`);
    }
    await page.setViewportSize({ width: W / 2, height: H / 2 });
    await page.waitForFunction((want) => Math.abs(document.getElementById('canvas').getBoundingClientRect().height - want) <= 1,
      H / 2, { timeout: TIMEOUT });
  });

  await check('two fingers on a touch screen are two touches', async () => {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const recorded = await page.evaluate(() => zuvirazov.touches.length);
    const [ax, ay] = await cssPoint(page, 200, 300);
    const [bx, by] = await cssPoint(page, 440, 300);
    const point = (x, y, id) => ({ x, y, id, radiusX: 1, radiusY: 1, force: 1 });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(ax, ay, 1)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point(ax, ay, 1), point(bx, by, 2)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [point(ax, ay - 20, 1), point(bx, by - 20, 2)] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await nextFrame(page);
    const touches = (await page.evaluate(() => zuvirazov.touches)).slice(recorded);
    const downs = touches.filter((t) => t.phase === 0).map((t) => t.finger);
    const ups = touches.filter((t) => t.phase === 2 || t.phase === 3).map((t) => t.finger);
    expect(JSON.stringify(downs) === '[0,1]', `fingers down: ${JSON.stringify(touches)}`);
    expect(JSON.stringify(ups.sort()) === '[0,1]', `fingers up: ${JSON.stringify(touches)}`);
    expect(Math.abs(touches.find((t) => t.finger === 1).x - 440) < 2, `the second finger: ${JSON.stringify(touches)}`);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: false });
    await cdp.detach();
  });

  await check('the page hidden and shown sends the game to the background and back', async () => {
    const volumes = async () => (await dump(page)).volumes;
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const before = await volumes();
    expect(before.music > 0, `music is silent before: ${JSON.stringify(before)}`);
    await setHidden(true);
    const hidden = await volumes();
    expect(hidden.music === 0 && hidden.effects === 0, `hidden: ${JSON.stringify(hidden)}`);
    await setHidden(false);
    const shown = await volumes();
    expect(shown.music === before.music, `shown again: ${JSON.stringify(shown)}`);
  });

  await check('the picture comes back after the browser takes the GL context away', async () => {
    const lit = () => page.evaluate(() => {
      const c = document.createElement('canvas');
      c.width = 64; c.height = 64;
      const g = c.getContext('2d');
      g.drawImage(document.getElementById('canvas'), 0, 0, 64, 64);
      const d = g.getImageData(0, 0, 64, 64).data;
      let bright = 0;
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > 60) bright++;
      return bright / (64 * 64);
    });
    await page.evaluate(() => {
      window.zvLoseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      zvLoseContext.loseContext();
    });
    const stopped = await frames(page);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    expect((await frames(page)) === stopped, 'frames ran without a context');
    await page.evaluate(() => zvLoseContext.restoreContext());
    await untilFrame(page, stopped + 10);
    const share = await lit();
    expect(share > 0.5, `only ${(share * 100).toFixed(0)}% of the canvas is drawn after the context came back`);
  });

  await check('run() runs lines at once and names a bad one', async () => {
    const good = await page.evaluate(() => zuvirazov.run('dump -\nwait 1\ndump -'));
    expect(good.ok && good.dumps.length === 2, JSON.stringify(good).slice(0, 200));
    const took = good.dumps[1].time - good.dumps[0].time;
    expect(Math.abs(took - 1) < 1e-3, `"wait 1" took ${took} s of the game's clock`);
    const bad = await page.evaluate(() => zuvirazov.run('wait 1\nfly away'));
    expect(!bad.ok && /line 2/.test(bad.error), `a bad line: ${JSON.stringify(bad)}`);
  });

  await check('?script= runs in real time and writes its dumps to the console', async () => {
    const other = await context.newPage();
    const dumps = [];
    other.on('console', (m) => { if (m.text().startsWith('zuvirazov-dump ')) dumps.push(m.text()); });
    await openGame(other, '&script=' + encodeURIComponent('wait 0.5\ndump -\nwait 0.5\ndump -'));
    await other.waitForFunction(() => zuvirazov.frames() >= 75, null, { timeout: TIMEOUT });
    // The console's events reach the driver on their own time: wait for them, a while at most.
    for (const end = Date.now() + 5000; dumps.length < 2 && Date.now() < end;) await other.evaluate(() => 0);
    expect(dumps.length === 2, `${dumps.length} dump lines`);
    const first = JSON.parse(dumps[0].slice('zuvirazov-dump '.length));
    expect(Math.abs(first.time - 0.5) < 0.02, `first dump at ${first.time}`);
    // A link's script may not write over the saved game.
    await other.goto(`${base}index.html?${query}&script=` + encodeURIComponent('wait 1\ndump /data/store.sqlite'));
    await other.waitForSelector('#notice:not([hidden])', { timeout: TIMEOUT });
    const notice = await other.textContent('#notice');
    expect(/line 2.*only below \/tmp/.test(notice), `the page says: ${notice}`);
    await other.close();
  });

  await check('a release page ignores the automation entries of its address and run(), saying so once', async () => {
    const rel = await context.newPage();
    const lines = [];
    rel.on('console', (m) => lines.push(m.text()));
    await rel.goto(`${release.url}index.html?device=${W}x${H}&seed=7&date=2020-01-01&ads=admob=fail&script=` +
      encodeURIComponent('store isMusicOn bool false\ndump -'));
    await rel.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
    await untilFrame(rel, 30);
    const tried = [];
    for (let i = 0; i < 2; i++) tried.push(await rel.evaluate(() => zuvirazov.run('store isMusicOn bool false')));
    for (const end = Date.now() + 2000; lines.filter((l) => /release page/.test(l)).length < 2 && Date.now() < end;) await rel.evaluate(() => 0);
    const ignoring = lines.filter((l) => /release page ignores/.test(l));
    expect(ignoring.length === 1 && /\?script=, \?ads=, \?date=, \?seed=/.test(ignoring[0]), `the console: ${JSON.stringify(lines)}`);
    expect(!lines.some((l) => l.startsWith('zuvirazov-dump ')), 'the address\'s script ran');
    expect(tried.every((r) => !r.ok), `run() ran: ${JSON.stringify(tried)}`);
    expect(lines.filter((l) => /does not run script lines/.test(l)).length === 1, `run()'s refusal: ${JSON.stringify(lines)}`);
    expect(await rel.evaluate(() => typeof Module._zv_web_run) === 'undefined', 'the release game exports run()');
    const state = await dump(rel);
    expect(state.store.isMusicOn !== false, `a setting was written: ${JSON.stringify(state.store.isMusicOn)}`);
    await rel.close();
  });

  await check('with the network gone the game starts from its offline copy and plays to the first recipe', async () => {
    const cached = await page.evaluate(async () => {
      const name = (await caches.keys()).find((n) => n.startsWith('zuvirazov-'));
      if (!name) return null;
      return (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname.split('/').pop());
    });
    expect(cached, 'the page keeps no offline copy');
    const wanted = ['index.html', 'zuvirazov-page.js', 'zuvirazov.js', 'zuvirazov.wasm', 'zuvirazov.data', 'manifest.webmanifest'];
    expect(wanted.every((f) => cached.includes(f)), `the offline copy holds ${cached}`);
    // The driver cuts the network, and the server is gone too.
    main.child.kill();
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.zuvirazov && window.zuvirazov.ready, null, { timeout: TIMEOUT });
    expect(await page.evaluate(() => navigator.onLine) === false, 'the browser still says it is online');
    const played = await page.evaluate((lines) => zuvirazov.run(lines), [
      'wait 8', 'tap 317 252', 'wait 9',
      'drag 60 600 610 600 0.3', 'drag 60 600 610 600 0.3', 'drag 60 600 610 600 0.3', 'drag 60 600 610 600 0.3',
      'wait 0.5', 'tap 320 453', 'wait 4.5'].join('\n'));
    expect(played.ok, played.error);
    const state = await dump(page);
    expect(state.scene === 'Candy_View_1', `offline, the game is in ${state.scene}`);
    expect(state.missing.length === 0, `missing offline: ${state.missing}`);
    await context.setOffline(false);
  });
} finally {
  await context.close();
  for (const s of servers) s.child.kill();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(`pictures in ${outDir}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
