// WebGL draws what the software renderer draws, pixel by pixel, on every kind of picture the game
// shows: the frame on screen (kept by ?keepframes right after WebGL drew it) against the software
// renderer's picture of the same frame at the same size. First openings matter most: that is when
// new pictures are uploaded in the middle of a frame.
//   node --test web/tests/renderer_test.mjs   (PZ_SITE names the built site; default build-web/site)
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { serveAndLaunch } from "./browser.mjs";
import { GamePage } from "./game_page.mjs";

const BOARD = "Canvas/PlayArea/BoardBackgrounds";
const CARD = (k) => `${BOARD}/DragBoard/Cards/AnimalCard[${k}]`;
const TARGET = `${BOARD}/DropBoard/Targets/AnimalTarget[0]`;
const NEXT = "Canvas/PlayArea/NextButton";
const CURTAIN = "LoadingCanvas/View";
const PANEL = "PanelCanvas/Panel";
const HOME = "MapCanvas/Map/Locations/Map_Home";

// A pixel is off when a colour channel differs by more than LEVELS of 255; a picture fails when
// more than FAR_SHARE of its pixels are off. Rounding and sampling differences between the two
// renderers stay far below both; a button showing another button's picture is far above.
const LEVELS = 24;
const FAR_SHARE = 0.002;
const OPTIONS = "?nosw&nofullscreen&keepframes&seed=1";

const env = serveAndLaunch({ webgl: true });
let game;
const figures = [];

after(async () => {
  for (const f of figures) console.log(`# ${f}`);
});

async function open(query = "") {
  if (game) await game.page.close();
  game = await GamePage.open(env.browser.context, env.server.url + OPTIONS + query);
  await game.waitForLog("web: first frame shown after");
  assert.equal(await game.renderer(), "webgl");
}

async function waitGone(pathName, timeout = 15000) {
  const end = Date.now() + timeout;
  for (;;) {
    const o = await game.object(pathName);
    if (!o || !o.active) return;
    if (Date.now() > end) throw new Error(`${pathName} still active after ${timeout} ms`);
    await game.page.waitForTimeout(100);
  }
}

// The frame on screen against the software renderer; retried while a new frame is on its way.
async function assertSame(label) {
  await game.page.waitForTimeout(300); // whatever the step started has been drawn
  for (let tries = 0; tries < 100; ++tries) {
    const text = await game.page.evaluate((levels) => Module.UTF8ToString(Module._pz_compare_renderers(levels)), LEVELS);
    if (text) {
      const [far, worst, mean] = text.split(" ").map(Number);
      figures.push(`${label.padEnd(30)} ${(far * 100).toFixed(4)} % of pixels more than ${LEVELS} levels off, worst ${worst}, mean ${mean}`);
      assert.ok(far <= FAR_SHARE, `${label}: ${(far * 100).toFixed(4)} % of pixels more than ${LEVELS} levels off (worst ${worst})`);
      return;
    }
    await game.page.waitForTimeout(20);
  }
  throw new Error(`${label}: the frame on screen never matched the current one`);
}

test("the main menu, the world map and the location panel on its first and second opening", async () => {
  await open();
  await game.waitForActive("Canvas/Area/Mode0Button", 10000);
  await game.page.waitForTimeout(3000); // the title's letters drop in
  await assertSame("main menu");

  await game.touchTap(await game.object("Canvas/Area/Mode0Button"));
  await game.waitForActive(HOME, 20000);
  await waitGone(CURTAIN);
  await game.page.waitForTimeout(1500);
  await assertSame("world map");

  await game.touchTap(await game.object(HOME));
  await game.waitForActive(`${PANEL}/Box/EnterButton`, 5000);
  await assertSame("location panel, first opening");
  await game.touchTap(await game.object(`${PANEL}/Box/BackButton`));
  await waitGone(PANEL, 5000);
  await game.touchTap(await game.object(HOME));
  await game.waitForActive(`${PANEL}/Box/EnterButton`, 5000);
  await assertSame("location panel, second opening");

  await game.touchTap(await game.object(`${PANEL}/Box/EnterButton`));
  await game.waitForActive(CARD(3), 20000);
  await waitGone(CURTAIN);
  await game.page.waitForTimeout(1500); // the cards settle into their slots
  await assertSame("mode 0 board");

  await game.touchTap(await game.object("SettingCanvas/Area/SettingButton"));
  await game.waitForActive("SettingCanvas/SettingPanel/Box/ContinueButton", 5000);
  await assertSame("in-game menu, first opening");
});

test("the finished animal", async () => {
  await open("&scene=Game_Mode_0");
  await game.waitForActive(CARD(3));
  await game.page.waitForTimeout(1600);
  await game.touchDrag(await game.object(CARD(0)), await game.object(TARGET));
  await game.waitForActive(NEXT, 5000);
  await game.page.waitForTimeout(1500);
  await assertSame("finished animal");
});

// A tap on the cat ends its introduction, and the boards slide in.
async function skipCat() {
  const end = Date.now() + 10000;
  for (;;) {
    const cat = await game.object("Canvas/PlayArea/Cat/View");
    if (cat && cat.x > 0) break;
    if (Date.now() > end) throw new Error("the cat did not come");
    await game.page.waitForTimeout(100);
  }
  await game.page.waitForTimeout(500);
  await game.touchTap(await game.object("Canvas/PlayArea/Cat/View"));
}

for (const mode of [1, 2]) {
  test(`mode ${mode}'s board`, async () => {
    await open(`&scene=Game_Mode_${mode}`);
    await game.waitForActive(`${BOARD}/DropBoard/Animal`, 20000);
    await skipCat();
    await game.page.waitForTimeout(6000); // the boards slide in, the animal flies apart
    await assertSame(`mode ${mode} board`);
  });
}
