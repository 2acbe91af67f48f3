import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { performance } from "node:perf_hooks";
import { startService, Peer, raceOptions, Msg } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

const TWO_32 = 2 ** 32;

// Offset of the server clock from this process' clock, from the request with the shortest round trip.
async function estimateOffset(peer, samples = 12) {
  let best = { rtt: Infinity, offset: 0 };
  for (let i = 0; i < samples; i++) {
    const t0 = performance.now();
    peer.send(Msg.TIME_REQUEST, [i]);
    const [, server] = await peer.value(Msg.TIME_REPLY, (v) => v[0] === i);
    const t1 = performance.now();
    if (t1 - t0 < best.rtt) best = { rtt: t1 - t0, offset: server - (t0 + t1) / 2 };
  }
  return best;
}

function wrapDiff(a, b) {
  const d = (((a - b) % TWO_32) + TWO_32) % TWO_32;
  return d >= TWO_32 / 2 ? d - TWO_32 : d;
}

test("the server clock is milliseconds in 32 bits, and two clients estimate it alike", async () => {
  const opts = raceOptions();
  const a = await Peer.open(service, "create", "race", opts);
  const snap = await a.snapshot;
  assert.ok(Number.isInteger(snap.serverTime) && snap.serverTime >= 0 && snap.serverTime < TWO_32);
  assert.ok(Math.abs(wrapDiff(snap.serverTime, Date.now() % TWO_32)) < 1000, "the clock follows the wall clock");
  const b = await Peer.open(service, "join", "race", opts);
  await b.snapshot;
  const ea = await estimateOffset(a);
  const eb = await estimateOffset(b);
  const disagreement = Math.abs(wrapDiff(ea.offset, eb.offset));
  assert.ok(disagreement < 5, `estimates differ by ${disagreement.toFixed(2)} ms (round trips ${ea.rtt.toFixed(2)}, ${eb.rtt.toFixed(2)} ms)`);
  await a.leave();
  await b.leave();
});

test("players online counts connected players of rooms and lobby, inactive ones not", async () => {
  const lobby = await Peer.open(service, "joinOrCreate", "lobby", {});
  const ask = async (peer) => {
    peer.send(Msg.ONLINE_REQUEST, []);
    return peer.value(Msg.ONLINE);
  };
  assert.deepEqual(await ask(lobby), [1, 0]);
  const opts = raceOptions({ playerTtl: 5000 });
  const a = await Peer.open(service, "create", "race", opts);
  const b = await Peer.open(service, "join", "race", opts);
  await b.snapshot;
  assert.deepEqual(await ask(a), [3, 1]);
  const http = await (await fetch(`http://127.0.0.1:${service.port}/online`)).json();
  assert.deepEqual(http, { players: 3, rooms: 1 });
  b.kill();
  await a.value(Msg.PLAYER_INACTIVE);
  assert.deepEqual(await ask(lobby), [2, 1]);
  await a.leave();
  await lobby.leave();
});
