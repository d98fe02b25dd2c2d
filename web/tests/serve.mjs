// A small static server for the built site, on 127.0.0.1 only. Like most static hosts it sends
// files gzip-compressed to a browser that accepts it (compressed once, then kept).
//   node web/tests/serve.mjs build-web/site [port]
// Tests import startServer() and read the list of paths it served.
import { createServer } from "node:http";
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
  ".pack": "application/octet-stream",
};

export async function startServer(root, port = 0) {
  const base = path.resolve(root);
  const served = [];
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
      served.push(rel);
      const headers = {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "Vary": "Accept-Encoding",
      };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        const key = file + ":" + info.mtimeMs;
        if (!compressed.has(key)) compressed.set(key, gzipSync(body, { level: 9 }));
        body = compressed.get(key);
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const { port: actual } = server.address();
  return {
    url: `http://127.0.0.1:${actual}/`,
    served,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = process.argv[2] || "build-web/site";
  const port = Number(process.argv[3] || 8080);
  const s = await startServer(root, port);
  console.log(`Serving ${root} at ${s.url} (Ctrl+C stops)`);
}
