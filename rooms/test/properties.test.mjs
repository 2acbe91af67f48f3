import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, Msg, pack } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

async function pair(extra = {}) {
  const opts = raceOptions(extra);
  const a = await Peer.open(service, "create", "race", { ...opts, nickname: "Ann", playerProps: { ct: 2, uid: "u-a" } });
  await a.snapshot;
  const b = await Peer.open(service, "join", "race", { ...opts, nickname: "Bob" });
  await b.snapshot;
  await a.next(Msg.PLAYER_JOINED);
  return [a, b, opts];
}

// [SET_ROOM_PROPS, [{ key: value }]] with the value bytes given exactly.
function setProp(key, valueBytes) {
  return Buffer.concat([Buffer.from([0x91, 0x81, 0xa0 | key.length]), Buffer.from(key), valueBytes]);
}

test("a room property change reaches everyone, the writer included", async () => {
  const [a, b] = await pair();
  b.send(Msg.SET_ROOM_PROPS, [{ rs: 417, urcod: "R-1" }]);
  for (const p of [a, b]) assert.deepEqual(await p.value(Msg.ROOM_PROPS_CHANGED), [2, { rs: 417, urcod: "R-1" }]);
  a.send(Msg.SET_ROOM_PROPS, [{ rs: 9 }]);
  for (const p of [a, b]) assert.deepEqual(await p.value(Msg.ROOM_PROPS_CHANGED), [1, { rs: 9 }]);
  await a.leave();
  await b.leave();
});

test("values keep their exact encoding: byte, int, float, bool, string, array", async () => {
  const [a, b] = await pair();
  const cases = [
    ["byte", Buffer.from([0xcc, 0x05])],
    ["int", Buffer.from([0xd2, 0x00, 0x00, 0x01, 0xa1])],
    ["float", Buffer.from([0xca, 0x42, 0xc8, 0x00, 0x00])],
    ["bool", Buffer.from([0xc3])],
    ["string", Buffer.from([0xa4, 0x4c, 0x49, 0x56, 0x45])],
    ["array", Buffer.from([0x92, 0xcc, 0x01, 0xca, 0x3f, 0x80, 0x00, 0x00])],
  ];
  for (const [key, bytes] of cases) {
    a.sendBytes(Msg.SET_ROOM_PROPS, setProp(key, bytes));
    const { bytes: got } = await b.next(Msg.ROOM_PROPS_CHANGED);
    // [1, {key: value}]: fixarray(2), actor 1, fixmap(1), key, then the value as written
    const expected = Buffer.concat([Buffer.from([0x92, 0x01, 0x81, 0xa0 | key.length]), Buffer.from(key), bytes]);
    assert.equal(got.toString("hex"), expected.toString("hex"), key);
    await a.next(Msg.ROOM_PROPS_CHANGED);
  }
  const late = await Peer.open(service, "create", "race", raceOptions({ props64: Buffer.from([0x81, 0xa2, 0x72, 0x61, 0xca, 0x42, 0xc8, 0x00, 0x00]).toString("base64") }));
  const { bytes } = await late.next(Msg.SNAPSHOT);
  assert.ok(bytes.includes(Buffer.from([0xa2, 0x72, 0x61, 0xca, 0x42, 0xc8, 0x00, 0x00])), "float stays float in the snapshot");
  for (const p of [a, b, late]) await p.leave();
});

test("null removes a room or player property, for those present and for late joiners", async () => {
  const opts = raceOptions({ maxPlayers: 3 });
  const a = await Peer.open(service, "create", "race", { ...opts, playerProps: { vc: "#ff0000ff" } });
  await a.snapshot;
  a.send(Msg.SET_ROOM_PROPS, [{ parn: "g-1", cdt: 5 }]);
  await a.next(Msg.ROOM_PROPS_CHANGED);
  a.send(Msg.SET_ROOM_PROPS, [{ parn: null }]);
  assert.deepEqual(await a.value(Msg.ROOM_PROPS_CHANGED), [1, { parn: null }]);
  a.send(Msg.SET_PLAYER_PROPS, [{ vc: null, an: 3 }]);
  assert.deepEqual(await a.value(Msg.PLAYER_PROPS_CHANGED), [1, { vc: null, an: 3 }]);
  const b = await Peer.open(service, "join", "race", opts);
  const snap = await b.snapshot;
  assert.equal("parn" in snap.props, false);
  assert.equal(snap.props.cdt, 5);
  assert.deepEqual(snap.players[0], [1, "", { an: 3 }, true]);
  await b.leave();
  await a.leave();
});

test("player properties and nicknames are everyone's to read, each player writes his own", async () => {
  const [a, b] = await pair();
  b.send(Msg.SET_PLAYER_PROPS, [{ vt: 1, bt: 2 }]);
  for (const p of [a, b]) assert.deepEqual(await p.value(Msg.PLAYER_PROPS_CHANGED), [2, { vt: 1, bt: 2 }]);
  a.send(Msg.SET_NICKNAME, ["Annie"]);
  for (const p of [a, b]) assert.deepEqual(await p.value(Msg.NICKNAME_CHANGED), [1, "Annie"]);
  await a.leave();
  await b.leave();
});

test("the join snapshot carries the players, their properties and the room's", async () => {
  const opts = raceOptions();
  const a = await Peer.open(service, "create", "race", { ...opts, nickname: "Ann", playerProps: { ct: 2 }, props: { rs: 7 } });
  const first = await a.snapshot;
  assert.equal(first.actor, 1);
  assert.equal(first.master, 1);
  assert.equal(first.rejoin, false);
  assert.deepEqual(first.props, { rs: 7, rm: 0, ra: 100, isg: "LIVE", vt: 1 });
  const b = await Peer.open(service, "join", "race", { ...opts, nickname: "Bob", playerProps: { ct: 4 } });
  const second = await b.snapshot;
  assert.equal(second.actor, 2);
  assert.deepEqual(second.players, [[1, "Ann", { ct: 2 }, true], [2, "Bob", { ct: 4 }, true]]);
  assert.deepEqual(await a.value(Msg.PLAYER_JOINED), [2, "Bob", { ct: 4 }, true]);
  assert.equal(typeof second.serverTime, "number");
  await b.leave();
  assert.deepEqual(await a.value(Msg.PLAYER_LEFT), [2]);
  // actor numbers are never reused in a room
  const c = await Peer.open(service, "join", "race", opts);
  assert.equal((await c.snapshot).actor, 3);
  await c.leave();
  await a.leave();
});

test("a write over the property limits is refused whole", async () => {
  const [a, b] = await pair();
  const many = Object.fromEntries(Array.from({ length: 300 }, (_, i) => [`k${i}`, i]));
  a.send(Msg.SET_ROOM_PROPS, [many]);
  const [code, type] = await a.value(Msg.ERROR);
  assert.deepEqual([code, type], [10, Msg.SET_ROOM_PROPS]);
  await b.nothing(Msg.ROOM_PROPS_CHANGED);
  a.sendBytes(Msg.SET_ROOM_PROPS, pack([{ "": 1 }]));
  assert.equal((await a.value(Msg.ERROR))[0], 2);
  await a.leave();
  await b.leave();
});
