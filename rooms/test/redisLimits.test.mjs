// The room limits over several processes sharing Redis: rooms per address, rooms per player and
// room names hold over all of them, and a process that dies gives its share back within its
// lease. Runs when redis-server is installed.
import { test, before, after, afterEach } from "node:test";
import assert from "node:assert/strict";
import { once } from "node:events";
import { RedisPresence } from "@colyseus/redis-presence";
import { startService, Peer, raceOptions, sleep, mintTicket } from "./helpers.mjs";
import { matchmake } from "./rawSocket.mjs";
import { GameServer } from "./gameServer.mjs";
import { hasRedis, startRedis } from "./redisServer.mjs";

const LEASE_S = 2;
const ADDRESS_LIMIT = 4;
const PLAYER_LIMIT = 2;
const ARGS = ["--max-rooms-per-address", String(ADDRESS_LIMIT), "--max-rooms-per-player", String(PLAYER_LIMIT), "--redis-lease", String(LEASE_S)];
const skip = !hasRedis && "redis-server not installed";

let redis;
let presence;
let gs;
let one;
let two;
let seated = []; ///< peers of the rooms a test made, left after it

before(async () => {
  if (!hasRedis) return;
  redis = await startRedis();
  presence = new RedisPresence(redis.url);
  gs = await GameServer.start();
  one = await startService(["--redis", redis.url, ...gs.args(), ...ARGS]);
  two = await startService(["--redis", redis.url, ...gs.args(), ...ARGS]);
});

after(async () => {
  if (!hasRedis) return;
  for (const s of [one, two]) if (s) await s.stop();
  presence.shutdown();
  await gs.close();
  await redis.stop();
});

const host = (service) => `127.0.0.1:${service.port}`;

// A process builds a room where the shared room counts are lowest; it publishes its own count at
// most once a second. Counting every process as full makes the one asked build the room itself.
async function buildWhereAsked() {
  await sleep(1100);
  const counts = await presence.pub.hgetall("roomcount");
  for (const pid of Object.keys(counts)) await presence.pub.hset("roomcount", pid, "1000000,0");
}

/** A create through `service`: { reply, peer (seated when it succeeded), host }. */
async function create(service, options) {
  const { reply } = await matchmake(service, "create", "race", options);
  if (!reply.sessionId) return { reply };
  const client = service.client();
  const peer = new Peer(await client.consumeSeatReservation(reply), client, options.ticket);
  seated.push(peer);
  await peer.snapshot;
  return { reply, peer, host: reply.room.publicAddress };
}

async function leave(peer) {
  seated = seated.filter((p) => p !== peer);
  await peer.leave();
}

/** Retries `attempt` every 50 ms until it returns something truthy or `ms` pass. */
async function eventually(attempt, ms) {
  const deadline = Date.now() + ms;
  for (;;) {
    const got = await attempt();
    if (got || Date.now() > deadline) return got;
    await sleep(50);
  }
}

// Nothing may stay counted after a test's rooms are gone, or the next test starts short.
afterEach(async () => {
  if (!hasRedis) return;
  for (const p of seated.splice(0)) if (p.closeCode === undefined) await p.leave().catch(() => {});
  const nothingHeld = async () => {
    for (const key of await presence.pub.keys("korvane:claims:process:*")) {
      if (Object.keys(await presence.pub.hgetall(key)).length) return false;
    }
    return true;
  };
  assert.ok(await eventually(nothingHeld, 2000), "claims are still held after every room went");
});

const addressRefusal = { code: 4218, error: `too many rooms: clients of your address already have ${ADDRESS_LIMIT} open` };
const playerRefusal = { code: 4218, error: `too many rooms: this player already has ${PLAYER_LIMIT} open` };

test("one address's rooms count over both processes: the next create fails with 4218 in either until one goes", { skip }, async () => {
  const made = [];
  for (const [service, n] of [[one, ADDRESS_LIMIT / 2], [two, ADDRESS_LIMIT / 2]]) {
    await buildWhereAsked();
    for (let i = 0; i < n; i++) made.push(await create(service, raceOptions({ isVisible: false })));
  }
  assert.deepEqual(made.map((m) => m.host), [one, one, two, two].map(host));
  for (const service of [one, two]) {
    assert.deepEqual((await create(service, raceOptions())).reply, addressRefusal);
    // a join-or-create that has to build a room is refused as well
    const { reply } = await matchmake(service, "joinOrCreate", "race", raceOptions());
    assert.deepEqual(reply, addressRefusal);
  }
  await leave(made.pop().peer);
  const again = await eventually(async () => {
    const m = await create(one, raceOptions());
    return m.peer ? m : undefined;
  }, 2000);
  assert.ok(again, "a create is accepted again once a room went");
  made.push(again);
  assert.deepEqual((await create(two, raceOptions())).reply, addressRefusal);
});

test("one player's rooms count over both processes: the next create fails with 4218 in either until one goes", { skip }, async () => {
  const ticket = mintTicket();
  const made = [];
  for (const service of [one, two]) {
    await buildWhereAsked();
    made.push(await create(service, raceOptions({ ticket, isVisible: false })));
  }
  assert.deepEqual(made.map((m) => m.host), [one, two].map(host));
  for (const service of [one, two]) assert.deepEqual((await create(service, raceOptions({ ticket }))).reply, playerRefusal);
  // another player of the same address is not held back
  const other = await create(two, raceOptions());
  assert.ok(other.peer, JSON.stringify(other.reply));
  await leave(made.shift().peer);
  const again = await eventually(async () => {
    const m = await create(two, raceOptions({ ticket }));
    return m.peer ? m : undefined;
  }, 2000);
  assert.ok(again, "the player may create again once one of his rooms went");
});

test("a room name asked for in both processes at the same moment is given once", { skip }, async () => {
  // Each process builds its own room: two different names land in both.
  await buildWhereAsked();
  const apart = await Promise.all([one, two].map((s, i) => create(s, raceOptions({ roomName: `apart-${i}-${Date.now()}` }))));
  assert.deepEqual(apart.map((m) => m.host), [one, two].map(host));
  for (const m of apart) await leave(m.peer);
  for (let round = 0; round < 3; round++) {
    await buildWhereAsked();
    const roomName = `same-${round}-${Date.now()}`;
    const both = await Promise.all([one, two].map((s) => create(s, raceOptions({ roomName }))));
    const given = both.filter((m) => m.peer);
    assert.equal(given.length, 1, JSON.stringify(both.map((m) => m.reply)));
    assert.equal(given[0].reply.room.roomId, roomName);
    assert.deepEqual(both.find((m) => !m.peer).reply, { code: 4216, error: `room name "${roomName}" is taken` });
    await leave(given[0].peer);
  }
});

test("a killed process's rooms stop counting within its lease", { skip }, async () => {
  const three = await startService(["--redis", redis.url, ...gs.args(), ...ARGS]);
  const threeKey = `korvane:claims:process:${three.output().stdout.match(/ process (\S+)/)[1]}`;
  const ticket = mintTicket();
  await buildWhereAsked();
  const doomed = await create(three, raceOptions({ ticket, roomName: `doomed-${Date.now()}` }));
  await buildWhereAsked();
  const kept = await create(one, raceOptions({ ticket }));
  assert.deepEqual([doomed.host, kept.host], [three, one].map(host));
  assert.equal(await presence.pub.exists(threeKey), 1);

  const exited = once(three.child, "exit");
  three.child.kill("SIGKILL");
  const killedAt = Date.now();
  await exited;
  await buildWhereAsked(); // the dead process would be asked to build otherwise
  const early = await create(one, raceOptions({ ticket }));
  const earlyMs = Date.now() - killedAt;
  if (earlyMs < LEASE_S * 1000) assert.deepEqual(early.reply, playerRefusal, "the dead process's room counts until its lease ends");
  const freed = early.peer ? early : await eventually(async () => {
    const m = await create(one, raceOptions({ ticket }));
    return m.peer ? m : undefined;
  }, LEASE_S * 1000 + 2000);
  assert.ok(freed, "the player may create again once the dead process's lease ended");
  assert.ok(Date.now() - killedAt < LEASE_S * 1000 + 2000, `freed ${Date.now() - killedAt} ms after the kill`);
  // Redis forgets the dead process's counts altogether: nothing leaks.
  assert.equal(await presence.pub.exists(threeKey), 0);
  seated = seated.filter((p) => p !== doomed.peer);
});

test("a process whose counts lapsed in Redis writes them again at its next renewal", { skip }, async () => {
  const ticket = mintTicket();
  await buildWhereAsked();
  const made = [await create(one, raceOptions({ ticket })), await create(one, raceOptions({ ticket }))];
  assert.deepEqual(made.map((m) => m.host), [one, one].map(host));
  // what Redis holds after the process went unheard of for longer than its lease
  const own = `korvane:claims:process:${one.output().stdout.match(/ process (\S+)/)[1]}`;
  await presence.pub.del(own);
  await presence.pub.zrem("korvane:claims:live", own.split(":").pop());
  const restored = await eventually(async () => Object.keys(await presence.pub.hgetall(own)).length > 0, LEASE_S * 1000);
  assert.ok(restored, "the counts were not written again");
  await buildWhereAsked();
  assert.deepEqual((await create(two, raceOptions({ ticket }))).reply, playerRefusal);
});
