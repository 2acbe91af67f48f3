// Round trip through the race room with two colyseus.js peers: A sends, the room relays to B, B
// answers, the room relays to A. Prints percentiles for msgpack events and for the raw state stream.
//   node bench/roundtrip.mjs [count]
import { performance } from "node:perf_hooks";
import { startService, Peer, raceOptions, pack, Msg } from "../test/helpers.mjs";

const COUNT = Number(process.argv[2] || 5000);

function percentiles(samples) {
  const s = [...samples].sort((x, y) => x - y);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))].toFixed(3);
  return `p50 ${at(0.5)} ms, p90 ${at(0.9)} ms, p99 ${at(0.99)} ms, max ${s[s.length - 1].toFixed(3)} ms`;
}

async function pingPong(a, b, send, type) {
  const samples = [];
  b.room.onMessage(type, (m) => b.echo(m));
  for (let i = 0; i < COUNT; i++) {
    const t0 = performance.now();
    const reply = new Promise((resolve) => { a.resolve = resolve; });
    send(i);
    // a lost reply would stall the run: report what arrived instead
    const timer = setTimeout(() => {
      console.error(`no reply to round trip ${i}; last messages:`, JSON.stringify([a.inbox.slice(-3), b.inbox.slice(-3)]));
      process.exit(1);
    }, 2000);
    await reply;
    clearTimeout(timer);
    samples.push(performance.now() - t0);
  }
  return samples;
}

// Round trips back to back, far over a player's message rate: the limit is off here.
const service = await startService(["--message-rate", "0"]);
const opts = raceOptions();
const a = await Peer.open(service, "create", "race", opts);
await a.snapshot;
const b = await Peer.open(service, "join", "race", opts);
await b.snapshot;

// events: A raises to others, B raises back
a.room.onMessage(Msg.EVENT, () => a.resolve());
b.echo = () => b.room.sendBytes(Msg.RAISE_EVENT, pack([2, 0, 0, 0]));
const events = await pingPong(a, b, (i) => a.room.sendBytes(Msg.RAISE_EVENT, pack([1, i, 0, 0])), Msg.EVENT);
console.log(`events (msgpack, relayed verbatim), ${COUNT} round trips: ${percentiles(events)}`);

// state: each owns a view and streams 100 bytes back and forth
a.send(Msg.INSTANTIATE, [1001, "Bike", null]);
b.send(Msg.INSTANTIATE, [2001, "Bike", null]);
await a.next(Msg.OBJECT_INSTANTIATED);
await b.next(Msg.OBJECT_INSTANTIATED);
const fa = Buffer.alloc(104); fa.writeUInt32BE(1001, 0);
const fb = Buffer.alloc(104); fb.writeUInt32BE(2001, 0);
a.room.onMessage(Msg.STATE, () => a.resolve());
b.echo = () => b.room.sendBytes(Msg.STATE, fb);
const state = await pingPong(a, b, () => a.room.sendBytes(Msg.STATE, fa), Msg.STATE);
console.log(`state stream (raw bytes, 100 B), ${COUNT} round trips: ${percentiles(state)}`);

await a.leave();
await b.leave();
await service.stop();
