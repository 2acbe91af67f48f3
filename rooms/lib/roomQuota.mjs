// Rooms per client address. There is no login yet, so the creator is known by the address the
// matchmaking request came from (IPv6 by its /64, which one host usually owns whole); forwarding
// headers are not trusted. Processes that share Redis count together (claims.mjs).
import { ServerError, ErrorCode, matchMaker } from "@colyseus/core";
import { current } from "./settings.mjs";
import { currentClaims } from "./claims.mjs";

/** The option that carries the creator's address into onCreate, also to another process. */
export const CREATOR_OPTION = "$creatorAddress";
/** Matchmaking code of a create refused by the limit. */
export const TOO_MANY_ROOMS = 4218;

const CREATING = new Set(["create", "joinOrCreate"]);

function ipv6Prefix(address) {
  const [head, tail = ""] = address.split("::");
  const left = head ? head.split(":") : [];
  const right = address.includes("::") && tail ? tail.split(":") : [];
  const groups = [...left, ...Array(Math.max(0, 8 - left.length - right.length)).fill("0"), ...right];
  return `${groups.slice(0, 4).map((g) => (parseInt(g, 16) || 0).toString(16)).join(":")}::/64`;
}

export function addressKey(address) {
  if (typeof address !== "string" || address === "") return undefined;
  if (address.startsWith("::ffff:") && address.includes(".")) return address.slice(7);
  return address.includes(":") ? ipv6Prefix(address) : address;
}

function tooMany(limit) {
  return new ServerError(TOO_MANY_ROOMS, `too many rooms: clients of your address already have ${limit} open`);
}

const field = (key) => `address:${key}`;

async function isFull(key) {
  const limit = current.maxRoomsPerAddress;
  return key !== undefined && limit > 0 && (await currentClaims().count(field(key))) >= limit;
}

/** Counts a room for the creator named in its options; throws TOO_MANY_ROOMS past the limit. */
export async function claimRoom(options) {
  const key = options?.[CREATOR_OPTION];
  if (typeof key !== "string") return undefined;
  if (!(await currentClaims().claim(field(key), current.maxRoomsPerAddress))) throw tooMany(current.maxRoomsPerAddress);
  return key;
}

export function releaseRoom(key) {
  if (key !== undefined) currentClaims().release(field(key));
}

// A room built in another process reports a refusal over Redis by its text alone, and Colyseus
// gives it the code 4213 (unhandled). The refusals rooms give at creation get their code back.
const CREATE_REFUSALS = [
  [/^too many rooms: /, TOO_MANY_ROOMS],
  [/^room name "[A-Za-z0-9_-]{1,64}" is taken$/, ErrorCode.APPLICATION_ERROR],
];

function withOwnCode(e) {
  if (e?.code !== ErrorCode.MATCHMAKE_UNHANDLED || typeof e.message !== "string") throw e;
  const known = CREATE_REFUSALS.find(([text]) => text.test(e.message));
  throw known ? new ServerError(known[1], e.message) : e;
}

/** Stamps every request that may create a room with its sender's address. */
export function installRoomQuota() {
  const controller = matchMaker.controller;
  const invoke = controller.invokeMethod;
  controller.invokeMethod = function (method, name, clientOptions = {}, authOptions) {
    if (!CREATING.has(method)) return invoke.call(this, method, name, clientOptions, authOptions);
    if (typeof clientOptions !== "object" || clientOptions === null || Array.isArray(clientOptions)) {
      return Promise.reject(new ServerError(ErrorCode.INVALID_PAYLOAD, "options must be a JSON object"));
    }
    const key = addressKey(authOptions?.req?.socket?.remoteAddress);
    const stamped = { ...clientOptions, [CREATOR_OPTION]: key };
    const run = () => invoke.call(this, method, name, stamped, authOptions).catch(withOwnCode);
    if (method !== "create") return run();
    // Refused before a room is even built; onCreate checks again for the joinOrCreate that creates.
    return isFull(key).then((full) => {
      if (full) throw tooMany(current.maxRoomsPerAddress);
      return run();
    });
  };
}
