#!/usr/bin/env node
// Load on the room service from a light generator: PLAYERS players in race rooms of two, spread
// over WORKERS generator processes, each player streaming a 27-byte vehicle state at HZ over its
// own WebSocket (the raw-bytes state frame the clients send), each at its own phase within the
// period. Reports what reached the opponent (lost = sent and never delivered), the one-way
// latency (send to the opponent's socket, both in one generator process), and each service
// process's CPU over the streaming window from /proc/<pid>/stat.
// With --processes N (N > 1) the services share matchmaking over a throwaway redis-server: room i
// is created through process i mod N and joined through the next one, so every guest's search
// crosses processes and the seat tells it where the room lives. --service-cpus pins service k to
// the k-th listed CPU (all of its threads), --load-cpus pins the generator, so that neither runs
// on the other's cores. --profile DIR writes a V8 CPU profile of each service when it stops.
// Bounded: every phase has a time limit, and it stops by itself.
//   node bench/rooms-load.mjs [--players 2000] [--seconds 20] [--hz 10] [--processes 1]
//        [--workers 4] [--service-cpus 14] [--load-cpus 1-12] [--profile DIR]
// Measured (15 cores, load average 5 to 18 from other work, --seconds 20 --load-cpus 1-12, each
// service on a CPU of its own, two rounds, before = the service without the relay fast path,
// the stateless rooms' patch timer removed and the sliced keepalive):
//   1,000 players, 1 process: before 31.4% / 28.7% of a core, p99 5.37 / 2.75 ms;
//                             after 24.6% / 24.0%, p99 0.74 / 0.86 ms; lost 0 everywhere
//   2,000 players, 1 process: before 52.2% / 51.4%, p99 13.5 / 13.1 ms, max 52 ms;
//                             after 48.1% / 47.7%, p99 1.88 / 3.64 ms, max 7 / 11 ms
//   2,000 players, 2 processes: 46.0% / 46.3% (23% each), p99 0.60 / 0.52 ms
//   4,000 players, 2 processes: 93.3% (46.7% + 46.6%), p99 1.25 ms, lost 0 of 799,975
// About half of the service's time is the kernel's (loopback TCP, waking the readers up).
import { parseArgs } from "node:util";
import { fork, spawn, spawnSync } from "node:child_process";
import { once } from "node:events";
import { createRequire } from "node:module";
import { fileURLToPath } from "node:url";
import fs from "node:fs";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";

const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOMS = path.join(HERE, "..", "rooms");
const require = createRequire(path.join(ROOMS, "package.json"));
const SETUP_MS = 120000;
const DRAIN_MS = 10000;
const STATE = 20;
const STATE_BYTES = 27;

if (process.argv[2] === "--worker") worker().catch((e) => { console.error("rooms-load worker:", e); process.exit(1); });
else main().catch((e) => { console.error("rooms-load:", e); process.exit(1); });

// ---- the coordinator ----

function options() {
  const { values } = parseArgs({
    options: {
      players: { type: "string", default: "2000" },
      seconds: { type: "string", default: "20" },
      hz: { type: "string", default: "10" },
      processes: { type: "string", default: "1" },
      workers: { type: "string", default: "4" },
      "service-cpus": { type: "string" },
      "load-cpus": { type: "string" },
      profile: { type: "string" },
    },
  });
  const n = (k) => Number(values[k]);
  return { players: Math.max(2, n("players") & ~1), seconds: n("seconds"), hz: n("hz"), processes: Math.max(1, n("processes")),
    workers: Math.max(1, n("workers")), serviceCpus: values["service-cpus"]?.split(","), loadCpus: values["load-cpus"], profile: values.profile };
}

function pin(pid, cpus) {
  const r = spawnSync("taskset", ["-a", "-p", "-c", cpus, String(pid)], { stdio: "ignore" });
  if (r.status !== 0) throw new Error(`taskset -c ${cpus} failed for ${pid}`);
}

/** CPU seconds of a process: user and kernel, from clock ticks (USER_HZ 100). */
function cpuTimes(pid) {
  const text = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const f = text.slice(text.lastIndexOf(")") + 2).split(" ");
  return { user: Number(f[11]) / 100, kernel: Number(f[12]) / 100 };
}

function cpuSeconds(pid) {
  const t = cpuTimes(pid);
  return t.user + t.kernel;
}

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

async function startRedis() {
  const port = await freePort();
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rooms-load-redis-"));
  const child = spawn("redis-server", ["--port", String(port), "--bind", "127.0.0.1", "--save", "", "--appendonly", "no", "--dir", dir],
    { stdio: ["ignore", "pipe", "inherit"] });
  process.once("exit", () => child.kill("SIGKILL"));
  let out = "";
  await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("redis-server did not start")), 10000);
    child.on("error", reject);
    child.stdout.on("data", (d) => {
      out += d;
      if (out.includes("Ready to accept connections")) { clearTimeout(timer); resolve(); }
    });
  });
  return { url: `redis://127.0.0.1:${port}`, stop: () => { child.kill("SIGTERM"); fs.rmSync(dir, { recursive: true, force: true }); } };
}

function percentile(sorted, q) {
  return sorted.length === 0 ? 0 : sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

async function main() {
  const o = options();
  const { startService, SECRET } = await import("../rooms/test/helpers.mjs");
  if (o.loadCpus) pin(process.pid, o.loadCpus);
  let redis;
  const extra = [];
  if (o.processes > 1) {
    if (spawnSync("redis-server", ["--version"]).status !== 0) {
      console.log("rooms-load: skipped, redis-server is not installed (scripts/setup installs it)");
      return;
    }
    redis = await startRedis();
    extra.push("--redis", redis.url);
  }
  const nodeArgs = o.profile ? ["--cpu-prof", `--cpu-prof-dir=${o.profile}`] : [];
  const services = [];
  for (let k = 0; k < o.processes; k++) {
    const s = await startService(extra, { ROOMS_MAX_ROOMS_PER_ADDRESS: "0", ROOMS_MAX_ROOMS_PER_PLAYER: "0" }, nodeArgs);
    if (o.serviceCpus) pin(s.child.pid, o.serviceCpus[k % o.serviceCpus.length]);
    services.push(s);
  }
  const rooms = o.players / 2;
  const workers = [];
  for (let w = 0; w < o.workers; w++) {
    const first = Math.floor((rooms * w) / o.workers);
    const last = Math.floor((rooms * (w + 1)) / o.workers);
    const child = fork(fileURLToPath(import.meta.url), ["--worker"], { env: { ...process.env, ROOMS_LOAD_SECRET: SECRET } });
    child.send({ ports: services.map((s) => s.port), first, last, tag: `load-${process.pid}` });
    workers.push(child);
  }
  const ask = (msg, reply) => Promise.all(workers.map(async (c) => {
    if (msg) c.send(msg);
    const [m] = await once(c, "message");
    if (m.error) throw new Error(m.error);
    if (m.type !== reply) throw new Error(`expected ${reply}, got ${m.type}`);
    return m;
  }));
  const setupTimer = setTimeout(() => { console.error("rooms-load: set-up took too long"); process.exit(1); }, SETUP_MS);
  await ask(null, "ready");
  clearTimeout(setupTimer);

  const before = services.map((s) => cpuTimes(s.child.pid));
  const loadBefore = workers.map((c) => cpuSeconds(c.pid));
  const t0 = performance.now();
  await ask({ type: "go", seconds: o.seconds, hz: o.hz }, "streamed");
  const wall = (performance.now() - t0) / 1000;
  const after = services.map((s) => cpuTimes(s.child.pid));
  const cores = after.map((t, k) => (t.user + t.kernel - before[k].user - before[k].kernel) / wall);
  const kernelCores = after.reduce((sum, t, k) => sum + (t.kernel - before[k].kernel) / wall, 0);
  const loadCores = workers.reduce((sum, c, k) => sum + (cpuSeconds(c.pid) - loadBefore[k]) / wall, 0);
  const results = await ask({ type: "drain", ms: DRAIN_MS }, "result");
  for (const c of workers) c.send({ type: "exit" });
  for (const s of services) await s.stop();
  redis?.stop();

  const sent = results.reduce((n, r) => n + r.sent, 0);
  const delivered = results.reduce((n, r) => n + r.received, 0);
  const lat = Float64Array.from(results.flatMap((r) => r.latencies)).sort();
  const figures = {
    players: o.players, processes: o.processes, hz: o.hz, seconds: Number(wall.toFixed(1)), sent, delivered, lost: sent - delivered,
    p50: percentile(lat, 0.5), p99: percentile(lat, 0.99), max: lat.length ? lat[lat.length - 1] : 0,
    serviceCores: cores.reduce((a, b) => a + b, 0), perService: cores, kernelCores, loadCores, loadAverage: os.loadavg()[0],
  };
  console.log(`rooms load: ${o.players} players in ${rooms} rooms over ${o.processes} process(es), ${STATE_BYTES}-byte state at ${o.hz} Hz `
    + `for ${figures.seconds} s: delivered ${delivered} of ${sent}, lost ${figures.lost}; one-way p50 ${figures.p50.toFixed(2)} ms, `
    + `p99 ${figures.p99.toFixed(2)} ms, max ${figures.max.toFixed(1)} ms; service ${(100 * figures.serviceCores).toFixed(1)}% of one core `
    + `(${cores.map((c) => `${(100 * c).toFixed(1)}%`).join(" + ")}; ${(100 * kernelCores).toFixed(1)}% in the kernel); generator ${loadCores.toFixed(2)} cores; load average ${figures.loadAverage.toFixed(1)}`);
  console.log(JSON.stringify(figures));
}

// ---- a generator process: its share of the rooms, both players of each ----

async function worker() {
  const WebSocket = require("ws");
  const { pack, unpack } = require("@colyseus/msgpackr");
  // The coordinator's first message may come before the import is done.
  const early = [];
  const keep = (m) => early.push(m);
  process.on("message", keep);
  const { signTicket } = await import("../rooms/lib/tickets.mjs");
  process.off("message", keep);
  const players = [];
  let sent = 0;
  let received = 0;
  const latencies = [];
  let nextUser = 1 + (process.pid % 100000) * 10000;

  async function matchmake(port, method, target, opts) {
    const user = nextUser++;
    const ticket = signTicket(process.env.ROOMS_LOAD_SECRET, { user, code: `KRL${user}`, entry: 2, expires: Math.floor(Date.now() / 1000) + 900 });
    const res = await fetch(`http://127.0.0.1:${port}/matchmake/${method}/${target}`, {
      method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ ...opts, ticket }),
    });
    const reply = await res.json();
    if (reply.error) throw new Error(`${method} ${target}: ${reply.code} ${reply.error}`);
    return reply;
  }

  // Connects to the process the seat names and resolves once the room's snapshot came.
  function seat(port, reservation, player) {
    const { room, sessionId } = reservation;
    const address = room.publicAddress ?? `127.0.0.1:${port}`;
    const ws = new WebSocket(`ws://${address}/${room.processId}/${room.roomId}?sessionId=${sessionId}`, { perMessageDeflate: false });
    player.ws = ws;
    return new Promise((resolve, reject) => {
      ws.on("error", reject);
      ws.on("close", (code) => { if (!player.leaving) reject(new Error(`closed ${code}`)); });
      ws.on("message", (data) => {
        // The room sends every message as a raw-bytes frame (17) with a msgpack body.
        if (data[0] === 0x0a) ws.send(Buffer.from([0x0a]));
        else if (data[0] !== 0x11) return;
        else if (data[1] === STATE) onState(player, data);
        else if (data[1] === 40) { player.actor = unpack(data.subarray(2)).actor; resolve(); }
        else if (data[1] === 51) player.seesPeer = true;
      });
    });
  }

  // Payload: sequence number (u32) and send time (f64), little-endian, after the view id.
  function onState(_player, data) {
    received++;
    latencies.push(performance.now() - data.readDoubleLE(10));
  }

  async function join(port, roomIndex, first) {
    const host = { peer: null };
    const guest = { peer: host };
    host.peer = guest;
    const hostPort = port[roomIndex % port.length];
    const guestPort = port[(roomIndex + 1) % port.length];
    const made = await matchmake(hostPort, "create", "race", { appVersion: first.tag, maxPlayers: 2, isVisible: false });
    await seat(hostPort, made, host);
    const joined = await matchmake(guestPort, "joinById", made.room.roomId, { appVersion: first.tag });
    await seat(guestPort, joined, guest);
    for (const p of [host, guest]) {
      p.viewId = p.actor * 1000 + 1;
      p.ws.send(Buffer.concat([Buffer.from([0x0d, 8]), pack([p.viewId, "Bike", Buffer.alloc(STATE_BYTES)])]));
    }
    return [host, guest];
  }

  async function setUp(m) {
    const indices = [];
    for (let i = m.first; i < m.last; i++) indices.push(i);
    // A few rooms at a time: the set-up is not what is measured.
    for (let at = 0; at < indices.length; at += 20) {
      const pairs = await Promise.all(indices.slice(at, at + 20).map((i) => join(m.ports, i, m)));
      players.push(...pairs.flat());
    }
    const deadline = Date.now() + 60000;
    while (!players.every((p) => p.seesPeer)) {
      if (Date.now() > deadline) throw new Error("not every player saw the opponent's vehicle");
      await new Promise((r) => setTimeout(r, 20));
    }
  }

  function stream(seconds, hz) {
    const period = 1000 / hz;
    const t0 = performance.now();
    for (const p of players) {
      p.next = t0 + Math.random() * period;
      p.seq = 0;
      p.frame = Buffer.alloc(6 + STATE_BYTES);
      p.frame[0] = 0x11;
      p.frame[1] = STATE;
      p.frame.writeUInt32BE(p.viewId, 2);
    }
    return new Promise((resolve) => {
      const timer = setInterval(() => {
        const now = performance.now();
        if (now - t0 >= seconds * 1000) {
          clearInterval(timer);
          resolve();
          return;
        }
        for (const p of players) {
          if (p.next > now) continue;
          p.next += period;
          p.frame.writeUInt32LE(++p.seq, 6);
          p.frame.writeDoubleLE(performance.now(), 10);
          // The socket copies nothing: each send needs its own bytes.
          p.ws.send(Buffer.from(p.frame));
          sent++;
        }
      }, 1);
    });
  }

  async function drain(ms) {
    const deadline = Date.now() + ms;
    while (received < sent && Date.now() < deadline) await new Promise((r) => setTimeout(r, 20));
    for (const p of players) { p.leaving = true; p.ws.send(Buffer.from([0x0c])); }
  }

  const handle = async (m) => {
    try {
      if (m.ports) { await setUp(m); process.send({ type: "ready" }); }
      else if (m.type === "go") { await stream(m.seconds, m.hz); process.send({ type: "streamed" }); }
      else if (m.type === "drain") { await drain(m.ms); process.send({ type: "result", sent, received, latencies }); }
      else if (m.type === "exit") { setTimeout(() => process.exit(0), 200); }
    } catch (e) {
      process.send({ error: String(e?.stack ?? e) });
    }
  };
  process.on("message", handle);
  for (const m of early) handle(m);
}
