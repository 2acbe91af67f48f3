// The race room's verdict: which two players of the game server sit in the room (proven by their
// join tickets), the race's code, and, once the room decides it, who won. The room decides on the
// master's winner property, on a player leaving, or on a seat whose time-to-live ran out; the
// first decision of a race stands. The verdict is published in the room (property "rvd", so both
// clients see what the room said) and sent to the game server as a signed room report.
import { decode, encode } from "./msgpack.mjs";
import { witness } from "./witness.mjs";

export const VERDICT_KEY = "rvd";
const CODE_KEY = "urcod";
const WINNER_KEY = "rcw";
const QUIT_WINNER = -100; ///< the master quit: the player who reads it has won

function decoded(raw) {
  try { return raw ? decode(raw) : undefined; } catch { return undefined; }
}

export class RaceVerdict {
  constructor(roomId) {
    this.roomId = roomId;
    this.code = undefined; ///< the race's code: "urcod", else the creator's ticket's
    this.players = []; ///< the first two users seated, as texts
    this.left = [];
    this.decided = false;
  }

  seated(user, ticketCode) {
    this.code ??= ticketCode;
    if (!this.players.includes(user) && this.players.length < 2) this.players.push(user);
  }

  /** Property changes the room adds to a write that decides the race (or null). */
  onProps(writer, changes, actors, master) {
    const code = decoded(changes.get(CODE_KEY));
    if (typeof code === "string" && code !== "" && code !== this.code) {
      this.code = code; // a new race in the same room (a rematch)
      this.decided = false;
      this.left = [];
    }
    if (!changes.has(WINNER_KEY) || writer.actor !== master || this.decided || this.players.length < 2) return null;
    const actor = decoded(changes.get(WINNER_KEY));
    let winner = null;
    if (actor === QUIT_WINNER) winner = this.players.find((u) => u !== writer.user) ?? null;
    else if (Number.isInteger(actor) && actor >= 0) winner = actors.get(actor)?.user ?? null;
    else return null;
    if (winner !== null && !this.players.includes(winner)) winner = null;
    return this.decide(winner, "winner");
  }

  /** A race player gone for good ("left" or "expired"): the other one, still seated, wins. */
  onLeave(player, how, seatedUsers) {
    if (this.decided || this.players.length < 2 || !this.players.includes(player.user)) return null;
    this.left.push({ user: player.user, at: Date.now(), how });
    const other = this.players.find((u) => u !== player.user);
    const winner = seatedUsers.includes(other) ? other : null;
    return this.decide(winner, winner === null ? "none" : how);
  }

  decide(winner, decidedBy) {
    this.decided = true;
    const at = Date.now();
    const report = {
      roomCode: this.code,
      roomId: this.roomId,
      players: [...this.players],
      winner,
      decidedBy,
      left: [...this.left],
      decidedAt: at,
      sentAt: at,
    };
    witness.reporter?.submit(report);
    const shown = { code: this.code, winner, by: decidedBy, players: report.players, left: report.left };
    return new Map([[VERDICT_KEY, encode(JSON.stringify(shown))]]);
  }
}
