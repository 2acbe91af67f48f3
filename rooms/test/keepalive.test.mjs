// The keepalive on simulated time: each client is pinged once an interval, a slice of them at a
// time, and one that leaves its pings unanswered is terminated on its turn after the last retry.
import { test, mock } from "node:test";
import assert from "node:assert/strict";
import { EventEmitter } from "node:events";
import { startKeepalive } from "../lib/keepalive.mjs";

class FakeSocket extends EventEmitter {
  pings = 0;
  terminated = false;
  answers = true;
  ping() {
    this.pings++;
    // The transport's pong handler resets the count; a frozen client never answers.
    if (this.answers) this.pingCount = 0;
  }
  terminate() {
    this.terminated = true;
    this.emit("close");
  }
}

function setUp(count) {
  mock.timers.enable({ apis: ["setInterval"] });
  const wss = new EventEmitter();
  const stop = startKeepalive(wss, 3000, 2);
  const sockets = Array.from({ length: count }, () => new FakeSocket());
  for (const s of sockets) wss.emit("connection", s);
  return { wss, stop, sockets };
}

test("every client is pinged once an interval, spread over it", () => {
  const { stop, sockets } = setUp(60);
  try {
    mock.timers.tick(100);
    const early = sockets.filter((s) => s.pings > 0).length;
    assert.ok(early > 0 && early <= 4, `${early} of 60 pinged in the first 100 ms`);
    mock.timers.tick(2900);
    assert.deepEqual(new Set(sockets.map((s) => s.pings)), new Set([1]));
    mock.timers.tick(3000);
    assert.deepEqual(new Set(sockets.map((s) => s.pings)), new Set([2]));
    assert.ok(sockets.every((s) => !s.terminated));
  } finally {
    stop();
    mock.timers.reset();
  }
});

test("a client that stops answering is terminated after its retries, the others stay", () => {
  const { stop, sockets } = setUp(10);
  try {
    const [frozen, ...alive] = sockets;
    frozen.answers = false;
    mock.timers.tick(6000);
    assert.equal(frozen.terminated, false, "two pings unanswered: not yet");
    mock.timers.tick(3000);
    assert.equal(frozen.terminated, true);
    assert.equal(frozen.pings, 2);
    assert.ok(alive.every((s) => !s.terminated && s.pings === 3));
    // Gone from its slice: not pinged again.
    mock.timers.tick(3000);
    assert.equal(frozen.pings, 2);
  } finally {
    stop();
    mock.timers.reset();
  }
});
