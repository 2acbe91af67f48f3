// The game-server side of the soak, optional: korvane-server in development mode on a free
// loopback port with a throwaway database and the limits of bench/soak-korvane.json, and players
// on 127.0.0.1 signing up (the code read back from the development outbox) at a pace within the
// per-address limit, and signing in again with their login keys meanwhile.
import { spawn } from "node:child_process";
import { once } from "node:events";
import https from "node:https";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";
import { setTimeout as sleep } from "node:timers/promises";

const ROOT = path.join(path.dirname(new URL(import.meta.url).pathname), "..");

export async function startKorvaneServer(program) {
  const dir = mkdtempSync(path.join(tmpdir(), "soak-korvane-"));
  const child = spawn(program, ["--dev", "--listen", "127.0.0.1:0", "--db", path.join(dir, "soak.db"),
    "--config", path.join(ROOT, "bench", "soak-korvane.json")],
    { cwd: ROOT, stdio: ["ignore", "pipe", "pipe"] });
  process.once("exit", () => child.kill("SIGKILL"));
  let out = "";
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`korvane-server did not start: ${out}`)), 15000);
    const read = (d) => {
      out += d;
      const m = out.match(/listening on https:\/\/127\.0\.0\.1:(\d+)/);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    };
    child.stdout.on("data", read);
    child.stderr.on("data", read);
    child.once("exit", (code) => { clearTimeout(timer); reject(new Error(`korvane-server exited ${code}: ${out}`)); });
  });
  const ca = readFileSync(path.join(ROOT, "var", "server.crt"));
  const agent = new https.Agent({ keepAlive: true, ca });
  return {
    port,
    ca,
    agent,
    async stop() {
      child.kill("SIGTERM");
      await once(child, "exit");
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** One request; resolves the HTTP status and the parsed envelope (undefined when not JSON). */
export function request(server, { method = "POST", pathName, form, body, from, agent = server.agent }) {
  const payload = body ?? (form ? new URLSearchParams(form).toString() : "");
  return new Promise((resolve, reject) => {
    const req = https.request({ host: "127.0.0.1", port: server.port, method, path: pathName, agent, ca: server.ca, localAddress: from,
      headers: method === "POST" ? { "Content-Type": "application/x-www-form-urlencoded", "Content-Length": Buffer.byteLength(payload) } : {} }, (res) => {
      let text = "";
      res.on("data", (d) => { text += d; });
      res.on("end", () => {
        let reply;
        try { reply = JSON.parse(text); } catch { /* the caller judges by the status */ }
        resolve({ code: res.statusCode, reply, text });
      });
    });
    req.on("error", reject);
    req.end(payload);
  });
}

export async function call(server, method, pathName, form, from = undefined) {
  const { code, reply, text } = await request(server, { method, pathName, form, from });
  if (!reply) throw new Error(`HTTP ${code}: ${text.slice(0, 200)}`);
  return reply;
}

function expectOk(reply, step) {
  if (reply?.status !== 1) throw new Error(`${step}: ${JSON.stringify(reply).slice(0, 200)}`);
  return reply.data ?? {};
}

let accounts = 0;

/** Signs up a new player from `from`; resolves its login key. Two before-login calls. */
export async function signUp(server, from = undefined, phone = `9${String(Math.floor(Math.random() * 1e9)).padStart(9, "0")}`) {
  const n = ++accounts;
  const name = `soak${process.pid}_${n}`;
  expectOk(await call(server, "POST", "/beforeauth/signup", {
    fullname: `Soak ${n}`, player_name: name, email: `${name}@example.com`, phone, device_type: "A", app_version: "0.1.0",
  }, from), "signup");
  const outbox = expectOk(await call(server, "GET", `/dev/outbox?to=${phone}`, undefined, from), "outbox");
  return expectOk(await call(server, "POST", "/beforeauth/verify_otp", { phone, otp: outbox.latest_code }, from), "verify_otp").auth_key;
}

// 24 sign-ups a minute are 48 before-login calls, within the 60 of one address.
const SIGN_UP_INTERVAL_MS = 2500;
const SIGN_IN_WORKERS = 4;

/** Signs players up and in until `running()` is false; fills `stats.signUps`, `stats.signIns`, `stats.signInFailures`. */
export async function signIns(server, running, stats) {
  const keys = [];
  const signUps = async () => {
    while (running()) {
      const t0 = performance.now();
      try {
        keys.push(await signUp(server));
        stats.signUps.push(performance.now() - t0);
      } catch (e) {
        stats.signInFailures.push(String(e.message ?? e));
      }
      while (running() && performance.now() - t0 < SIGN_UP_INTERVAL_MS) await sleep(50);
    }
  };
  const signInsLoop = async () => {
    while (running()) {
      if (keys.length === 0) { await sleep(20); continue; }
      const key = keys[Math.floor(Math.random() * keys.length)];
      const t1 = performance.now();
      try {
        expectOk(await call(server, "POST", "/afterauth/auto_login", { auth_key: key, app_version: "0.1.0" }), "auto_login");
        stats.signIns.push(performance.now() - t1);
      } catch (e) {
        stats.signInFailures.push(String(e.message ?? e));
      }
      await sleep(25);
    }
  };
  await Promise.all([signUps(), ...Array.from({ length: SIGN_IN_WORKERS }, signInsLoop)]);
}
