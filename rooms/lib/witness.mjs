// The room service as the neutral witness of every race: where the secret shared with the game
// server comes from, the ticket check on create, join and rejoin, and the reporter that sends
// each race room's verdict. Options (and environment variables; the option wins):
//   --secret-file FILE     (ROOMS_SECRET_FILE, default var/rooms.secret)  required
//   --game-server URL      (ROOMS_GAME_SERVER)  https://127.0.0.1:8443; without it no reports
//   --game-server-ca FILE  (ROOMS_GAME_SERVER_CA, default var/server.crt)  the server's certificate
//   --report-dir DIR       (ROOMS_REPORT_DIR, default var/room-reports)  reports not yet acknowledged
import fs from "node:fs";
import { ServerError, ErrorCode, matchMaker } from "@colyseus/core";
import { readTicket, TICKET_OPTION } from "./tickets.mjs";
import { Reporter } from "./reporter.mjs";

export const WITNESS_OPTIONS = {
  "secret-file": { type: "string" },
  "game-server": { type: "string" },
  "game-server-ca": { type: "string" },
  "report-dir": { type: "string" },
};

export const witnessUsage = "  --secret-file FILE (ROOMS_SECRET_FILE, default var/rooms.secret): the secret shared with the game server\n"
  + "  --game-server URL (ROOMS_GAME_SERVER): where room reports go; none: not sent\n"
  + "  --game-server-ca FILE (ROOMS_GAME_SERVER_CA, default var/server.crt): the game server's certificate\n"
  + "  --report-dir DIR (ROOMS_REPORT_DIR, default var/room-reports): reports waiting for the game server's acknowledgement";

const MIN_SECRET = 32;

/** The witness settings from parsed options and the environment; throws a readable Error. */
export function readWitness(values, env = process.env) {
  const secretFile = values["secret-file"] ?? env.ROOMS_SECRET_FILE ?? "var/rooms.secret";
  let secret;
  try {
    secret = fs.readFileSync(secretFile, "utf8").trim();
  } catch {
    throw new Error(`cannot read the secret file "${secretFile}" (scripts/setup writes var/rooms.secret)`);
  }
  if (secret.length < MIN_SECRET) throw new Error(`the secret in "${secretFile}" is shorter than ${MIN_SECRET} characters`);
  const gameServer = values["game-server"] ?? env.ROOMS_GAME_SERVER;
  if (gameServer !== undefined && !/^https:\/\/(127\.0\.0\.1|\[::1\]|localhost):\d+$/.test(gameServer)) {
    throw new Error(`--game-server must be https://127.0.0.1:PORT (loopback), not "${gameServer}"`);
  }
  const caFile = values["game-server-ca"] ?? env.ROOMS_GAME_SERVER_CA ?? "var/server.crt";
  let ca;
  if (gameServer !== undefined) {
    try { ca = fs.readFileSync(caFile); } catch { throw new Error(`cannot read the game server's certificate "${caFile}"`); }
  }
  const reportDir = values["report-dir"] ?? env.ROOMS_REPORT_DIR ?? "var/room-reports";
  return { secret, gameServer, ca, reportDir };
}

/** What the race rooms use: the secret and the reporter (null until configured). */
export const witness = { secret: undefined, reporter: null };

export async function useWitness(settings) {
  witness.secret = settings.secret;
  if (settings.gameServer) {
    witness.reporter = new Reporter({ url: settings.gameServer, ca: settings.ca, secret: settings.secret, dir: settings.reportDir });
    await witness.reporter.start();
  }
}

/** The seat a race room's create or join may take: { user, code }, or 4215. */
export function seatOf(options) {
  if (!witness.secret) throw new ServerError(ErrorCode.AUTH_FAILED, "join tickets cannot be checked");
  return readTicket(witness.secret, options?.[TICKET_OPTION]);
}

/**
 * A rejoin must bring a ticket of the player whose seat its reconnection token names: Colyseus
 * asks no onAuth for it, so the matchmaking entry checks it first.
 */
export function installRejoinCheck(raceRoomName) {
  const controller = matchMaker.controller;
  const invoke = controller.invokeMethod;
  controller.invokeMethod = async function (method, name, clientOptions = {}, authOptions) {
    if (method === "reconnect") {
      const listed = await matchMaker.driver.findOne({ roomId: name });
      if (listed && listed.name === raceRoomName) {
        // An unknown or expired token is left to Colyseus (4214, which a client asks again).
        const holder = await matchMaker.remoteRoomCall(name, "seatHolder", [clientOptions?.reconnectionToken]);
        if (holder !== undefined && holder !== null && seatOf(clientOptions).user !== holder) {
          throw new ServerError(ErrorCode.AUTH_FAILED, "join ticket refused: the seat is another player's");
        }
      }
    }
    return invoke.call(this, method, name, clientOptions, authOptions);
  };
}
