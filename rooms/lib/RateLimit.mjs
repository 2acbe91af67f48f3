// A token bucket per client: `rate` messages a second on average, `burst` at once. A message with
// no token left is dropped. A flood lasts until the bucket has filled up again; a client that has
// `maxDropped` messages dropped within one flood is to be disconnected.
import { performance } from "node:perf_hooks";

export const Verdict = Object.freeze({ PASS: 0, DROP_FIRST: 1, DROP: 2, DISCONNECT: 3 });

export class RateLimit {
  constructor({ rate, burst, maxDropped }, now = performance.now()) {
    this.rate = rate;
    this.burst = Math.max(1, burst);
    this.maxDropped = maxDropped;
    this.tokens = this.burst;
    this.at = now;
    this.dropped = 0; ///< in the current flood
  }

  /** What to do with one more message arriving at `now` (ms). */
  take(now = performance.now()) {
    if (this.rate === 0) return Verdict.PASS;
    this.tokens = Math.min(this.burst, this.tokens + ((now - this.at) * this.rate) / 1000);
    this.at = now;
    if (this.tokens >= this.burst) this.dropped = 0;
    if (this.tokens >= 1) {
      this.tokens -= 1;
      return Verdict.PASS;
    }
    this.dropped++;
    if (this.maxDropped > 0 && this.dropped >= this.maxDropped) return Verdict.DISCONNECT;
    return this.dropped === 1 ? Verdict.DROP_FIRST : Verdict.DROP;
  }
}
