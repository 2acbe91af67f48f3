// The game-server side of the soak, optional: korvane-server in development mode on a free
// loopback port with a throwaway database, and players signing up (the code read back from the
// development outbox) and signing in again with their login key, one after the other.
import { spawn } from "node:child_process";
import { once } from "node:events";
import https from "node:https";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";

const ROOT = path.join(path.dirname(new URL(import.meta.url).pathname), "..");

export async function startKorvaneServer(program) {
  const dir = mkdtempSync(path.join(tmpdir(), "soak-korvane-"));
  const child = spawn(program, ["--dev", "--listen", "127.0.0.1:0", "--db", path.join(dir, "soak.db")],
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
  const agent = new https.Agent({ keepAlive: true, ca: readFileSync(path.join(ROOT, "var", "server.crt")) });
  return {
    port,
    agent,
    async stop() {
      child.kill("SIGTERM");
      await once(child, "exit");
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

function call(server, method, pathName, form) {
  const body = form ? new URLSearchParams(form).toString() : "";
  return new Promise((resolve, reject) => {
    const req = https.request({ host: "127.0.0.1", port: server.port, method, path: pathName, agent: server.agent,
      headers: form ? { "Content-Type": "application/x-www-form-urlencoded", "Content-Length": Buffer.byteLength(body) } : {} }, (res) => {
      let text = "";
      res.on("data", (d) => { text += d; });
      res.on("end", () => {
        try { resolve(JSON.parse(text)); } catch { reject(new Error(`HTTP ${res.statusCode}: ${text.slice(0, 200)}`)); }
      });
    });
    req.on("error", reject);
    req.end(body);
  });
}

function expectOk(reply, step) {
  if (reply?.status !== 1) throw new Error(`${step}: ${JSON.stringify(reply).slice(0, 200)}`);
  return reply.data ?? {};
}

/** Signs players up and in until `running()` is false; fills `stats.signIns` and `stats.signInFailures`. */
export async function signIns(server, running, stats) {
  let n = 0;
  while (running()) {
    n++;
    const phone = `9${String(Math.floor(Math.random() * 1e9)).padStart(9, "0")}`;
    const name = `soak${process.pid}_${n}`;
    try {
      const t0 = performance.now();
      expectOk(await call(server, "POST", "/beforeauth/signup", {
        fullname: `Soak ${n}`, player_name: name, email: `${name}@example.com`, phone, device_type: "A", app_version: "0.1.0",
      }), "signup");
      const outbox = expectOk(await call(server, "GET", `/dev/outbox?to=${phone}`), "outbox");
      const player = expectOk(await call(server, "POST", "/beforeauth/verify_otp", { phone, otp: outbox.latest_code }), "verify_otp");
      stats.signUps.push(performance.now() - t0);
      for (let i = 0; i < 5 && running(); i++) {
        const t1 = performance.now();
        expectOk(await call(server, "POST", "/afterauth/auto_login", { auth_key: player.auth_key, app_version: "0.1.0" }), "auto_login");
        stats.signIns.push(performance.now() - t1);
      }
    } catch (e) {
      stats.signInFailures.push(String(e.message ?? e));
    }
  }
}
