// Starts Debian's chromium for the browser tests and the benchmark through playwright-core.
// The browser is found in $PZ_CHROMIUM or on PATH; nothing is downloaded.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { mkdtempSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";

import { startServer } from "./serve.mjs";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

/// The built site the browser tests serve: $PZ_SITE, or build-web/site in the source folder.
export const SITE = process.env.PZ_SITE ||
  path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "build-web", "site");

export function findChromium() {
  if (process.env.PZ_CHROMIUM) return process.env.PZ_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      const found = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (found && existsSync(found)) return found;
    } catch {
      // not this name
    }
  }
  return null;
}

/// A fresh headless chromium with its own profile folder. `webgl` picks a software GL so that
/// WebGL exists without a GPU; without it the page gets no WebGL and draws in software. `locale`
/// (such as "fr-FR") is the browser's language, as navigator.languages reports it.
export async function launch({ webgl = true, viewport = { width: 1280, height: 720 }, locale } = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("chromium not found: run scripts/install-deps.sh or set PZ_CHROMIUM");
  const profile = mkdtempSync(path.join(os.tmpdir(), "pz-chromium-"));
  const args = [
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-default-apps",
    "--autoplay-policy=no-user-gesture-required",
  ];
  if (webgl) {
    args.push("--use-angle=swiftshader", "--enable-unsafe-swiftshader");
  } else {
    args.push("--disable-gpu", "--disable-webgl");
  }
  // The sandbox cannot start as root; anyone else keeps it.
  const root = typeof process.getuid === "function" && process.getuid() === 0;
  const context = await chromium.launchPersistentContext(profile, {
    executablePath,
    headless: true,
    chromiumSandbox: !root,
    args,
    viewport,
    hasTouch: true,
    ...(locale ? { locale } : {}),
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/// Serves the built site and starts one browser (`launch`'s options) before a file's tests, then
/// awaits `ready(env)` if given (a file's own set-up on them), and closes both after the tests.
/// The returned object's `server` and `browser` are set once the tests start.
export function serveAndLaunch(options, ready) {
  const env = { server: null, browser: null };
  before(async () => {
    env.server = await startServer(SITE);
    env.browser = await launch(options);
    if (ready) await ready(env);
  });
  after(async () => {
    if (env.browser) await env.browser.close();
    if (env.server) await env.server.close();
  });
  return env;
}
