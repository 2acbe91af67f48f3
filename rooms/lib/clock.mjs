import { performance } from "node:perf_hooks";

// Milliseconds on the wall clock at start-up, advanced by the monotonic clock: processes that
// share matchmaking agree (to their hosts' clock sync) and no NTP step moves it backwards.
const base = Date.now() - performance.now();

/** Server time in milliseconds, as an unsigned 32-bit number that wraps (about every 49.7 days). */
export function serverTime() {
  return Math.floor(base + performance.now()) >>> 0;
}
