// A WebSocket client on a bare TCP socket, for clients that misbehave: it claims a seat, can ack
// its join, and then reads only when told to (a paused socket leaves the service's data queued).
import http from "node:http";
import net from "node:net";
import { randomBytes } from "node:crypto";
import { once } from "node:events";
import { readFileSync } from "node:fs";
import { ticketed } from "./helpers.mjs";

/**
 * POST /matchmake/{method}/{target}; resolves to the JSON reply and the HTTP status. `from` is
 * the local address to send from (another loopback address is another client address).
 */
export function matchmake(service, method, target, options, from = undefined) {
  const body = JSON.stringify(target === "lobby" ? options : ticketed(options));
  return new Promise((resolve, reject) => {
    const req = http.request({ host: "127.0.0.1", port: service.port, method: "POST", path: `/matchmake/${method}/${target}`,
      localAddress: from, headers: { "Content-Type": "application/json", "Content-Length": Buffer.byteLength(body) } }, (res) => {
      let text = "";
      res.on("data", (d) => { text += d; });
      res.on("end", () => {
        try { resolve({ status: res.statusCode, reply: JSON.parse(text) }); } catch (e) { reject(e); }
      });
    });
    req.on("error", reject);
    req.end(body);
  });
}

/** A client-to-server frame: binary, final, masked. */
export function frame(payload) {
  const len = payload.length;
  const head = len < 126 ? Buffer.from([0x82, 0x80 | len])
    : len < 65536 ? Buffer.from([0x82, 0x80 | 126, len >> 8, len & 0xff])
      : Buffer.concat([Buffer.from([0x82, 0x80 | 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(len)); return b; })()]);
  const mask = randomBytes(4);
  const body = Buffer.from(payload);
  for (let i = 0; i < body.length; i++) body[i] ^= mask[i & 3];
  return Buffer.concat([head, mask, body]);
}

/**
 * Opens the seat of a reservation over a raw socket. `ack` sends the join acknowledgement once the
 * service's JOIN_ROOM has come; then nothing more is read until `resume()`.
 */
export async function rawSeat(service, reservation, { ack = true, from = undefined } = {}) {
  const { room, sessionId } = reservation;
  const socket = net.connect({ port: service.port, host: "127.0.0.1", localAddress: from });
  await once(socket, "connect");
  socket.write(`GET /${room.processId}/${room.roomId}?sessionId=${sessionId} HTTP/1.1\r\n`
    + `Host: 127.0.0.1:${service.port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n`
    + `Sec-WebSocket-Key: ${randomBytes(16).toString("base64")}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
  let seen = Buffer.alloc(0);
  let closed = false;
  socket.on("close", () => { closed = true; });
  socket.on("error", () => {});
  // The 101 and then the JOIN_ROOM frame (`81|82, len, 0a ...`).
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no JOIN_ROOM: ${seen.toString("latin1")}`)), 3000);
    const onData = (d) => {
      seen = Buffer.concat([seen, d]);
      const end = seen.indexOf("\r\n\r\n");
      if (end >= 0 && seen.length > end + 6 && seen[end + 6] === 0x0a) {
        socket.off("data", onData);
        clearTimeout(timer);
        resolve();
      }
    };
    socket.on("data", onData);
  });
  if (!seen.toString("latin1").startsWith("HTTP/1.1 101")) throw new Error("no WebSocket upgrade");
  socket.pause();
  if (ack) socket.write(frame([0x0a]));
  return {
    socket,
    get closed() { return closed; },
    send: (bytes) => socket.write(frame(bytes)),
    resume: () => { socket.on("data", () => {}); socket.resume(); },
    destroy: () => socket.destroy(),
  };
}

/** Resident memory of a process, in bytes. */
export function residentBytes(pid) {
  const m = readFileSync(`/proc/${pid}/status`, "utf8").match(/VmRSS:\s+(\d+) kB/);
  return Number(m[1]) * 1024;
}
