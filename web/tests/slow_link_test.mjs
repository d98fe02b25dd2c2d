// A first visit over a slow link (200 kB/s shared by every response, 150 ms before each; the
// throttling server in serve.mjs, since the browser's own throttling would not slow the service
// worker), watched from outside through screenshots: from 1.5 s on the screen always shows a
// picture (the page's own loading picture, then the game), the game's first frame follows, and no
// file is fetched twice, neither by the page nor by its service worker.
//   node --test web/tests/slow_link_test.mjs   (PZ_SITE names the built site; default build-web/site)
import assert from "node:assert/strict";
import { test } from "node:test";

import { SITE, launch } from "./browser.mjs";
import { SLOW_LINK, startServer } from "./serve.mjs";
import { watchFirstVisit } from "./slow_link.mjs";

test("on a slow link the screen is never black after 1.5 s and no file is fetched twice", async () => {
  const server = await startServer(SITE, { link: SLOW_LINK });
  const browser = await launch({ webgl: true, viewport: { width: 844, height: 390 } });
  try {
    // Watched until a few seconds past the first frame: by then the service worker is in and the
    // page fetches the rest (the world map's pictures, the first location, the boards' files).
    const visit = await watchFirstVisit(browser.context, server, server.url, { timeout: 30000, after: 6000 });
    console.log(`# first picture after ${visit.firstPicture} ms, the game's first frame after ${visit.firstFrame} ms, ` +
      `${Math.round(visit.bytesBeforeFirstFrame / 1024)} KB before it`);
    const black = visit.shots.filter(([ms, kind]) => ms >= 1500 && kind === "blank").map(([ms]) => ms);
    assert.deepEqual(black, [], "a flat or black screen at these times (ms)");
    assert.ok(visit.firstPicture !== null && visit.firstPicture < 1500, `the first picture came after ${visit.firstPicture} ms`);
    assert.notEqual(visit.firstFrame, null, "the game's first frame never came");
    assert.deepEqual(visit.twice(), [], "fetched twice");
    assert.ok(visit.fetched().some((e) => e.path === "/sw.js"), "the service worker was registered");
    assert.deepEqual(visit.game.errors, []);
    // Each scene's content was in before it was built: no file it needed was missing.
    assert.deepEqual(visit.game.lines.filter((l) => /No (picture|sound|asset) at|No location|Content error/.test(l)), []);
  } finally {
    await browser.close();
    await server.close();
  }
});
