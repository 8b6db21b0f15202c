// A static file server for the browser tests, on 127.0.0.1 at a free port, that a test can stop
// (every open connection closed) to check that the page starts with no network, and that can
// misbehave on chosen paths as a broken content server does: `misbehave(path)` names what to do
// instead of answering: 'stall' (accept and never answer), 'drip' (a header, then a byte every two
// seconds), 'junk' (200 with bytes that are no document), 'fail' (500), 'huge' (a body of 33 MiB sent
// as fast as it goes, its length not announced) or 'redirect-file' (a redirect to a file: address).
// It sends the headers a host should send (tools/web/headers.json), and `headers(path)` may add or
// replace some (a host's own caching rules); `root()` may name another folder for each request (a
// new version published).
import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';

const SITE_HEADERS = JSON.parse(readFileSync(new URL('../../tools/web/headers.json', import.meta.url)));
const HASHED = new RegExp(SITE_HEADERS.hashedName);

// `files` adds documents of the test's own at their paths (a replay served beside the page).
export async function serve(siteRoot, {misbehave = () => undefined, headers = () => ({}), files = {}} = {}) {
  const rootOf = typeof siteRoot === 'function' ? siteRoot : () => siteRoot;
  const sockets = new Set();
  const timers = new Set();
  // Long addresses pass (a test's 1 MB query), as some hosts let them.
  const server = createServer({maxHeaderSize: 4 << 20}, async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const mode = misbehave(path);
    if (mode === 'stall') return;
    if (mode === 'fail') { response.writeHead(500).end('broken'); return; }
    if (mode === 'junk') { response.writeHead(200, {'Content-Type': 'application/json'}).end(Buffer.from([0xff, 0x00, 0x7b, 0x22, 0xfe, 0x5d])); return; }
    if (mode === 'redirect-file') { response.writeHead(302, {'Location': 'file:///etc/hostname'}).end(); return; }
    if (mode === 'huge') {
      response.writeHead(200, {'Content-Type': 'application/octet-stream'});
      const block = Buffer.alloc(1 << 20);
      let sent = 0;
      const more = () => {
        while (sent < 33 && response.write(block)) sent += 1;
        if (sent >= 33) response.end();
        else response.once('drain', () => { sent += 1; more(); });
      };
      response.on('error', () => {});
      more();
      return;
    }
    if (mode === 'drip') {
      response.writeHead(200, {'Content-Type': 'application/json'});
      const timer = setInterval(() => response.write('{'), 2000);
      timers.add(timer);
      response.on('close', () => { clearInterval(timer); timers.delete(timer); });
      return;
    }
    if (Object.hasOwn(files, path)) {
      response.writeHead(200, {'Content-Type': 'application/json'}).end(files[path]);
      return;
    }
    const root = rootOf();
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (!file.startsWith(normalize(root) + sep)) { response.writeHead(403).end(); return; }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        ...SITE_HEADERS.every, ...(HASHED.test(path) ? SITE_HEADERS.hashed : SITE_HEADERS.other), ...headers(path),
        'Content-Type': SITE_HEADERS.types[extname(file)] || 'application/octet-stream', 'Content-Length': body.length});
      response.end(body);
    } catch (error) {
      response.writeHead(404).end();
    }
  });
  server.on('connection', (socket) => { sockets.add(socket); socket.on('close', () => sockets.delete(socket)); });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    stop: () => new Promise((resolve) => {
      timers.forEach(clearInterval);
      server.close(resolve);
      sockets.forEach((socket) => socket.destroy());
    }),
  };
}
