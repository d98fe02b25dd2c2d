// A small static server for the built site, on 127.0.0.1 only. Like most static hosts it sends
// files gzip-compressed to a browser that accepts it (compressed once, then kept). With `link` it
// plays a slow connection: every response waits `latencyMs` before it starts, and all responses
// under way share `bytesPerSecond` (the browser's own throttling would not slow the service
// worker).
//   node web/tests/serve.mjs build-web/site [port] [--slow]   (--slow: 200 kB/s, 150 ms)
// Like most static hosts it tags every file (ETag) and answers "not modified" to a browser that
// holds the same bytes.
// Tests import startServer() and read what it served: `served` (paths, in order), `log` (per
// response: path, bytes sent, and when it started and ended, in ms since the server started) and
// bytesSentBy(ms).
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { gzipSync } from "node:zlib";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".pack": "application/octet-stream",
};

/// The 1.6 Mbit/s link of a weak mobile connection, as the browser tests and the benchmark use it.
export const SLOW_LINK = { bytesPerSecond: 200000, latencyMs: 150 };

// One shared link: every few milliseconds the bytes the link carried in that time are dealt out
// evenly to the responses under way.
class SharedLink {
  constructor({ bytesPerSecond, latencyMs }) {
    this.rate = bytesPerSecond;
    this.latencyMs = latencyMs;
    this.sending = new Set();
    this.timer = null;
    this.last = 0;
  }

  // `progress(bytes, finished)` follows what has gone out.
  send(res, body, progress) {
    const s = { res, body, at: 0, progress };
    this.sending.add(s);
    res.on("close", () => this.sending.delete(s)); // the browser gave up on it
    if (!this.timer) {
      this.last = performance.now();
      this.timer = setInterval(() => this.tick(), 5);
    }
  }

  tick() {
    const now = performance.now();
    let budget = Math.floor((this.rate * (now - this.last)) / 1000);
    if (budget <= 0) return;
    this.last = now;
    while (budget > 0 && this.sending.size) {
      const share = Math.max(1, Math.floor(budget / this.sending.size));
      for (const s of [...this.sending]) {
        if (budget <= 0) break;
        const n = Math.min(share, s.body.length - s.at, budget);
        s.res.write(s.body.subarray(s.at, s.at + n));
        s.at += n;
        budget -= n;
        const finished = s.at >= s.body.length;
        if (finished) {
          this.sending.delete(s);
          s.res.end();
        }
        s.progress(s.at, finished);
      }
    }
    if (!this.sending.size) {
      clearInterval(this.timer);
      this.timer = null;
    }
  }
}

export async function startServer(root, { port = 0, link = null } = {}) {
  const base = path.resolve(root);
  const started = performance.now();
  const since = () => Math.round(performance.now() - started);
  const served = [];
  const revalidated = []; // paths answered "not modified"
  const log = [];
  const sent = []; // [ms, bytes sent in all so far], as the bytes go out
  let total = 0;
  const count = (bytes) => {
    total += bytes;
    sent.push([since(), total]);
  };
  const shared = link ? new SharedLink(link) : null;
  const compressed = new Map(); // file -> gzip of its bytes
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let rel = decodeURIComponent(url.pathname);
    if (rel.endsWith("/")) rel += "index.html";
    const file = path.resolve(base, "." + rel);
    // Only files inside the site folder are served.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      const info = await stat(file);
      if (!info.isFile()) throw new Error("not a file");
      let body = await readFile(file);
      const tag = '"' + createHash("sha256").update(body).digest("hex").slice(0, 16) + '"';
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "ETag": tag,
        "Vary": "Accept-Encoding",
      };
      // A browser that holds this version already is told so, without the bytes.
      if (req.headers["if-none-match"] === tag) {
        revalidated.push(rel);
        if (shared) await new Promise((resolve) => setTimeout(resolve, shared.latencyMs));
        res.writeHead(304, headers).end();
        return;
      }
      served.push(rel);
      const entry = { path: rel, bytes: 0, start: since(), end: -1 };
      log.push(entry);
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = file + ":" + info.mtimeMs;
        if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
        body = compressed.get(key);
        headers["Content-Encoding"] = "gzip";
      }
      if (req.method === "HEAD") body = Buffer.alloc(0);
      headers["Content-Length"] = body.length;
      const progress = (bytes, finished) => {
        count(bytes - entry.bytes);
        entry.bytes = bytes;
        if (finished) entry.end = since();
      };
      if (!shared) {
        res.writeHead(200, headers);
        res.end(body);
        progress(body.length, true);
        return;
      }
      await new Promise((resolve) => setTimeout(resolve, shared.latencyMs));
      res.writeHead(200, headers);
      if (body.length) shared.send(res, body, progress);
      else {
        res.end();
        progress(0, true);
      }
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const { port: actual } = server.address();
  return {
    url: `http://127.0.0.1:${actual}/`,
    served,
    revalidated,
    log,
    since,
    /// Bytes sent (bodies as they went out, compressed or not) up to `ms` since the start.
    bytesSentBy(ms) {
      let n = 0;
      for (const [at, bytes] of sent) {
        if (at > ms) break;
        n = bytes;
      }
      return n;
    },
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const slow = args.includes("--slow");
  const [root = "build-web/site", port = "8080"] = args.filter((a) => a !== "--slow");
  const s = await startServer(root, { port: Number(port), link: slow ? SLOW_LINK : null });
  console.log(`Serving ${root} at ${s.url}${slow ? " over a slow link (200 kB/s, 150 ms)" : ""} (Ctrl+C stops)`);
}
