// Random join-or-create under one lock per set of matching values. Colyseus' own join-or-create
// only serialises the creation: searches that cross can each find the room before the other's
// seat is counted, fail their reservation, back off at random and create more rooms. Here the
// whole search, creation and seat reservation runs alone, so equal searches fill rooms in turn:
// ten at once make five two-player rooms. With Redis the lock is shared by every process.
import { randomUUID } from "node:crypto";
import { matchMaker } from "@colyseus/core";

const REDIS_LOCK_MS = 5000; ///< the lock frees itself if its holder dies
const REDIS_WAIT_MS = 5000; ///< give up waiting (and go on unlocked) after this
const RELEASE_SCRIPT = "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) else return 0 end";

/** Runs tasks one at a time per key, in arrival order. */
export class KeyedMutex {
  constructor() {
    this.tails = new Map();
  }

  async run(key, fn) {
    const previous = this.tails.get(key) ?? Promise.resolve();
    let release;
    const done = new Promise((resolve) => { release = resolve; });
    const tail = previous.then(() => done);
    this.tails.set(key, tail);
    await previous;
    try {
      return await fn();
    } finally {
      release();
      if (this.tails.get(key) === tail) this.tails.delete(key);
    }
  }
}

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

async function withRedisLock(redis, key, fn) {
  const name = `korvane:mmlock:${key}`;
  const token = randomUUID();
  const deadline = Date.now() + REDIS_WAIT_MS;
  let held = false;
  while (!held && Date.now() < deadline) {
    held = (await redis.set(name, token, "PX", REDIS_LOCK_MS, "NX")) === "OK";
    if (!held) await sleep(2 + Math.random() * 8);
  }
  if (!held) console.error(`rooms: matchmaking lock ${key} not acquired in ${REDIS_WAIT_MS} ms; going on without it`);
  try {
    return await fn();
  } finally {
    if (held) await redis.eval(RELEASE_SCRIPT, 1, name, token).catch(() => {});
  }
}

// Sorted and JSON-quoted, so values that contain the separators cannot collide.
function lockKey(roomName, filterOptions) {
  const pairs = Object.keys(filterOptions).sort().map((k) => [k, filterOptions[k]]);
  return `${roomName}:${JSON.stringify(pairs)}`;
}

/**
 * Puts `joinOrCreate` of the given room type under the lock. `redis` is an ioredis client when
 * several processes share matchmaking, otherwise undefined.
 */
export function installMatchLock(roomName, redis) {
  const controller = matchMaker.controller;
  const invoke = controller.invokeMethod;
  const mutex = new KeyedMutex();
  controller.invokeMethod = function (method, name, clientOptions = {}, authOptions) {
    if (method !== "joinOrCreate" || name !== roomName) return invoke.call(this, method, name, clientOptions, authOptions);
    const key = lockKey(name, matchMaker.getHandler(name).getFilterOptions(clientOptions));
    const run = () => invoke.call(this, method, name, clientOptions, authOptions);
    return mutex.run(key, redis ? () => withRedisLock(redis, key, run) : run);
  };
}
