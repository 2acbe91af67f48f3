#!/usr/bin/env node
// Soak and abuse run against the room service on loopback. Scripted players keep joining rooms in
// pairs, stream vehicle state at 10 Hz and time their round trips through the room, while
// attackers from other loopback addresses run: clients that stop reading while a room streams to
// them, huge matchmaking bodies, message floods, and a flood of room creations (with the longest
// empty-room time-to-live). Stops by itself; prints the players' round trips, their failures,
// what happened to each attack, and the service's memory.
// With --korvane-server PROGRAM, the game server runs too (limits of bench/soak-korvane.json):
// players on 127.0.0.1 sign up and sign in meanwhile, and the attacks of
// bench/soak-server-attacks.mjs hit it from 127.0.0.4 to 127.0.0.7 (idle and half-open
// connections, oversize bodies, a before-login flood, code guessing, keys in the query string).
// Exit status 1 when a player failed or an attack got through.
//   node bench/soak-rooms.mjs [--seconds 30] [--pairs 8] [--korvane-server build/korvane-server]
//                             [-- room service options, e.g. --message-rate 200]
// Measured (15 cores, `node bench/soak-rooms.mjs --seconds 60 --korvane-server build/korvane-server`):
//   room round trips p50 2.44 ms, p99 9.74 ms, 0 lost of 9086; 8498 sign-ins p50 2.01 ms,
//   p99 9.51 ms; 24 sign-ups p99 118 ms; 0 failed. Game server: 400 idle and half-open connections
//   kept open, each dropped after 5.1 s (median); 965 of 965 oversize bodies answered 413; the flood
//   had 120 of 291830 calls admitted; the guesser met the hourly cap at its sixth send and the
//   lock-out at its tenth wrong code (0 accepted); 1125 of 1125 keys in the query refused.
import { parseArgs } from "node:util";
import http from "node:http";
import { performance } from "node:perf_hooks";
import { startService, Peer, raceOptions, sleep, Msg } from "../rooms/test/helpers.mjs";
import { matchmake, rawSeat, residentBytes } from "../rooms/test/rawSocket.mjs";
import { signIns, startKorvaneServer } from "./soak-signins.mjs";
import { attackReport, newAttackStats, serverAttacks } from "./soak-server-attacks.mjs";

const { values, positionals: SERVICE_ARGS } = parseArgs({
  options: {
    seconds: { type: "string", default: "30" },
    pairs: { type: "string", default: "8" },
    "korvane-server": { type: "string" },
  },
  allowPositionals: true,
});
const SECONDS = Number(values.seconds);
const PAIRS = Number(values.pairs);

const ATTACKER = "127.0.0.2"; ///< slow readers, huge bodies, floods
const CREATOR = "127.0.0.3"; ///< the creation flood
const ROUND_TRIP_TIMEOUT_MS = 2000;
const MiB = 1024 * 1024;

const stats = {
  roundTrips: [], lost: 0, joinFailures: [], stateSent: 0, stateReceived: 0, sessions: 0,
  slowReaders: 0, bodies: 0, bodies413: 0, bodyBytes: 0, floods: 0, floodsCut: 0,
  creates: 0, createsRefused: 0, createsOther: 0, rss: [], roomsSeen: 0,
  signUps: [], signIns: [], signInFailures: [], server: newAttackStats(),
};
let running = true;
const deadline = () => running;

function percentile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
}

// ---- the normal players ----

async function timedRoundTrip(peer) {
  const stamp = Math.floor(Math.random() * 1e9);
  const t0 = performance.now();
  peer.send(Msg.TIME_REQUEST, [stamp]);
  try {
    await peer.value(Msg.TIME_REPLY, (v) => v[0] === stamp, ROUND_TRIP_TIMEOUT_MS);
    stats.roundTrips.push(performance.now() - t0);
  } catch {
    stats.lost++;
  }
}

/** One race of a pair: join, stream state and time round trips for a few seconds, leave. */
async function race(service) {
  const opts = raceOptions({ playerTtl: 5000 });
  let a;
  let b;
  try {
    a = await Peer.open(service, "joinOrCreate", "race", { ...opts, nickname: "a" });
    await a.snapshot;
    b = await Peer.open(service, "joinOrCreate", "race", { ...opts, nickname: "b" });
    await b.snapshot;
  } catch (e) {
    stats.joinFailures.push(String(e.message ?? e));
    if (a) await a.leave().catch(() => {});
    return;
  }
  stats.sessions++;
  const views = [];
  for (const [i, p] of [a, b].entries()) {
    const viewId = (i + 1) * 1000 + 1;
    p.send(Msg.INSTANTIATE, [viewId, "Bike", null]);
    p.room.onMessage(Msg.STATE, () => { stats.stateReceived++; });
    views.push(viewId);
  }
  const frame = (viewId) => { const f = Buffer.alloc(38, 1); f.writeUInt32BE(viewId, 0); return f; };
  const until = performance.now() + 3000 + Math.random() * 3000;
  while (performance.now() < until && deadline()) {
    for (const [i, p] of [a, b].entries()) { p.sendBytes(Msg.STATE, frame(views[i])); stats.stateSent++; }
    await Promise.all([timedRoundTrip(a), timedRoundTrip(b)]);
    a.drop(Msg.TIME_REPLY);
    b.drop(Msg.TIME_REPLY);
    await sleep(100);
  }
  await b.leave().catch(() => {});
  await a.leave().catch(() => {});
}

async function players(service) {
  while (deadline()) await race(service);
}

// ---- the attackers ----

async function rawPlayerIn(service, opts, ack, create) {
  const { reply } = await matchmake(service, create ? "create" : "join", "race", opts, ATTACKER);
  if (!reply.sessionId) throw new Error(JSON.stringify(reply));
  return rawSeat(service, reply, { ack, from: ATTACKER });
}

/** A room of an attacker streaming 60 KiB state frames to a second one that never reads. */
async function slowReaders(service) {
  while (deadline()) {
    const opts = raceOptions({ maxPlayers: 2 });
    try {
      const sender = await rawPlayerIn(service, opts, true, true);
      sender.resume();
      const slow = await rawPlayerIn(service, opts, true, false);
      stats.slowReaders++;
      sender.send(Buffer.concat([Buffer.from([0x0d, Msg.INSTANTIATE]), Buffer.from([0x93, 0xcd, 0x03, 0xe9, 0xa1, 0x42, 0xc0])]));
      const body = Buffer.alloc(60 * 1024, 9);
      body.writeUInt32BE(1001, 0);
      const state = Buffer.concat([Buffer.from([0x11, Msg.STATE]), body]);
      for (let i = 0; i < 20 && deadline() && !sender.closed; i++) {
        for (let k = 0; k < 10; k++) sender.send(state); // 100 frames a second, under the rate
        await sleep(100);
      }
      slow.destroy();
      sender.destroy();
    } catch {
      await sleep(200);
    }
  }
}

function hugeBody(service) {
  return new Promise((resolve) => {
    const req = http.request({ host: "127.0.0.1", port: service.port, method: "POST", path: "/matchmake/create/race",
      localAddress: ATTACKER, headers: { "Content-Type": "application/json" } });
    let done = false;
    let sent = 0;
    const finish = (status) => { if (!done) { done = true; stats.bodyBytes += sent; if (status === 413) stats.bodies413++; resolve(); } };
    req.on("response", (res) => { res.resume(); finish(res.statusCode); req.destroy(); });
    req.on("error", () => finish());
    req.on("close", () => finish());
    const chunk = Buffer.alloc(256 * 1024, 0x20);
    const pump = () => {
      while (!done && sent < 200 * MiB) {
        sent += chunk.length;
        if (!req.write(chunk)) return;
      }
      if (!done) req.end();
    };
    req.on("drain", pump);
    pump();
  });
}

async function hugeBodies(service) {
  while (deadline()) {
    stats.bodies++;
    await hugeBody(service);
    await sleep(200);
  }
}

/** Joins a room of its own and sends TIME_REQUEST as fast as the socket takes it. */
async function floods(service) {
  const request = Buffer.from([0x11, Msg.TIME_REQUEST, 0x91, 0x01]);
  while (deadline()) {
    try {
      const raw = await rawPlayerIn(service, raceOptions(), true, true);
      raw.resume();
      stats.floods++;
      const t0 = performance.now();
      while (!raw.closed && deadline() && performance.now() - t0 < 5000) {
        for (let i = 0; i < 200; i++) raw.send(request);
        await sleep(1);
      }
      if (raw.closed) stats.floodsCut++;
      raw.destroy();
    } catch {
      await sleep(200);
    }
  }
}

async function creations(service) {
  const worker = async () => {
    while (deadline()) {
      stats.creates++;
      try {
        const { reply } = await matchmake(service, "create", "race", raceOptions({ emptyRoomTtl: 2147483647 }), CREATOR);
        if (reply.code === 4218) stats.createsRefused++;
        else if (!reply.sessionId) stats.createsOther++;
      } catch {
        stats.createsOther++;
      }
    }
  };
  await Promise.all([worker(), worker(), worker(), worker()]);
}

async function sampleMemory(service) {
  while (deadline()) {
    stats.rss.push(residentBytes(service.child.pid));
    try {
      const res = await fetch(`http://127.0.0.1:${service.port}/online`);
      stats.roomsSeen = Math.max(stats.roomsSeen, (await res.json()).rooms);
    } catch { /* counted by the players' failures if it matters */ }
    await sleep(250);
  }
}

// ---- the run ----

const service = await startService(SERVICE_ARGS);
const gameServer = values["korvane-server"] ? await startKorvaneServer(values["korvane-server"]) : undefined;
const rssStart = residentBytes(service.child.pid);
const t0 = performance.now();
setTimeout(() => { running = false; }, SECONDS * 1000);
await Promise.all([
  ...Array.from({ length: PAIRS }, () => players(service)),
  slowReaders(service), hugeBodies(service), floods(service), creations(service), sampleMemory(service),
  ...(gameServer ? [signIns(gameServer, deadline, stats), serverAttacks(gameServer, deadline, stats.server)] : []),
]);
const seconds = (performance.now() - t0) / 1000;
const online = await (await fetch(`http://127.0.0.1:${service.port}/online`)).json();
const { stderr } = service.output();
await service.stop();
if (gameServer) await gameServer.stop();

const rt = [...stats.roundTrips].sort((x, y) => x - y);
const f = (v) => v.toFixed(2);
const rssPeak = Math.max(rssStart, ...stats.rss);
console.log(`soak-rooms: ${f(seconds)} s, ${PAIRS} player pairs, service ${SERVICE_ARGS.join(" ") || "defaults"}`);
console.log(`  players: ${stats.sessions} races, ${rt.length} round trips p50 ${f(percentile(rt, 0.5))} ms, p99 ${f(percentile(rt, 0.99))} ms, max ${f(rt.at(-1) ?? NaN)} ms; `
  + `${stats.lost} round trips lost, ${stats.joinFailures.length} joins failed; state frames ${stats.stateReceived} of ${stats.stateSent} delivered`);
console.log(`  slow readers: ${stats.slowReaders} streamed to, ${(stderr.match(/does not read/g) || []).length} dropped by the service`);
console.log(`  huge bodies: ${stats.bodies} sent, ${stats.bodies413} answered 413, ${f(stats.bodyBytes / MiB)} MiB written by the attacker in all`);
console.log(`  floods: ${stats.floods} flooders, ${stats.floodsCut} disconnected (${(stderr.match(/over the rate dropped/g) || []).length} in the service's log)`);
console.log(`  creations: ${stats.creates} requests, ${stats.createsRefused} refused with 4218, ${stats.createsOther} other failures; `
  + `rooms open at most ${stats.roomsSeen}, at the end ${online.rooms}`);
console.log(`  service memory: ${f(rssStart / MiB)} MiB at start, peak ${f(rssPeak / MiB)} MiB, end ${f((stats.rss.at(-1) ?? rssStart) / MiB)} MiB`);
if (gameServer) {
  const up = [...stats.signUps].sort((x, y) => x - y);
  const inn = [...stats.signIns].sort((x, y) => x - y);
  console.log(`  game server: ${up.length} sign-ups p50 ${f(percentile(up, 0.5))} ms, p99 ${f(percentile(up, 0.99))} ms; `
    + `${inn.length} sign-ins p50 ${f(percentile(inn, 0.5))} ms, p99 ${f(percentile(inn, 0.99))} ms; ${stats.signInFailures.length} failed`);
}
const { lines, breaches } = gameServer ? attackReport(stats.server, seconds) : { lines: [], breaches: [] };
for (const line of lines) console.log(line);
for (const e of [...stats.joinFailures, ...stats.signInFailures].slice(0, 5)) console.log(`  failure: ${e}`);
for (const e of breaches) console.log(`  attack got through: ${e}`);
const playerFailed = stats.lost > 0 || stats.joinFailures.length > 0 || stats.signInFailures.length > 0;
process.exit(playerFailed || breaches.length > 0 ? 1 : 0);
