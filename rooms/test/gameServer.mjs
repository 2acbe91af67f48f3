// A stand-in for the game server's room reports, shared by the tests that check them.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import https from "node:https";
import { createHmac } from "node:crypto";
import { SECRET } from "./helpers.mjs";

const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rooms-gs-"));

// A stand-in for the game server's /rooms/report: records what arrives, answers as told.
export class GameServer {
  static async start() {
    const key = path.join(dir, "gs.key");
    const cert = path.join(dir, "gs.crt");
    if (!fs.existsSync(cert)) {
      execFileSync("openssl", ["req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
        "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"], { stdio: "ignore" });
    }
    const gs = new GameServer(cert);
    gs.server = https.createServer({ key: fs.readFileSync(key), cert: fs.readFileSync(cert) }, (req, res) => gs.handle(req, res));
    await new Promise((resolve) => gs.server.listen(0, "127.0.0.1", resolve));
    gs.url = `https://127.0.0.1:${gs.server.address().port}`;
    return gs;
  }

  constructor(cert) {
    this.cert = cert;
    this.received = []; ///< { report, signed }
    this.refuseNext = 0;
    this.waiters = [];
  }

  handle(req, res) {
    let body = "";
    req.on("data", (d) => { body += d; });
    req.on("end", () => {
      const form = new URLSearchParams(body);
      const text = form.get("report");
      const signed = form.get("signature") === createHmac("sha256", SECRET).update(`korvane-room-report|${text}`).digest("hex");
      const taken = this.refuseNext === 0;
      if (!taken) this.refuseNext -= 1;
      this.received.push({ report: JSON.parse(text), signed, taken });
      res.end(JSON.stringify({ status: taken ? 1 : 0, message: taken ? "Room report recorded" : "busy" }));
      for (const w of this.waiters.splice(0)) w();
    });
  }

  /** The first report taken for `code`, within the wait. */
  async taken(code, ms = 5000) {
    const end = Date.now() + ms;
    for (;;) {
      const hit = this.received.find((r) => r.taken && r.report.roomCode === code);
      if (hit) return hit;
      if (Date.now() > end) throw new Error(`no report for ${code}: ${JSON.stringify(this.received)}`);
      await new Promise((resolve) => { this.waiters.push(resolve); setTimeout(resolve, 50); });
    }
  }

  args(reportDir = path.join(dir, `reports-${Math.random()}`)) {
    return ["--game-server", this.url, "--game-server-ca", this.cert, "--report-dir", reportDir];
  }

  close() {
    return new Promise((resolve) => this.server.close(resolve));
  }
}

