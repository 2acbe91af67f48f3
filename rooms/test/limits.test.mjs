// The service's limits against clients that misbehave, each with a small setting on its own
// service, while a normal room on the same service goes on answering promptly.
import { test } from "node:test";
import assert from "node:assert/strict";
import http from "node:http";
import net from "node:net";
import { once } from "node:events";
import { readFileSync } from "node:fs";
import { performance } from "node:perf_hooks";
import { spawn } from "node:child_process";
import { startService, Peer, raceOptions, failsWith, sleep, Msg, SERVER, ticketed } from "./helpers.mjs";
import { addressKey } from "../lib/roomQuota.mjs";
import { matchmake, rawSeat, residentBytes } from "./rawSocket.mjs";

const MiB = 1024 * 1024;
const PROMPT_MS = 500; ///< the slowest round trip a normal player may see while the service is attacked

/** Two players exchanging round trips until stopped; resolves to the slowest round trip. */
async function normalRoom(service) {
  const opts = raceOptions();
  const a = await Peer.open(service, "create", "race", opts);
  await a.snapshot;
  const b = await Peer.open(service, "join", "race", opts);
  await b.snapshot;
  let slowest = 0;
  const room = { running: true };
  const loop = (async () => {
    while (room.running) {
      for (const p of [a, b]) {
        const t0 = performance.now();
        assert.ok(await p.alive());
        slowest = Math.max(slowest, performance.now() - t0);
      }
      await sleep(10);
    }
  })();
  return Object.assign(room, {
    async stop() {
      room.running = false;
      await loop;
      assert.ok(await a.alive());
      await a.leave();
      await b.leave();
      return slowest;
    },
  });
}

async function withService(args, fn, env = {}) {
  const service = await startService(args, env);
  const normal = await normalRoom(service);
  try {
    await fn(service);
    assert.ok(await normal.stop() < PROMPT_MS, "normal players answered promptly");
  } finally {
    normal.running = false;
    await service.stop();
  }
}

/** A room of a colyseus.js player and a raw-socket player; the raw one is actor 2. */
async function roomWithRawPlayer(service, ack) {
  const opts = raceOptions({ maxPlayers: 2 });
  const a = await Peer.open(service, "create", "race", opts);
  await a.snapshot;
  const { reply } = await matchmake(service, "join", "race", opts);
  const raw = await rawSeat(service, reply, { ack });
  assert.deepEqual((await a.value(Msg.PLAYER_JOINED)).slice(0, 1), [2]);
  a.send(Msg.INSTANTIATE, [1001, "Bike", null]);
  return { a, raw };
}

test("a client that stops reading is dropped before it costs the service memory", async () => {
  await withService(["--max-client-buffer", String(256 * 1024), "--message-rate", "0"], async (service) => {
    for (const ack of [true, false]) {
      const { a, raw } = await roomWithRawPlayer(service, ack);
      const before = residentBytes(service.child.pid);
      // 160 MiB of state stream towards a player who reads nothing, within the ping time-out
      const frame = Buffer.alloc(60 * 1024, 7);
      frame.writeUInt32BE(1001, 0);
      for (let batch = 0; batch < 80; batch++) {
        for (let i = 0; i < 34; i++) a.sendBytes(Msg.STATE, frame);
        await sleep(20);
      }
      assert.deepEqual(await a.value(Msg.PLAYER_LEFT, null, 100), [2], ack ? "dropped while joined" : "dropped before its ack");
      const grown = residentBytes(service.child.pid) - before;
      assert.ok(grown < 80 * MiB, `the service grew by ${(grown / MiB).toFixed(1)} MiB`);
      assert.ok(await a.alive());
      raw.destroy();
      await a.leave();
    }
  });
});

/** The most a loopback connection's send and receive buffers can hold between two processes. */
function networkBufferBytes() {
  const most = (name) => Number(readFileSync(`/proc/sys/net/ipv4/${name}`, "utf8").trim().split(/\s+/)[2]);
  return most("tcp_wmem") + most("tcp_rmem");
}

/**
 * Streams a chunked body of up to `limit` bytes without looking at the reply, as a sender that
 * ignores the refusal would, until the service closes the connection; resolves to the reply's
 * text and the bytes sent.
 */
async function hugeChunkedBody(service, limit) {
  const socket = net.connect(service.port, "127.0.0.1");
  await once(socket, "connect");
  let text = "";
  let waiter;
  const wake = () => { const w = waiter; waiter = undefined; if (w) w(); };
  socket.on("data", (d) => { text += d; });
  socket.on("drain", wake);
  socket.on("close", wake);
  socket.on("error", () => {});
  socket.write("POST /matchmake/create/race HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
  const chunk = Buffer.concat([Buffer.from("10000\r\n"), Buffer.alloc(0x10000, 0x20), Buffer.from("\r\n")]);
  let sent = 0;
  while (!socket.destroyed && sent < limit) {
    sent += 0x10000;
    if (!socket.write(chunk)) await new Promise((resolve) => { waiter = resolve; });
  }
  socket.destroy();
  return { text, sent };
}

async function declaredBody(service, length) {
  const socket = net.connect(service.port, "127.0.0.1");
  await once(socket, "connect");
  socket.write(`POST /matchmake/create/race HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: ${length}\r\n\r\n{"a":`);
  let text = "";
  socket.on("data", (d) => { text += d; });
  await Promise.race([once(socket, "close"), sleep(3000)]);
  socket.destroy();
  return text;
}

test("a huge matchmaking body is refused with 413 without the service growing", async () => {
  await withService(["--max-body", String(64 * 1024)], async (service) => {
    const before = residentBytes(service.child.pid);
    const streamed = await hugeChunkedBody(service, 200 * MiB);
    assert.match(streamed.text, /^HTTP\/1\.1 413/);
    assert.match(streamed.text, /"code":4217/);
    // The service stops reading at the refusal: only the network buffers take what follows
    // until it closes the connection.
    assert.ok(streamed.sent < networkBufferBytes() + 4 * MiB, `${streamed.sent} bytes went out: the service read on after its refusal`);
    const declared = await declaredBody(service, 200 * MiB);
    assert.match(declared, /^HTTP\/1\.1 413/);
    assert.match(declared, /"code":4217/);
    const grown = residentBytes(service.child.pid) - before;
    assert.ok(grown < 64 * MiB, `the service grew by ${(grown / MiB).toFixed(1)} MiB`);
    // a body under the cap is served as before
    const { reply } = await matchmake(service, "create", "race", raceOptions({ nickname: "x".repeat(100) }));
    assert.equal(typeof reply.sessionId, "string");
  });
});

test("a flood of messages is cut: the excess is dropped, then the client disconnected", async () => {
  await withService(["--message-rate", "50", "--message-burst", "50", "--max-dropped", "200"], async (service) => {
    const flooder = await Peer.open(service, "create", "race", raceOptions());
    await flooder.snapshot;
    for (let i = 0; i < 150; i++) flooder.send(Msg.TIME_REQUEST, [i]);
    const [code, type] = await flooder.value(Msg.ERROR);
    assert.deepEqual([code, type], [10, Msg.TIME_REQUEST]);
    await sleep(300);
    const answered = flooder.inbox.filter((e) => e.type === Msg.TIME_REPLY).length;
    assert.ok(answered >= 50 && answered < 80, `${answered} of 150 answered`);
    assert.equal(flooder.closeCode, undefined, "dropping alone does not disconnect");
    for (let i = 0; i < 1000 && flooder.closeCode === undefined; i++) {
      flooder.send(Msg.TIME_REQUEST, [i]);
      if (i % 100 === 99) await sleep(20);
    }
    for (let i = 0; i < 100 && flooder.closeCode === undefined; i++) await sleep(20);
    assert.equal(flooder.closeCode, 4203);
  });
});

test("creating rooms past the per-address limit fails with 4218 until one goes", async () => {
  await withService(["--max-rooms-per-address", "4"], async (service) => {
    // the normal room is one of this address's rooms
    const made = [];
    const refused = [];
    for (let i = 0; i < 12; i++) {
      const res = await fetch(`http://127.0.0.1:${service.port}/matchmake/${i % 2 ? "create" : "joinOrCreate"}/race`, {
        method: "POST", headers: { "Content-Type": "application/json", "X-Forwarded-For": `10.0.0.${i}` },
        body: JSON.stringify(ticketed(raceOptions())),
      });
      const reply = await res.json();
      if (reply.sessionId) made.push(reply); else refused.push(reply);
    }
    assert.equal(made.length, 3);
    assert.equal(refused.length, 9);
    for (const r of refused) assert.deepEqual(r, { code: 4218, error: "too many rooms: clients of your address already have 4 open" });
    // joining someone's room is not creating one
    const joined = new Peer(await service.client().consumeSeatReservation(made[0]));
    await joined.snapshot;
    await joined.leave();
    await sleep(100);
    const again = await Peer.open(service, "create", "race", raceOptions());
    await again.snapshot;
    assert.equal(await failsWith(Peer.open(service, "create", "race", raceOptions())), 4218);
    await again.leave();
  });
});

test("a room with nobody in it goes after the empty-room lifetime, reconnection windows kept", async () => {
  // set through the environment, which an option would override
  await withService([], async (service) => {
    const long = { emptyRoomTtl: 600000, playerTtl: 3000 };
    // nobody takes the seat
    const { reply: unclaimed } = await matchmake(service, "create", "race", raceOptions(long));
    // everybody leaves for good
    const left = await Peer.open(service, "create", "race", raceOptions(long));
    await left.snapshot;
    const leftId = left.room.roomId;
    await left.leave();
    // the only player is inside his reconnection window
    const away = await Peer.open(service, "create", "race", raceOptions(long));
    await away.snapshot;
    const token = away.room.reconnectionToken;
    away.kill();
    await sleep(1400);
    for (const roomId of [unclaimed.room.roomId, leftId]) {
      assert.equal(await failsWith(Peer.open(service, "joinById", roomId, {})), 4212, roomId);
    }
    const back = await Peer.open(service, "reconnect", token);
    assert.equal((await back.snapshot).rejoin, true);
    await back.leave();
  }, { ROOMS_EMPTY_ROOM_SECONDS: "1" });
});

test("a bad limit stops the service with its usage", async () => {
  for (const [args, env, named] of [
    [["--message-rate=-1"], {}, "--message-rate"],
    [["--max-body", "1.5"], {}, "--max-body"],
    [[], { ROOMS_MAX_CLIENT_BUFFER: "lots" }, "--max-client-buffer"],
    [["--redis-lease", "0"], {}, "--redis-lease"],
    [["--redis-lease", "soon"], {}, "--redis-lease"],
  ]) {
    const child = spawn(process.execPath, [SERVER, "--port", "0", ...args], { env: { ...process.env, ...env } });
    let stderr = "";
    child.stderr.on("data", (d) => { stderr += d; });
    const [code] = await once(child, "exit");
    assert.equal(code, 2, named);
    assert.match(stderr, new RegExp(`bad ${named}`));
  }
});

test("addresses are counted as one client: IPv4 as is, IPv6 by its /64", () => {
  const cases = [
    ["127.0.0.1", "127.0.0.1"],
    ["::ffff:10.1.2.3", "10.1.2.3"],
    ["2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"],
    ["2001:db8:1:2::99", "2001:db8:1:2::/64"],
    ["2001:0db8:0001:0002:0:0:0:1", "2001:db8:1:2::/64"],
    ["2001:db8::1", "2001:db8:0:0::/64"],
    ["::1", "0:0:0:0::/64"],
    [undefined, undefined],
  ];
  for (const [address, key] of cases) assert.equal(addressKey(address), key, String(address));
});
