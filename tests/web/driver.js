// Drives out/web/ in Debian's Chromium for the tests: a loopback static server, one browser,
// and a fresh browser profile per run. Used two ways:
//   node driver.js --serve DIR          one JSON request a line on stdin, one answer a line
//   require("./driver.js")              from the browser test files (web_test.js)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
  ".ogg": "audio/ogg",
};
// Already compressed: sent as they are, as any server would.
const COMPRESSED = new Set([".png", ".ogg", ".webp"]);

// A static server like any other: gzip where the client asks for it, Last-Modified for the
// browser's cache. `sent` counts the bytes on the wire.
function serve(root) {
  const stats = { sent: 0, requests: [], refused: [] };
  let offline = false;
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://localhost");
    // The network off for everyone, the worker too (the browser's own offline switch leaves
    // the worker's fetches through): the connection drops.
    if (offline) {
      stats.refused.push(url.pathname);
      req.socket.destroy();
      return;
    }
    let file = path.normalize(decodeURIComponent(url.pathname)).replace(/^(\.\.[/\\])+/, "");
    if (file.endsWith("/")) file += "index.html";
    const full = path.join(root, file);
    if (!full.startsWith(path.resolve(root) + path.sep) || !fs.existsSync(full) ||
        !fs.statSync(full).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const stat = fs.statSync(full);
    let body = fs.readFileSync(full);
    const headers = {
      "Content-Type": TYPES[path.extname(full)] || "application/octet-stream",
      "Last-Modified": stat.mtime.toUTCString(),
    };
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "") && !COMPRESSED.has(path.extname(full))) {
      body = zlib.gzipSync(body, { level: 9 });
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    stats.sent += body.length;
    stats.requests.push(url.pathname);
    res.writeHead(200, headers);
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, stats,
                setOffline: (off) => { offline = off; }, close: () => server.close() });
    });
  });
}

function chromiumPath() {
  if (process.env.QH_CHROMIUM) return process.env.QH_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (set QH_CHROMIUM)");
}

const BROWSER_ARGS = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                      "--autoplay-policy=no-user-gesture-required", "--no-sandbox"];

async function launch() {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: BROWSER_ARGS });
}

// A browser on a profile of its own in `dir` (not incognito: installing needs a real profile).
async function launchProfile(dir, options = {}) {
  return chromium.launchPersistentContext(dir, {
    executablePath: chromiumPath(), headless: true, args: BROWSER_ARGS, ...options,
  });
}

// Reads back every file below the given folders of the page's file system.
async function collect(page, roots) {
  return page.evaluate((roots) => {
    const out = {};
    const FS = window.Module.FS || window.FS;
    const walk = (dir) => {
      let names;
      try { names = FS.readdir(dir); } catch (e) { return; }
      for (const name of names) {
        if (name === "." || name === "..") continue;
        const p = dir + "/" + name;
        const st = FS.lstat(p);
        if (FS.isDir(st.mode)) walk(p);
        else if (FS.isFile(st.mode)) {
          const bytes = FS.readFile(p);
          let bin = "";
          for (let i = 0; i < bytes.length; i += 0x8000) {
            bin += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
          }
          out[p] = btoa(bin);
        }
      }
    };
    for (const r of roots) walk(r.replace(/\/$/, ""));
    return out;
  }, roots);
}

// One run of the game: a new profile, the automation hand-off, wait for the quit.
async function runGame(browser, baseUrl, request) {
  const context = await browser.newContext({
    viewport: request.viewport || { width: 640, height: 960 },
    hasTouch: !!request.touch, isMobile: !!request.touch,
  });
  const page = await context.newPage();
  const automation = { args: request.args || [], files: request.files || {}, noServiceWorker: true };
  if (request.script !== undefined) automation.script = request.script;
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, automation);
  const started = Date.now();
  await page.goto(baseUrl + "index.html");
  let state;
  try {
    await page.waitForFunction(() => String(window.qhState).startsWith("exit:"), null,
                               { timeout: request.timeoutMs || 300000, polling: 100 });
    state = await page.evaluate(() => window.qhState);
  } catch (e) {
    state = "timeout";
  }
  const log = await page.evaluate(() => window.qhLog || { stdout: [], stderr: [] });
  const files = await collect(page, request.collect || []);
  await context.close();
  const status = state.startsWith("exit:") ? Number(state.slice(5)) : -1;
  return { status: Number.isNaN(status) ? -1 : status, state, ms: Date.now() - started,
           stdout: log.stdout.join("\n"), stderr: log.stderr.join("\n"), files };
}

async function mainLoop(root) {
  const server = await serve(root);
  const browser = await launch();
  const readline = require("readline").createInterface({ input: process.stdin });
  for await (const line of readline) {
    if (!line.trim()) continue;
    let answer;
    try {
      answer = await runGame(browser, server.url, JSON.parse(line));
    } catch (e) {
      answer = { status: -1, state: "driver", stdout: "", stderr: String(e.stack || e), files: {} };
    }
    process.stdout.write(JSON.stringify(answer) + "\n");
  }
  await browser.close();
  server.close();
}

// Lines of Chromium's network emulation (latency in ms, throughput in bytes a second).
const LINES = {
  "40ms-9mbit": { latency: 40, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 },
  // DevTools' "Slow 3G".
  "slow-3g": { latency: 2000, downloadThroughput: 400e3 / 8, uploadThroughput: 400e3 / 8 },
};

function kindOf(url) {
  const file = new URL(url).pathname;
  if (file.endsWith(".wasm")) return "wasm";
  if (file.endsWith(".data")) return "data";
  if (file.endsWith(".ogg")) return "music";
  if (file.endsWith(".js")) return "js";
  if (file.endsWith("/") || file.endsWith(".html")) return "page";
  return "other";
}

// A first visit on a fresh profile over an emulated line: the bytes on the wire until the
// first frame (by kind, from the browser's own accounting), the first frame's time, and
// every byte the server sent in the first `watchMs` (the worker's too).
async function firstVisit(browser, server, line, watchMs = 20000) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, hasTouch: true,
                                             isMobile: true, deviceScaleFactor: 3 });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", { offline: false, ...LINES[line] });
  const urls = new Map();
  const done = [];
  cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
  cdp.on("Network.loadingFinished", (e) => {
    if (urls.has(e.requestId)) done.push({ url: urls.get(e.requestId), bytes: e.encodedDataLength, at: Date.now() });
  });
  const sentBefore = server.stats.sent;
  const started = Date.now();
  try {
    await page.goto(server.url + "index.html");
    await page.waitForFunction(() => window.qhFirstFrameMs !== undefined || window.qhState !== "loading",
                               null, { timeout: 600000, polling: 20 });
    // An older page does not note the time: the first frame is up two animation frames on.
    const firstFrameMs = await page.evaluate(() => window.qhFirstFrameMs ?? new Promise((resolve) =>
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())))));
    const firstFrameAt = Date.now();
    const toFirstFrame = { total: 0 };
    for (const r of done.filter((r) => r.at <= firstFrameAt)) {
      const kind = kindOf(r.url);
      toFirstFrame[kind] = (toFirstFrame[kind] || 0) + r.bytes;
      toFirstFrame.total += r.bytes;
    }
    const left = watchMs - (Date.now() - started);
    if (left > 0) await page.waitForTimeout(left);
    const inWatch = { total: 0 };
    for (const r of done) {
      const kind = kindOf(r.url);
      inWatch[kind] = (inWatch[kind] || 0) + r.bytes;
      inWatch.total += r.bytes;
    }
    // The pictures of the screens further in are in (the page's own flag).
    const laterIn = await page.evaluate(() => typeof packages !== "undefined" && packages.allIn);
    return { line, firstFrameMs, toFirstFrame, inWatch, laterIn, serverSent: server.stats.sent - sentBefore };
  } finally {
    await context.close();
  }
}

module.exports = { serve, launch, launchProfile, runGame, collect, firstVisit, LINES };

if (require.main === module) {
  const at = process.argv.indexOf("--serve");
  if (at < 0) {
    console.error("usage: node driver.js --serve DIR");
    process.exit(2);
  }
  mainLoop(path.resolve(process.argv[at + 1])).catch((e) => {
    console.error(e);
    process.exit(1);
  });
}
