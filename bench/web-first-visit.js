// A player's first visit to the browser build, measured: on a fresh browser profile against a
// local gzip server, over Chromium's emulated 40 ms / 9 Mbit/s line and a slow 3G one, the
// bytes on the wire until the first frame by kind, the first frame's time, and the bytes
// fetched in the first 20 s. Figures only; tests/web/web_test.js holds the limits.
//   node bench/web-first-visit.js out/web [line ...]      (lines: 40ms-9mbit slow-3g)
// Needs tests/web's node modules (tests/web/run-tests installs them).
"use strict";
const path = require("path");
const driver = require(path.join(__dirname, "../tests/web/driver.js"));

const MB = (n) => (n / 1e6).toFixed(2) + " MB";  // 10^6 bytes
const byKind = (bytes) => Object.entries(bytes).filter(([k]) => k !== "total")
  .sort((a, b) => b[1] - a[1]).map(([k, v]) => `${k} ${MB(v)}`).join(", ");

async function main() {
  const web = path.resolve(process.argv[2] || "out/web");
  const lines = process.argv.length > 3 ? process.argv.slice(3) : Object.keys(driver.LINES);
  const server = await driver.serve(web);
  const browser = await driver.launch();
  try {
    for (const line of lines) {
      // The slow line needs more than 20 s for the first frame alone.
      const r = await driver.firstVisit(browser, server, line, line === "slow-3g" ? 0 : 20000);
      console.log(`${line}: first frame at ${(r.firstFrameMs / 1000).toFixed(2)} s after ` +
                  `${MB(r.toFirstFrame.total)} on the wire (${byKind(r.toFirstFrame)})`);
      if (line !== "slow-3g") {
        console.log(`${line}: first 20 s ${MB(r.serverSent)} sent by the server ` +
                    `(the page's own: ${byKind(r.inWatch)})`);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
