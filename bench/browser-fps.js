#!/usr/bin/env node
// The browser build's frame rate and main-thread load on a phone-sized page (390 x 844) in
// Debian's Chromium: the title and a match waiting for a letter, each measured unslowed (main
// thread busy, share of the wall time) and with the CPU slowed 4x through the DevTools
// protocol (Emulation.setCPUThrottlingRate), as a mid-range phone.
//
//   node bench/browser-fps.js [out/web]        (after `make web`; uses tests/web's driver)
"use strict";
const path = require("path");
const driver = require(path.join(__dirname, "..", "tests", "web", "driver.js"));

const WEB = path.resolve(process.argv[2] || path.join(__dirname, "..", "out", "web"));
const SAVE = JSON.stringify({ languageSelected: "BR", privacyPolicy: true, version: "",
                              language: "BR", countRating: 0, gameRated: true });
const SCREENS = [
  { name: "title", args: ["--start-scene", "gameTitle"] },
  // From the category screen's first sign into a match, which then waits for a letter.
  { name: "match", args: ["--start-scene", "gameCategory"], script: "wait 30\ntap 200 300\n" },
];
const WARM_MS = 3000;
const MEASURED_MS = 10000;

async function measure(browser, base, screen, throttle) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
  const page = await context.newPage();
  const automation = {
    args: screen.args.concat(["--documents", "/bench/doc", "--offline", "--seed", "1"]),
    files: { "/bench/doc/GameData.json": SAVE }, noServiceWorker: true,
  };
  // A script that never ends keeps the game running; without one the screen simply stays.
  if (screen.script) automation.script = screen.script + "wait 1000000\n";
  await page.addInitScript((a) => { window.QH_AUTOMATION = a; }, automation);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await page.goto(base + "index.html");
  await page.waitForFunction(() => window.qhState === "running", null, { timeout: 120000 });
  if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  await page.waitForTimeout(WARM_MS);
  const metric = async (name) =>
    (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  await page.evaluate(() => {
    window.__frames = 0;
    const tick = () => { window.__frames++; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const busy0 = await metric("TaskDuration");
  const t0 = Date.now();
  await page.waitForTimeout(MEASURED_MS);
  const busy1 = await metric("TaskDuration");
  const frames = await page.evaluate(() => window.__frames);
  const wall = (Date.now() - t0) / 1000;
  await context.close();
  // rAF counts the page's frames; the game turns once in each, so it is the game's rate.
  return { fps: frames / wall, busyPercent: (100 * (busy1 - busy0)) / wall };
}

(async () => {
  const server = await driver.serve(WEB);
  const base = server.url;
  const browser = await driver.launch();
  try {
    for (const screen of SCREENS) {
      const plain = await measure(browser, base, screen, 1);
      const slowed = await measure(browser, base, screen, 4);
      console.log(`${screen.name}: unslowed ${plain.fps.toFixed(1)} fps, main thread ` +
                  `${plain.busyPercent.toFixed(1)} % busy; CPU 4x slower ${slowed.fps.toFixed(1)} fps`);
    }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
