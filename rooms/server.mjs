#!/usr/bin/env node
// The Korvane room service: the race room type and the lobby on Colyseus 0.16.
//   node server.mjs [--port 2567] [--host 127.0.0.1] [--redis URL] [--public-address HOST:PORT] [--redis-lease 15]
//                   [--secret-file FILE] [--game-server URL] [--game-server-ca FILE] [--report-dir DIR]
//                   [limits: --max-client-buffer BYTES ... , see settings.mjs and PROTOCOL.md]
// Prints one line when it listens; SIGTERM or SIGINT closes every room and exits with 0.
import http from "node:http";
import net from "node:net";
import { parseArgs } from "node:util";
import { Server, matchMaker } from "@colyseus/core";
import { WebSocketTransport } from "@colyseus/ws-transport";
import { RaceRoom } from "./lib/RaceRoom.mjs";
import { LobbyRoom } from "./lib/LobbyRoom.mjs";
import { installMatchLock } from "./lib/matchLock.mjs";
import { installLobbyKeyMatching } from "./lib/lobbyKeyMatch.mjs";
import { configureOnline, forgetOnline, onlineCounts } from "./lib/online.mjs";
import { serverTime } from "./lib/clock.mjs";
import { FILTER_KEYS, LOBBY_ROOM, Limits, RACE_ROOM } from "./lib/protocol.mjs";
import { readSettings, settingOptions, settingsUsage, useSettings } from "./lib/settings.mjs";
import { installSendCap } from "./lib/sendCap.mjs";
import { installBodyCap } from "./lib/bodyCap.mjs";
import { installRoomQuota } from "./lib/roomQuota.mjs";
import { RedisClaims, currentClaims, useClaims } from "./lib/claims.mjs";
import { startKeepalive } from "./lib/keepalive.mjs";
import { WITNESS_OPTIONS, installRejoinCheck, readWitness, useWitness, witnessUsage } from "./lib/witness.mjs";

const SHUTDOWN_GRACE_MS = 5000;
const PING_INTERVAL_MS = 3000;
const PING_MAX_RETRIES = 2;
const DEFAULT_REDIS_LEASE_S = 15;

function usage(message) {
  console.error(`rooms: ${message}\nusage: node server.mjs [--port 2567] [--host 127.0.0.1] [--redis URL] [--public-address HOST:PORT] [--redis-lease SECONDS] [witness] [limits]\n${witnessUsage}\n${settingsUsage()}`);
  process.exit(2);
}

function readOptions() {
  let values;
  try {
    ({ values } = parseArgs({
      options: {
        port: { type: "string", default: "2567" },
        host: { type: "string", default: "127.0.0.1" },
        redis: { type: "string" },
        "public-address": { type: "string" },
        "redis-lease": { type: "string", default: String(DEFAULT_REDIS_LEASE_S) },
        ...WITNESS_OPTIONS,
        ...settingOptions(),
      },
    }));
  } catch (e) {
    usage(e.message);
  }
  const port = Number(values.port);
  if (!Number.isInteger(port) || port < 0 || port > 65535) usage(`bad port "${values.port}"`);
  // How long the room counts of a process that died without closing still hold in Redis.
  const redisLease = Number(values["redis-lease"]);
  if (!Number.isFinite(redisLease) || redisLease < 0.1 || redisLease > 3600) usage(`bad --redis-lease "${values["redis-lease"]}": seconds from 0.1 to 3600`);
  let settings;
  let witnessSettings;
  try {
    settings = readSettings(values);
    witnessSettings = readWitness(values);
  } catch (e) {
    usage(e.message);
  }
  return { port, host: values.host, redis: values.redis, publicAddress: values["public-address"], redisLease, settings, witnessSettings };
}

// Port 0 asks for a free port; with Redis the public address must name it before Colyseus starts.
function freePort(host) {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once("error", reject);
    probe.listen(0, host, () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function json(res, status, body) {
  res.writeHead(status, { "Content-Type": "application/json", "Access-Control-Allow-Origin": "*" });
  res.end(JSON.stringify(body));
}

// Plain HTTP besides matchmaking (which Colyseus routes itself, under /matchmake/).
function httpRoutes(req, res) {
  const path = (req.url || "").split("?")[0];
  if (req.method === "GET" && path === "/online") {
    onlineCounts().then((c) => json(res, 200, c), () => json(res, 500, { error: "unavailable" }));
  } else if (req.method === "GET" && path === "/time") {
    json(res, 200, { serverTime: serverTime() });
  } else if (req.method === "GET" && path === "/health") {
    json(res, 200, { ok: true });
  } else {
    json(res, 404, { error: "not found" });
  }
}

async function main() {
  const opts = readOptions();
  let presence;
  let driver;
  let publicAddress;
  let port = opts.port;
  if (opts.redis) {
    const { RedisPresence } = await import("@colyseus/redis-presence");
    const { RedisDriver } = await import("@colyseus/redis-driver");
    presence = new RedisPresence(opts.redis);
    driver = new RedisDriver(opts.redis);
    if (port === 0) port = await freePort(opts.host);
    publicAddress = opts.publicAddress ?? `${opts.host}:${port}`;
  }

  const { settings } = opts;
  useSettings(settings);
  installSendCap(settings.maxClientBuffer);
  const requestTimeout = Math.round(settings.requestTimeout * 1000);
  const httpServer = http.createServer({ requestTimeout, headersTimeout: requestTimeout === 0 ? 60000 : Math.min(60000, requestTimeout) }, httpRoutes);
  // The transport's keepalive is off: ours pings on the same rules, a slice at a time.
  const transport = new WebSocketTransport({
    server: httpServer,
    maxPayload: Limits.TRANSPORT_MAX_PAYLOAD,
    perMessageDeflate: false,
    pingInterval: 0,
  });
  const stopKeepalive = startKeepalive(transport.wss, PING_INTERVAL_MS, PING_MAX_RETRIES);
  httpServer.on("close", stopKeepalive);
  const gameServer = new Server({ transport, presence, driver, publicAddress, greet: false, gracefullyShutdown: false });

  installLobbyKeyMatching(gameServer.define(RACE_ROOM, RaceRoom).filterBy(FILTER_KEYS).sortBy({ createdAt: 1 }).enableRealtimeListing());
  gameServer.define(LOBBY_ROOM, LobbyRoom);
  installMatchLock(RACE_ROOM, opts.redis ? gameServer.presence.pub : undefined);
  installRoomQuota();
  if (opts.redis) useClaims(new RedisClaims(gameServer.presence.pub, matchMaker.processId, opts.redisLease * 1000));
  installRejoinCheck(RACE_ROOM);
  await useWitness(opts.witnessSettings);
  if (!opts.witnessSettings.gameServer) console.error("rooms: no --game-server: room reports are not sent");
  installBodyCap(httpServer, settings.maxBody);
  configureOnline(gameServer.presence, matchMaker.processId, Boolean(opts.redis));

  await gameServer.listen(port, opts.host);
  const actual = httpServer.address().port;
  console.log(`rooms: listening on ws://${opts.host}:${actual} process ${matchMaker.processId}`
    + (opts.redis ? ` redis ${opts.redis} public ${publicAddress}` : ""));

  let stopping = false;
  const stop = async () => {
    if (stopping) return;
    stopping = true;
    setTimeout(() => process.exit(0), SHUTDOWN_GRACE_MS).unref();
    try {
      await Promise.all([forgetOnline(), currentClaims().close()]);
      await gameServer.gracefullyShutdown(false);
    } catch (e) {
      console.error("rooms: shutdown:", e);
    }
    process.exit(0);
  };
  process.on("SIGTERM", stop);
  process.on("SIGINT", stop);
}

main().catch((e) => {
  console.error("rooms: failed to start:", e);
  process.exit(1);
});
