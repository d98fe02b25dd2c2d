// The grown-ups' corner in the browser: a short touch on the lock does nothing, a 3 s hold opens
// the corner, a volume key lowers the music by a step and the setting is saved, and Escape from
// the keyboard shuts the corner; the language key switches to German, whose voices are fetched
// then, and the next game scene speaks German.
//   node --test web/tests/grown_ups_test.mjs   (PZ_SITE names the built site; default build-web/site)
import assert from "node:assert/strict";
import { test } from "node:test";

import { serveAndLaunch } from "./browser.mjs";
import { GamePage } from "./game_page.mjs";

const LOCK = "Canvas/Area/GrownUpsLock";
const PANEL = "GrownUpsCorner/Panel";

let game;
const env = serveAndLaunch({ webgl: true }, async ({ browser, server }) => {
  game = await GamePage.open(browser.context, server.url);
});

async function holdLock() {
  const lock = await game.waitForActive(LOCK);
  const cdp = await game.cdp();
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: lock.x, y: lock.y, id: 1 }] });
  await game.page.waitForTimeout(3400);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

test("the lock opens the corner only when held, and a volume is saved", async () => {
  const lock = await game.waitForActive(LOCK);
  await game.touchTap(lock);
  await game.page.waitForTimeout(500);
  assert.equal((await game.object(PANEL)).active, false, "a short touch does nothing");

  await holdLock();
  const down = await game.waitForActive(`${PANEL}/Box/MusicVolume/Down`, 5000);

  await game.touchTap(down);
  const end = Date.now() + 5000;
  while ((await game.prefs()).MusicVolume !== 75 && Date.now() < end) await game.page.waitForTimeout(100);
  assert.equal((await game.prefs()).MusicVolume, 75);

  await game.page.keyboard.press("Escape");
  await game.page.waitForTimeout(500);
  assert.equal((await game.object(PANEL)).active, false, "Escape shuts the corner");
});

test("the language key switches the next scenes to German, fetched only then", async () => {
  await game.waitForLog("web: all content ready");
  const before = game.requests.length;
  await holdLock();
  await game.touchTap(await game.waitForActive(`${PANEL}/Box/Language`, 5000));
  const end = Date.now() + 5000;
  while ((await game.prefs()).LANGUAGE_KEY !== "de" && Date.now() < end) await game.page.waitForTimeout(100);
  assert.equal((await game.prefs()).LANGUAGE_KEY, "de");
  await game.page.keyboard.press("Escape");
  await game.page.waitForTimeout(500);
  await game.touchTap(await game.waitForActive("Canvas/Area/Mode0Button"));
  await game.touchTap(await game.waitForActive("MapCanvas/Map/Locations/Map_Home"));
  await game.touchTap(await game.waitForActive("PanelCanvas/Panel/Box/EnterButton"));
  await game.waitForLog("audio: plays Voices/de/Cat/intro_mode0.ogg");
  const fetched = game.requests.slice(before).map((u) => u.match(/content\/((?:title|voices)-\w+)\./)).filter(Boolean);
  assert.deepEqual(fetched.map((m) => m[1]).sort(), ["title-de", "voices-de"]);
});
