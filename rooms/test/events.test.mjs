import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, Msg } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

const OTHERS = 0, ALL = 1, MASTER = 2, ACTORS = 3;
const CACHE_NONE = 0, CACHE_ROOM = 1, CACHE_GLOBAL = 2;
const RPC_ALL = 0, RPC_OTHERS = 1, RPC_MASTER = 2, RPC_ACTOR = 3;

async function room(count, extra = {}) {
  const opts = raceOptions({ maxPlayers: count + 1, ...extra });
  const peers = [];
  for (let i = 0; i < count; i++) {
    const p = await Peer.open(service, i === 0 ? "create" : "join", "race", { ...opts, nickname: `p${i + 1}` });
    await p.snapshot;
    peers.push(p);
  }
  for (const p of peers) p.drop(Msg.PLAYER_JOINED);
  return { peers, late: () => Peer.open(service, "join", "race", opts) };
}

test("a cached event reaches a late joiner; an uncached one does not", async () => {
  const { peers: [a, b], late } = await room(2);
  a.send(Msg.RAISE_EVENT, [121, [2], ALL, CACHE_ROOM]);
  a.send(Msg.RAISE_EVENT, [50, "not kept", ALL, CACHE_NONE]);
  for (const p of [a, b]) assert.deepEqual(await p.value(Msg.EVENT), [121, 1, [2]]);
  await b.value(Msg.EVENT);
  const c = await late();
  const snap = await c.snapshot;
  assert.deepEqual(snap.events, [[121, 1, [2]]]);
  await c.leave();
  for (const p of [a, b]) await p.leave();
});

test("cached events can be removed, and go with their sender unless global", async () => {
  const { peers: [a, b], late } = await room(2);
  a.send(Msg.RAISE_EVENT, [114, 7, ALL, CACHE_ROOM]);
  a.send(Msg.RAISE_EVENT, [121, [1], ALL, CACHE_GLOBAL]);
  for (let i = 0; i < 2; i++) await b.next(Msg.EVENT);
  b.send(Msg.RAISE_EVENT, [114, 8, ALL, CACHE_ROOM]);
  b.send(Msg.RAISE_EVENT, [99, 0, ALL, CACHE_ROOM]);
  for (let i = 0; i < 4; i++) await a.next(Msg.EVENT);
  b.send(Msg.REMOVE_CACHED_EVENTS, [99, null]);
  await b.alive();
  await a.leave();
  const c = await late();
  assert.deepEqual((await c.snapshot).events, [[121, 1, [1]], [114, 2, 8]]);
  await c.leave();
  await b.leave();
});

test("an event goes to its receivers only", async () => {
  const { peers: [a, b, c] } = await room(3);
  const cases = [
    [OTHERS, null, [a, c]],
    [ALL, null, [a, b, c]],
    [MASTER, null, [a]],
    [ACTORS, [3], [c]],
  ];
  for (const [receivers, actors, reached] of cases) {
    b.send(Msg.RAISE_EVENT, [7, receivers, receivers, CACHE_NONE, actors]);
    for (const p of reached) assert.deepEqual(await p.value(Msg.EVENT), [7, 2, receivers]);
    for (const p of [a, b, c].filter((q) => !reached.includes(q))) await p.nothing(Msg.EVENT, 80);
  }
  for (const p of [a, b, c]) await p.leave();
});

test("a remote call reaches only its targets", async () => {
  const { peers: [a, b, c] } = await room(3);
  const cases = [
    [RPC_ALL, null, [a, b, c]],
    [RPC_OTHERS, null, [b, c]],
    [RPC_MASTER, null, [a]],
    [RPC_ACTOR, 2, [b]],
  ];
  for (const [target, actor, reached] of cases) {
    a.send(Msg.RPC, [1001, "RpcSendPlayAgainRequest", [target], target, actor]);
    for (const p of reached) assert.deepEqual(await p.value(Msg.RPC_CALL), [1, 1001, "RpcSendPlayAgainRequest", [target]]);
    for (const p of [a, b, c].filter((q) => !reached.includes(q))) await p.nothing(Msg.RPC_CALL, 80);
  }
  a.send(Msg.RPC, [1001, "RpcDenyPlayAgainRequest", [], RPC_ACTOR, 42]);
  assert.equal((await a.value(Msg.ERROR))[0], 5);
  for (const p of [a, b, c]) await p.leave();
});

test("buffered calls and instantiated objects reach a late joiner, and leave with their owner", async () => {
  const { peers: [a, b], late } = await room(2);
  a.send(Msg.INSTANTIATE, [1001, "PlayerBike", { pos: [0, 1, 2] }]);
  assert.deepEqual(await b.value(Msg.OBJECT_INSTANTIATED), [1001, 1, "PlayerBike", { pos: [0, 1, 2] }]);
  a.send(Msg.RPC, [1001, "RpcSendPlayAgainRequest", [1], RPC_OTHERS, null, true]);
  await b.value(Msg.RPC_CALL);
  const c = await late();
  const snap = await c.snapshot;
  assert.deepEqual(snap.objects, [[1001, 1, "PlayerBike", { pos: [0, 1, 2] }]]);
  assert.deepEqual(snap.rpcs, [[1, 1001, "RpcSendPlayAgainRequest", [1]]]);
  await a.leave();
  for (const p of [b, c]) {
    assert.deepEqual(await p.value(Msg.OBJECT_DESTROYED), [1001, 0]);
    await p.value(Msg.PLAYER_LEFT);
  }
  const d = await late();
  const after = await d.snapshot;
  assert.deepEqual([after.objects, after.rpcs], [[], []]);
  for (const p of [b, c, d]) await p.leave();
});

test("view ids belong to their actor; objects are destroyed by their owner or the master", async () => {
  const { peers: [a, b] } = await room(2);
  b.send(Msg.INSTANTIATE, [1001, "PlayerBike", null]);
  assert.equal((await b.value(Msg.ERROR))[0], 8);
  b.send(Msg.INSTANTIATE, [5, "SceneThing", null]);
  assert.equal((await b.value(Msg.ERROR))[0], 8);
  b.send(Msg.INSTANTIATE, [2001, "PlayerBike", null]);
  await a.value(Msg.OBJECT_INSTANTIATED);
  b.send(Msg.INSTANTIATE, [2001, "PlayerBike", null]);
  assert.equal((await b.value(Msg.ERROR))[0], 8);
  a.send(Msg.DESTROY, [2001]);
  assert.deepEqual(await b.value(Msg.OBJECT_DESTROYED), [2001, 1]);
  b.send(Msg.DESTROY, [2001]);
  assert.equal((await b.value(Msg.ERROR))[0], 6);
  for (const p of [a, b]) await p.leave();
});

test("the owner's state stream arrives in order and byte for byte, at the others only", async () => {
  const { peers: [a, b, c] } = await room(3);
  a.send(Msg.INSTANTIATE, [1001, "PlayerBike", null]);
  await b.value(Msg.OBJECT_INSTANTIATED);
  await c.value(Msg.OBJECT_INSTANTIATED);
  const frames = [];
  for (let seq = 0; seq < 200; seq++) {
    const f = Buffer.alloc(4 + 2 + 64);
    f.writeUInt32BE(1001, 0);
    f.writeUInt16BE(seq, 4);
    for (let i = 6; i < f.length; i++) f[i] = (seq * 7 + i) & 0xff;
    frames.push(f);
    a.sendBytes(Msg.STATE, f);
  }
  for (const p of [b, c]) {
    for (let seq = 0; seq < frames.length; seq++) {
      const { bytes } = await p.next(Msg.STATE);
      assert.equal(bytes.readUInt16BE(4), seq);
      assert.ok(bytes.equals(frames[seq]));
    }
  }
  await a.nothing(Msg.STATE, 50);
  // someone else's object, and one that does not exist
  const f = Buffer.alloc(8);
  f.writeUInt32BE(1001, 0);
  b.sendBytes(Msg.STATE, f);
  assert.equal((await b.value(Msg.ERROR))[0], 7);
  f.writeUInt32BE(4242, 0);
  b.sendBytes(Msg.STATE, f);
  assert.equal((await b.value(Msg.ERROR))[0], 6);
  // the stream goes in raw-bytes frames only, and a frame too short for a view id is refused
  a.room.send(Msg.STATE, [1001]);
  assert.equal((await a.value(Msg.ERROR))[0], 2);
  a.sendBytes(Msg.STATE, Buffer.from([0, 0, 3]));
  assert.equal((await a.value(Msg.ERROR))[0], 2);
  await c.nothing(Msg.STATE, 50);
  for (const p of [a, b, c]) await p.leave();
});

test("the master's scene load reaches the others and late joiners", async () => {
  const { peers: [a, b], late } = await room(2);
  b.send(Msg.LOAD_SCENE, ["CarMultiplayer"]);
  assert.equal((await b.value(Msg.ERROR))[0], 4);
  a.send(Msg.LOAD_SCENE, ["CarMultiplayer"]);
  assert.deepEqual(await b.value(Msg.SCENE_LOADED), ["CarMultiplayer", 1]);
  await a.nothing(Msg.SCENE_LOADED, 50);
  const c = await late();
  assert.equal((await c.snapshot).scene, "CarMultiplayer");
  for (const p of [a, b, c]) await p.leave();

  const off = await room(1, { autoSyncScene: false });
  const [m] = off.peers;
  m.send(Msg.LOAD_SCENE, ["CarMultiplayer"]);
  assert.equal((await m.value(Msg.ERROR))[0], 9);
  await m.leave();
});
