import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, withValues, failsWith, Msg } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { assert.equal(await service.stop(), 0); });

const NO_MATCH = 4211;

test("random join finds only a room whose every matching value is equal", async () => {
  const opts = raceOptions();
  const host = await Peer.open(service, "create", "race", opts);
  const { roomId } = await host.snapshot;
  const cases = [
    ["build kind", { isg: "STAGING" }],
    ["race mode", { rm: 1 }],
    ["entry amount", { ra: 100.5 }],
    ["entry amount as a string", { ra: "100" }],
    ["vehicle class", { vt: 0 }],
  ];
  for (const [what, change] of cases) {
    assert.equal(await failsWith(Peer.open(service, "join", "race", withValues(opts, change))), NO_MATCH, what);
  }
  for (const [what, change] of [
    ["application version", { appVersion: `${opts.appVersion}-other` }],
    ["maximum players", { maxPlayers: 3 }],
  ]) {
    assert.equal(await failsWith(Peer.open(service, "join", "race", { ...opts, ...change })), NO_MATCH, what);
  }
  const guest = await Peer.open(service, "join", "race", { ...opts, nickname: "guest" });
  assert.equal((await guest.snapshot).roomId, roomId);
  await guest.leave();
  await host.leave();
});

test("join-or-create with other values makes its own room", async () => {
  const opts = raceOptions();
  const live = await Peer.open(service, "joinOrCreate", "race", opts);
  const staging = await Peer.open(service, "joinOrCreate", "race", withValues(opts, { isg: "STAGING" }));
  const a = await live.snapshot;
  const b = await staging.snapshot;
  assert.notEqual(a.roomId, b.roomId);
  assert.equal(b.props.isg, "STAGING");
  await live.leave();
  await staging.leave();
});

test("ten equal searches at the same moment fill five two-player rooms", async () => {
  const opts = raceOptions();
  const peers = await Promise.all(Array.from({ length: 10 }, (_, i) =>
    Peer.open(service, "joinOrCreate", "race", { ...opts, nickname: `p${i}` })));
  const rooms = new Map();
  for (const p of peers) rooms.set(p.room.roomId, (rooms.get(p.room.roomId) ?? 0) + 1);
  assert.equal(rooms.size, 5, JSON.stringify([...rooms]));
  assert.deepEqual([...rooms.values()], [2, 2, 2, 2, 2]);
  await Promise.all(peers.map((p) => p.leave()));
});

test("a private room is never found by random join nor listed, but joins by name", async () => {
  const opts = raceOptions();
  const lobby = await Peer.open(service, "joinOrCreate", "lobby", { appVersion: opts.appVersion });
  assert.deepEqual(await lobby.value(Msg.ROOM_LIST), [[]]);
  const host = await Peer.open(service, "create", "race", { ...opts, isVisible: false });
  const { roomId, isVisible } = await host.snapshot;
  assert.equal(isVisible, false);
  assert.equal(await failsWith(Peer.open(service, "join", "race", opts)), NO_MATCH);
  const other = await Peer.open(service, "joinOrCreate", "race", opts);
  assert.notEqual(other.room.roomId, roomId);
  const friend = await Peer.open(service, "joinById", roomId, { nickname: "friend" });
  assert.equal((await friend.snapshot).players.length, 2);
  // the lobby hears of the public room only
  await lobby.value(Msg.ROOM_LIST_UPDATE, ([e]) => e.roomId === other.room.roomId && e.players === 1);
  await new Promise((r) => setTimeout(r, 200));
  assert.deepEqual(lobby.inbox.filter((e) => JSON.stringify(e.value).includes(roomId)), []);
  for (const p of [friend, host, other, lobby]) await p.leave();
});

test("a room may carry a chosen name, once", async () => {
  const name = `race-${Date.now()}`;
  const host = await Peer.open(service, "create", "race", raceOptions({ roomName: name, isVisible: false }));
  assert.equal((await host.snapshot).roomId, name);
  assert.equal(await failsWith(Peer.open(service, "create", "race", raceOptions({ roomName: name }))), 4216);
  assert.equal(await failsWith(Peer.open(service, "create", "race", raceOptions({ roomName: "no/slash" }))), 4217);
  const guest = await Peer.open(service, "joinById", name, {});
  assert.equal((await guest.snapshot).actor, 2);
  await guest.leave();
  await host.leave();
});

test("the lobby lists public rooms with their listed properties and follows them", async () => {
  const opts = raceOptions();
  const lobby = await Peer.open(service, "joinOrCreate", "lobby", { appVersion: opts.appVersion });
  await lobby.value(Msg.ROOM_LIST);
  const host = await Peer.open(service, "create", "race", opts);
  const { roomId } = await host.snapshot;
  const [created] = await lobby.value(Msg.ROOM_LIST_UPDATE, ([e]) => e.players === 1);
  assert.deepEqual(created, {
    roomId, players: 1, maxPlayers: 2, isOpen: true, appVersion: opts.appVersion,
    props: { rm: 0, ra: 100, isg: "LIVE", vt: 1 },
  });
  const guest = await Peer.open(service, "join", "race", opts);
  const [full] = await lobby.value(Msg.ROOM_LIST_UPDATE, ([e]) => e.players === 2);
  assert.equal(full.isOpen, false);
  // a late lobby client gets the list with the room in it
  const late = await Peer.open(service, "joinOrCreate", "lobby", { appVersion: opts.appVersion });
  const [list] = await late.value(Msg.ROOM_LIST);
  assert.deepEqual(list.map((e) => e.roomId), [roomId]);
  await guest.leave();
  await host.leave();
  assert.deepEqual(await lobby.value(Msg.ROOM_LIST_REMOVE), [roomId]);
  await late.leave();
  await lobby.leave();
});

test("a random join matches the room's current values after a property change", async () => {
  const opts = raceOptions();
  const host = await Peer.open(service, "create", "race", opts);
  await host.snapshot;
  host.send(Msg.SET_ROOM_PROPS, [{ ra: 250 }]);
  await host.value(Msg.ROOM_PROPS_CHANGED);
  await new Promise((r) => setTimeout(r, 50));
  assert.equal(await failsWith(Peer.open(service, "join", "race", opts)), NO_MATCH);
  const guest = await Peer.open(service, "join", "race", withValues(opts, { ra: 250 }));
  assert.equal(guest.room.roomId, host.room.roomId);
  await guest.leave();
  await host.leave();
});

test("malformed room options are refused before a seat is taken", async () => {
  const cases = [
    { maxPlayers: -1 }, { playerTtl: 1.5 }, { isVisible: "no" }, { lobbyKeys: "rm" },
    { props: [1, 2] }, { props64: "!!" }, { match: { rm: { nested: 1 } } }, { match: [1] },
    { match: { "": 1 } }, { nickname: 7 },
  ];
  for (const change of cases) {
    assert.equal(await failsWith(Peer.open(service, "create", "race", raceOptions(change))), 4217, JSON.stringify(change));
  }
});

test("a random join matches the lobby keys the request names, whatever their names", async () => {
  const appVersion = `t-${Date.now()}-keys`;
  const host = await Peer.open(service, "create", "race", {
    appVersion, maxPlayers: 2, lobbyKeys: ["mode", "fee"], props: { mode: 1, fee: 5, hidden: 7 },
  });
  const { roomId } = await host.snapshot;
  const join = (match) => Peer.open(service, "join", "race", { appVersion, maxPlayers: 2, match });
  for (const [what, match] of [
    ["another value", { mode: 1, fee: 6 }],
    ["a property the room does not list", { hidden: 7 }],
    ["a key the room does not have", { mode: 1, track: 2 }],
  ]) {
    assert.equal(await failsWith(join(match)), NO_MATCH, what);
  }
  const guest = await join({ mode: 1 });
  assert.equal(guest.room.roomId, roomId, "a search naming some of the listed keys");
  await guest.leave();
  const both = await join({ mode: 1, fee: 5 });
  assert.equal(both.room.roomId, roomId);
  await both.leave();
  await host.leave();
});

test("a join-or-create room lists the keys it was searched by and is found by them", async () => {
  const appVersion = `t-${Date.now()}-made`;
  const opts = { appVersion, maxPlayers: 2, match: { lane: "north", cup: 3 } };
  const first = await Peer.open(service, "joinOrCreate", "race", opts);
  const snapshot = await first.snapshot;
  assert.deepEqual(snapshot.props, { lane: "north", cup: 3 });
  const second = await Peer.open(service, "joinOrCreate", "race", opts);
  assert.equal(second.room.roomId, first.room.roomId);
  await second.leave();
  await first.leave();
});
