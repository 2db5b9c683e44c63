// What only a browser shows: the save across reloads, the offline start from the worker, a
// touch on a phone-sized screen, and the same game as the desktop binary for one script and
// seed. Prints the page's figures as "figure:" lines.
// node web_test.js --web out/web --binary build/src/quendo-hangman --source .
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const driver = require("./driver.js");

const opt = (name) => {
  const at = process.argv.indexOf(name);
  return at > 0 ? path.resolve(process.argv[at + 1]) : null;
};
const WEB = opt("--web");
const BINARY = opt("--binary");
const SOURCE = opt("--source") || path.resolve(__dirname, "../..");
const EPOCH = 1772452800;  // the e2e tests' wall clock: 2026-03-02 12:00 UTC

// A match of one known word, so a tap has a known answer: the BR content with its word
// lists replaced by "ovo", as the match tests do it.
const SAVE = { languageSelected: "BR", privacyPolicy: true, version: "", idCategory: 1 };
const KEY_O = [538, 749];  // the O key of the match keyboard (logical units)

function fixtureFiles(root) {
  const files = {};
  const data = root + "/data";
  for (const sub of ["graphic", "audio", "font", "privacy"]) files[`${data}/${sub}`] = { link: `/data/${sub}` };
  for (const sub of ["translate", "level.json", "keySpecial.json"]) {
    files[`${data}/json/${sub}`] = { link: `/data/json/${sub}` };
  }
  for (const code of ["ES", "FR", "IT", "US"]) {
    files[`${data}/json/categorias/${code}`] = { link: `/data/json/categorias/${code}` };
  }
  files[`${data}/json/categorias/BR/categorias.json`] =
    JSON.stringify({ categories: [{ name: "Ovo", file: "ovo" }] });
  files[`${data}/json/categorias/BR/ovo.json`] = JSON.stringify(["ovo"]);
  return files;
}

// The same fixture on the host, for the desktop binary.
function hostFixture(root) {
  for (const [p, content] of Object.entries(fixtureFiles(root))) {
    fs.mkdirSync(path.dirname(p), { recursive: true });
    if (typeof content === "string") fs.writeFileSync(p, content);
    else fs.symlinkSync(path.join(SOURCE, content.link), p);
  }
}

function traceOf(files, file) {
  const b64 = files[file];
  if (!b64) return [];
  return Buffer.from(b64, "base64").toString("utf8").split("\n").filter((l) => l.trim())
    .map((l) => JSON.parse(l));
}

// 8-bit RGB/RGBA PNG -> {width, height, channels, pixels}.
function readPng(buffer) {
  let pos = 8, width = 0, height = 0, type = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const kind = buffer.toString("ascii", pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      type = body[9];
    } else if (kind === "IDAT") idat.push(body);
    pos += 12 + length;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x++) {
      const v = raw[y * (stride + 1) + 1 + x];
      const a = x >= bpp ? out[y * stride + x - bpp] : 0;
      const b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? out[(y - 1) * stride + x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[y * stride + x] = (v + p) & 0xff;
    }
  }
  return { width, height, channels: bpp, pixels: out };
}

let server, browser;
test.before(async () => {
  server = await driver.serve(WEB);
  browser = await driver.launch();
});
test.after(async () => {
  await browser.close();
  server.close();
});

const waitExit = (page, ms = 120000) => page.waitForFunction(
  () => String(window.qhState).startsWith("exit:"), null, { timeout: ms, polling: 50 });

async function saveIn(page) {
  return page.evaluate(() => {
    const FS = window.Module.FS;
    for (const app of FS.readdir("/persist")) {
      const p = `/persist/${app}/GameData.json`;
      try { return JSON.parse(FS.readFile(p, { encoding: "utf8" })); } catch (e) { /* next */ }
    }
    return null;
  });
}

test("first load, then a start with the network off from the offline copy", async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 960 } });
  const page = await context.newPage();
  const sentBefore = server.stats.sent;
  const args = encodeURIComponent("--frames 90");
  await page.goto(server.url + "index.html?args=" + args);
  await page.waitForFunction(() => window.qhState !== "loading", null, { timeout: 60000 });
  // The first frame is drawn on the animation frame after the game started.
  const firstFrameMs = await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))));
  await waitExit(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  const firstLoad = server.stats.sent - sentBefore;
  console.log(`figure: first load ${(firstLoad / 1048576).toFixed(2)} MB on the wire (gzip), ` +
              `start to first frame ${firstFrameMs.toFixed(0)} ms`);
  assert.ok(firstLoad <= 8 * 1048576, `first load ${firstLoad} bytes`);

  const requests = server.stats.requests.length;
  await context.setOffline(true);
  server.setOffline(true);
  try {
    await page.reload();
    await waitExit(page);
  } finally {
    server.setOffline(false);
  }
  assert.strictEqual(await page.evaluate(() => window.qhState), "exit:0");
  assert.deepStrictEqual(server.stats.requests.slice(requests), [], "the offline start was served");
  await context.close();
});

// Online, the start after a new build runs it; offline, the copy the new worker made.
test("a new build replaces the offline copy on the next start", async () => {
  // A copy of the build whose stamp changes, as a new build's would.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qh-web-"));
  fs.cpSync(WEB, dir, { recursive: true });
  const local = await driver.serve(dir);
  const context = await browser.newContext();
  const page = await context.newPage();
  const version = () => page.evaluate(() => QH_VERSION);
  const cacheNames = () => page.evaluate(() => caches.keys());
  try {
    await page.goto(local.url + "index.html?args=" + encodeURIComponent("--headless --frames 5"));
    await waitExit(page);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 30000 });
    const old = await version();
    for (const file of ["index.html", "sw.js"]) {
      const p = path.join(dir, file);
      fs.writeFileSync(p, fs.readFileSync(p, "utf8").split(old).join("newbuild0001"));
    }
    for (const file of ["quendo-hangman.js", "quendo-hangman.wasm", "quendo-hangman-first.data"]) {
      fs.utimesSync(path.join(dir, file), new Date(), new Date());
    }
    await page.reload();
    await waitExit(page);
    assert.strictEqual(await version(), "newbuild0001");
    assert.strictEqual(await page.evaluate(() => window.qhState), "exit:0");
    // The new worker takes over and the old build's cache goes.
    const until = Date.now() + 30000;
    while (JSON.stringify(await cacheNames()) !== '["quendo-hangman-newbuild0001"]') {
      assert.ok(Date.now() < until, `caches ${JSON.stringify(await cacheNames())}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    const requests = local.stats.requests.length;
    await context.setOffline(true);
    local.setOffline(true);
    await page.reload();
    await waitExit(page);
    assert.strictEqual(await version(), "newbuild0001");
    assert.strictEqual(await page.evaluate(() => window.qhState), "exit:0");
    assert.deepStrictEqual(local.stats.requests.slice(requests), [], "the offline start was served");
  } finally {
    await context.close();
    local.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// A new player's first visit on a phone line (Chromium's emulation of 40 ms and 9 Mbit/s, a
// fresh profile, the gzip server): what comes before the first frame, and all that is
// fetched in the first 20 s, the worker's too. How soon the first frame is up depends on the
// machine as much: bench/web-first-visit.js measures it (the goal: 3 s on this line), with
// the bytes by kind, also on a slow 3G line.
test("a first visit meets the phone budget", async () => {
  const r = await driver.firstVisit(browser, server, "40ms-9mbit", 20000);
  console.log(`figure: first visit: first frame at ${r.firstFrameMs.toFixed(0)} ms after ` +
              `${(r.toFirstFrame.total / 1e6).toFixed(2)} MB; ${(r.serverSent / 1e6).toFixed(2)} MB in 20 s`);
  assert.ok(r.toFirstFrame.total <= 2.0e6, `${r.toFirstFrame.total} bytes before the first frame`);
  assert.ok(r.serverSent <= 4.5e6, `${r.serverSent} bytes in the first 20 s`);
  // The music came after the first frame, and all of it within the 20 s.
  assert.ok(!r.toFirstFrame.music, "music before the first frame");
  assert.ok(r.inWatch.music > 0, "no music in the first 20 s");
  assert.ok(r.laterIn, "the pictures of the screens further in did not come in 20 s");
});

// What the first screens show comes before the game starts, whatever comes after it.
test("the first screens' pictures and a new player's character come before the start", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  await page.route(/-(rest|person-[a-z]+)\.data/, (route) => route.abort());
  try {
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 60000 });
    const listed = fs.readFileSync(path.join(SOURCE, "web/first-pictures.txt"), "utf8").split("\n")
      .filter((l) => l && !l.startsWith("#"));
    listed.push("data/graphic/hi/person/prisioneiro/title.png");
    const missing = await page.evaluate((files) => files.filter((f) => {
      try { return window.Module.FS.stat("/" + f).size === 0; } catch (e) { return true; }
    }), listed);
    assert.deepStrictEqual(missing, []);
    assert.strictEqual(await page.evaluate(() => window.Module.FS.analyzePath("/data/graphic/hi/shop").exists),
                       false, "the shop's pictures came before the start");
  } finally {
    await context.close();
  }
});

test("Chromium finds the page installable", async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "qh-profile-"));
  const context = await driver.launchProfile(profile, { viewport: { width: 390, height: 844 },
                                                       isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  const page = context.pages()[0] || await context.newPage();
  try {
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 60000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    const cdp = await context.newCDPSession(page);
    const manifest = await cdp.send("Page.getAppManifest");
    assert.deepStrictEqual(manifest.errors, [], JSON.stringify(manifest.errors));
    const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
    assert.deepStrictEqual(installabilityErrors, []);
  } finally {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
});

// A new build found while the title shows is announced there; a tap on the note starts it.
// The new worker waits while the old one serves the running game (the browser lets it take
// over only once the old one is idle, which this game's own fetches can put off for good):
// the note must come all the same, and the tap must run the new build.
test("the title announces a new version, and a tap there starts it", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qh-web-"));
  fs.cpSync(WEB, dir, { recursive: true });
  const local = await driver.serve(dir);
  const viewport = { width: 390, height: 844 };
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  try {
    const args = encodeURIComponent("--start-scene gameTitle --offline --frames 100000");
    await page.goto(local.url + "index.html?args=" + args);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
    // A later start, from the offline copy's worker, while a new build is published.
    await page.reload();
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 30000 });
    const old = await page.evaluate(() => QH_VERSION);
    for (const file of ["index.html", "sw.js"]) {
      const p = path.join(dir, file);
      let text = fs.readFileSync(p, "utf8").split(old).join("newbuild0002");
      if (file === "sw.js") text = text.replace("await self.skipWaiting();", "");
      fs.writeFileSync(p, text);
    }
    const published = Date.now();
    // Asked again until the worker sees it: the page's own check at its start may still be
    // running, and it read the old files. A headless Chromium runs no update check until it
    // counts its own start as done, about a minute after its first page when that page never
    // goes idle (a loaded machine has been seen to take two).
    const until = published + 180000;
    while (!(await page.evaluate(() => window.Module.qhUpdateReady === true))) {
      assert.ok(Date.now() < until, "no new version announced");
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update())
        .catch(() => {}));
      await new Promise((resolve) => setTimeout(resolve, 500));
    }
    console.log(`figure: a new version announced ${((Date.now() - published) / 1000).toFixed(1)} s after it was published`);
    await frames(page, 10);
    assert.strictEqual(await page.evaluate(() => QH_VERSION), old, "applied before the player asked");
    // The hardest start for the new build: under the old worker, with the new one waiting
    // behind it. The browser lets a worker that asks to take over do so once the old one is
    // idle, which may come before the new page or after it; here the published worker waits
    // for the old one's last page, and another page of the game's stays open.
    const other = await context.newPage();
    await other.goto(local.url + "icons/icon-192.png");
    // The note under the sun, above the play button (logical 535, 420).
    const box = contentBox(viewport, 1);
    const reloaded = page.waitForEvent("load", { timeout: 30000 });
    const before = local.stats.requests.length;
    await page.touchscreen.tap(box.x + 535 * box.scale, box.y + 420 * box.scale);
    await reloaded;
    assert.strictEqual(await page.evaluate(() => QH_VERSION), "newbuild0002");
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 30000 });
    const serving = await page.evaluate(() => new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      navigator.serviceWorker.controller.postMessage("version", [channel.port2]);
    }));
    assert.strictEqual(serving, old, "the old worker was not the one serving the new page");
    // The new build does not announce itself, and starts from its worker's copy: nothing that
    // worker fetched comes down again.
    await frames(page, 30);
    assert.notStrictEqual(await page.evaluate(() => window.Module.qhUpdateReady), true, "the new build announced itself");
    const again = local.stats.requests.slice(before)
      .filter((p) => /^\/quendo-hangman(-first\.data)?\.(js|wasm|data)$/.test(p));
    assert.deepStrictEqual(again, [], "the new build's files were downloaded twice");
  } finally {
    await context.close();
    local.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

// The browser out of room for the save: said once, and the game goes on saving and playing.
test("a save the browser has no room for is said once, and play goes on", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true, deviceScaleFactor: 2 });
  const page = await context.newPage();
  await page.addInitScript(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException("the quota is used up", "QuotaExceededError");
    };
  });
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, {
    noServiceWorker: true, script: "",
    args: ["--start-scene", "gameSettings", "--offline", "--seed", "1", "--clock", String(EPOCH),
           "--frames", "100000"],
  });
  try {
    await page.goto(server.url + "index.html");
    const note = page.locator("#note");
    await note.waitFor({ state: "visible", timeout: 30000 });
    assert.match(await note.textContent(), /no room left to keep your progress/);
    await page.evaluate(() => { document.getElementById("note").hidden = true; });
    // Another save (the sound switch), refused too: no second note, the game runs on.
    const saves = async () => (await pageTrace(page)).split("\n").filter((l) => l.includes('"save"')).length;
    const before = await saves();
    const box = contentBox({ width: 390, height: 844 }, 1);
    await page.touchscreen.tap(box.x + 220 * box.scale, box.y + 630 * box.scale);
    await page.waitForFunction((n) => {
      const t = window.Module.FS.readFile("/automation/trace.jsonl", { encoding: "utf8" });
      return t.split("\n").filter((l) => l.includes('"save"')).length > n;
    }, before, { timeout: 20000 });
    await frames(page, 30);
    assert.strictEqual(await note.isVisible(), false);
    assert.strictEqual(await page.evaluate(() => window.qhState), "running");
  } finally {
    await context.close();
  }
});

// The installed app's shortcuts open their screens, once the first-run screens are behind; the
// page speaks the player's language.
test("a shortcut opens its screen once the policy is accepted", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  const opened = async (query) => {
    await page.goto(server.url + "index.html?" + query + "&args=" +
                    encodeURIComponent("--trace /tmp/trace.jsonl --offline"));
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 60000 });
    await frames(page, 5);
    return page.evaluate(() => window.Module.FS.readFile("/tmp/trace.jsonl", { encoding: "utf8" })
      .split("\n").filter((l) => l.includes('"type":"scene"')).map((l) => JSON.parse(l).name));
  };
  try {
    // A first visit: the shortcut leads through the first-run screens as any start does.
    assert.deepStrictEqual(await opened("open=gameMyWords"), ["gameSplash"]);
    // The policy accepted and a language chosen, as the save in IndexedDB records them.
    await page.evaluate(() => {
      const file = "/persist/quendo-hangman/GameData.json";
      const save = JSON.parse(window.Module.FS.readFile(file, { encoding: "utf8" }));
      Object.assign(save, { privacyPolicy: true, languageSelected: "FR", language: "FR" });
      window.Module.FS.writeFile(file, JSON.stringify(save));
      return window.Module.qhPersist();
    });
    assert.deepStrictEqual(await opened("open=gameMyWords"), ["gameMyWords"]);
    assert.strictEqual(await page.evaluate(() => document.documentElement.lang), "fr",
                       "the page's language is the player's");
    assert.deepStrictEqual(await opened("open=gameTwoPlayers"), ["gameTwoPlayers"]);
    assert.deepStrictEqual(await opened("open=gameShop"), ["gameSplash"], "only the shortcuts' screens");
  } finally {
    await context.close();
  }
});

// After the first finished match (booked by its result screen) the page asks the browser to
// keep the save, once.
test("the first finished match asks the browser to keep the save", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.qhPersistAsked = 0;
    navigator.storage.persist = () => { window.qhPersistAsked++; return Promise.resolve(true); };
  });
  const files = fixtureFiles("/res");
  files["/persist/quendo-hangman/GameData.json"] = JSON.stringify(SAVE);
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, {
    noServiceWorker: true, files,
    // "ovo" won, its result booked, then another match started and left unfinished.
    script: "wait 30\nkey o\nkey v\nwait 400\n",
    args: ["--resources", "/res", "--start-scene", "gamePlay", "--offline", "--seed", "1",
           "--clock", String(EPOCH), "--frames", "100000"],
  });
  try {
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.qhState === "running", null, { timeout: 60000 });
    assert.strictEqual(await page.evaluate(() => window.qhPersistAsked), 0, "asked before any match");
    await page.waitForFunction(() => window.qhPersistAsked > 0, null, { timeout: 60000 });
    await frames(page, 120);
    assert.strictEqual(await page.evaluate(() => window.qhPersistAsked), 1);
  } finally {
    await context.close();
  }
});

test("a reload keeps the save in IndexedDB", async () => {
  const context = await browser.newContext();
  const page = await context.newPage();
  const url = server.url + "index.html?args=" + encodeURIComponent("--headless --frames 5");
  await page.goto(url);
  await waitExit(page);
  const first = await saveIn(page);
  assert.ok(first, "no save after the first start");
  await page.reload();
  await waitExit(page);
  const second = await saveIn(page);
  assert.strictEqual(second.countRating, first.countRating + 1);
  await context.close();
});

// Nearest logical pixel of `ref` (640 x 960) under each device pixel of the content box of
// `shot` (a page screenshot at device pixels), over a grid of samples: the mean and the share
// of samples off by more than 40 in a channel. Edges differ where the page draws finer.
function compareContent(shot, ref, box) {
  let sum = 0, off = 0, n = 0;
  for (let ly = 1; ly < 960; ly += 3) {
    for (let lx = 1; lx < 640; lx += 3) {
      const sx = Math.floor(box.x + (lx + 0.5) * box.scale);
      const sy = Math.floor(box.y + (ly + 0.5) * box.scale);
      if (sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height) { off++; n++; continue; }
      const a = (sy * shot.width + sx) * shot.channels;
      const b = (ly * ref.width + lx) * ref.channels;
      let worst = 0;
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(shot.pixels[a + c] - ref.pixels[b + c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 40) off++;
      n++;
    }
  }
  return { mean: sum / (3 * n), offShare: off / n };
}

// Sharpness: the summed squares of the steps between neighbouring pixels of a box of the
// content, in the shot and in the reference scaled up to the same size as a browser scales a
// canvas drawn at CSS pixels (bilinear). Drawn at the device's pixels, edges are steeper: the
// same rise in fewer, larger steps.
const pixelAt = (picture) => (x, y) => {
  const a = (y * picture.width + x) * picture.channels;
  return [picture.pixels[a], picture.pixels[a + 1], picture.pixels[a + 2]];
};
const bilinear = (picture, box) => (x, y) => {
  const fx = Math.max(0, Math.min(638.999, (x + 0.5 - box.x) / box.scale - 0.5));
  const fy = Math.max(0, Math.min(958.999, (y + 0.5 - box.y) / box.scale - 0.5));
  const x0 = Math.floor(fx), y0 = Math.floor(fy), tx = fx - x0, ty = fy - y0;
  const at = pixelAt(picture);
  const [p00, p10, p01, p11] = [at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)];
  return [0, 1, 2].map((c) => (p00[c] * (1 - tx) + p10[c] * tx) * (1 - ty) +
                              (p01[c] * (1 - tx) + p11[c] * tx) * ty);
};
function detailOf(sample, x0, y0, w, h) {
  let total = 0;
  for (let y = y0; y < y0 + h; y++) {
    let left = sample(x0, y);
    for (let x = x0 + 1; x < x0 + w; x++) {
      const here = sample(x, y);
      for (let c = 0; c < 3; c++) total += (here[c] - left[c]) ** 2;
      left = here;
    }
  }
  return total;
}

// The letterboxed content's box in the page's device pixels, inside the safe area (CSS px).
function contentBox(viewport, ratio, safe = {}) {
  const [top, right, bottom, left] = [safe.top || 0, safe.right || 0, safe.bottom || 0, safe.left || 0];
  const w = viewport.width - left - right, h = viewport.height - top - bottom;
  const scale = Math.min(w / 640, h / 960);
  // The screen starts on a whole device pixel.
  return { x: Math.floor((left + (w - 640 * scale) / 2) * ratio),
           y: Math.floor((top + (h - 960 * scale) / 2) * ratio), scale: scale * ratio };
}

const pageTrace = (page) => page.evaluate(() => {
  try {
    return window.Module.FS.readFile("/automation/trace.jsonl", { encoding: "utf8" });
  } catch (e) { return ""; }
});
const frames = (page, n) => page.evaluate((n) => new Promise((resolve) => {
  const tick = () => (--n > 0 ? requestAnimationFrame(tick) : resolve());
  requestAnimationFrame(tick);
}), n);

// The first screen a new player sees, on the desktop binary (headless) as the reference.
const SELECTOR_ARGS = ["--start-scene", "gameLanguageSelector", "--offline", "--seed", "3",
                       "--clock", String(EPOCH)];
let selectorShot = null;
function desktopSelector() {
  if (selectorShot) return selectorShot;
  const box = fs.mkdtempSync(path.join(os.tmpdir(), "qh-ref-"));
  try {
    fs.writeFileSync(box + "/script.txt", `wait 90\nshot ${box}/shot.png\n`);
    execFileSync(BINARY, ["--headless", "--documents", box + "/doc", "--temp", box + "/tmp",
                          ...SELECTOR_ARGS, "--script", box + "/script.txt"], { stdio: "ignore" });
    selectorShot = readPng(fs.readFileSync(box + "/shot.png"));
  } finally {
    fs.rmSync(box, { recursive: true, force: true });
  }
  return selectorShot;
}

// Each screen: the page's own screenshot against the desktop's shot of the same screen,
// then a tap on a language, after a turn to landscape and back for one of them.
const SCREENS = [
  { ratio: 1, viewport: { width: 390, height: 844 } },
  { ratio: 1.5, viewport: { width: 390, height: 844 } },
  { ratio: 2, viewport: { width: 390, height: 844 } },
  { ratio: 2.625, viewport: { width: 412, height: 915 } },
  { ratio: 3, viewport: { width: 390, height: 844 }, rotate: { width: 844, height: 390 } },
  // On its side, the notch at the left and the home bar below: the game keeps inside them,
  // also once the insets change without a resize (turned onto its other side, the bar gone).
  { ratio: 3, viewport: { width: 844, height: 390 }, safe: { left: 47, right: 47, bottom: 21 },
    moved: { right: 47 } },
];
for (const screen of SCREENS) {
  const safe = screen.safe ? " inside a notch and a home bar" : "";
  test(`the page shows the whole game, sharp, at ratio ${screen.ratio}${safe}, and a tap lands on it`,
       { skip: !BINARY }, async () => {
    const ref = desktopSelector();
    const context = await browser.newContext({ viewport: screen.viewport, hasTouch: true,
                                               isMobile: true, deviceScaleFactor: screen.ratio });
    const page = await context.newPage();
    const cdp = screen.safe ? await context.newCDPSession(page) : null;
    const setInsets = (safe) => cdp.send("Emulation.setSafeAreaInsetsOverride",
                                         { insets: { top: 0, left: 0, bottom: 0, right: 0, ...safe } });
    if (screen.safe) await setInsets(screen.safe);
    await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, {
      noServiceWorker: true, args: [...SELECTOR_ARGS, "--documents", "/doc", "--frames", "100000"],
      script: "",
    });
    try {
      await page.goto(server.url + "index.html");
      await page.waitForFunction(() => window.qhState === "running", null, { timeout: 60000 });
      await frames(page, 90);
      const looks = async (viewport, what, safe = {}) => {
        const shot = readPng(await page.screenshot());
        assert.strictEqual(shot.width, Math.round(viewport.width * screen.ratio), what);
        const box = contentBox(viewport, screen.ratio, safe);
        const m = compareContent(shot, ref, box);
        console.log(`figure: ${what}: mean difference ${m.mean.toFixed(2)}, ` +
                    `${(m.offShare * 100).toFixed(2)} % of samples off`);
        assert.ok(m.mean < 6 && m.offShare < 0.03, `${what}: ${JSON.stringify(m)}`);
        // The picture's outermost rows and columns are the screen's, never a line left to
        // neither the band nor the screen (an edge halfway through a pixel did that).
        const at = pixelAt(shot), want = pixelAt(ref);
        // (The canvas holds whole pixels: at 2.625 the page's last half pixel is not its.)
        const lastX = Math.floor(viewport.width * screen.ratio) - 1;
        const lastY = Math.floor(viewport.height * screen.ratio) - 1;
        const top = Math.floor(box.y), bottom = Math.min(lastY, Math.ceil(box.y + 960 * box.scale) - 1);
        const left = Math.floor(box.x), right = Math.min(lastX, Math.ceil(box.x + 640 * box.scale) - 1);
        const edges = [];
        for (let l = 8; l < 632; l += 8) {
          const x = Math.floor(box.x + (l + 0.5) * box.scale);
          edges.push([x, top, l, 0], [x, bottom, l, 959]);
        }
        for (let l = 8; l < 952; l += 8) {
          const y = Math.floor(box.y + (l + 0.5) * box.scale);
          edges.push([left, y, 0, l], [right, y, 639, l]);
        }
        for (const [x, y, lx, ly] of edges) {
          const a = at(x, y), b = want(lx, ly);
          const d = Math.max(...[0, 1, 2].map((c) => Math.abs(a[c] - b[c])));
          assert.ok(d < 60, `${what}: edge pixel (${x}, ${y}) is ${a}, the screen's ${b}`);
        }
        if (process.env.QH_KEEP_SHOTS) {
          fs.writeFileSync(`${process.env.QH_KEEP_SHOTS}/page-${what.replace(/[^\w.]+/g, "-")}.png`,
                           await page.screenshot());
        }
        // The caption "Italiano" (logical 250..420 x 595..640), sharp at the screen's density.
        if (screen.ratio >= 2) {
          const x0 = Math.round(box.x + 250 * box.scale), y0 = Math.round(box.y + 595 * box.scale);
          const w = Math.round(170 * box.scale), h = Math.round(45 * box.scale);
          const mine = detailOf(pixelAt(shot), x0, y0, w, h);
          const scaled = detailOf(bilinear(ref, box), x0, y0, w, h);
          console.log(`figure: ${what}: detail ${(mine / scaled).toFixed(2)} x the 1:1 picture's`);
          // A page drawing at CSS pixels scales a picture of 0.6 logical units a pixel up, far
          // below this; at 1.25 pixels a unit the 1:1 picture scaled up is only slightly softer.
          assert.ok(mine > 1.04 * scaled, `${what}: no finer than the 1:1 picture (${mine} / ${scaled})`);
        }
      };
      const shape = screen.viewport.width < screen.viewport.height ? "portrait" : "landscape";
      await looks(screen.viewport, `ratio ${screen.ratio} ${shape}${safe}`, screen.safe);
      let insets = screen.safe;
      if (screen.moved) {
        insets = screen.moved;
        // No resize tells the page (none comes with it, as on those phones).
        const seen = page.evaluate(() => new Promise((resolve) => {
          window.addEventListener("resize", () => resolve(true), { once: true });
          setTimeout(resolve, 2000, false);
        }));
        await setInsets(insets);
        assert.strictEqual(await seen, false, "the insets' change came with a resize");
        await frames(page, 10);
        await looks(screen.viewport, `ratio ${screen.ratio} ${shape} with the insets moved`, insets);
      }
      if (screen.rotate) {
        await page.setViewportSize(screen.rotate);
        await frames(page, 10);
        await looks(screen.rotate, `ratio ${screen.ratio} landscape`);
        await page.setViewportSize(screen.viewport);
        await frames(page, 10);
      }
      // "Italiano": the save takes the language of the plate under the finger.
      const box = contentBox(screen.viewport, screen.ratio, insets);
      await page.touchscreen.tap((box.x + 320 * box.scale) / screen.ratio,
                                 (box.y + 615 * box.scale) / screen.ratio);
      await page.waitForFunction(() => {
        try {
          return window.Module.FS.readFile("/automation/trace.jsonl", { encoding: "utf8" })
            .includes("gamePrivacityPolice");
        } catch (e) { return false; }
      }, null, { timeout: 20000 });
      const save = await page.evaluate(() =>
        JSON.parse(window.Module.FS.readFile("/doc/GameData.json", { encoding: "utf8" })));
      assert.strictEqual(save.languageSelected, "IT");
    } finally {
      await context.close();
    }
  });
}

// The phone's back gesture is the game's back key; the page stays until the game quits.
test("history back is the back key, and leaves only where the game quits", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true, deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, {
    noServiceWorker: true, script: "",
    args: ["--start-scene", "gameSettings", "--offline", "--seed", "1", "--clock", String(EPOCH),
           "--documents", "/doc", "--frames", "100000"],
    files: { "/doc/GameData.json": JSON.stringify(SAVE) },
  });
  try {
    const before = server.url + "manifest.webmanifest";  // the page the player came from
    await page.goto(before);
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.qhState === "running", null, { timeout: 60000 });
    await frames(page, 60);
    await page.evaluate(() => history.back());
    // The settings' back key leads to the title, on the same page and the same game.
    await page.waitForFunction(() => {
      try {
        return window.Module.FS.readFile("/automation/trace.jsonl", { encoding: "utf8" })
          .includes('"name":"gameTitle"');
      } catch (e) { return false; }
    }, null, { timeout: 20000 });
    assert.match(page.url(), /index\.html$/);
    assert.strictEqual(await page.evaluate(() => window.qhState), "running");
    await frames(page, 60);
    // On the title the back key quits the game, and the page lets the player go back.
    await page.evaluate(() => history.back());
    await page.waitForURL(before, { timeout: 20000 });
  } finally {
    await context.close();
  }
});

test("a tap on a phone-sized screen plays the letter under it", async () => {
  const viewport = { width: 390, height: 844 };
  const context = await browser.newContext({ viewport, hasTouch: true, isMobile: true,
                                             deviceScaleFactor: 3 });
  const page = await context.newPage();
  const files = fixtureFiles("/res");
  files["/doc/GameData.json"] = JSON.stringify(SAVE);
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, {
    noServiceWorker: true, files,
    args: ["--resources", "/res", "--documents", "/doc", "--start-scene", "gamePlay", "--offline",
           "--seed", "1", "--clock", String(EPOCH), "--trace", "/automation/trace.jsonl",
           "--frames", "240"],
  });
  await page.goto(server.url + "index.html");
  // The match is on when its scene line is in the trace; the game turns once per animation
  // frame, so 60 of them take it well past the keyboard's guard of 20 frames.
  await page.waitForFunction(() => {
    try {
      return window.Module.FS.readFile("/automation/trace.jsonl", { encoding: "utf8" })
        .includes('"gamePlay"');
    } catch (e) { return false; }
  }, null, { timeout: 60000 });
  await page.evaluate(() => new Promise((resolve) => {
    let left = 60;
    const tick = () => (--left > 0 ? requestAnimationFrame(tick) : resolve());
    requestAnimationFrame(tick);
  }));
  // The game fills the viewport at the 640 x 960 shape, centred.
  const scale = Math.min(viewport.width / 640, viewport.height / 960);
  const x = (viewport.width - 640 * scale) / 2 + KEY_O[0] * scale;
  const y = (viewport.height - 960 * scale) / 2 + KEY_O[1] * scale;
  await page.touchscreen.tap(x, y);
  await waitExit(page);
  const trace = traceOf(await driver.collect(page, ["/automation"]), "/automation/trace.jsonl");
  const keys = trace.filter((t) => t.type === "sound" && t.id === "key");
  assert.strictEqual(keys.length, 1, JSON.stringify(trace));
  // Drawn at the screen's density, not stretched from CSS pixels.
  const backing = await page.evaluate(() => [canvas.width, canvas.height]);
  assert.deepStrictEqual(backing, [viewport.width * 3, viewport.height * 3]);
  await context.close();
});

test("the same script and seed play the same game as the desktop binary", { skip: !BINARY }, async () => {
  const box = fs.mkdtempSync(path.join(os.tmpdir(), "qh-parity-"));
  try {
    const script = "wait 25\nkey e\nkey a\ntap 538 749\nkey s\nwait 20\nshot " + box + "/shot.png\n" +
                   "key o\nkey r\nkey i\nwait 200\n";
    const args = (res) => ["--headless", "--documents", box + "/doc", "--temp", box + "/tmp",
                           "--seed", "7", "--clock", String(EPOCH), "--start-scene", "gamePlay",
                           "--offline", ...(res ? ["--resources", res] : [])];
    // The real content: the word comes from the game's own random draw.
    fs.mkdirSync(box + "/doc", { recursive: true });
    fs.writeFileSync(box + "/doc/GameData.json", JSON.stringify(SAVE));
    fs.writeFileSync(box + "/script.txt", script);
    execFileSync(BINARY, [...args(null), "--script", box + "/script.txt",
                          "--trace", box + "/trace.jsonl"], { stdio: "ignore" });
    const desktop = fs.readFileSync(box + "/trace.jsonl", "utf8").split("\n").filter((l) => l)
      .map((l) => JSON.parse(l));
    const desktopShot = readPng(fs.readFileSync(box + "/shot.png"));

    const run = await driver.runGame(browser, server.url, {
      args: args(null), script, files: { [box + "/doc/GameData.json"]: JSON.stringify(SAVE) },
      collect: ["/automation", box],
    });
    assert.strictEqual(run.status, 0, run.stderr);
    assert.deepStrictEqual(traceOf(run.files, "/automation/trace.jsonl"), desktop);
    const webBytes = Buffer.from(run.files[box + "/shot.png"], "base64");
    if (process.env.QH_KEEP_SHOTS) {
      fs.copyFileSync(box + "/shot.png", process.env.QH_KEEP_SHOTS + "/desktop.png");
      fs.writeFileSync(process.env.QH_KEEP_SHOTS + "/browser.png", webBytes);
    }
    const webShot = readPng(webBytes);
    assert.strictEqual(webShot.width, desktopShot.width);
    assert.strictEqual(webShot.height, desktopShot.height);
    let worst = 0, off = 0;
    const n = webShot.width * webShot.height;
    for (let i = 0; i < n; i++) {
      for (let c = 0; c < 3; c++) {
        const d = Math.abs(webShot.pixels[i * webShot.channels + c] -
                           desktopShot.pixels[i * desktopShot.channels + c]);
        worst = Math.max(worst, d);
        if (d > 3) off++;
      }
    }
    // Both draw with SDL's software renderer; rounding may differ by a few steps.
    assert.ok(off <= n * 3 * 0.001, `${off} channel values differ by more than 3 (worst ${worst})`);
  } finally {
    fs.rmSync(box, { recursive: true, force: true });
  }
});

test("a match runs in a window (and its frame rate)", async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 960 } });
  const page = await context.newPage();
  const files = fixtureFiles("/res");
  files["/doc/GameData.json"] = JSON.stringify(SAVE);
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, {
    noServiceWorker: true, files,
    args: ["--resources", "/res", "--documents", "/doc", "--start-scene", "gamePlay", "--offline",
           "--seed", "1", "--frames", "900"],
  });
  await page.goto(server.url + "index.html");
  await page.waitForFunction(() => window.qhState === "running");
  await page.waitForTimeout(1500);
  // The game turns once per animation frame, so their rate is its frame rate.
  const fps = await page.evaluate(() => new Promise((resolve) => {
    let frames = 0;
    const t0 = performance.now();
    const tick = () => {
      frames++;
      if (performance.now() - t0 < 3000) requestAnimationFrame(tick);
      else resolve(frames * 1000 / (performance.now() - t0));
    };
    requestAnimationFrame(tick);
  }));
  // A figure to report, not a test: it depends on the machine and its load.
  console.log(`figure: ${fps.toFixed(1)} frames a second during a match (headless Chromium, WebGL)`);
  // F12 hands the screenshot over as a download.
  const download = page.waitForEvent("download", { timeout: 20000 });
  await page.keyboard.press("F12");
  assert.match((await download).suggestedFilename(), /^quendo-hangman.*\.png$/);
  await context.close();
});

// The accessible layer beside the canvas, as Chromium's accessibility tree shows it to a
// screen reader: the screen's name in a heading and in the polite live region, an assertive
// region for alerts. The browser's reduced-motion setting reaches the game.
test("a screen reader finds the screen's name beside the canvas", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 },
                                             reducedMotion: "reduce" });
  const page = await context.newPage();
  try {
    await page.goto(server.url + "index.html?args=" +
                    encodeURIComponent("--trace /tmp/trace.jsonl --accessibility --offline"));
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 60000 });
    await frames(page, 5);
    const cdp = await context.newCDPSession(page);
    await cdp.send("Accessibility.enable");
    let nodes = [];
    for (let tries = 0; tries < 50; tries++) {
      ({ nodes } = await cdp.send("Accessibility.getFullAXTree"));
      if (nodes.some((n) => n.role && n.role.value === "status" && n.childIds && n.childIds.length)) break;
      await page.waitForTimeout(100);
    }
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const text = (n) => [n.name && n.name.value, ...(n.childIds || []).map((c) => byId.get(c))
      .filter(Boolean).map(text)].filter(Boolean).join(" ");
    const role = (r) => nodes.filter((n) => !n.ignored && n.role && n.role.value === r);
    assert.ok(role("heading").some((n) => text(n).includes("gameSplash")),
              "a heading names the screen: " + role("heading").map(text));
    const status = role("status");
    assert.ok(status.some((n) => text(n).includes("gameSplash")),
              "the polite live region says it: " + status.map(text));
    assert.ok(status.some((n) => (nodes.find((m) => m === n).properties || [])
      .some((p) => p.name === "live" && p.value.value === "polite")), "polite");
    assert.ok(role("alert").length >= 1, "an assertive region waits for alerts");
    const trace = await page.evaluate(() => window.Module.FS.readFile("/tmp/trace.jsonl",
      { encoding: "utf8" }).split("\n").filter((l) => l).map((l) => JSON.parse(l)));
    assert.deepStrictEqual(trace.filter((l) => l.type === "reducedMotion").map((l) => l.on), [true],
                           "the browser's reduced motion reaches the game");
  } finally {
    await context.close();
  }
});

// A gamepad the browser reports plays the game: a stand-in for navigator.getGamepads (a
// "standard" pad whose buttons the test presses) moves the focus over an alert's buttons,
// as the page's accessible layer and the trace show.
test("a gamepad moves the focus", async () => {
  const context = await browser.newContext({ viewport: { width: 640, height: 960 } });
  const page = await context.newPage();
  const files = fixtureFiles("/res");
  files["/doc/GameData.json"] = JSON.stringify(SAVE);
  await page.addInitScript((a) => {
    window.QH_AUTOMATION = a;
    const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
    const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                  timestamp: 1, axes: [0, 0, 0, 0], buttons };
    // The page reads a pad's state only when its timestamp moves.
    window.qhPadButton = (i, down) => {
      buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
      pad.timestamp += 16;
    };
    Object.defineProperty(navigator, "getGamepads", { configurable: true, value: () => [pad] });
  }, {
    noServiceWorker: true, files,
    args: ["--resources", "/res", "--documents", "/doc", "--start-scene", "gameSettings",
           "--offline", "--seed", "1", "--accessibility", "--trace", "/tmp/trace.jsonl"],
  });
  const focusLines = () => page.evaluate(() => window.Module.FS.readFile("/tmp/trace.jsonl",
    { encoding: "utf8" }).split("\n").filter((l) => l).map((l) => JSON.parse(l))
    .filter((l) => l.type === "a11y" && l.kind === "focus").map((l) => l.text));
  const press = async (button) => {
    await page.evaluate((b) => window.qhPadButton(b, true), button);
    await frames(page, 4);
    await page.evaluate((b) => window.qhPadButton(b, false), button);
    await frames(page, 4);
  };
  try {
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.qhState === "running");
    await frames(page, 40);  // past the screen's guard against early taps
    await page.mouse.click(100, 755);  // notifications off: the screen asks first (OK, Cancel)
    await frames(page, 10);
    const opened = await focusLines();
    assert.ok(opened.length >= 1, "the alert takes the focus: " + JSON.stringify(opened));
    const first = await page.locator("#qh-a11y p").textContent();
    assert.strictEqual(first, opened[opened.length - 1]);
    // d-pad right: after a tap the first press shows the ring where the focus is, the next
    // one moves it.
    await press(15);
    assert.deepStrictEqual(await focusLines(), opened);
    await press(15);
    const moved = await focusLines();
    assert.strictEqual(moved.length, opened.length + 1, JSON.stringify(moved));
    assert.notStrictEqual(moved[moved.length - 1], first);
    assert.strictEqual(await page.locator("#qh-a11y p").textContent(), moved[moved.length - 1],
                       "the accessible layer names the button the pad moved to");
  } finally {
    await context.close();
  }
});

// The browser's reduced-motion setting is followed while the game runs, both ways.
test("prefers-reduced-motion reaches a running game", async () => {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  const motion = () => page.evaluate(() => window.Module.FS.readFile("/tmp/trace.jsonl",
    { encoding: "utf8" }).split("\n").filter((l) => l).map((l) => JSON.parse(l))
    .filter((l) => l.type === "reducedMotion").map((l) => l.on));
  try {
    await page.goto(server.url + "index.html?args=" +
                    encodeURIComponent("--trace /tmp/trace.jsonl --accessibility --offline"));
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined, null, { timeout: 60000 });
    await frames(page, 5);
    assert.deepStrictEqual(await motion(), [], "off while the page does not ask for it");
    await page.emulateMedia({ reducedMotion: "reduce" });
    await frames(page, 40);  // it is read again every 30 frames
    assert.deepStrictEqual(await motion(), [true]);
    await page.emulateMedia({ reducedMotion: "no-preference" });
    await frames(page, 40);
    assert.deepStrictEqual(await motion(), [true, false]);
  } finally {
    await context.close();
  }
});
