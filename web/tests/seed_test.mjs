// One seed, the same board in the browser and on the desktop: ?seed=5 deals mode 0's first level
// as `puzzlezoo --seed 5` does (which card sits in which slot), although the page runs on the
// browser's own frame times.
//   node --test web/tests/seed_test.mjs   (PZ_SITE names the built site, PZ_GAME the desktop game)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";

import { serveAndLaunch } from "./browser.mjs";
import { GamePage } from "./game_page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const desktopGame = process.env.PZ_GAME || path.join(here, "..", "..", "build", "apps", "puzzlezoo", "puzzlezoo");
const CARDS = "Canvas/PlayArea/BoardBackgrounds/DragBoard/Cards/AnimalCard";
const WIDTH = 1280;
const HEIGHT = 720;

const env = serveAndLaunch({ webgl: false, viewport: { width: WIDTH, height: HEIGHT } });
let scratch;

before(async () => {
  scratch = mkdtempSync(path.join(os.tmpdir(), "pz-seed-"));
});

after(async () => {
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

/// The slot (0 to 3, by rows from the top, then from the left) of each card AnimalCard[k], from
/// their centres.
function slots(centres) {
  const order = centres.map((c, k) => ({ ...c, k }))
    .sort((a, b) => (Math.abs(a.y - b.y) > 10 ? a.y - b.y : a.x - b.x));
  const slotOf = [];
  order.forEach((c, slot) => { slotOf[c.k] = slot; });
  return slotOf;
}

/// The desktop game's first board of mode 0 with `seed`, at the page's canvas size.
function desktopSlots(seed) {
  const run = mkdtempSync(path.join(scratch, `desktop-${seed}-`));
  const dump = path.join(run, "tree.txt");
  const script = path.join(run, "deal.txt");
  writeFileSync(script, `wait-until-active ${CARDS}[3] 40\nwait 1.6\ndump-tree "${dump}"\nquit\n`);
  execFileSync(desktopGame, ["--headless", "--window", `${WIDTH}x${HEIGHT}`, "--scene", "Game_Mode_0",
    "--seed", String(seed), "--data-dir", path.join(run, "data"), "--script", script]);
  const centres = [];
  for (const line of readFileSync(dump, "utf8").split("\n")) {
    if (!line.startsWith(CARDS + "\t")) continue;
    const [x, y, w, h] = line.split("\t").at(-1).split(" ").map(Number);
    // dump-tree's rectangles have y up from the bottom of the screen; the page's, down from the top.
    centres.push({ x: x + w / 2, y: HEIGHT - (y + h / 2) });
  }
  assert.equal(centres.length, 4, "the desktop's board has four cards");
  return slots(centres);
}

test("?seed=5 deals the board --seed 5 deals on the desktop", async () => {
  const expected = desktopSlots(5);
  // The seed decides it: another seed puts the cards elsewhere.
  assert.notDeepEqual(desktopSlots(6), expected);

  const game = await GamePage.open(env.browser.context, env.server.url + "?nosw&nofullscreen&scene=Game_Mode_0&seed=5");
  try {
    await game.waitForActive(`${CARDS}[3]`);
    await game.page.waitForTimeout(1600);
    const centres = [];
    for (let k = 0; k < 4; ++k) centres.push(await game.object(`${CARDS}[${k}]`));
    assert.deepEqual(slots(centres), expected);
    assert.ok(game.lines.every((l) => !l.includes("web: random seed")), "a given seed is used, not a new one");
  } finally {
    await game.page.close();
  }
});

test("without ?seed every load says which seed it drew", async () => {
  const game = await GamePage.open(env.browser.context, env.server.url + "?nosw&nofullscreen&scene=Game_Mode_0");
  try {
    await game.waitForLog("web: random seed ");
  } finally {
    await game.page.close();
  }
});
