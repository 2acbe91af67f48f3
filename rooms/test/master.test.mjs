import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, Msg } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

async function room(count, extra = {}) {
  const opts = raceOptions({ maxPlayers: count, ...extra });
  const peers = [];
  for (let i = 0; i < count; i++) {
    const p = await Peer.open(service, i === 0 ? "create" : "join", "race", { ...opts, nickname: `p${i + 1}` });
    await p.snapshot;
    peers.push(p);
  }
  for (const p of peers) p.drop(Msg.PLAYER_JOINED);
  return peers;
}

test("the first player in the room is master and may hand the role over", async () => {
  const [a, b, c] = await room(3);
  a.send(Msg.SET_MASTER, [3]);
  for (const p of [a, b, c]) assert.deepEqual(await p.value(Msg.MASTER_CHANGED), [3, 1]);
  // a hand-over that expects a master who is no longer master is refused
  a.send(Msg.SET_MASTER, [1, 1]);
  assert.deepEqual((await a.value(Msg.ERROR)).slice(0, 2), [11, Msg.SET_MASTER]);
  await c.nothing(Msg.MASTER_CHANGED);
  // the joiner of a quick race takes the role himself, naming the master he saw
  b.send(Msg.SET_MASTER, [2, 3]);
  for (const p of [a, b, c]) assert.deepEqual(await p.value(Msg.MASTER_CHANGED), [2, 3]);
  b.send(Msg.SET_MASTER, [9]);
  assert.equal((await b.value(Msg.ERROR))[0], 5);
  for (const p of [a, b, c]) await p.leave();
});

test("when the master leaves, the lowest active actor becomes master before the leave is told", async () => {
  const [a, b, c] = await room(3);
  await a.leave();
  for (const p of [b, c]) {
    const order = [];
    const changed = p.next(Msg.MASTER_CHANGED).then((e) => { order.push("master"); return e.value; });
    const left = p.next(Msg.PLAYER_LEFT).then((e) => { order.push("left"); return e.value; });
    assert.deepEqual(await changed, [2, 1]);
    assert.deepEqual(await left, [1]);
    assert.deepEqual(order, ["master", "left"]);
  }
  await b.leave();
  assert.deepEqual(await c.value(Msg.MASTER_CHANGED), [3, 2]);
  await c.leave();
});

test("a master who drops becomes inactive, loses the role, and comes back as a plain player", async () => {
  const [a, b] = await room(2, { playerTtl: 1500 });
  const token = a.room.reconnectionToken;
  a.kill();
  assert.deepEqual(await b.value(Msg.MASTER_CHANGED), [2, 1]);
  assert.deepEqual(await b.value(Msg.PLAYER_INACTIVE), [1]);
  const back = await Peer.open(service, "reconnect", token);
  const snap = await back.snapshot;
  assert.equal(snap.actor, 1);
  assert.equal(snap.master, 2);
  assert.equal(snap.rejoin, true);
  assert.deepEqual(await b.value(Msg.PLAYER_REJOINED), [1]);
  await back.leave();
  await b.leave();
});
