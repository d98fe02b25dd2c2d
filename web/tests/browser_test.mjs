// The browser build in Debian's chromium: the page shows the game, a touch drag plays mode 0,
// saves and the mute setting survive a reload (offline, from the service worker's copy), no
// request leaves the page's own origin, the page speaks the browser's language, and the page
// falls back to software drawing without WebGL.
//   node --test web/tests/browser_test.mjs   (PZ_SITE names the built site; default build-web/site)
import assert from "node:assert/strict";
import { test } from "node:test";

import { launch, serveAndLaunch } from "./browser.mjs";
import { GamePage } from "./game_page.mjs";
import { decodePng, pictureStats } from "./png.mjs";

const BOARD = "Canvas/PlayArea/BoardBackgrounds";
const CARD = (k) => `${BOARD}/DragBoard/Cards/AnimalCard[${k}]`;
const TARGET = `${BOARD}/DropBoard/Targets/AnimalTarget[0]`;
const NEXT = "Canvas/PlayArea/NextButton";
const SOUND = "Canvas/PlayArea/SoundToggle";

let game;
const env = serveAndLaunch({ webgl: true }, async ({ browser, server }) => {
  game = await GamePage.open(browser.context, server.url);
});

async function assertShowsGame(g) {
  const shot = pictureStats(decodePng(await g.page.screenshot()));
  assert.ok(shot.brightness > 40, `screenshot too dark (mean ${shot.brightness.toFixed(1)})`);
  assert.ok(shot.colours > 50, `screenshot nearly flat (${shot.colours} colours)`);
}

test("the page opens on the main menu, drawn by WebGL", async () => {
  await game.waitForLog("web: first frame shown after");
  assert.equal(await game.renderer(), "webgl");
  await game.waitForActive("Canvas/Area/Mode0Button", 10000);
  await game.page.waitForTimeout(3000); // the title's letters drop in
  await assertShowsGame(game);
});

test("mode 0 shows its board", async () => {
  const from = game.lines.length;
  await game.page.goto(env.server.url + "?scene=Game_Mode_0");
  await game.waitForLog("web: first frame shown after", { from });
  await game.waitForActive(CARD(3));
  assert.ok((await game.object(`${BOARD}/DropBoard`)).active, "the drop board is shown");
  await assertShowsGame(game);
});

test("a touch unlocks sound; a wrong card flies back and the right card is accepted", async () => {
  await game.page.waitForTimeout(1600); // the cards settle into their slots
  const wrong = await game.object(CARD(1));
  const target = await game.object(TARGET);
  const touched = game.lines.length;
  await game.touchDrag(wrong, target);
  await game.waitForLog("web: sound on", { from: touched, timeout: 2000 }); // the first touch unlocks sound
  assert.ok(game.lines.slice(touched).includes("web: sound plays through an AudioWorklet"));
  const dropped = await game.object(CARD(1));
  assert.ok(Math.hypot(dropped.x - wrong.x, dropped.y - wrong.y) > 50, "the finger moved the card");
  await game.page.waitForTimeout(1500);
  const back = await game.object(CARD(1));
  assert.ok(Math.hypot(back.x - wrong.x, back.y - wrong.y) < 3, `the wrong card came back (${JSON.stringify(back)})`);
  assert.equal((await game.object(NEXT)).active, false);

  const saved = game.lines.length;
  await game.touchDrag(await game.object(CARD(0)), target);
  await game.waitForActive(NEXT, 5000);
  await game.waitForLog("web: saved to browser storage", { from: saved, timeout: 5000 });
  // After the first save the page asks to keep its storage; the answer is the browser's.
  await game.waitForLog("web: persistent storage", { timeout: 5000 });
  assert.equal((await game.prefs())["animal_unlocked:Game_Mode_0_Map_Home_Cow"], 1);
});

test("the mute setting and the unlock survive a reload, offline", async () => {
  const before = game.lines.length;
  await game.touchTap(await game.object(SOUND));
  await game.waitForLog("web: saved to browser storage", { from: before, timeout: 5000 });
  assert.equal((await game.prefs()).MUTE_KEY, 1);
  // The offline copy holds every file once the page says so; the reload is served from it by the
  // service worker, without the network.
  await game.waitForLog("web: offline copy complete");
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  await env.browser.context.setOffline(true);
  const reloadAt = game.lines.length;
  await game.page.reload();
  await game.waitForLog("web: first frame shown after", { from: reloadAt });
  const prefs = await game.prefs();
  assert.equal(prefs.MUTE_KEY, 1);
  assert.equal(prefs["animal_unlocked:Game_Mode_0_Map_Home_Cow"], 1);
  await env.browser.context.setOffline(false);
});

test("no request leaves the page's own origin", async () => {
  assert.ok(game.requests.length > 5);
  const foreign = game.requests.filter((u) => !u.startsWith(env.server.url));
  assert.deepEqual(foreign, []);
});

test("the world map waits behind the curtain for the selected location only", async () => {
  const fresh = await launch({ webgl: true });
  try {
    // Map_Home, the first location, is held back until released; Map_Garden never comes.
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    await fresh.context.route(/\/content\/Map_Home\.[0-9a-f]+\.pack$/, async (route) => {
      await held;
      await route.continue();
    });
    await fresh.context.route(/\/content\/Map_Garden\.[0-9a-f]+\.pack$/, () => {});
    const g = await GamePage.open(fresh.context, env.server.url + "?nosw&nofullscreen");
    await g.touchTap(await g.waitForActive("Canvas/Area/Mode0Button", 10000));
    const waited = await g.waitForLog("web: World_Map waits for the content of Map_Home", { timeout: 5000 });
    await g.waitForActive("LoadingCanvas/View", 2000); // the tap was heard: the curtain comes
    await g.page.waitForTimeout(500);
    assert.equal(await g.object("MapCanvas/Map/Locations/Map_Home"), null, "the map did not load early");
    release();
    await g.waitForActive("MapCanvas/Map/Locations/Map_Home", 10000);
    assert.deepEqual(g.lines.slice(waited).filter((l) => /Content error|No (picture|sound|asset) at/.test(l)), []);
  } finally {
    await fresh.close();
  }
});

test("a French browser hears French and fetches no other language's voices", async () => {
  const french = await launch({ webgl: false, locale: "fr-FR" });
  try {
    const g = await GamePage.open(french.context, env.server.url + "?nosw&scene=Game_Mode_0");
    await g.waitForLog("Voices: speaking 'fr' (the system)");
    // The board scene waits for the language's voices, so the cat introduces the mode in French.
    await g.waitForLog("audio: plays Voices/fr/Cat/intro_mode0.ogg");
    await g.waitForLog("web: all content ready");
    const voices = g.requests.map((u) => u.match(/content\/((?:title|voices)-\w+)\./)).filter(Boolean);
    assert.deepEqual(voices.map((m) => m[1]).sort(), ["title-fr", "voices-fr"]);
    assert.deepEqual(g.lines.filter((l) => l.includes("Voices: no clip") || l.includes("audio: plays Voices/en")), []);
  } finally {
    await french.close();
  }
});

test("a phone held upright is asked, with a picture, to turn", async () => {
  const shown = () => game.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display !== "none");
  await game.page.setViewportSize({ width: 390, height: 844 });
  try {
    assert.equal(await shown(), true, "the picture covers the game");
    const at = await game.page.evaluate(() => document.elementFromPoint(195, 422).closest("#turn") !== null);
    assert.equal(at, true, "a touch meets the picture, not the game");
  } finally {
    await game.page.setViewportSize({ width: 1280, height: 720 });
  }
  assert.equal(await shown(), false);
});

test("without AudioWorklet sound plays through a ScriptProcessor", async () => {
  const page = await env.browser.context.newPage();
  await page.addInitScript(() => {
    Object.defineProperty(BaseAudioContext.prototype, "audioWorklet", { get: () => undefined });
  });
  const g = new GamePage(page);
  try {
    await page.goto(env.server.url + "?nosw&nofullscreen");
    await g.touchTap(await g.waitForActive("Canvas/Area/Mode0Button", 10000));
    await g.waitForLog("web: sound on", { timeout: 5000 });
    assert.ok(g.lines.includes("web: sound plays through a ScriptProcessor"));
  } finally {
    await page.close();
  }
});

test("a browser that cannot run the code gets one line for the grown-up", async () => {
  // A fresh browser: this one's service worker would answer from its store, past the route.
  const plain = await launch({ webgl: false });
  const page = await plain.context.newPage();
  try {
    // What an old browser reports: the module does not compile.
    await page.route(/puzzlezoo\.wasm$/, (r) =>
      r.fulfill({ status: 200, contentType: "application/wasm", body: Buffer.from([0, 97, 115, 109, 9, 9, 9, 9]) }));
    await page.goto(env.server.url + "?nosw");
    await page.waitForSelector("p.failure", { timeout: 10000 });
    assert.match(await page.textContent("p.failure"), /could not start in this browser/);
  } finally {
    await plain.close();
  }
});

test("without WebGL the page draws in software", async () => {
  const plain = await launch({ webgl: false });
  try {
    const g = await GamePage.open(plain.context, env.server.url + "?nosw");
    await g.waitForLog("web: first frame shown after");
    assert.equal(await g.renderer(), "software");
    await g.waitForActive("Canvas/Area/Mode0Button", 10000);
    await g.page.waitForTimeout(3000);
    await assertShowsGame(g);
  } finally {
    await plain.close();
  }
});
