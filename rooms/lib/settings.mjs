// The service's limits against clients that misbehave. Each one is a command-line option and an
// environment variable (the option wins); PROTOCOL.md section 1 lists them. 0 turns a limit off.

export const SETTINGS = Object.freeze([
  { name: "max-client-buffer", env: "ROOMS_MAX_CLIENT_BUFFER", def: 4 * 1024 * 1024,
    help: "bytes queued for one client that does not read before it is dropped" },
  { name: "max-body", env: "ROOMS_MAX_BODY", def: 64 * 1024,
    help: "bytes of a matchmaking request body; larger ones get HTTP 413" },
  { name: "request-timeout", env: "ROOMS_REQUEST_TIMEOUT", def: 10, seconds: true,
    help: "seconds an HTTP request may take to arrive whole" },
  { name: "message-rate", env: "ROOMS_MESSAGE_RATE", def: 200,
    help: "messages a second one client may send, on average" },
  { name: "message-burst", env: "ROOMS_MESSAGE_BURST", def: 500,
    help: "messages one client may send at once after a quiet spell" },
  { name: "max-dropped", env: "ROOMS_MAX_DROPPED", def: 500,
    help: "messages dropped in one flood before the client is disconnected" },
  { name: "empty-room-seconds", env: "ROOMS_EMPTY_ROOM_SECONDS", def: 60, seconds: true,
    help: "seconds a room with nobody in it lives, whatever its emptyRoomTtl" },
  { name: "max-rooms-per-address", env: "ROOMS_MAX_ROOMS_PER_ADDRESS", def: 20,
    help: "rooms that clients of one address may have open at once" },
  { name: "max-rooms-per-player", env: "ROOMS_MAX_ROOMS_PER_PLAYER", def: 3,
    help: "race rooms one player (by join ticket) may have created and open at once" },
]);

function camel(name) {
  return name.replace(/-([a-z])/g, (_, c) => c.toUpperCase());
}

/** parseArgs option definitions for every setting. */
export function settingOptions() {
  return Object.fromEntries(SETTINGS.map((s) => [s.name, { type: "string" }]));
}

/**
 * The settings from parsed options and the environment, keyed in camel case
 * (`maxClientBuffer`). Throws with a readable message for a bad value.
 */
export function readSettings(values, env = process.env) {
  const out = {};
  for (const s of SETTINGS) {
    const text = values[s.name] ?? env[s.env];
    let v = s.def;
    if (text !== undefined && text !== "") {
      v = Number(text);
      const ok = Number.isFinite(v) && v >= 0 && (s.seconds || Number.isInteger(v));
      if (!ok) throw new Error(`bad --${s.name} "${text}": a ${s.seconds ? "number" : "whole number"} of 0 or more`);
    }
    out[camel(s.name)] = v;
  }
  return out;
}

export function settingsUsage() {
  return SETTINGS.map((s) => `  --${s.name} (${s.env}, default ${s.def}): ${s.help}`).join("\n");
}

/** The settings in force in this process (the defaults until the service applies its own). */
export const current = readSettings({}, {});

export function useSettings(settings) {
  Object.assign(current, settings);
}
