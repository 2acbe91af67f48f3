// Two service processes sharing matchmaking through Redis. Runs when redis-server is installed.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, sleep, Msg, mintTicket } from "./helpers.mjs";
import { matchmake } from "./rawSocket.mjs";
import { GameServer } from "./gameServer.mjs";
import { hasRedis, startRedis } from "./redisServer.mjs";

let redis;
let gs;
let one;
let two;

before(async () => {
  if (!hasRedis) return;
  redis = await startRedis();
  gs = await GameServer.start();
  one = await startService(["--redis", redis.url, ...gs.args()]);
  two = await startService(["--redis", redis.url, ...gs.args()]);
});

after(async () => {
  if (!hasRedis) return;
  for (const s of [one, two]) if (s) await s.stop();
  await gs.close();
  await redis.stop();
});

test("searches through two processes meet in one room", { skip: !hasRedis && "redis-server not installed" }, async () => {
  const opts = raceOptions();
  const a = await Peer.open(one, "joinOrCreate", "race", { ...opts, nickname: "one" });
  await a.snapshot;
  const b = await Peer.open(two, "joinOrCreate", "race", { ...opts, nickname: "two" });
  const snap = await b.snapshot;
  assert.equal(snap.roomId, a.room.roomId);
  assert.deepEqual(snap.players.map((p) => p[1]), ["one", "two"]);
  assert.deepEqual(await a.value(Msg.PLAYER_JOINED), [2, "two", {}, true]);
  const lobby = await Peer.open(two, "joinOrCreate", "lobby", { appVersion: opts.appVersion });
  const [list] = await lobby.value(Msg.ROOM_LIST);
  assert.deepEqual(list.map((e) => [e.roomId, e.players, e.isOpen]), [[a.room.roomId, 2, false]]);
  await sleep(400);
  const online = await (await fetch(`http://127.0.0.1:${two.port}/online`)).json();
  assert.deepEqual(online, { players: 3, rooms: 1 });
  for (const p of [a, b, lobby]) await p.leave();
});

test("ten searches spread over two processes fill five rooms", { skip: !hasRedis && "redis-server not installed" }, async () => {
  const opts = raceOptions();
  const peers = await Promise.all(Array.from({ length: 10 }, (_, i) =>
    Peer.open(i % 2 ? two : one, "joinOrCreate", "race", opts)));
  const rooms = new Map();
  for (const p of peers) rooms.set(p.room.roomId, (rooms.get(p.room.roomId) ?? 0) + 1);
  assert.deepEqual([...rooms.values()], [2, 2, 2, 2, 2]);
  await Promise.all(peers.map((p) => p.leave()));
});

test("creates through one address land in either process, and the seat names the one to connect to", { skip: !hasRedis && "redis-server not installed" }, async () => {
  const opts = raceOptions({ isVisible: false });
  const where = new Set();
  // The processes' room counts, which pick the process, are shared about once a second.
  for (let i = 0; i < 40 && where.size < 2; i++) {
    const { reply } = await matchmake(one, "create", "race", opts);
    assert.equal(reply.error, undefined, JSON.stringify(reply));
    where.add(reply.room.publicAddress);
    await sleep(150);
  }
  assert.deepEqual([...where].sort(), [`127.0.0.1:${one.port}`, `127.0.0.1:${two.port}`].sort());
  // A room of the other process is joined through the same address and meets its creator there.
  const a = await Peer.open(one, "create", "race", { ...opts, nickname: "a" });
  await a.snapshot;
  const b = await Peer.open(one, "joinById", a.room.roomId, { ...opts, nickname: "b" });
  assert.deepEqual((await b.snapshot).players.map((p) => p[1]), ["a", "b"]);
  for (const p of [a, b]) await p.leave();
});

test("a race in either process is reported to the game server, signed with the shared secret", { skip: !hasRedis && "redis-server not installed" }, async () => {
  const reported = new Set();
  // Rooms stay open until the end: the process with fewer rooms gets the next one.
  const open = [];
  for (let i = 0; i < 40 && reported.size < 2; i++) {
    const code = `KRP${Date.now()}${i}`;
    const users = [String(8000000 + i * 2), String(8000001 + i * 2)];
    const ticket = mintTicket({ user: users[0], code });
    const { reply } = await matchmake(one, "create", "race", { ...raceOptions({ isVisible: false }), nickname: "a", ticket });
    assert.equal(reply.error, undefined, JSON.stringify(reply));
    const host = reply.room.publicAddress;
    const client = one.client();
    const a = new Peer(await client.consumeSeatReservation(reply), client, ticket);
    await a.snapshot;
    open.push(a);
    if (reported.has(host)) {
      await sleep(150);
      continue;
    }
    const b = await Peer.open(one, "joinById", reply.room.roomId, { nickname: "b", ticket: mintTicket({ user: users[1] }) });
    await b.snapshot;
    a.send(Msg.SET_ROOM_PROPS, [{ rcw: 1 }]);
    const { report, signed } = await gs.taken(code);
    assert.ok(signed, `the report from ${host} is signed with the shared secret`);
    assert.deepEqual([report.winner, report.players], [users[0], users]);
    reported.add(host);
    open.push(b);
  }
  for (const p of open) await p.leave();
  assert.deepEqual([...reported].sort(), [`127.0.0.1:${one.port}`, `127.0.0.1:${two.port}`].sort());
});
