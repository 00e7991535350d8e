// A small static file server for the built site, on the loopback address
// only, compressed (gzip) for clients that take it. `node web/tools/serve.mjs FOLDER [PORT]`; the tests import serve().
import { createServer } from 'node:http';
import { gzipSync } from 'node:zlib';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};
// What is worth compressing: everything but the pictures.
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.webmanifest']);

// Compressed once per file and version: a file's .gz beside it when the
// site has one (make web-dist ships them), else gzip -9 here.
const gzipped = new Map();
async function gzipOf(file, body, mtimeMs) {
  const known = gzipped.get(file);
  if (known && known.mtimeMs === mtimeMs) return known.bytes;
  let bytes;
  try {
    const beside = await stat(`${file}.gz`);
    bytes = beside.mtimeMs >= mtimeMs ? await readFile(`${file}.gz`) : null;
  } catch {
    bytes = null;
  }
  if (!bytes) bytes = gzipSync(body, { level: 9 });
  gzipped.set(file, { mtimeMs, bytes });
  return bytes;
}

// Resolves with { server, url } once listening; port 0 picks a free one.
export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      let file = normalize(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error('outside'), { code: 'ENOENT' });
      if ((await stat(file)).isDirectory()) file = join(file, 'index.html');
      let body = await readFile(file);
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      };
      if (COMPRESSED.has(extname(file))) {
        headers.Vary = 'Accept-Encoding';
        if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
          body = await gzipOf(file, body, (await stat(file)).mtimeMs);
          headers['Content-Encoding'] = 'gzip';
        }
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      const missing = error.code === 'ENOENT' || error.code === 'ENOTDIR' || error instanceof URIError;
      response.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(missing ? 'not found\n' : 'server error\n');
    }
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: actual } = server.address();
      done({ server, url: `http://${host}:${actual}/` });
    });
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const folder = process.argv[2] || 'build-web/site';
  const port = Number(process.argv[3] || 8000);
  const { url } = await serve(folder, port);
  console.log(`Serving ${resolve(folder)} at ${url} (Ctrl+C stops)`);
}
