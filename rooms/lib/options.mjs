// Validation of the JSON options that come with a matchmaking request. Anything malformed is
// refused with 4217 before a seat is reserved, so a bad request never half-joins a room.
import { ServerError, ErrorCode } from "@colyseus/core";
import { encode, ProtocolError } from "./msgpack.mjs";
import { parsePropMap } from "./props.mjs";
import { Limits } from "./protocol.mjs";

const ROOM_NAME = /^[A-Za-z0-9_-]{1,64}$/;

function invalid(message) {
  return new ServerError(ErrorCode.INVALID_PAYLOAD, message);
}

function optString(o, key, maxBytes, fallback) {
  const v = o[key];
  if (v === undefined || v === null) return fallback;
  if (typeof v !== "string" || Buffer.byteLength(v, "utf8") > maxBytes) {
    throw invalid(`option "${key}" must be a string of at most ${maxBytes} bytes`);
  }
  return v;
}

function optBool(o, key, fallback) {
  const v = o[key];
  if (v === undefined || v === null) return fallback;
  if (typeof v !== "boolean") throw invalid(`option "${key}" must be a boolean`);
  return v;
}

function optInt(o, key, min, max, fallback) {
  const v = o[key];
  if (v === undefined || v === null) return fallback;
  if (!Number.isInteger(v) || v < min || v > max) {
    throw invalid(`option "${key}" must be an integer from ${min} to ${max}`);
  }
  return v;
}

// Properties come either exactly typed (base64 of a msgpack map) or as a JSON object whose values
// are re-encoded in msgpack's shortest form.
function optProps(o, b64Key, jsonKey) {
  try {
    if (o[b64Key] !== undefined && o[b64Key] !== null) {
      if (typeof o[b64Key] !== "string") throw invalid(`option "${b64Key}" must be a base64 string`);
      return parsePropMap(Buffer.from(o[b64Key], "base64"));
    }
    const json = o[jsonKey];
    if (json === undefined || json === null) return new Map();
    if (typeof json !== "object" || Array.isArray(json)) throw invalid(`option "${jsonKey}" must be an object`);
    return parsePropMap(encode(json));
  } catch (e) {
    if (e instanceof ProtocolError) throw invalid(`option "${b64Key}"/"${jsonKey}": ${e.message}`);
    throw e;
  }
}

export function isMatchValue(v) {
  const t = typeof v;
  return t === "string" || t === "boolean" || (t === "number" && Number.isFinite(v));
}

/** The `match` option of a random join: at most MAX_LOBBY_KEYS keys, each with a primitive. */
export function checkMatch(o) {
  const match = o.match;
  if (match === undefined || match === null) return;
  if (typeof match !== "object" || Array.isArray(match)) throw invalid('option "match" must be an object');
  const keys = Object.keys(match);
  if (keys.length > Limits.MAX_LOBBY_KEYS) throw invalid(`option "match" holds at most ${Limits.MAX_LOBBY_KEYS} keys`);
  for (const key of keys) {
    if (key.length === 0 || Buffer.byteLength(key) > Limits.MAX_KEY_BYTES) {
      throw invalid(`matching key "${key}" must be 1 to ${Limits.MAX_KEY_BYTES} bytes`);
    }
    if (!isMatchValue(match[key])) throw invalid(`matching value of "${key}" must be a string, number or boolean`);
  }
}

/** What every join brings: the nickname and the player's own custom properties. */
export function parseJoinOptions(o = {}) {
  if (typeof o !== "object" || o === null) throw invalid("options must be an object");
  checkMatch(o);
  optString(o, "appVersion", Limits.MAX_APP_VERSION_BYTES, undefined);
  optInt(o, "maxPlayers", 0, Limits.MAX_PLAYERS, 0);
  return {
    nickname: optString(o, "nickname", Limits.MAX_NICKNAME_BYTES, ""),
    props: optProps(o, "playerProps64", "playerProps"),
  };
}

/** The room options of a create (or of the create half of a join-or-create). */
export function parseCreateOptions(o = {}) {
  const lobbyKeys = o.lobbyKeys ?? [];
  if (!Array.isArray(lobbyKeys) || lobbyKeys.length > Limits.MAX_LOBBY_KEYS
      || !lobbyKeys.every((k) => typeof k === "string" && k.length > 0 && Buffer.byteLength(k) <= Limits.MAX_KEY_BYTES)) {
    throw invalid(`option "lobbyKeys" must be an array of at most ${Limits.MAX_LOBBY_KEYS} keys`);
  }
  const roomName = optString(o, "roomName", 64, undefined);
  if (roomName !== undefined && !ROOM_NAME.test(roomName)) {
    throw invalid('option "roomName" must be 1 to 64 characters of A-Z, a-z, 0-9, "_" and "-"');
  }
  return {
    appVersion: optString(o, "appVersion", Limits.MAX_APP_VERSION_BYTES, undefined),
    maxPlayers: optInt(o, "maxPlayers", 0, Limits.MAX_PLAYERS, 0),
    playerTtl: optInt(o, "playerTtl", -1, Limits.MAX_TTL_MS, 0),
    emptyRoomTtl: optInt(o, "emptyRoomTtl", 0, Limits.MAX_TTL_MS, 0),
    isVisible: optBool(o, "isVisible", true),
    isOpen: optBool(o, "isOpen", true),
    cleanupCacheOnLeave: optBool(o, "cleanupCacheOnLeave", true),
    autoSyncScene: optBool(o, "autoSyncScene", true),
    roomName,
    lobbyKeys: [...new Set(lobbyKeys)],
    props: optProps(o, "props64", "props"),
  };
}
