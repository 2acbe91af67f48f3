import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, sleep, Msg } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

async function solo() {
  const p = await Peer.open(service, "create", "race", raceOptions());
  await p.snapshot;
  return p;
}

test("unknown message types get an error and leave the client connected", async () => {
  for (const peer of [await solo(), await Peer.open(service, "joinOrCreate", "lobby", {})]) {
    peer.send(99, [1]);
    assert.deepEqual(await peer.value(Msg.ERROR), [1, 99, "unknown message type 99"]);
    peer.room.send("nope", { a: 1 });
    assert.equal((await peer.value(Msg.ERROR))[0], 1);
    assert.ok(await peer.alive());
    assert.equal(peer.closeCode, undefined);
    await peer.leave();
  }
});

test("an oversize frame is refused with an error, not a dropped socket", async () => {
  const peer = await solo();
  peer.sendBytes(Msg.SET_ROOM_PROPS, Buffer.alloc(100 * 1024, 0x01));
  const [code, type] = await peer.value(Msg.ERROR);
  assert.deepEqual([code, type], [3, Msg.SET_ROOM_PROPS]);
  peer.room.send(Msg.RAISE_EVENT, [1, "x".repeat(200 * 1024), 1, 0]);
  assert.equal((await peer.value(Msg.ERROR))[0], 3);
  assert.ok(await peer.alive());
  await peer.nothing(Msg.EVENT, 50);
  await peer.leave();
});

test("undecodable payloads and unknown frame codes get an error, not a close", async () => {
  const peer = await solo();
  const cases = [
    ["bad byte in a msgpack frame", [13, Msg.SET_ROOM_PROPS, 0xc1], 2],
    ["truncated msgpack frame", [13, Msg.SET_ROOM_PROPS, 0x92, 0x01], 2],
    ["truncated raw-bytes frame", [17, Msg.SET_ROOM_PROPS, 0x91, 0x81, 0xa2, 0x72], 2],
    ["wrong shape", [17, Msg.RAISE_EVENT, 0x91, 0xa1, 0x41], 2],
    ["unknown frame code", [99, 1, 2], 12],
  ];
  for (const [what, frame, code] of cases) {
    peer.sendFrame(Uint8Array.from(frame));
    assert.equal((await peer.value(Msg.ERROR))[0], code, what);
  }
  assert.ok(await peer.alive());
  await peer.leave();
});

test("SIGTERM closes the rooms with the shutdown code and exits with 0", async () => {
  const own = await startService();
  const peer = await Peer.open(own, "create", "race", raceOptions({ playerTtl: 5000 }));
  await peer.snapshot;
  assert.equal(await own.stop(), 0);
  await sleep(50);
  assert.equal(peer.closeCode, 4201);
  assert.equal(own.output().stdout.trim().split("\n").length, 1, "one line when listening, nothing else");
});
