// Rooms per client address. There is no login yet, so the creator is known by the address the
// matchmaking request came from (IPv6 by its /64, which one host usually owns whole); forwarding
// headers are not trusted. Each process counts the rooms it hosts.
import { ServerError, ErrorCode, matchMaker } from "@colyseus/core";
import { current } from "./settings.mjs";

/** The option that carries the creator's address into onCreate, also to another process. */
export const CREATOR_OPTION = "$creatorAddress";
/** Matchmaking code of a create refused by the limit. */
export const TOO_MANY_ROOMS = 4218;

const CREATING = new Set(["create", "joinOrCreate"]);
const open = new Map(); ///< address key to rooms hosted here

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

function isFull(key) {
  const limit = current.maxRoomsPerAddress;
  return key !== undefined && limit > 0 && (open.get(key) ?? 0) >= limit;
}

/** Counts a room for the creator named in its options; throws TOO_MANY_ROOMS past the limit. */
export function claimRoom(options) {
  const key = options?.[CREATOR_OPTION];
  if (typeof key !== "string") return undefined;
  if (isFull(key)) throw tooMany(current.maxRoomsPerAddress);
  open.set(key, (open.get(key) ?? 0) + 1);
  return key;
}

export function releaseRoom(key) {
  if (key === undefined) return;
  const n = (open.get(key) ?? 0) - 1;
  if (n > 0) open.set(key, n); else open.delete(key);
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
    // Refused before a room is even built; onCreate checks again for the joinOrCreate that creates.
    if (method === "create" && isFull(key)) return Promise.reject(tooMany(current.maxRoomsPerAddress));
    const stamped = { ...clientOptions, [CREATOR_OPTION]: key };
    return invoke.call(this, method, name, stamped, authOptions);
  };
}
