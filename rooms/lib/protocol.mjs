// Numbers of the race room's wire. PROTOCOL.md is the reference for clients; keep the two in step.

export const RACE_ROOM = "race";
export const LOBBY_ROOM = "lobby";

/** Option keys every random join matches on (strict equality, a missing key matches anything). */
export const FILTER_KEYS = ["appVersion", "maxPlayers"];
/**
 * Besides those, a random join names its own keys in the option `match` (key to value): it
 * matches rooms that list those keys among their lobby keys with equal values. A room's listing
 * carries each lobby key's value under this prefix.
 */
export const LOBBY_KEY_FIELD_PREFIX = "lk:";

export const Msg = Object.freeze({
  // client to room
  SET_ROOM_PROPS: 1,
  SET_PLAYER_PROPS: 2,
  SET_NICKNAME: 3,
  SET_MASTER: 4,
  RAISE_EVENT: 5,
  REMOVE_CACHED_EVENTS: 6,
  RPC: 7,
  INSTANTIATE: 8,
  DESTROY: 9,
  LOAD_SCENE: 10,
  TIME_REQUEST: 11,
  ONLINE_REQUEST: 12,
  // both ways: raw bytes, 4-byte view id first
  STATE: 20,
  // room to client
  SNAPSHOT: 40,
  PLAYER_JOINED: 41,
  PLAYER_INACTIVE: 42,
  PLAYER_REJOINED: 43,
  PLAYER_LEFT: 44,
  ROOM_PROPS_CHANGED: 45,
  PLAYER_PROPS_CHANGED: 46,
  NICKNAME_CHANGED: 47,
  MASTER_CHANGED: 48,
  EVENT: 49,
  RPC_CALL: 50,
  OBJECT_INSTANTIATED: 51,
  OBJECT_DESTROYED: 52,
  OBJECT_OWNER_CHANGED: 53,
  SCENE_LOADED: 54,
  TIME_REPLY: 55,
  ONLINE: 56,
  ERROR: 57,
  // lobby to client
  ROOM_LIST: 60,
  ROOM_LIST_UPDATE: 61,
  ROOM_LIST_REMOVE: 62,
});

export const Err = Object.freeze({
  UNKNOWN_TYPE: 1,
  BAD_PAYLOAD: 2,
  TOO_LARGE: 3,
  NOT_MASTER: 4,
  NO_SUCH_ACTOR: 5,
  NO_SUCH_OBJECT: 6,
  NOT_OWNER: 7,
  BAD_VIEW_ID: 8,
  SCENE_SYNC_OFF: 9,
  LIMIT: 10,
  MASTER_MISMATCH: 11,
  UNKNOWN_FRAME: 12,
  INTERNAL: 13,
});

export const Receivers = Object.freeze({ OTHERS: 0, ALL: 1, MASTER: 2, ACTORS: 3 });
export const Cache = Object.freeze({ NONE: 0, ROOM: 1, GLOBAL: 2 });
export const RpcTarget = Object.freeze({ ALL: 0, OTHERS: 1, MASTER: 2, ACTOR: 3 });

export const Limits = Object.freeze({
  /** Largest client frame the rooms accept; bigger ones get ERROR TOO_LARGE. */
  MAX_MESSAGE_BYTES: 64 * 1024,
  /** WebSocket frame limit of the transport; above it the socket is closed (1009). */
  TRANSPORT_MAX_PAYLOAD: 1024 * 1024,
  MAX_KEY_BYTES: 255,
  MAX_PROPS: 256,
  MAX_PROPS_BYTES: 256 * 1024, ///< per property table, keys and values
  MAX_NICKNAME_BYTES: 128,
  MAX_CACHED: 1000, ///< cached events plus buffered calls per room
  MAX_CACHE_BYTES: 1024 * 1024, ///< cached events, buffered calls and object data per room
  MAX_OBJECTS: 1000,
  VIEW_IDS_PER_ACTOR: 1000,
  MAX_PLAYERS: 1000,
  MAX_TTL_MS: 2147483647, ///< the longest timer Node can set
  MAX_LOBBY_KEYS: 32,
  MAX_APP_VERSION_BYTES: 64,
});

/** Frame codes of the Colyseus 0.16 wire. */
export const Frame = Object.freeze({ JOIN_ROOM: 10, ERROR: 11, LEAVE_ROOM: 12, ROOM_DATA: 13, ROOM_DATA_BYTES: 17 });

/** Close code the service uses when it shuts down (not a consented leave). */
export const CLOSE_SERVER_SHUTDOWN = 4201;
/** Close code of a client disconnected for sending over the message rate (not a consented leave). */
export const CLOSE_FLOODING = 4203;
