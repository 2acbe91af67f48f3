// Colyseus' matchmaking route reads the whole request body into memory before it looks at it.
// This gate goes in front of it: a body declared or found larger than the cap is answered with
// HTTP 413 and a JSON error at once, and the connection is closed without reading the rest.
import { ErrorCode, matchMaker } from "@colyseus/core";

function refuse(req, res, maxBytes) {
  if (res.headersSent) { req.destroy(); return; }
  const body = JSON.stringify({ code: ErrorCode.INVALID_PAYLOAD, error: `request body over ${maxBytes} bytes` });
  res.writeHead(413, { "Content-Type": "application/json", "Access-Control-Allow-Origin": "*", Connection: "close" });
  res.end(body, () => req.destroy());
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
        req.removeAllListeners("data");
        req.removeAllListeners("end");
        req.pause();
        refuse(req, res, maxBytes);
      });
    }
    for (const listener of listeners) listener.call(server, req, res);
  });
}
