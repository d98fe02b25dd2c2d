// Browser build figures: code and content sizes; a first visit over the slow link (200 kB/s
// shared, 150 ms per response), watched from outside through screenshots: the page's first
// picture, the game's first frame, the bytes before it and in the first 30 s, and any file
// fetched twice; the time from navigation to the first frame on localhost; and the drawing time
// per frame at 1920x1080 with WebGL and with the software renderer side by side, in Debian's
// chromium. Beside wall times: the page's main-thread busy time and the machine's load.
//   node web/bench/web_bench.mjs [site folder] [frames]
import { readFileSync, readdirSync, statSync } from "node:fs";
import path from "node:path";
import { gzipSync } from "node:zlib";

import { launch } from "../tests/browser.mjs";
import { GamePage } from "../tests/game_page.mjs";
import os from "node:os";

import { SLOW_LINK, startServer } from "../tests/serve.mjs";
import { watchFirstVisit } from "../tests/slow_link.mjs";

const site = process.argv[2] || "build-web/site";
const frames = Number(process.argv[3] || 300);
const kb = (n) => (n / 1024).toFixed(0) + " KB";
const gz = (file) => gzipSync(readFileSync(path.join(site, file)), { level: 9 }).length;

function sizes() {
  const code = gz("puzzlezoo.wasm") + gz("puzzlezoo.js") + gz("game.js");
  const index = JSON.parse(readFileSync(path.join(site, "packages.json"), "utf8"));
  let all = 0;
  for (const f of readdirSync(path.join(site, "content"))) all += statSync(path.join(site, "content", f)).size;
  console.log(`code (wasm + js, gzipped)          ${kb(code)}   (wasm ${kb(gz("puzzlezoo.wasm"))}, js ${kb(gz("puzzlezoo.js") + gz("game.js"))})`);
  console.log(`content, all packages              ${kb(all)}`);
  for (const [name, p] of Object.entries(index.packages)) {
    console.log(`  ${name.padEnd(32)} ${kb(p.bytes)}  gzipped ${kb(gz(p.file))}`);
  }
}

async function firstFrame(context, url) {
  const g = await GamePage.open(context, url);
  await g.waitForLog("web: first frame ");
  const figures = await g.page.evaluate(() => {
    const before = performance.getEntriesByType("resource").filter((e) => e.responseEnd <= window.pzFirstFrameMs);
    const nav = performance.getEntriesByType("navigation")[0];
    const bytes = before.reduce((n, e) => n + (e.encodedBodySize || 0), nav ? nav.encodedBodySize : 0);
    return { ms: window.pzFirstFrameMs, bytes, files: before.length + 1 };
  });
  await g.page.close();
  return figures;
}

// Drawing time per frame (draw list and renderer, every frame drawn) and the frame interval.
async function drawTimes(context, url) {
  const g = await GamePage.open(context, url);
  await g.waitForActive("Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard[3]");
  return g.page.evaluate((n) => new Promise((resolve) => {
    Module._pz_draw_ms(1);
    const draws = [];
    const stamps = [];
    const step = (t) => {
      stamps.push(t);
      draws.push(Module._pz_draw_ms(1));
      if (stamps.length < n) requestAnimationFrame(step);
      else {
        Module._pz_draw_ms(0);
        draws.sort((a, b) => a - b);
        const mean = draws.reduce((a, b) => a + b, 0) / draws.length;
        const interval = (stamps[stamps.length - 1] - stamps[0]) / (stamps.length - 1);
        resolve({ mean, median: draws[draws.length >> 1], p95: draws[Math.floor(draws.length * 0.95)], interval,
                  renderer: Module.UTF8ToString(Module._pz_renderer()),
                  size: `${document.getElementById("game").width}x${document.getElementById("game").height}` });
      }
    };
    requestAnimationFrame(step);
  }), frames);
}

async function slowFirstVisit() {
  const slow = await startServer(site, { link: SLOW_LINK });
  const b = await launch({ webgl: true, viewport: { width: 844, height: 390 } });
  try {
    const load = os.loadavg()[0];
    let cdp = null;
    const onPage = async (page) => {
      cdp = await page.context().newCDPSession(page);
      await cdp.send("Performance.enable");
    };
    const v = await watchFirstVisit(b.context, slow, slow.url, { timeout: 30000, onPage });
    const left = 30000 - (v.firstFrame ?? 30000);
    if (left > 0) await v.game.page.waitForTimeout(left);
    const { metrics } = await cdp.send("Performance.getMetrics");
    const busy = (metrics.find((m) => m.name === "TaskDuration") || { value: NaN }).value;
    const fetched = v.fetched();
    const twice = v.twice();
    const s = (ms) => (ms === null ? "never" : (ms / 1000).toFixed(2) + " s");
    console.log(`slow link, first visit (phone 844x390, service worker on; load ${load.toFixed(1)} on ${os.cpus().length} cores):`);
    console.log(`  first picture (page's loading picture) ${s(v.firstPicture)}`);
    console.log(`  the game's first frame               ${s(v.firstFrame)}, ${kb(v.bytesBeforeFirstFrame ?? 0)} sent before it`);
    console.log(`  sent in the first 30 s                ${kb(v.bytesWithin(30000))} in ${fetched.length} files; fetched twice: ${twice.length ? twice.join(", ") : "none"}`);
    console.log(`  page main thread busy in those 30 s   ${busy.toFixed(2)} s`);
  } finally {
    await b.close();
    await slow.close();
  }
}

sizes();
await slowFirstVisit();
const server = await startServer(site);
try {
  const b = await launch({ webgl: true });
  try {
    const cold = await firstFrame(b.context, server.url + "?nosw");
    console.log(`first frame after navigation       ${cold.ms.toFixed(0)} ms, ${kb(cold.bytes)} in ${cold.files} files before it`);
  } finally {
    await b.close();
  }
  console.log(`drawing per frame at 1920x1080 (${frames} frames, mode 0 board):`);
  for (const [label, query] of [["webgl", ""], ["software", "&renderer=software"]]) {
    const b = await launch({ webgl: true, viewport: { width: 1920, height: 1080 } });
    try {
      const t = await drawTimes(b.context, server.url + "?nosw&scene=Game_Mode_0" + query);
      console.log(`  ${label.padEnd(9)} (${t.renderer}, ${t.size})  mean ${t.mean.toFixed(2)} ms  median ${t.median.toFixed(2)} ms  p95 ${t.p95.toFixed(2)} ms  frame interval ${t.interval.toFixed(1)} ms`);
    } finally {
      await b.close();
    }
  }
} finally {
  await server.close();
}
