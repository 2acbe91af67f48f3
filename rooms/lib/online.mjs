// Players online: connected clients of the race rooms and of the lobby, over every process.
// Each process publishes its own figures to the presence; a process that Colyseus no longer
// lists (it died or stopped) is left out of the sum.

const ONLINE_KEY = "korvane:online";
const ROOMCOUNT_KEY = "roomcount"; // Colyseus' own per-process table, cleaned when a process dies
const PERSIST_DELAY_MS = 200;

const local = { players: 0, rooms: 0 };
let presence;
let processId;
let shared = false;
let persistTimer;

export function configureOnline(presenceImpl, ownProcessId, isShared) {
  presence = presenceImpl;
  processId = ownProcessId;
  shared = isShared;
}

export function addPlayers(delta) {
  local.players += delta;
  schedulePersist();
}

export function addRooms(delta) {
  local.rooms += delta;
  schedulePersist();
}

function schedulePersist() {
  if (!shared || persistTimer) return;
  persistTimer = setTimeout(() => {
    persistTimer = undefined;
    presence.hset(ONLINE_KEY, processId, `${local.players},${local.rooms}`);
  }, PERSIST_DELAY_MS);
  persistTimer.unref();
}

/** {players, rooms} over all processes. */
export async function onlineCounts() {
  if (!shared) return { ...local };
  const [all, live] = await Promise.all([presence.hgetall(ONLINE_KEY), presence.hgetall(ROOMCOUNT_KEY)]);
  const total = { ...local };
  for (const [pid, value] of Object.entries(all || {})) {
    if (pid === processId || !live || !(pid in live)) continue;
    const [players, rooms] = String(value).split(",").map(Number);
    total.players += players || 0;
    total.rooms += rooms || 0;
  }
  return total;
}

export async function forgetOnline() {
  clearTimeout(persistTimer);
  persistTimer = undefined;
  if (shared) await presence.hdel(ONLINE_KEY, processId);
}
