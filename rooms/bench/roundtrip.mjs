// Round trip through the race room with two colyseus.js peers: A sends, the room relays to B, B
// answers, the room relays to A. Each peer decodes the event it receives, as a game client does.
//   node bench/roundtrip.mjs [count]      its own service; prints percentiles of both kinds
// Driven by bench/RoomsBench.cpp (ROOMS_BENCH_PORT and ROOMS_BENCH_SECRET_FILE set): joins that
// service, prints "ready", then runs ROOMS_BENCH_BLOCK round trips of events on each SIGUSR1
// and of the state stream on each SIGUSR2, printing "events|state <ms> <ms> ..." per block, so
// the C++ client's blocks and these take turns on the same service under the same load.
import fs from "node:fs";
import { performance } from "node:perf_hooks";
import { Client } from "colyseus.js";
import { startService, Peer, raceOptions, pack, unpack, mintTicket, Msg } from "../test/helpers.mjs";

const COUNT = Number(process.argv[2] || 5000);
const DRIVEN = process.env.ROOMS_BENCH_PORT !== undefined;

function percentiles(samples) {
  const s = [...samples].sort((x, y) => x - y);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(3);
  return `p50 ${at(0.5)} ms, p90 ${at(0.9)} ms, p99 ${at(0.99)} ms, max ${s[s.length - 1].toFixed(3)} ms`;
}

async function pingPong(a, count, send) {
  const samples = [];
  for (let i = 0; i < count; i++) {
    const t0 = performance.now();
    const reply = new Promise((resolve) => { a.resolve = resolve; });
    send(i);
    // a lost reply would stall the run: report what arrived instead
    const timer = setTimeout(() => {
      console.error(`no reply to round trip ${i}; last messages:`, JSON.stringify([a.inbox.slice(-3)]));
      process.exit(1);
    }, 2000);
    await reply;
    clearTimeout(timer);
    samples.push(performance.now() - t0);
  }
  return samples;
}

// Round trips back to back, far over a player's message rate: the limit is off here (a driven
// run's service is started so by the C++ bench).
const service = DRIVEN
  ? { client: () => new Client(`ws://127.0.0.1:${process.env.ROOMS_BENCH_PORT}`), stop: async () => 0 }
  : await startService(["--message-rate", "0"]);
const secret = DRIVEN ? fs.readFileSync(process.env.ROOMS_BENCH_SECRET_FILE, "utf8").trim() : undefined;
const join = (method, opts) => Peer.open(service, method, "race", DRIVEN ? { ...opts, ticket: mintTicket({ secret }) } : opts);
const opts = raceOptions();
const a = await join("create", opts);
await a.snapshot;
const b = await join("join", opts);
await b.snapshot;

// events: A raises to others, B decodes and raises back, A decodes the answer
a.room.onMessage(Msg.EVENT, (m) => { unpack(m); a.resolve(); });
b.room.onMessage(Msg.EVENT, (m) => { unpack(m); b.room.sendBytes(Msg.RAISE_EVENT, pack([2, 0, 0, 0])); });
const sendEvent = (i) => a.room.sendBytes(Msg.RAISE_EVENT, pack([1, i, 0, 0]));

// state: each owns a view and streams 100 bytes back and forth; a receiver reads the view id
a.send(Msg.INSTANTIATE, [1001, "Bike", null]);
b.send(Msg.INSTANTIATE, [2001, "Bike", null]);
await a.next(Msg.OBJECT_INSTANTIATED);
await b.next(Msg.OBJECT_INSTANTIATED);
const fa = Buffer.alloc(104); fa.writeUInt32BE(1001, 0);
const fb = Buffer.alloc(104); fb.writeUInt32BE(2001, 0);
a.room.onMessage(Msg.STATE, (m) => { a.view = ((m[0] << 24) | (m[1] << 16) | (m[2] << 8) | m[3]) >>> 0; a.resolve(); });
b.room.onMessage(Msg.STATE, (m) => { b.view = ((m[0] << 24) | (m[1] << 16) | (m[2] << 8) | m[3]) >>> 0; b.room.sendBytes(Msg.STATE, fb); });
const sendState = () => a.room.sendBytes(Msg.STATE, fa);

async function leave() {
  await a.leave();
  await b.leave();
  await service.stop();
}

if (DRIVEN) {
  const block = Number(process.env.ROOMS_BENCH_BLOCK || 1000);
  let running = Promise.resolve();
  const run = (kind, send) => {
    running = running.then(async () => {
      const samples = await pingPong(a, block, send);
      console.log(`${kind} ${samples.map((s) => s.toFixed(4)).join(" ")}`);
    });
  };
  process.on("SIGUSR1", () => run("events", sendEvent));
  process.on("SIGUSR2", () => run("state", sendState));
  process.on("SIGTERM", () => { running.then(leave).then(() => process.exit(0)); });
  console.log("ready");
} else {
  const events = await pingPong(a, COUNT, sendEvent);
  console.log(`events (msgpack, decoded by each peer), ${COUNT} round trips: ${percentiles(events)}`);
  const state = await pingPong(a, COUNT, sendState);
  console.log(`state stream (raw bytes, 100 B), ${COUNT} round trips: ${percentiles(state)}`);
  await leave();
}
