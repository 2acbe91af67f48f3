// The byte examples of PROTOCOL.md, frame by frame.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { startService, Peer, raceOptions, Msg } from "./helpers.mjs";

let service;
before(async () => { service = await startService(); });
after(async () => { await service.stop(); });

const hex = (s) => Buffer.from(s.replace(/ /g, ""), "hex");

function recordFrames(peer) {
  const frames = [];
  peer.room.connection.transport.ws.on("message", (data) => frames.push(Buffer.from(data)));
  return frames;
}

async function frameFrom(frames, type) {
  for (let i = 0; i < 100; i++) {
    const at = frames.findIndex((f) => f[0] === 0x11 && f[1] === type);
    if (at >= 0) return frames.splice(at, 1)[0];
    await new Promise((r) => setTimeout(r, 10));
  }
  throw new Error(`no frame of type ${type}`);
}

test("the documented frames are the frames on the wire", async () => {
  const opts = raceOptions({ maxPlayers: 2 });
  const a = await Peer.open(service, "create", "race", opts);
  await a.snapshot;
  const b = await Peer.open(service, "join", "race", opts);
  await b.snapshot;
  const fa = recordFrames(a);
  const fb = recordFrames(b);

  b.sendFrame(hex("11 01 91 81 a2 72 6d cc 01"));
  assert.deepEqual(await frameFrom(fa, Msg.ROOM_PROPS_CHANGED), hex("11 2d 92 02 81 a2 72 6d cc 01"));
  assert.deepEqual(await frameFrom(fb, Msg.ROOM_PROPS_CHANGED), hex("11 2d 92 02 81 a2 72 6d cc 01"));

  b.sendFrame(hex("11 05 94 79 91 cc 02 01 01"));
  assert.deepEqual(await frameFrom(fa, Msg.EVENT), hex("11 31 93 79 02 91 cc 02"));

  b.sendFrame(hex("11 0b 91 05"));
  const reply = await frameFrom(fb, Msg.TIME_REPLY);
  assert.deepEqual(reply.subarray(0, 5), hex("11 37 92 05 ce"));
  assert.equal(reply.length, 9);

  a.send(Msg.INSTANTIATE, [1001, "Bike", null]);
  await b.next(Msg.OBJECT_INSTANTIATED);
  a.sendFrame(hex("11 14 00 00 03 e9 aa bb cc"));
  assert.deepEqual(await frameFrom(fb, Msg.STATE), hex("11 14 00 00 03 e9 aa bb cc"));
  await a.leave();
  await b.leave();
});
