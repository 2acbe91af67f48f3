// Sends each race room's verdict to the game server: POST /rooms/report over loopback HTTPS,
// signed with the shared secret, until the game server acknowledges it (status 1). A report is
// written to the report folder before the first try and removed once acknowledged, so one that
// a killed or restarted service had not delivered is sent again when it starts. The game server
// keeps one report per room code, so sending one twice is harmless.
import fs from "node:fs";
import path from "node:path";
import https from "node:https";
import { createHmac } from "node:crypto";

const PURPOSE = "korvane-room-report|";
const FIRST_RETRY_MS = 250;
const MAX_RETRY_MS = 15000;
const REQUEST_TIMEOUT_MS = 5000;

export function signReport(secret, text) {
  return createHmac("sha256", secret).update(PURPOSE + text).digest("hex");
}

function fileName(roomCode) {
  return `${roomCode.replace(/[^A-Za-z0-9_-]/g, "_")}.json`;
}

export class Reporter {
  constructor({ url, ca, secret, dir }) {
    this.url = new URL("/rooms/report", url);
    this.ca = ca;
    this.secret = secret;
    this.dir = dir;
    this.pending = new Map(); ///< room code to { report, delay, timer }
    this.stopped = false;
  }

  /** Picks up the reports a previous run left undelivered. */
  async start() {
    fs.mkdirSync(this.dir, { recursive: true, mode: 0o700 });
    for (const name of fs.readdirSync(this.dir)) {
      if (!name.endsWith(".json")) continue;
      try {
        this.queue(JSON.parse(fs.readFileSync(path.join(this.dir, name), "utf8")));
      } catch (e) {
        console.error(`rooms: unreadable room report ${name} left in place: ${e.message}`);
      }
    }
  }

  /** Keeps `report` (once per room code) and sends it. */
  submit(report) {
    if (this.pending.has(report.roomCode)) return;
    const file = path.join(this.dir, fileName(report.roomCode));
    if (fs.existsSync(file)) return;
    const tmp = `${file}.tmp`;
    fs.writeFileSync(tmp, JSON.stringify(report), { mode: 0o600 });
    fs.renameSync(tmp, file);
    this.queue(report);
  }

  queue(report) {
    if (this.pending.has(report.roomCode)) return;
    const entry = { report, delay: FIRST_RETRY_MS, timer: undefined };
    this.pending.set(report.roomCode, entry);
    this.attempt(entry);
  }

  async attempt(entry) {
    if (this.stopped) return;
    let acknowledged = false;
    try {
      acknowledged = await this.post({ ...entry.report, sentAt: Date.now() });
    } catch {
      acknowledged = false;
    }
    if (acknowledged) {
      this.pending.delete(entry.report.roomCode);
      fs.rmSync(path.join(this.dir, fileName(entry.report.roomCode)), { force: true });
      return;
    }
    if (this.stopped) return;
    entry.timer = setTimeout(() => this.attempt(entry), entry.delay);
    entry.timer.unref();
    entry.delay = Math.min(entry.delay * 2, MAX_RETRY_MS);
  }

  /** True when the game server answered status 1. */
  post(report) {
    const text = JSON.stringify(report);
    const body = new URLSearchParams({ report: text, signature: signReport(this.secret, text) }).toString();
    return new Promise((resolve, reject) => {
      const req = https.request(this.url, {
        method: "POST",
        ca: this.ca,
        timeout: REQUEST_TIMEOUT_MS,
        headers: { "Content-Type": "application/x-www-form-urlencoded", "Content-Length": Buffer.byteLength(body) },
      }, (res) => {
        let reply = "";
        res.setEncoding("utf8");
        res.on("data", (d) => { reply += d; });
        res.on("end", () => {
          try {
            const parsed = JSON.parse(reply);
            if (parsed.status !== 1) console.error(`rooms: room report ${report.roomCode} not taken: ${parsed.message}`);
            resolve(parsed.status === 1);
          } catch {
            resolve(false);
          }
        });
      });
      req.on("timeout", () => req.destroy(new Error("timeout")));
      req.on("error", reject);
      req.end(body);
    });
  }

  /** Number of reports not yet acknowledged. */
  get waiting() {
    return this.pending.size;
  }

  stop() {
    this.stopped = true;
    for (const e of this.pending.values()) clearTimeout(e.timer);
  }
}
