// The room as the witness of a race: no seat and no room without a join ticket of the game
// server, and each race room's verdict sent, signed, to the game server until acknowledged.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { startService, Peer, raceOptions, failsWith, mintTicket, sleep, Msg } from "./helpers.mjs";
import { GameServer } from "./gameServer.mjs";

const AUTH_FAILED = 4215;
const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rooms-witness-"));

let gs;
let service;
before(async () => {
  gs = await GameServer.start();
  service = await startService(gs.args());
});
after(async () => {
  assert.equal(await service.stop(), 0);
  await gs.close();
});

let codes = 0;
/** Two players of a fresh race: the creator's ticket carries the race's code. */
async function race(extra = {}) {
  const code = `KRW${Date.now()}${codes++}`;
  const users = [String(7000000 + codes * 2), String(7000001 + codes * 2)];
  const opts = raceOptions({ maxPlayers: 2, ...extra });
  const a = await Peer.open(service, "create", "race", { ...opts, nickname: "a", ticket: mintTicket({ user: users[0], code }) });
  const snap = await a.snapshot;
  const b = await Peer.open(service, "joinById", snap.roomId, { nickname: "b", ticket: mintTicket({ user: users[1] }) });
  await b.snapshot;
  return { a, b, code, users, roomId: snap.roomId, opts };
}

function verdictOf(entry) {
  const [, changes] = entry;
  return changes.rvd === undefined ? undefined : JSON.parse(changes.rvd);
}

test("no seat and no room without a valid ticket", async () => {
  const opts = raceOptions();
  const expired = mintTicket({ expires: Math.floor(Date.now() / 1000) - 1 });
  const forged = mintTicket({ secret: "another-secret-that-is-long-enough-to-pass" });
  const real = mintTicket();
  const cases = [
    ["no ticket", null],
    ["malformed", "v1.12.KR.1"],
    ["forged", forged],
    ["expired", expired],
    ["altered user", real.replace(/^v1\.(\d)/, (_, d) => `v1.${(Number(d) % 9) + 1}${d}`)],
  ];
  for (const [what, ticket] of cases) {
    for (const method of ["create", "joinOrCreate"]) {
      assert.equal(await failsWith(Peer.open(service, method, "race", { ...opts, ticket })), AUTH_FAILED, `${what} ${method}`);
    }
  }
  // nothing was created: a random join with the same values finds no room
  assert.equal(await failsWith(Peer.open(service, "join", "race", opts)), 4211);
  const online = await (await fetch(`http://127.0.0.1:${service.port}/online`)).json();
  assert.equal(online.rooms, 0);
});

test("one player's ticket creates at most the per-player number of open rooms", async () => {
  const ticket = mintTicket();
  const opened = [];
  for (let i = 0; i < 3; i++) opened.push(await Peer.open(service, "create", "race", { ...raceOptions(), ticket }));
  assert.equal(await failsWith(Peer.open(service, "create", "race", { ...raceOptions(), ticket })), 4218);
  await opened[0].leave();
  await sleep(100);
  opened[0] = await Peer.open(service, "create", "race", { ...raceOptions(), ticket });
  for (const p of opened) await p.leave();
});

test("a third client with a seated player's ticket, or a rejoin with another's, gets no seat", async () => {
  const { a, b, roomId } = await race({ maxPlayers: 3, playerTtl: 5000 });
  assert.equal(await failsWith(Peer.open(service, "joinById", roomId, { ticket: b.ticket })), AUTH_FAILED);
  assert.equal(await failsWith(Peer.open(service, "joinById", roomId, { ticket: "" })), AUTH_FAILED);
  const token = b.room.reconnectionToken;
  b.kill();
  assert.deepEqual(await a.value(Msg.PLAYER_INACTIVE), [2]);
  assert.equal(await failsWith(Peer.open(service, "reconnect", token, { ticket: mintTicket() })), AUTH_FAILED);
  assert.equal(await failsWith(Peer.open(service, "reconnect", token, { ticket: a.ticket })), AUTH_FAILED);
  const back = await Peer.open(service, "reconnect", token, { ticket: b.ticket });
  assert.equal((await back.snapshot).actor, 2);
  await back.leave();
  await a.leave();
});

test("the master's winner property decides: both see the verdict and the game server gets it signed", async () => {
  const { a, b, code, users } = await race();
  b.send(Msg.SET_ROOM_PROPS, [{ rcw: 2 }]); // not the master: only written
  const ignored = await a.value(Msg.ROOM_PROPS_CHANGED, ([, c]) => c.rcw === 2);
  assert.equal(verdictOf([0, ignored[1]]), undefined);
  b.send(Msg.SET_ROOM_PROPS, [{ rvd: "{}" }]);
  const [code2] = await b.value(Msg.ERROR);
  assert.equal(code2, 2);
  a.send(Msg.SET_ROOM_PROPS, [{ rcw: 1 }]);
  const seen = await Promise.all([a, b].map((p) => p.value(Msg.ROOM_PROPS_CHANGED, ([, c]) => c.rvd !== undefined)));
  for (const changes of seen) assert.deepEqual(verdictOf(changes), { code, winner: users[0], by: "winner", players: users, left: [] });
  const { report, signed } = await gs.taken(code);
  assert.ok(signed);
  assert.deepEqual([report.roomCode, report.winner, report.decidedBy, report.players], [code, users[0], "winner", users]);
  // the first decision stands
  a.send(Msg.SET_ROOM_PROPS, [{ rcw: 2 }]);
  await b.leave();
  await sleep(200);
  assert.equal(gs.received.filter((r) => r.report.roomCode === code).length, 1);
  await a.leave();
});

test("a quit of the master, a leave and an expired seat each make the other player the winner", async () => {
  const quit = await race();
  quit.a.send(Msg.SET_ROOM_PROPS, [{ rcw: -100 }]);
  assert.equal((await gs.taken(quit.code)).report.winner, quit.users[1]);
  const left = await race();
  await left.a.leave();
  const byLeave = (await gs.taken(left.code)).report;
  assert.deepEqual([byLeave.winner, byLeave.decidedBy, byLeave.left.map((l) => [l.user, l.how])], [left.users[1], "left", [[left.users[0], "left"]]]);
  const dropped = await race({ playerTtl: 300 });
  dropped.b.kill();
  const byExpiry = (await gs.taken(dropped.code)).report;
  assert.deepEqual([byExpiry.winner, byExpiry.decidedBy], [dropped.users[0], "expired"]);
  for (const p of [quit.a, quit.b, left.b, dropped.a]) await p.leave();
});

test("the rematch's new code starts a new verdict in the same room", async () => {
  const { a, b, code, users } = await race();
  a.send(Msg.SET_ROOM_PROPS, [{ rcw: 2 }]);
  assert.equal((await gs.taken(code)).report.winner, users[1]);
  const next = `${code}R`;
  a.send(Msg.SET_ROOM_PROPS, [{ urcod: next, rcw: null }]);
  await b.value(Msg.ROOM_PROPS_CHANGED, ([, c]) => c.urcod === next);
  a.send(Msg.SET_ROOM_PROPS, [{ rcw: 1 }]);
  assert.equal((await gs.taken(next)).report.winner, users[0]);
  await a.leave();
  await b.leave();
});

test("a report is sent again until the game server takes it, also after the service was killed", async () => {
  const reportDir = path.join(dir, "spool");
  const killed = await startService(gs.args(reportDir));
  const local = { client: () => killed.client() };
  const code = `KRK${Date.now()}`;
  const users = ["8100001", "8100002"];
  gs.refuseNext = 2;
  const a = await Peer.open(local, "create", "race", { ...raceOptions(), ticket: mintTicket({ user: users[0], code }) });
  const { roomId } = await a.snapshot;
  const b = await Peer.open(local, "joinById", roomId, { ticket: mintTicket({ user: users[1] }) });
  await b.snapshot;
  a.send(Msg.SET_ROOM_PROPS, [{ rcw: 1 }]);
  await b.value(Msg.ROOM_PROPS_CHANGED, ([, c]) => c.rvd !== undefined);
  assert.equal((await gs.taken(code)).report.winner, users[0]);
  assert.equal(gs.received.filter((r) => r.report.roomCode === code).length, 3);

  // Killed after deciding, before the game server answered: the next start sends it.
  const code2 = `KRK${Date.now()}b`;
  gs.refuseNext = 1000;
  const c = await Peer.open(local, "create", "race", { ...raceOptions(), ticket: mintTicket({ user: "8100003", code: code2 }) });
  const second = await c.snapshot;
  const d = await Peer.open(local, "joinById", second.roomId, { ticket: mintTicket({ user: "8100004" }) });
  await d.snapshot;
  await d.leave();
  await sleep(300);
  assert.ok(gs.received.some((r) => r.report.roomCode === code2 && !r.taken));
  killed.child.kill("SIGKILL");
  await new Promise((resolve) => killed.child.once("exit", resolve));
  gs.refuseNext = 0;
  const restarted = await startService(gs.args(reportDir));
  const again = await gs.taken(code2);
  assert.deepEqual([again.report.winner, again.report.decidedBy], ["8100003", "left"]);
  await sleep(200);
  assert.deepEqual(fs.readdirSync(reportDir), []);
  assert.equal(await restarted.stop(), 0);
});
