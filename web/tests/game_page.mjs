// The game's page as the browser tests and the benchmark drive it: its log lines (the game logs to
// the console), scene objects found by path through the page's automation hook, and touches sent
// as real touch events.

export class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.errors = [];
    this.requests = [];
    page.on("console", (m) => this.lines.push(m.text()));
    page.on("pageerror", (e) => this.errors.push(e.message));
    page.on("request", (r) => this.requests.push(r.url()));
  }

  static async open(context, url) {
    const page = await context.newPage();
    const game = new GamePage(page);
    await page.goto(url);
    return game;
  }

  /// Waits until a log line containing `text` arrives after line number `from`; returns the
  /// number of the line after it.
  async waitForLog(text, { timeout = 30000, from = 0 } = {}) {
    const end = Date.now() + timeout;
    for (;;) {
      const at = this.lines.findIndex((l, i) => i >= from && l.includes(text));
      if (at >= 0) return at + 1;
      if (this.errors.length) throw new Error("page error: " + this.errors.join("; "));
      if (Date.now() > end) {
        throw new Error(`no log line "${text}" within ${timeout} ms; last lines:\n` + this.lines.slice(-15).join("\n"));
      }
      await this.page.waitForTimeout(100);
    }
  }

  /// The object at `path` (docs/automation.md): its centre in CSS pixels and whether it is active,
  /// or null when there is none.
  async object(path) {
    return this.page.evaluate((p) => {
      if (!window.pzRunning) return null;
      const text = Module.UTF8ToString(Module.ccall("pz_object", "number", ["string"], [p]));
      if (!text) return null;
      const [x, y, active] = text.split(" ").map(Number);
      const canvas = document.getElementById("game");
      const r = canvas.getBoundingClientRect();
      return {
        x: r.left + (x * r.width) / canvas.width,
        y: r.top + (y * r.height) / canvas.height,
        active: active === 1,
      };
    }, path);
  }

  async waitForActive(path, timeout = 40000) {
    const end = Date.now() + timeout;
    for (;;) {
      const o = await this.object(path);
      if (o && o.active) return o;
      if (Date.now() > end) throw new Error(`${path} not active within ${timeout} ms`);
      await this.page.waitForTimeout(100);
    }
  }

  async cdp() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    return this.session;
  }

  /// A finger pressed at `from`, moved to `to` over `steps` frames' worth of events, lifted.
  async touchDrag(from, to, { steps = 12, id = 1 } = {}) {
    const cdp = await this.cdp();
    const point = (x, y) => [{ x, y, id, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from.x, from.y) });
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      await this.page.waitForTimeout(16);
      await cdp.send("Input.dispatchTouchEvent", {
        type: "touchMove",
        touchPoints: point(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t),
      });
    }
    await this.page.waitForTimeout(16);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  async touchTap(at) {
    const cdp = await this.cdp();
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: at.x, y: at.y, id: 1 }] });
    await this.page.waitForTimeout(50);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  /// The saved settings as the game wrote them to its data folder.
  async prefs() {
    return this.page.evaluate(() => {
      try {
        return JSON.parse(Module.FS.readFile("/data/prefs.json", { encoding: "utf8" }));
      } catch {
        return {};
      }
    });
  }

  async renderer() {
    return this.page.evaluate(() => Module.UTF8ToString(Module._pz_renderer()));
  }
}
