// Counts held for the lifetime of a room: rooms per address, rooms per player, and the names
// clients chose for rooms (a count with a limit of one). Alone, a process counts in memory. With
// Redis every process keeps its own counts in a hash of its own that lives for a lease, which a
// heartbeat renews; a list of live processes (scored by the end of their lease) says whose hashes
// count. A claim sums the field over the live processes and adds to its own in one script, so
// two processes cannot both take the last place. A process that dies stops renewing: once its
// lease ends its counts are left out, and Redis drops its hash. A live one that finds its lease
// ended (it went unheard of for that long) writes what it holds again.

const PREFIX = "korvane:claims:";
const LIVE_KEY = `${PREFIX}live`;
const OWN_PREFIX = `${PREFIX}process:`;
const RENEWALS_PER_LEASE = 3;

// KEYS: live list, own hash. ARGV: own process id, lease ms, own-hash prefix, field, limit
// (0: none), increment (0: only read). Returns the live total before the increment, or -1 when the
// limit refused it.
const CLAIM_SCRIPT = `
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
redis.call('ZREMRANGEBYSCORE', KEYS[1], '-inf', now)
local total = 0
for _, pid in ipairs(redis.call('ZRANGE', KEYS[1], 0, -1)) do
  total = total + (tonumber(redis.call('HGET', ARGV[3] .. pid, ARGV[4])) or 0)
end
local limit = tonumber(ARGV[5])
local add = tonumber(ARGV[6])
if add == 0 then return total end
if limit > 0 and total + add > limit then return -1 end
redis.call('HINCRBY', KEYS[2], ARGV[4], add)
redis.call('PEXPIRE', KEYS[2], ARGV[2])
redis.call('ZADD', KEYS[1], now + tonumber(ARGV[2]), ARGV[1])
return total`;

// KEYS: own hash. ARGV: field.
const RELEASE_SCRIPT = `
if redis.call('HINCRBY', KEYS[1], ARGV[1], -1) <= 0 then redis.call('HDEL', KEYS[1], ARGV[1]) end
return 0`;

// KEYS: live list, own hash. ARGV: own process id, lease ms. Returns 1 when the lease was still
// running, 0 when it had ended (the counts are gone and must be written again).
const RENEW_SCRIPT = `
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
local ends = tonumber(redis.call('ZSCORE', KEYS[1], ARGV[1]))
local alive = ends ~= nil and ends > now and redis.call('EXISTS', KEYS[2]) == 1
redis.call('ZADD', KEYS[1], now + tonumber(ARGV[2]), ARGV[1])
redis.call('PEXPIRE', KEYS[2], ARGV[2])
if alive then return 1 else return 0 end`;

// KEYS: live list, own hash. ARGV: own process id, lease ms, then field and count pairs.
const RESTORE_SCRIPT = `
local t = redis.call('TIME')
local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)
redis.call('DEL', KEYS[2])
for i = 3, #ARGV, 2 do redis.call('HSET', KEYS[2], ARGV[i], ARGV[i + 1]) end
redis.call('PEXPIRE', KEYS[2], ARGV[2])
redis.call('ZADD', KEYS[1], now + tonumber(ARGV[2]), ARGV[1])
return 0`;

/** Counts in this process only. */
export class LocalClaims {
  constructor() {
    this.counts = new Map();
  }

  /** The open count for `field`. */
  async count(field) {
    return this.counts.get(field) ?? 0;
  }

  /** Adds one to `field` unless that passes `limit` (0: no limit); true when it was added. */
  async claim(field, limit) {
    const n = this.counts.get(field) ?? 0;
    if (limit > 0 && n >= limit) return false;
    this.counts.set(field, n + 1);
    return true;
  }

  release(field) {
    const n = (this.counts.get(field) ?? 0) - 1;
    if (n > 0) this.counts.set(field, n); else this.counts.delete(field);
  }

  async close() {}
}

/** Counts shared by every process on one Redis; `redis` is an ioredis client. */
export class RedisClaims {
  constructor(redis, processId, leaseMs) {
    this.redis = redis;
    this.processId = processId;
    this.leaseMs = Math.max(1, Math.round(leaseMs));
    this.ownKey = `${OWN_PREFIX}${processId}`;
    this.mine = new LocalClaims(); ///< what this process holds, to write again after a lost lease
    this.closed = false;
    this.unsure = false; ///< Redis may not hold what this process does: write it all again
    this.pending = 0; ///< claims sent and not answered yet (writing it all would lose or add them)
    redis.defineCommand("korvaneClaim", { numberOfKeys: 2, lua: CLAIM_SCRIPT });
    redis.defineCommand("korvaneRelease", { numberOfKeys: 1, lua: RELEASE_SCRIPT });
    redis.defineCommand("korvaneRenew", { numberOfKeys: 2, lua: RENEW_SCRIPT });
    redis.defineCommand("korvaneRestore", { numberOfKeys: 2, lua: RESTORE_SCRIPT });
    this.timer = setInterval(() => this.renew(), Math.max(1, Math.floor(this.leaseMs / RENEWALS_PER_LEASE)));
    this.timer.unref();
  }

  run(field, limit, add) {
    return this.redis.korvaneClaim(LIVE_KEY, this.ownKey, this.processId, this.leaseMs, OWN_PREFIX, field, limit, add);
  }

  async count(field) {
    return Number(await this.run(field, 0, 0));
  }

  async claim(field, limit) {
    if (this.closed) throw new Error("the service is stopping");
    this.pending++;
    try {
      if (Number(await this.run(field, limit, 1)) < 0) return false;
    } finally {
      this.pending--;
    }
    await this.mine.claim(field, 0);
    return true;
  }

  release(field) {
    if ((this.mine.counts.get(field) ?? 0) === 0) return;
    this.mine.release(field);
    if (this.closed) return;
    this.redis.korvaneRelease(this.ownKey, field).catch((e) => {
      console.error(`rooms: releasing a claim: ${e.message}; writing them all at the next renewal`);
      this.unsure = true;
    });
  }

  async renew() {
    try {
      if (this.closed) return;
      const held = (await this.redis.korvaneRenew(LIVE_KEY, this.ownKey, this.processId, this.leaseMs)) === 1;
      if (!held && this.mine.counts.size > 0) {
        console.error("rooms: this process's claims lapsed in Redis; writing them again");
        this.unsure = true;
      }
      if (this.closed || !this.unsure || this.pending > 0) return;
      this.unsure = false;
      const pairs = [...this.mine.counts].flat();
      await this.redis.korvaneRestore(LIVE_KEY, this.ownKey, this.processId, this.leaseMs, ...pairs).catch((e) => {
        this.unsure = true;
        throw e;
      });
    } catch (e) {
      console.error(`rooms: renewing claims: ${e.message}`);
    }
  }

  /** Drops this process's counts at once (its rooms are closing with it). */
  async close() {
    if (this.closed) return;
    this.closed = true;
    clearInterval(this.timer);
    try {
      await Promise.all([this.redis.zrem(LIVE_KEY, this.processId), this.redis.del(this.ownKey)]);
    } catch (e) {
      console.error(`rooms: dropping this process's claims: ${e.message}; they lapse with the lease`);
    }
  }
}

let claims = new LocalClaims();

/** The counts in use by this process. */
export function currentClaims() {
  return claims;
}

export function useClaims(impl) {
  claims = impl;
}
