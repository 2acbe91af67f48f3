import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, failsWith, sleep, Msg, ticketed } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

const TTL_MS = 1000;

async function pair(extra = {}) {
  const opts = raceOptions({ playerTtl: TTL_MS, ...extra });
  const a = await Peer.open(service, "create", "race", { ...opts, nickname: "Ann" });
  await a.snapshot;
  const b = await Peer.open(service, "join", "race", { ...opts, nickname: "Bob" });
  await b.snapshot;
  a.drop(Msg.PLAYER_JOINED);
  return [a, b, opts];
}

test("a dropped player stays inactive with his seat and rejoins with the same actor number", async () => {
  const [a, b, opts] = await pair();
  b.send(Msg.RAISE_EVENT, [121, [3], 1, 1]);
  await a.value(Msg.EVENT);
  const token = b.room.reconnectionToken;
  b.kill();
  assert.deepEqual(await a.value(Msg.PLAYER_INACTIVE), [2]);
  // the seat is kept: the room is still full
  assert.equal(await failsWith(Peer.open(service, "join", "race", opts)), 4211);
  // what happens while he is away reaches him through the rejoin snapshot
  a.send(Msg.SET_ROOM_PROPS, [{ rs: 55 }]);
  await a.value(Msg.ROOM_PROPS_CHANGED);
  const back = await Peer.open(service, "reconnect", token);
  const snap = await back.snapshot;
  assert.equal(snap.actor, 2);
  assert.equal(snap.rejoin, true);
  assert.equal(snap.props.rs, 55);
  assert.deepEqual(snap.events, [[121, 2, [3]]]);
  assert.deepEqual(snap.players.map(([actor, nick, , active]) => [actor, nick, active]), [[1, "Ann", true], [2, "Bob", true]]);
  assert.deepEqual(await a.value(Msg.PLAYER_REJOINED), [2]);
  assert.ok(await back.alive());
  await back.leave();
  assert.deepEqual(await a.value(Msg.PLAYER_LEFT), [2]);
  await a.leave();
});

test("after the player time-to-live the seat is gone and the rejoin is refused", async () => {
  const [a, b] = await pair();
  const token = b.room.reconnectionToken;
  await b.leave(false);
  assert.deepEqual(await a.value(Msg.PLAYER_INACTIVE), [2]);
  assert.deepEqual(await a.value(Msg.PLAYER_LEFT, null, TTL_MS + 700), [2]);
  assert.equal(await failsWith(Peer.open(service, "reconnect", token)), 4214);
  await a.leave();
});

test("a consented leave frees the seat at once", async () => {
  const [a, b] = await pair();
  await b.leave();
  assert.deepEqual(await a.value(Msg.PLAYER_LEFT), [2]);
  assert.equal(a.inbox.some((e) => e.type === Msg.PLAYER_INACTIVE), false);
  await a.leave();
});

test("the room goes when no active player is left, inactive seats with it", async () => {
  const [a, b] = await pair();
  const tokens = [a.room.reconnectionToken, b.room.reconnectionToken];
  b.kill();
  await a.value(Msg.PLAYER_INACTIVE);
  a.kill();
  await sleep(100);
  for (const token of tokens) assert.equal(await failsWith(Peer.open(service, "reconnect", token)), 4212);
});

test("with an empty-room time-to-live the room waits for an inactive player", async () => {
  const opts = raceOptions({ playerTtl: 5000, emptyRoomTtl: TTL_MS });
  const a = await Peer.open(service, "create", "race", opts);
  await a.snapshot;
  const token = a.room.reconnectionToken;
  a.kill();
  await sleep(300);
  const back = await Peer.open(service, "reconnect", token);
  const snap = await back.snapshot;
  assert.deepEqual([snap.actor, snap.master, snap.rejoin], [1, 1, true]);
  const again = back.room.reconnectionToken;
  back.kill();
  await sleep(TTL_MS + 300);
  assert.equal(await failsWith(Peer.open(service, "reconnect", again)), 4212);
});

test("a room whose last active player drops stays for a player who holds a seat", async () => {
  const opts = raceOptions({ playerTtl: TTL_MS });
  const a = await Peer.open(service, "create", "race", opts);
  await a.snapshot;
  const res = await fetch(`http://127.0.0.1:${service.port}/matchmake/join/race`, {
    method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify(ticketed({ ...opts, nickname: "late" })),
  });
  const reservation = await res.json();
  assert.equal(reservation.room.roomId, a.room.roomId);
  a.kill();
  await sleep(100);
  const b = new Peer(await service.client().consumeSeatReservation(reservation));
  const snap = await b.snapshot;
  assert.deepEqual(snap.players.map(([actor, , , active]) => [actor, active]), [[1, false], [2, true]]);
  assert.equal(snap.master, 2);
  await b.leave();
});
