// Random joins matched on the lobby keys the request names, not on a fixed list: the request's
// option `match` (key to value) becomes listing conditions on each room's lobby-key values, which
// the room keeps in its listing under a prefix. Every driver's query compares listing fields by
// strict equality, so this also holds across processes with Redis.
import { LOBBY_KEY_FIELD_PREFIX } from "./protocol.mjs";
import { isMatchValue } from "./options.mjs";

export function lobbyKeyField(key) {
  return LOBBY_KEY_FIELD_PREFIX + key;
}

/** Listing conditions for a `match` option; a malformed one gives none (onAuth refuses it). */
export function matchConditions(match) {
  const conditions = {};
  if (!match || typeof match !== "object" || Array.isArray(match)) return conditions;
  for (const [key, value] of Object.entries(match)) {
    if (isMatchValue(value)) conditions[lobbyKeyField(key)] = value;
  }
  return conditions;
}

/** Adds the request's lobby-key conditions to the handler's own filter options. */
export function installLobbyKeyMatching(handler) {
  const own = handler.getFilterOptions.bind(handler);
  handler.getFilterOptions = (options = {}) => ({ ...own(options), ...matchConditions(options.match) });
  return handler;
}
