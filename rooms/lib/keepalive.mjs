// WebSocket keepalive with the transport's own rules (a ping every interval; a client with
// `maxRetries` pings unanswered is terminated), but spread over the interval in slices: pinging
// every client in one go stalls the event loop for thousands of writes, which every message
// that arrives meanwhile waits for.
const SLICES = 30;

/** Starts the keepalive on `wss` (the transport's own must be off); returns a stop function. */
export function startKeepalive(wss, intervalMs, maxRetries) {
  const slices = Array.from({ length: SLICES }, () => new Set());
  let nextSlice = 0;
  wss.on("connection", (ws) => {
    const slice = slices[nextSlice];
    nextSlice = (nextSlice + 1) % SLICES;
    ws.pingCount = 0;
    slice.add(ws);
    ws.once("close", () => slice.delete(ws));
  });
  let turn = 0;
  const timer = setInterval(() => {
    for (const ws of slices[turn]) {
      if (ws.pingCount >= maxRetries) {
        ws.terminate();
        continue;
      }
      ws.pingCount++;
      ws.ping(noop);
    }
    turn = (turn + 1) % SLICES;
  }, intervalMs / SLICES);
  return () => clearInterval(timer);
}

function noop() {}
