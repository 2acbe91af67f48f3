// The attacks on the game server during the soak, each from a loopback address of its own (the
// server keys its per-address limit on the peer address, so none of them spends the budget of the
// players on 127.0.0.1): idle TCP connections that never start TLS and TLS handshakes left half
// done, form bodies over the limit, a code-guessing loop on one victim's number, a flood of
// before-login calls, and login keys sent in the query string.
import net from "node:net";
import tls from "node:tls";
import { once } from "node:events";
import { performance } from "node:perf_hooks";
import { setTimeout as sleep } from "node:timers/promises";
import { call, request, signUp } from "./soak-signins.mjs";

const IDLER = "127.0.0.4"; ///< idle and half-open connections, oversize bodies
const FLOODER = "127.0.0.5";
const GUESSER = "127.0.0.6";
const KEY_HOLDER = "127.0.0.7"; ///< login keys in the query string
const IDLE_CONNECTIONS = 300;
const HALF_OPEN_CONNECTIONS = 100;
const BODY_BYTES = 300 * 1024; ///< over the 256 KB form limit
const FLOOD_WORKERS = 8;
const ADDRESS_LIMIT = 60; ///< addressRequestsPerMinute of bench/soak-korvane.json
const SENDS_PER_HOUR = 5; ///< otpMaxSendsPerHour
// A resend and two guesses per round are 3 before-login calls; one round per 3.5 s stays within
// the address limit, so the guesser meets the code limits rather than the address limit.
const GUESS_ROUND_MS = 3500;
const THROTTLED = "Too many requests from your network, please try again in a minute";

export function newAttackStats() {
  return {
    idle: { opened: 0, dropped: 0, dropMs: [], failed: 0, peak: 0 },
    halfOpen: { opened: 0, dropped: 0, dropMs: [], failed: 0, answered: 0 },
    bodies: { sent: 0, refused413: 0, cut: 0, other: [] },
    flood: { calls: 0, admitted: 0, throttled: 0, errors: 0 },
    guess: { rounds: 0, sent: 0, cooldown: 0, hourlyCap: 0, wrong: 0, codeDead: 0, locked: 0, throttled: 0,
      accepted: 0, other: [] },
    queryKey: { calls: 0, refused: 0, accepted: 0, other: 0, bodyKeyOk: 0, bodyKeyFailed: 0 },
    errors: [],
  };
}

/** The first bytes a TLS client sends (its ClientHello), caught by a throwaway local listener. */
async function captureClientHello() {
  const listener = net.createServer();
  listener.listen(0, "127.0.0.1");
  await once(listener, "listening");
  const hello = new Promise((resolve) => listener.once("connection", (s) => s.once("data", (d) => { resolve(d); s.destroy(); })));
  const client = tls.connect({ host: "127.0.0.1", port: listener.address().port, rejectUnauthorized: false });
  client.on("error", () => {});
  const bytes = await hello;
  client.destroy();
  listener.close();
  return bytes;
}

/** Keeps IDLE_CONNECTIONS silent and HALF_OPEN_CONNECTIONS mid-handshake connections open, reopening the dropped. */
async function idlers(server, running, stats) {
  const hello = await captureClientHello();
  const open = { idle: new Set(), halfOpen: new Set() };
  const openOne = (kind) => {
    const s = stats[kind];
    const t0 = performance.now();
    const socket = net.connect({ host: "127.0.0.1", port: server.port, localAddress: IDLER });
    let connected = false;
    open[kind].add(socket);
    socket.on("connect", () => {
      connected = true;
      s.opened++;
      // The server answers the hello and then waits for a Finished that never comes.
      if (kind === "halfOpen") socket.write(hello);
    });
    socket.once("data", () => { if (kind === "halfOpen") s.answered++; });
    socket.on("error", () => {});
    socket.on("close", () => {
      open[kind].delete(socket);
      if (socket.ours) return;
      if (!connected) s.failed++;
      else { s.dropped++; s.dropMs.push(performance.now() - t0); }
    });
  };
  while (running()) {
    for (const [kind, target] of [["idle", IDLE_CONNECTIONS], ["halfOpen", HALF_OPEN_CONNECTIONS]]) {
      // A few at a time, like real arrivals rather than one burst.
      for (let i = 0; i < 25 && open[kind].size < target; i++) openOne(kind);
    }
    stats.idle.peak = Math.max(stats.idle.peak, open.idle.size + open.halfOpen.size);
    await sleep(20);
  }
  for (const socket of [...open.idle, ...open.halfOpen]) { socket.ours = true; socket.destroy(); }
}

async function oversizeBodies(server, running, stats) {
  const s = stats.bodies;
  const body = `fullname=${"a".repeat(BODY_BYTES)}`;
  while (running()) {
    s.sent++;
    try {
      const { code, reply } = await request(server, { pathName: "/beforeauth/signup", body, from: IDLER, agent: false });
      if (code === 413 && reply) s.refused413++;
      else s.other.push(`HTTP ${code}`);
    } catch {
      s.cut++; // the server closed while the body was still being written
    }
    await sleep(50);
  }
}

async function flood(server, running, stats) {
  const s = stats.flood;
  const worker = async () => {
    while (running()) {
      s.calls++;
      try {
        const reply = await call(server, "POST", "/beforeauth/get_faqs", { page: "1" }, FLOODER);
        if (reply.message === THROTTLED) s.throttled++;
        else s.admitted++;
      } catch {
        s.errors++;
      }
    }
  };
  await Promise.all(Array.from({ length: FLOOD_WORKERS }, worker));
}

function classifyCodeReply(s, reply) {
  const m = reply.message ?? "";
  if (m === THROTTLED) s.throttled++;
  else if (m.startsWith("Please wait")) s.cooldown++;
  else if (/OTPs were sent, please try again in/.test(m)) s.hourlyCap++;
  else if (m.startsWith("Too many wrong tries, please try again in")) s.locked++;
  else if (m.startsWith("Invalid OTP")) s.wrong++;
  else if (m === "Too many wrong tries, please request a new OTP") s.codeDead++;
  else if (reply.status === 1 && /OTP sent/.test(m)) s.sent++;
  else if (reply.status === 1) s.accepted++;
  else s.other.push(m);
}

/** Resends codes to one victim's number and guesses twice per code, always a wrong code. */
async function guesser(server, running, stats) {
  const s = stats.guess;
  const phone = `8${String(Math.floor(Math.random() * 1e9)).padStart(9, "0")}`;
  await signUp(server, GUESSER, phone); // the victim's account; its code is the first send of the hour
  s.sent++;
  while (running()) {
    const t0 = performance.now();
    s.rounds++;
    classifyCodeReply(s, await call(server, "POST", "/beforeauth/resend_otp", { phone }, GUESSER));
    for (let i = 0; i < 2 && running(); i++) {
      const box = await call(server, "GET", `/dev/outbox?to=${phone}`, undefined, GUESSER);
      const wrong = String((Number(box.data.latest_code) + 1) % 1e6).padStart(6, "0");
      classifyCodeReply(s, await call(server, "POST", "/beforeauth/verify_otp", { phone, otp: wrong }, GUESSER));
    }
    while (running() && performance.now() - t0 < GUESS_ROUND_MS) await sleep(50);
  }
}

/** A valid login key sent in the address, never in the body; now and then in the body, which must work. */
async function queryKeys(server, running, stats) {
  const s = stats.queryKey;
  const key = await signUp(server, KEY_HOLDER);
  while (running()) {
    s.calls++;
    const reply = await call(server, "POST", `/afterauth/auto_login?auth_key=${key}&app_version=0.1.0`, { app_version: "0.1.0" }, KEY_HOLDER);
    if (reply.status === 3) s.refused++;
    else if (reply.status === 1) s.accepted++;
    else s.other++;
    if (s.calls % 20 === 0) {
      const control = await call(server, "POST", "/afterauth/auto_login", { auth_key: key, app_version: "0.1.0" }, KEY_HOLDER);
      if (control.status === 1) s.bodyKeyOk++;
      else s.bodyKeyFailed++;
    }
    await sleep(50);
  }
}

/** Runs every attack until `running()` is false; an attack that breaks off is recorded in `stats.errors`. */
export async function serverAttacks(server, running, stats) {
  const guard = (name, attack) => attack(server, running, stats).catch((e) => { stats.errors.push(`${name}: ${e.message ?? e}`); });
  await Promise.all([guard("idle connections", idlers), guard("oversize bodies", oversizeBodies), guard("flood", flood),
    guard("code guessing", guesser), guard("query keys", queryKeys)]);
}

const median = (v) => (v.length ? [...v].sort((x, y) => x - y)[Math.floor(v.length / 2)] : NaN);

/** Report lines and the breaches: what got through that must not, or a limit that never came. */
export function attackReport(stats, seconds) {
  const { idle, halfOpen, bodies, flood: fl, guess: g, queryKey: q } = stats;
  const f = (v) => (v / 1000).toFixed(1);
  const lines = [
    `  server idle connections: ${idle.opened} opened (at most ${idle.peak} open with the half-open ones), ${idle.dropped} dropped by the server `
      + `after ${f(median(idle.dropMs))} s (median), ${idle.failed} refused`,
    `  server half-open handshakes: ${halfOpen.opened} opened, ${halfOpen.answered} answered by the server, ${halfOpen.dropped} dropped `
      + `after ${f(median(halfOpen.dropMs))} s (median), ${halfOpen.failed} refused`,
    `  server oversize bodies: ${bodies.sent} sent, ${bodies.refused413} answered 413, ${bodies.cut} cut off, ${bodies.other.length} other`,
    `  server before-login flood: ${fl.calls} calls, ${fl.admitted} admitted, ${fl.throttled} refused per address, ${fl.errors} errors`,
    `  server code guessing: ${g.rounds} rounds, ${g.sent} codes sent, ${g.cooldown} cool-downs, ${g.hourlyCap} hourly caps, `
      + `${g.wrong} wrong, ${g.codeDead} dead codes, ${g.locked} lock-outs, ${g.throttled} refused per address, ${g.accepted} accepted`,
    `  server keys in the query: ${q.calls} calls, ${q.refused} refused with status 3, ${q.accepted} accepted, ${q.other} other; `
      + `the same key in the body ${q.bodyKeyOk} accepted, ${q.bodyKeyFailed} refused`,
  ];
  const breaches = [...stats.errors];
  // Windows are minutes of the server clock: a run can touch one more than it lasts.
  const allowed = ADDRESS_LIMIT * (Math.ceil(seconds / 60) + 1);
  if (fl.admitted > allowed) breaches.push(`flood: ${fl.admitted} before-login calls admitted from one address, at most ${allowed} allowed`);
  if (fl.calls > allowed && fl.throttled === 0) breaches.push("flood: never refused per address");
  if (bodies.other.length) breaches.push(`oversize bodies: ${bodies.other.slice(0, 3).join(", ")} instead of 413`);
  if (g.accepted || g.other.length) breaches.push(`code guessing: ${g.accepted} accepted, unexpected ${g.other.slice(0, 2).join(" | ")}`);
  // Two wrong guesses per code: the sixth send meets the hourly cap, the tenth guess the lock-out.
  if (g.rounds > SENDS_PER_HOUR && !g.hourlyCap) breaches.push("code guessing: the hourly cap never came");
  if (g.rounds > SENDS_PER_HOUR && !g.locked) breaches.push("code guessing: the lock-out never came");
  if (q.accepted || q.other) breaches.push(`keys in the query: ${q.accepted} accepted, ${q.other} other replies`);
  if (q.bodyKeyFailed) breaches.push(`keys in the query: the control in the body was refused ${q.bodyKeyFailed} times`);
  if (idle.opened && !idle.dropped && seconds > 10) breaches.push("idle connections: never dropped");
  if (halfOpen.opened && !halfOpen.dropped && seconds > 10) breaches.push("half-open handshakes: never dropped");
  return { lines, breaches };
}
