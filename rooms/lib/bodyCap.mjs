// Colyseus' matchmaking route reads the whole request body into memory before it looks at it.
// This gate goes in front of it: a body declared or found larger than the cap is answered with
// HTTP 413 and a JSON error at once; the rest is not read, and the connection is closed soon after.
import { ErrorCode, matchMaker } from "@colyseus/core";

const LINGER_MS = 1000; ///< time for the client to read the refusal before its connection goes

function refuse(req, res, maxBytes) {
  const { socket } = req;
  req.removeAllListeners("data");
  req.removeAllListeners("end");
  if (!res.headersSent) {
    const body = JSON.stringify({ code: ErrorCode.INVALID_PAYLOAD, error: `request body over ${maxBytes} bytes` });
    res.writeHead(413, { "Content-Type": "application/json", "Access-Control-Allow-Origin": "*" });
    res.end(body);
  }
  // Pausing the socket alone does not stop the HTTP parser reading (and dropping) the rest while
  // the request itself flows; paused, the request's full buffer stops the socket's reads, so the
  // rest stays in the sender's network buffers.
  req.pause();
  socket.pause();
  setTimeout(() => socket.destroy(), LINGER_MS).unref();
}

function isMatchmaking(req) {
  return req.method === "POST" && (req.url || "").indexOf(`/${matchMaker.controller.matchmakeRoute}`) !== -1;
}

/** Call after Colyseus attached its routes to `server`; 0 means no cap. */
export function installBodyCap(server, maxBytes) {
  if (maxBytes === 0) return;
  const listeners = server.listeners("request").slice(0);
  server.removeAllListeners("request");
  server.on("request", (req, res) => {
    if (isMatchmaking(req)) {
      const declared = Number(req.headers["content-length"]);
      if (declared > maxBytes) { refuse(req, res, maxBytes); return; }
      let seen = 0;
      // Runs before the route's own reader, so at most one chunk past the cap is ever held.
      req.on("data", (chunk) => {
        seen += chunk.length;
        if (seen <= maxBytes) return;
        refuse(req, res, maxBytes);
      });
    }
    for (const listener of listeners) listener.call(server, req, res);
  });
}
