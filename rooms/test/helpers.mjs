// Test plumbing: the service as a child process on a free loopback port, and a peer that wraps
// a colyseus.js room with an inbox of decoded messages. Payloads are packed and unpacked with
// msgpackr, a codec independent of the room's own.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { fileURLToPath } from "node:url";
import path from "node:path";
import { randomUUID, randomBytes } from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import { Client } from "colyseus.js";
import { Packr, unpack } from "@colyseus/msgpackr";
import { Msg } from "../lib/protocol.mjs";
import { signTicket } from "../lib/tickets.mjs";

const HERE = path.dirname(fileURLToPath(import.meta.url));
export const SERVER = path.join(HERE, "..", "server.mjs");
const packr = new Packr({ useRecords: false });
// msgpackr packs into a buffer it shares with colyseus.js' own packer, which writes its frame
// header there before copying the payload in: a payload left in that buffer gets overwritten.
export const pack = (v) => Buffer.from(packr.pack(v));
export { unpack, Msg };

const WAIT_MS = 1500;

/** The secret every service of this test process shares with the game server it stands for. */
export const SECRET = randomBytes(32).toString("hex");
let nextUser = Math.floor(Math.random() * 1e6) * 1000 + 1;
const ticketOfToken = new Map(); ///< "roomId:token" to the ticket that took the seat

/** A join ticket as the game server would hand out, for a new player unless `user` is given. */
export function mintTicket({ user = nextUser++, code = `KRT${user}`, expires = Math.floor(Date.now() / 1000) + 900, secret = SECRET } = {}) {
  return signTicket(secret, { user, code, entry: 2, expires });
}

/** `options` with a ticket of a new player, unless they bring one (null: none at all). */
export function ticketed(options = {}) {
  if (options.ticket === null) {
    const { ticket: _none, ...rest } = options;
    return rest;
  }
  return options.ticket === undefined ? { ...options, ticket: mintTicket() } : options;
}

/** A folder with the shared secret in a file, for `--secret-file`. */
function secretFolder() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rooms-test-"));
  fs.writeFileSync(path.join(dir, "rooms.secret"), `${SECRET}\n`, { mode: 0o600 });
  return dir;
}

export function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/**
 * Starts `node server.mjs --port 0` and resolves once it prints its listening line. `nodeArgs`
 * go to node itself (a profiler's options).
 */
export async function startService(args = [], env = {}, nodeArgs = []) {
  const dir = secretFolder();
  const own = [];
  if (!args.includes("--secret-file")) own.push("--secret-file", path.join(dir, "rooms.secret"));
  if (!args.includes("--report-dir")) own.push("--report-dir", path.join(dir, "reports"));
  const child = spawn(process.execPath, [...nodeArgs, SERVER, "--port", "0", "--host", "127.0.0.1", ...own, ...args], {
    stdio: ["ignore", "pipe", "pipe"],
    env: { ...process.env, ...env },
  });
  // A test or benchmark that ends early (process.exit, a failed assertion) takes its service along.
  const reap = () => child.kill("SIGKILL");
  process.once("exit", reap);
  child.once("exit", () => process.removeListener("exit", reap));
  let stdout = "";
  let stderr = "";
  child.stderr.on("data", (d) => { stderr += d; });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`service did not start: ${stderr}`)), 5000);
    child.stdout.on("data", (d) => {
      stdout += d;
      const m = stdout.match(/listening on ws:\/\/127\.0\.0\.1:(\d+)/);
      if (m) { clearTimeout(timer); resolve(Number(m[1])); }
    });
    child.once("exit", (code) => { clearTimeout(timer); reject(new Error(`service exited ${code}: ${stderr}`)); });
  });
  const endpoint = `ws://127.0.0.1:${port}`;
  return {
    port,
    endpoint,
    child,
    output: () => ({ stdout, stderr }),
    client: () => new Client(endpoint),
    async stop() {
      if (child.exitCode !== null) return child.exitCode;
      child.kill("SIGTERM");
      const timer = setTimeout(() => child.kill("SIGKILL"), 3000);
      const [code] = await once(child, "exit");
      clearTimeout(timer);
      // ROOMS_TEST_LOG=1 shows what the service printed
      if (process.env.ROOMS_TEST_LOG) process.stderr.write(`--- service output ---\n${stdout}${stderr}`);
      return code;
    },
  };
}

/**
 * Options of a race room that no other test will match: a fresh application version. The race
 * values are the room's properties, its lobby keys and what a search by these options matches.
 */
export function raceOptions(extra = {}) {
  const values = { rm: 0, ra: 100, isg: "LIVE", vt: 1 };
  return {
    appVersion: `t-${randomUUID()}`,
    maxPlayers: 2,
    props: values,
    match: values,
    lobbyKeys: Object.keys(values),
    ...extra,
  };
}

/** The same options with other race values (in the properties and in the search). */
export function withValues(opts, change) {
  return { ...opts, props: { ...opts.props, ...change }, match: { ...opts.match, ...change } };
}

export class Peer {
  /** Joins through colyseus.js: `method` is joinOrCreate, create, join, joinById or reconnect. */
  static async open(service, method, target, options) {
    const client = service.client();
    if (method === "reconnect") {
      // A rejoin brings the ticket of the player who held the seat, as the game client does.
      const [roomId, token] = target.split(":");
      const ticket = options?.ticket ?? ticketOfToken.get(target);
      const room = await client.createMatchMakeRequest("reconnect", roomId, { reconnectionToken: token, ticket });
      return new Peer(room, client, ticket);
    }
    const withTicket = method === "joinOrCreate" && target === "lobby" ? options : ticketed(options);
    const room = await client[method](target, withTicket);
    return new Peer(room, client, withTicket?.ticket);
  }

  constructor(room, client, ticket = undefined) {
    this.room = room;
    this.client = client;
    this.ticket = ticket;
    if (ticket) ticketOfToken.set(room.reconnectionToken, ticket);
    this.inbox = [];
    this.waiters = [];
    this.closeCode = undefined;
    room.onMessage("*", (type, message) => this.receive(type, message));
    room.onLeave((code) => { this.closeCode = code; });
  }

  receive(type, message) {
    const bytes = message instanceof Uint8Array ? Buffer.from(message) : undefined;
    const value = bytes && type !== Msg.STATE ? unpack(Buffer.from(bytes)) : message;
    const entry = { type, value, bytes };
    const i = this.waiters.findIndex((w) => w.type === type && w.match(entry));
    if (i >= 0) {
      const [w] = this.waiters.splice(i, 1);
      clearTimeout(w.timer);
      w.resolve(entry);
    } else {
      this.inbox.push(entry);
    }
  }

  /** The next message of a type (optionally matching), from the inbox or within the wait. */
  next(type, match = () => true, ms = WAIT_MS) {
    const i = this.inbox.findIndex((e) => e.type === type && match(e));
    if (i >= 0) return Promise.resolve(this.inbox.splice(i, 1)[0]);
    return new Promise((resolve, reject) => {
      const w = { type, match, resolve };
      w.timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        reject(new Error(`no message of type ${type} within ${ms} ms; inbox: ${JSON.stringify(this.inbox.map((e) => [e.type, e.value]))}`));
      }, ms);
      this.waiters.push(w);
    });
  }

  async value(type, match, ms) {
    return (await this.next(type, match ? (e) => match(e.value) : undefined, ms)).value;
  }

  /** Resolves if no message of the type arrives within `ms`; the inbox is checked too. */
  async nothing(type, ms = 150) {
    await sleep(ms);
    const hit = this.inbox.find((e) => e.type === type);
    if (hit) throw new Error(`unexpected message ${type}: ${JSON.stringify(hit.value)}`);
  }

  drop(type) {
    this.inbox = this.inbox.filter((e) => e.type !== type);
  }

  send(type, fields) {
    this.room.sendBytes(type, pack(fields));
  }

  sendBytes(type, bytes) {
    this.room.sendBytes(type, bytes);
  }

  /** Writes a whole WebSocket frame as is (frame code first). */
  sendFrame(bytes) {
    this.room.connection.send(bytes);
  }

  /** A round trip through the room: proves the socket is still open and served. */
  async alive() {
    const stamp = Math.floor(Math.random() * 1e9);
    this.send(Msg.TIME_REQUEST, [stamp]);
    const [echo] = await this.value(Msg.TIME_REPLY, (v) => v[0] === stamp);
    return echo === stamp;
  }

  get snapshot() {
    return this.next(Msg.SNAPSHOT).then((e) => e.value);
  }

  async leave(consented = true) {
    await this.room.leave(consented);
  }

  /** Kills the socket without a close handshake, as a lost network would. */
  kill() {
    this.room.connection.transport.ws.terminate();
  }
}

/** Expects a matchmaking request to fail; returns the service's error code. */
export async function failsWith(promise) {
  try {
    const peer = await promise;
    await peer.leave();
  } catch (e) {
    return e.code;
  }
  throw new Error("matchmaking request succeeded unexpectedly");
}
