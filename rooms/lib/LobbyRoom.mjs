// The lobby: the list of race rooms that a random join could find (public ones, full or not),
// kept current as rooms are created, filled, emptied and removed. It rides on Colyseus' lobby
// channel but sends its own entries, so clients see the same fields with the local and the Redis
// driver (Colyseus' listings differ between the two and carry dates as a msgpack extension).
import { matchMaker, subscribeLobby } from "@colyseus/core";
import { BaseRoom } from "./BaseRoom.mjs";
import { Writer } from "./msgpack.mjs";
import { Msg, RACE_ROOM } from "./protocol.mjs";
import { addPlayers } from "./online.mjs";

function toEntry(listing) {
  const props = Buffer.from(String(listing.metadata?.lobbyProps64 ?? ""), "base64");
  return {
    roomId: listing.roomId,
    players: listing.clients ?? 0,
    maxPlayers: listing.maxPlayers ?? 0,
    isOpen: !listing.locked,
    appVersion: listing.metadata?.appVersion ?? listing.appVersion ?? null,
    props: props.length > 0 ? props : Buffer.from([0x80]), // an empty map
  };
}

function writeEntry(w, e) {
  w.map(6);
  w.str("roomId").str(e.roomId);
  w.str("players").int(e.players);
  w.str("maxPlayers").int(e.maxPlayers);
  w.str("isOpen").bool(e.isOpen);
  w.str("appVersion");
  if (e.appVersion === null) w.nil(); else w.str(String(e.appVersion));
  w.str("props").raw(e.props);
  return w;
}

function listable(listing) {
  return listing && listing.name === RACE_ROOM && !listing.private && !listing.unlisted;
}

export class LobbyRoom extends BaseRoom {
  async setUp() {
    this.listing.unlisted = true;
    this.entries = new Map(); ///< roomId to entry
    this.filters = new Map(); ///< sessionId to the appVersion that client lists (undefined: all)
    this.unsubscribe = await subscribeLobby((roomId, listing) => this.onListing(roomId, listing));
    for (const listing of await matchMaker.query({ name: RACE_ROOM, private: false })) {
      if (listable(listing)) this.entries.set(listing.roomId, toEntry(listing));
    }
    this.registerCommon();
  }

  onListing(roomId, listing) {
    const had = this.entries.get(roomId);
    if (!listable(listing)) {
      if (!had) return;
      this.entries.delete(roomId);
      const bytes = new Writer().arr(1).str(roomId).bytes();
      for (const c of this.clients) if (this.wants(c, had)) this.sendTo(c, Msg.ROOM_LIST_REMOVE, bytes);
      return;
    }
    const entry = toEntry(listing);
    this.entries.set(roomId, entry);
    const bytes = writeEntry(new Writer().arr(1), entry).bytes();
    for (const c of this.clients) if (this.wants(c, entry)) this.sendTo(c, Msg.ROOM_LIST_UPDATE, bytes);
  }

  wants(client, entry) {
    const version = this.filters.get(client.sessionId);
    return version === undefined || version === entry.appVersion;
  }

  onJoin(client, options) {
    const version = options && typeof options.appVersion === "string" ? options.appVersion : undefined;
    this.filters.set(client.sessionId, version);
    addPlayers(1);
    const list = [...this.entries.values()].filter((e) => this.wants(client, e));
    const w = new Writer(256).arr(1).arr(list.length);
    for (const e of list) writeEntry(w, e);
    this.sendTo(client, Msg.ROOM_LIST, w.bytes());
  }

  onLeave(client) {
    this.filters.delete(client.sessionId);
    addPlayers(-1);
  }

  onDispose() {
    super.onDispose();
    if (this.unsubscribe) this.unsubscribe();
  }
}
