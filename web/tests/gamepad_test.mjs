// Game controllers in the browser: a pad in the standard layout, put in place of the browser's own
// list of pads, moves the focus ring on the main menu with its d-pad and shoulders, and in a game
// scene B and Start open the in-game menu while A and X press its continue button. A pad that goes
// away while A is held lets go of it.
//   node --test web/tests/gamepad_test.mjs   (PZ_SITE names the built site; default build-web/site)
import assert from "node:assert/strict";
import { test } from "node:test";

import { serveAndLaunch } from "./browser.mjs";
import { GamePage } from "./game_page.mjs";

const RING = "FocusRing/Light[0]";
const MENU = "SettingCanvas/SettingPanel";
// Button numbers of the browser's standard layout.
const A = 0, B = 1, X = 2, LEFT_SHOULDER = 4, RIGHT_SHOULDER = 5, START = 9;
const UP = 12, DOWN = 13, LEFT = 14, RIGHT = 15;

const env = serveAndLaunch({ webgl: true });

/// Opens the page and plugs in a pad of our own: navigator.getGamepads() answers with it.
async function openWithPad(options) {
  const game = await GamePage.open(env.browser.context, env.server.url + "?nosw&nofullscreen&seed=1" + options);
  await game.page.evaluate(() => {
    window.testPad = {
      id: "test pad",
      index: 0,
      connected: true,
      mapping: "standard",
      timestamp: 0,
      axes: [0, 0, 0, 0],
      buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
    };
    Object.defineProperty(navigator, "getGamepads", {
      configurable: true,
      value: () => [window.testPad.connected ? window.testPad : null],
    });
    window.dispatchEvent(new Event("gamepadconnected"));
  });
  return game;
}

/// Sets a button and waits two animation frames, so that the page has read the pad at least once.
async function setButton(game, button, pressed) {
  await game.page.evaluate(([b, p]) => {
    Object.assign(window.testPad.buttons[b], { pressed: p, touched: p, value: p ? 1 : 0 });
    return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));
  }, [button, pressed]);
}

async function press(game, button) {
  await setButton(game, button, true);
  await setButton(game, button, false);
}

async function ringAt(game) {
  const ring = await game.object(RING);
  assert.ok(ring && ring.active, "the focus ring shows");
  return `${ring.x.toFixed(0)},${ring.y.toFixed(0)}`;
}

async function waitFor(game, path, active) {
  const end = Date.now() + 10000;
  while (((await game.object(path))?.active ?? false) !== active) {
    if (Date.now() > end) throw new Error(`${path} not ${active ? "active" : "inactive"} within 10 s`);
    await game.page.waitForTimeout(100);
  }
}

test("the d-pad and the shoulders move the focus ring as the arrows and Tab do", async () => {
  const game = await openWithPad("");
  await game.waitForActive("Canvas/Area/Mode0Button", 20000);
  assert.equal((await game.object(RING))?.active ?? false, false, "no ring before a key");
  await press(game, RIGHT_SHOULDER);
  const first = await ringAt(game);
  await press(game, RIGHT_SHOULDER);
  const second = await ringAt(game);
  assert.notEqual(second, first, "the right shoulder steps on");
  await press(game, LEFT_SHOULDER);
  assert.equal(await ringAt(game), first, "the left shoulder steps back");
  for (const [forward, back] of [[RIGHT, LEFT], [DOWN, UP]]) {
    await press(game, forward);
    assert.equal(await ringAt(game), second, `button ${forward} steps on`);
    await press(game, back);
    assert.equal(await ringAt(game), first, `button ${back} steps back`);
  }
  await game.page.close();
});

test("B and Start open the in-game menu, A and X continue, and a pad that goes away lets go", async () => {
  const game = await openWithPad("&scene=Game_Mode_0");
  await game.waitForActive("Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard[3]", 20000);
  assert.equal((await game.object(MENU)).active, false);

  // The menu opens with the focus on continue, so A or X resumes at once.
  for (const [open, resume] of [[B, A], [START, X]]) {
    await press(game, open);
    await waitFor(game, MENU, true);
    await press(game, resume);
    await waitFor(game, MENU, false);
  }

  // A held, then the pad unplugged: A comes up, and continue is pressed.
  await press(game, B);
  await waitFor(game, MENU, true);
  await setButton(game, A, true);
  await game.page.waitForTimeout(300);
  assert.equal((await game.object(MENU)).active, true, "the menu stays while A is held");
  await game.page.evaluate(() => {
    window.testPad.connected = false;
    window.dispatchEvent(new Event("gamepaddisconnected"));
  });
  await waitFor(game, MENU, false);
  await game.page.close();
});
