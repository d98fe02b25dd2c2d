// A first visit over the slow link, watched from outside the page: screenshots taken one after
// another from the moment the navigation starts tell when the page first shows a picture and when
// the game's first frame replaces its loading picture; the server's own record tells what was
// fetched, how much and when. Shared by the slow-link test and the benchmark.
import { decodePng } from "./png.mjs";
import { GamePage } from "./game_page.mjs";

// The loading picture's sky and grass (web/shell/game.css).
const LOADING = [[0x8f, 0xd3, 0xf5], [0x9e, 0xd3, 0x6a]];

/// "blank" (one flat colour, as before anything is painted, or black), "loading" (mostly the
/// loading picture's colours) or "game".
export function classify({ rgba }) {
  const pixels = rgba.length / 4;
  let loading = 0;
  const colours = new Set();
  for (let i = 0; i < rgba.length; i += 4 * 7) { // every seventh pixel is plenty
    const r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
    colours.add(((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4));
    if (LOADING.some(([lr, lg, lb]) => Math.abs(r - lr) + Math.abs(g - lg) + Math.abs(b - lb) < 12)) ++loading;
  }
  if (colours.size < 3) return "blank";
  return loading / (pixels / 7) > 0.4 ? "loading" : "game";
}

/// Opens `url` in a new page of `context` and watches until the game's first frame (or
/// `timeout` ms), then `after` ms longer. Times are in ms since the navigation started.
export async function watchFirstVisit(context, server, url, { timeout = 30000, after = 0, onPage = null } = {}) {
  const page = await context.newPage();
  if (onPage) await onPage(page);
  const game = new GamePage(page);
  const start = server.since();
  const elapsed = () => server.since() - start;
  const navigation = page.goto(url, { waitUntil: "commit", timeout });
  const shots = []; // [ms, kind]
  let firstPicture = null;
  let firstFrame = null;
  await navigation;
  while (firstFrame === null && elapsed() < timeout) {
    const kind = classify(decodePng(await page.screenshot()));
    const ms = elapsed();
    shots.push([ms, kind]);
    if (kind !== "blank" && firstPicture === null) firstPicture = ms;
    if (kind === "game") firstFrame = ms;
  }
  if (after > 0) await page.waitForTimeout(after);
  const fetched = () => server.log.filter((e) => e.start >= start);
  return {
    game,
    shots,
    firstPicture,
    firstFrame,
    /// What the screenshot nearest after `ms` showed.
    shownAt: (ms) => (shots.find(([t]) => t >= ms) || [null, "none"])[1],
    bytesBeforeFirstFrame: firstFrame === null ? null : server.bytesSentBy(start + firstFrame) - server.bytesSentBy(start),
    bytesWithin: (ms) => server.bytesSentBy(start + ms) - server.bytesSentBy(start),
    /// The server's record of what it sent since the navigation started, so far.
    fetched,
    /// Paths sent more than once so far.
    twice: () => [...new Set(fetched().map((e) => e.path).filter((p, i, all) => all.indexOf(p) !== i))],
  };
}
