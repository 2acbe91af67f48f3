// The race room: players with actor numbers, custom properties, the master client, events with
// the room's event cache, remote calls, networked objects and their state stream, the synchronised
// scene, and inactive players who keep their seat for the player time-to-live. No schema state:
// the room sends messages, and a full snapshot on every join and rejoin, because whatever was
// broadcast while a player was away is lost to him.
import { ServerError, ErrorCode, updateLobby, matchMaker } from "@colyseus/core";
import { BaseRoom } from "./BaseRoom.mjs";
import { Reader, Writer, ProtocolError, decode, encode } from "./msgpack.mjs";
import { PropTable, readPropMap } from "./props.mjs";
import { parseCreateOptions, parseJoinOptions } from "./options.mjs";
import { Cache, CLOSE_SERVER_SHUTDOWN, Err, Limits, Msg, Receivers, RpcTarget } from "./protocol.mjs";
import { lobbyKeyField } from "./lobbyKeyMatch.mjs";
import { serverTime } from "./clock.mjs";
import { addPlayers, addRooms } from "./online.mjs";
import { seatOf } from "./witness.mjs";
import { current } from "./settings.mjs";
import { TOO_MANY_ROOMS } from "./roomQuota.mjs";
import { currentClaims } from "./claims.mjs";
import { RaceVerdict, VERDICT_KEY } from "./verdict.mjs";

// Room names chosen by clients are claimed (once over every process) while the room is being
// created or lives; so are the race rooms each player created (a valid ticket is not a licence
// to flood).
const nameField = (name) => `name:${name}`;
const creatorField = (user) => `player:${user}`;

class Player {
  constructor(actor, client, nickname) {
    this.actor = actor;
    this.sessionId = client.sessionId;
    this.client = client;
    this.nickname = nickname;
    this.props = new PropTable();
    this.active = true; ///< in the room with a socket (false: inactive, seat kept)
    this.connected = true; ///< counted in players online
  }
}

function bad(message) {
  return new ProtocolError(Err.BAD_PAYLOAD, message);
}

function asCreateError(e) {
  if (e instanceof ProtocolError) return new ServerError(ErrorCode.INVALID_PAYLOAD, e.message);
  return e;
}

// Reads the body's top-level array; every request body is one.
function fields(body, min) {
  const r = new Reader(body);
  if (body.length === 0 && min === 0) return { r, n: 0 };
  const n = r.arrayHeader();
  if (n < min) throw bad(`expected at least ${min} fields, got ${n}`);
  return { r, n };
}

function optionalInt(r, present) {
  if (!present) return null;
  if (r.isNil()) { r.nil(); return null; }
  return r.int();
}

function byteRange(v, max, what) {
  if (!Number.isInteger(v) || v < 0 || v > max) throw bad(`${what} must be 0 to ${max}`);
  return v;
}

export class RaceRoom extends BaseRoom {
  // Every seat is proven by a join ticket of the game server: no ticket, no seat and no room.
  static async onAuth(_token, options) {
    parseJoinOptions(options);
    return seatOf(options);
  }

  async setUp(options) {
    try {
      await this.build(options);
    } catch (e) {
      this.releaseName();
      this.releaseCreatorUser();
      throw asCreateError(e);
    }
    addRooms(1);
    this.registerHandlers();
  }

  async claimName(name) {
    const taken = () => new ServerError(ErrorCode.APPLICATION_ERROR, `room name "${name}" is taken`);
    // Claimed before the look-up, so a concurrent create anywhere sees it.
    if (!(await currentClaims().claim(nameField(name), 1))) throw taken();
    this.ownName = name;
    if (await matchMaker.getRoomById(name)) throw taken();
    this.roomId = name;
  }

  async build(options) {
    const cfg = parseCreateOptions(options);
    const creator = seatOf(options).user;
    if (cfg.roomName !== undefined) await this.claimName(cfg.roomName);
    await this.claimCreator(creator);
    this.cfg = cfg;
    this.maxClients = cfg.maxPlayers > 0 ? cfg.maxPlayers : Infinity;
    this.props = new PropTable();
    // A room made by a join-or-create is one its own search finds: the matched values are its
    // properties and its lobby keys too.
    const match = options.match && typeof options.match === "object" && !Array.isArray(options.match) ? options.match : {};
    for (const [key, value] of Object.entries(match)) {
      if (!cfg.props.has(key)) cfg.props.set(key, encode(value));
      if (!cfg.lobbyKeys.includes(key)) cfg.lobbyKeys.push(key);
    }
    if (cfg.lobbyKeys.length > Limits.MAX_LOBBY_KEYS) {
      throw new ServerError(ErrorCode.INVALID_PAYLOAD, `at most ${Limits.MAX_LOBBY_KEYS} lobby keys`);
    }
    this.props.apply(cfg.props);
    this.players = new Map(); ///< actor to Player, in ascending actor order
    this.bySession = new Map();
    this.nextActor = 0;
    this.master = 0;
    this.events = []; ///< cached events {code, sender, payload, global}
    this.rpcs = []; ///< buffered calls {sender, viewId, method, args}
    this.objects = new Map(); ///< viewId to {viewId, owner, prefab, data}
    this.cacheBytes = 0;
    this.scene = null;
    this.disposing = false;
    this.emptyTimer = undefined;
    this.verdict = new RaceVerdict(this.roomId);

    this.listing.maxPlayers = cfg.maxPlayers;
    if (cfg.appVersion !== undefined) this.listing.appVersion = cfg.appVersion;
    for (const field of Object.keys(this.listing)) {
      if (field.startsWith(lobbyKeyField(""))) delete this.listing[field];
    }
    for (const key of cfg.lobbyKeys) this.syncListingKey(key);
    await this.setMetadata({ appVersion: cfg.appVersion ?? null, lobbyProps64: this.lobbyProps64() });
    if (!cfg.isVisible) await this.setPrivate(true);
    if (!cfg.isOpen) await this.lock();
    if (cfg.emptyRoomTtl > 0) {
      this.autoDispose = false;
      this.startEmptyTimer(this.seatReservationTime * 1000 + cfg.emptyRoomTtl);
    }
  }

  registerHandlers() {
    this.registerCommon();
    this.handle(Msg.SET_ROOM_PROPS, (c, b) => this.onSetRoomProps(c, b));
    this.handle(Msg.SET_PLAYER_PROPS, (c, b) => this.onSetPlayerProps(c, b));
    this.handle(Msg.SET_NICKNAME, (c, b) => this.onSetNickname(c, b));
    this.handle(Msg.SET_MASTER, (c, b) => this.onSetMaster(c, b));
    this.handle(Msg.RAISE_EVENT, (c, b) => this.onRaiseEvent(c, b));
    this.handle(Msg.REMOVE_CACHED_EVENTS, (c, b) => this.onRemoveCachedEvents(c, b));
    this.handle(Msg.RPC, (c, b) => this.onRpc(c, b));
    this.handle(Msg.INSTANTIATE, (c, b) => this.onInstantiate(c, b));
    this.handle(Msg.DESTROY, (c, b) => this.onDestroy(c, b));
    this.handle(Msg.LOAD_SCENE, (c, b) => this.onLoadScene(c, b));
    this.handleFrame(Msg.STATE, (c, frame) => this.onStateFrame(c, frame), (c, b, isBytes) => this.onState(c, b, isBytes));
  }

  // ---- joining, leaving, rejoining ----

  onJoin(client, options, seat) {
    const join = parseJoinOptions(options);
    for (const q of this.players.values()) {
      if (q.user === seat.user) throw new ServerError(ErrorCode.AUTH_FAILED, "join ticket refused: this player already holds a seat here");
    }
    const p = new Player(++this.nextActor, client, join.nickname);
    p.user = seat.user;
    this.verdict.seated(seat.user, seat.code);
    try { p.props.apply(join.props); } catch (e) { throw asCreateError(e); }
    this.players.set(p.actor, p);
    this.bySession.set(p.sessionId, p);
    addPlayers(1);
    this.cancelEmptyTimer();
    if (this.master === 0) this.master = p.actor;
    this.sendTo(client, Msg.SNAPSHOT, this.snapshot(p, false));
    const w = new Writer().arr(4).int(p.actor).str(p.nickname).rawMap(p.props.map).bool(true);
    this.broadcast(Msg.PLAYER_JOINED, w.bytes(), { except: client });
  }

  async onLeave(client, consented) {
    const p = this.bySession.get(client.sessionId);
    if (!p || p.client !== client) return;
    p.connected = false;
    addPlayers(-1);
    const ttl = this.cfg.playerTtl;
    if (consented || ttl === 0 || this.disposing) {
      this.removePlayer(p, "left");
      return;
    }
    p.active = false;
    p.client = null;
    if (this.master === p.actor) this.reassignMaster();
    this.broadcast(Msg.PLAYER_INACTIVE, new Writer().arr(1).int(p.actor).bytes());
    this.checkEmpty();
    let newClient;
    try {
      newClient = await this.allowReconnection(client, ttl < 0 ? "manual" : ttl / 1000);
    } catch {
      if (this.players.get(p.actor) === p) this.removePlayer(p, "expired");
      return;
    }
    this.rejoined(p, newClient);
  }

  rejoined(p, client) {
    p.client = client;
    p.active = true;
    p.connected = true;
    addPlayers(1);
    this.cancelEmptyTimer();
    const oldMaster = this.master;
    if (this.master === 0) this.master = p.actor;
    this.sendTo(client, Msg.SNAPSHOT, this.snapshot(p, true));
    this.broadcast(Msg.PLAYER_REJOINED, new Writer().arr(1).int(p.actor).bytes(), { except: client });
    if (oldMaster !== this.master) this.announceMaster(oldMaster, client);
  }

  // Everything the leave takes away goes out before the leave notice itself, so a client that
  // reacts to the notice already sees the room as it is without that player.
  removePlayer(p, how) {
    if (this.players.get(p.actor) !== p) return;
    this.players.delete(p.actor);
    this.bySession.delete(p.sessionId);
    this.dropOwnedBy(p.actor);
    if (this.master === p.actor) this.reassignMaster();
    if (!this.disposing) {
      const seated = [...this.players.values()].map((q) => q.user);
      const verdict = this.verdict.onLeave(p, how, seated);
      if (verdict) this.publish(verdict);
    }
    this.broadcast(Msg.PLAYER_LEFT, new Writer().arr(1).int(p.actor).bytes());
    this.checkEmpty();
  }

  dropOwnedBy(actor) {
    const owned = [...this.objects.values()].filter((o) => o.owner === actor);
    if (this.cfg.cleanupCacheOnLeave) {
      for (const o of owned) {
        this.removeObject(o);
        this.broadcast(Msg.OBJECT_DESTROYED, new Writer().arr(2).int(o.viewId).int(0).bytes());
      }
      this.events = this.events.filter((e) => e.global || e.sender !== actor || !this.uncache(e));
      this.rpcs = this.rpcs.filter((c) => c.sender !== actor || !this.uncache(c));
    } else {
      for (const o of owned) {
        o.owner = 0;
        this.broadcast(Msg.OBJECT_OWNER_CHANGED, new Writer().arr(2).int(o.viewId).int(0).bytes());
      }
    }
  }

  reassignMaster() {
    const old = this.master;
    this.master = 0;
    for (const q of this.players.values()) {
      if (q.active) { this.master = q.actor; break; }
    }
    if (this.master !== old) this.announceMaster(old);
  }

  announceMaster(old, except) {
    const bytes = new Writer().arr(2).int(this.master).int(old).bytes();
    this.broadcast(Msg.MASTER_CHANGED, bytes, except ? { except } : undefined);
  }

  // No active player left: with an empty-room time-to-live of 0 the room goes at once, taking
  // the inactive players' seats with it; otherwise it waits that long for someone to come back.
  checkEmpty() {
    if (this.disposing) return;
    for (const q of this.players.values()) if (q.active) return;
    // A seat handed out by matchmaking but not yet claimed: someone is on his way in. If he never
    // comes, the inactive players' own time-to-live empties the room.
    if (Object.values(this.reservedSeats).some((seat) => !seat[2] && !seat[3])) return;
    if (this.cfg.emptyRoomTtl > 0) {
      if (!this.emptyTimer) this.startEmptyTimer(this.cfg.emptyRoomTtl);
      return;
    }
    if (this.players.size > 0) this.closeRoom();
  }

  startEmptyTimer(ms) {
    this.cancelEmptyTimer();
    this.emptyTimer = setTimeout(() => {
      this.emptyTimer = undefined;
      for (const q of this.players.values()) if (q.active) return;
      this.closeRoom();
    }, Math.min(ms, Limits.MAX_TTL_MS));
  }

  cancelEmptyTimer() {
    clearTimeout(this.emptyTimer);
    this.emptyTimer = undefined;
  }

  closeRoom() {
    if (this.disposing) return;
    this.disposing = true;
    this.cancelEmptyTimer();
    Promise.resolve(this.disconnect(CLOSE_SERVER_SHUTDOWN)).catch(() => {});
  }

  onBeforeShutdown() {
    this.disposing = true;
    this.disconnect(CLOSE_SERVER_SHUTDOWN);
  }

  onDispose() {
    super.onDispose();
    this.disposing = true;
    this.cancelEmptyTimer();
    this.releaseName();
    this.releaseCreatorUser();
    addRooms(-1);
  }

  async claimCreator(user) {
    const limit = current.maxRoomsPerPlayer;
    if (!(await currentClaims().claim(creatorField(user), limit))) {
      throw new ServerError(TOO_MANY_ROOMS, `too many rooms: this player already has ${limit} open`);
    }
    this.creatorUser = user;
  }

  releaseCreatorUser() {
    if (this.creatorUser !== undefined) currentClaims().release(creatorField(this.creatorUser));
    this.creatorUser = undefined;
  }

  releaseName() {
    if (this.ownName !== undefined) currentClaims().release(nameField(this.ownName));
    this.ownName = undefined;
  }

  // ---- the snapshot ----

  snapshot(p, rejoin) {
    const c = this.cfg;
    const w = new Writer(1024).map(19);
    w.str("roomId").str(this.roomId);
    w.str("actor").int(p.actor);
    w.str("rejoin").bool(rejoin);
    w.str("master").int(this.master);
    w.str("maxPlayers").int(c.maxPlayers);
    w.str("playerTtl").int(c.playerTtl);
    w.str("emptyRoomTtl").int(c.emptyRoomTtl);
    w.str("isOpen").bool(c.isOpen);
    w.str("isVisible").bool(c.isVisible);
    w.str("autoSyncScene").bool(c.autoSyncScene);
    w.str("cleanupCacheOnLeave").bool(c.cleanupCacheOnLeave);
    w.str("lobbyKeys").arr(c.lobbyKeys.length);
    for (const k of c.lobbyKeys) w.str(k);
    w.str("props").rawMap(this.props.map);
    w.str("players").arr(this.players.size);
    for (const q of this.players.values()) w.arr(4).int(q.actor).str(q.nickname).rawMap(q.props.map).bool(q.active);
    w.str("objects").arr(this.objects.size);
    for (const o of this.objects.values()) w.arr(4).int(o.viewId).int(o.owner).str(o.prefab).raw(o.data);
    w.str("rpcs").arr(this.rpcs.length);
    for (const r of this.rpcs) w.arr(4).int(r.sender).int(r.viewId).raw(r.method).raw(r.args);
    w.str("events").arr(this.events.length);
    for (const e of this.events) w.arr(3).int(e.code).int(e.sender).raw(e.payload);
    w.str("scene");
    if (this.scene) w.raw(this.scene); else w.nil();
    w.str("serverTime").uint32(serverTime());
    return w.bytes();
  }

  // ---- requests ----

  sender(client) {
    const p = this.bySession.get(client.sessionId);
    if (!p || p.client !== client || !p.active) throw new ProtocolError(Err.NO_SUCH_ACTOR, "not a player of this room");
    return p;
  }

  onSetRoomProps(client, body) {
    const p = this.sender(client);
    const { r } = fields(body, 1);
    const changes = readPropMap(r);
    if (changes.has(VERDICT_KEY)) throw new ProtocolError(Err.BAD_PAYLOAD, `"${VERDICT_KEY}" is the room's own property`);
    const verdict = this.verdict.onProps(p, changes, this.players, this.master);
    if (verdict) for (const [k, v] of verdict) changes.set(k, v);
    this.props.apply(changes);
    this.broadcast(Msg.ROOM_PROPS_CHANGED, new Writer().arr(2).int(p.actor).rawMap(changes).bytes());
    this.relist([...changes.keys()]);
  }

  /** A change of the room's own properties, written by the room (actor 0). */
  publish(changes) {
    this.props.apply(changes);
    this.broadcast(Msg.ROOM_PROPS_CHANGED, new Writer().arr(2).int(0).rawMap(changes).bytes());
  }

  /** The user whose seat a reconnection token names (for the rejoin's ticket check). */
  seatHolder(reconnectionToken) {
    const sessionId = this._reconnections[reconnectionToken]?.[0];
    return this.bySession.get(sessionId)?.user;
  }

  onSetPlayerProps(client, body) {
    const p = this.sender(client);
    const { r } = fields(body, 1);
    const changes = readPropMap(r);
    p.props.apply(changes);
    this.broadcast(Msg.PLAYER_PROPS_CHANGED, new Writer().arr(2).int(p.actor).rawMap(changes).bytes());
  }

  onSetNickname(client, body) {
    const p = this.sender(client);
    const { r } = fields(body, 1);
    const nickname = r.str();
    if (Buffer.byteLength(nickname) > Limits.MAX_NICKNAME_BYTES) throw bad(`nickname longer than ${Limits.MAX_NICKNAME_BYTES} bytes`);
    p.nickname = nickname;
    this.broadcast(Msg.NICKNAME_CHANGED, new Writer().arr(2).int(p.actor).str(nickname).bytes());
  }

  // Any active player may name the master (the joiner of a quick race takes it himself); the
  // optional expected master makes the hand-over fail if someone else changed it meanwhile.
  onSetMaster(client, body) {
    this.sender(client);
    const { r, n } = fields(body, 1);
    const target = r.int();
    const expected = optionalInt(r, n > 1);
    if (expected !== null && expected !== this.master) {
      throw new ProtocolError(Err.MASTER_MISMATCH, `master is ${this.master}, not ${expected}`);
    }
    const t = this.players.get(target);
    if (!t || !t.active) throw new ProtocolError(Err.NO_SUCH_ACTOR, `actor ${target} is not active in the room`);
    if (target === this.master) return;
    const old = this.master;
    this.master = target;
    this.announceMaster(old);
  }

  onRaiseEvent(client, body) {
    const p = this.sender(client);
    const { r, n } = fields(body, 2);
    const code = byteRange(r.int(), 255, "event code");
    const payload = r.raw();
    const receivers = n > 2 ? byteRange(r.int(), Receivers.ACTORS, "receivers") : Receivers.OTHERS;
    const cache = n > 3 ? byteRange(r.int(), Cache.GLOBAL, "cache") : Cache.NONE;
    const actors = n > 4 && !r.isNil() ? this.readActors(r) : null;
    if (receivers === Receivers.ACTORS && !actors) throw bad("receivers ACTORS needs the actor list");
    if (cache !== Cache.NONE) {
      const entry = { code, sender: p.actor, payload: Buffer.from(payload), global: cache === Cache.GLOBAL };
      this.cache(entry, entry.payload.length);
      this.events.push(entry);
    }
    const bytes = new Writer().arr(3).int(code).int(p.actor).raw(payload).bytes();
    this.deliver(Msg.EVENT, bytes, p, receivers, actors);
  }

  readActors(r) {
    const count = r.arrayHeader();
    const out = new Set();
    for (let i = 0; i < count; i++) out.add(r.int());
    return out;
  }

  deliver(type, bytes, from, receivers, actors) {
    if (receivers === Receivers.ALL) {
      this.broadcast(type, bytes);
    } else if (receivers === Receivers.OTHERS) {
      this.broadcast(type, bytes, { except: from.client });
    } else if (receivers === Receivers.MASTER) {
      const m = this.players.get(this.master);
      if (m && m.active) this.sendTo(m.client, type, bytes);
    } else {
      for (const a of actors) {
        const q = this.players.get(a);
        if (q && q.active) this.sendTo(q.client, type, bytes);
      }
    }
  }

  onRemoveCachedEvents(client, body) {
    this.sender(client);
    const { r, n } = fields(body, 0);
    const code = optionalInt(r, n > 0);
    const sender = optionalInt(r, n > 1);
    this.events = this.events.filter((e) => (code !== null && e.code !== code)
      || (sender !== null && e.sender !== sender) || !this.uncache(e));
  }

  onRpc(client, body) {
    const p = this.sender(client);
    const { r, n } = fields(body, 4);
    const viewId = r.int();
    if (viewId < 0) throw bad("view id must not be negative");
    const head = r.peek();
    const method = r.raw();
    const isStr = (head & 0xe0) === 0xa0 || (head >= 0xd9 && head <= 0xdb);
    if (!isStr && !(head < 0x80 || (head >= 0xcc && head <= 0xd3) || head >= 0xe0)) throw bad("method must be a string or an integer");
    const args = r.raw();
    const target = byteRange(r.int(), RpcTarget.ACTOR, "target");
    const actor = optionalInt(r, n > 4);
    const buffered = n > 5 ? r.bool() : false;
    const bytes = new Writer().arr(4).int(p.actor).int(viewId).raw(method).raw(args).bytes();
    if (buffered) {
      if (target !== RpcTarget.ALL && target !== RpcTarget.OTHERS) throw bad("only calls to all or others can be buffered");
      const entry = { sender: p.actor, viewId, method: Buffer.from(method), args: Buffer.from(args) };
      this.cache(entry, entry.method.length + entry.args.length);
      this.rpcs.push(entry);
    }
    if (target === RpcTarget.ACTOR) {
      const q = actor === null ? undefined : this.players.get(actor);
      if (!q || !q.active) throw new ProtocolError(Err.NO_SUCH_ACTOR, `actor ${actor} is not active in the room`);
      this.sendTo(q.client, Msg.RPC_CALL, bytes);
      return;
    }
    const receivers = { [RpcTarget.ALL]: Receivers.ALL, [RpcTarget.OTHERS]: Receivers.OTHERS, [RpcTarget.MASTER]: Receivers.MASTER }[target];
    this.deliver(Msg.RPC_CALL, bytes, p, receivers, null);
  }

  onInstantiate(client, body) {
    const p = this.sender(client);
    const { r } = fields(body, 3);
    const viewId = r.int();
    const prefab = r.str();
    const data = Buffer.from(r.raw());
    const per = Limits.VIEW_IDS_PER_ACTOR;
    let owner;
    if (Math.floor(viewId / per) === p.actor && viewId % per !== 0) owner = p.actor;
    else if (viewId > 0 && viewId < per && p.actor === this.master) owner = 0;
    else throw new ProtocolError(Err.BAD_VIEW_ID, `view id ${viewId} is not yours (${p.actor * per + 1} to ${p.actor * per + per - 1}, or 1 to ${per - 1} for the master)`);
    if (this.objects.has(viewId)) throw new ProtocolError(Err.BAD_VIEW_ID, `view id ${viewId} is in use`);
    if (this.objects.size >= Limits.MAX_OBJECTS) throw new ProtocolError(Err.LIMIT, `at most ${Limits.MAX_OBJECTS} objects per room`);
    const o = { viewId, owner, prefab, data };
    this.cache(null, data.length + Buffer.byteLength(prefab));
    this.objects.set(viewId, o);
    const bytes = new Writer().arr(4).int(viewId).int(owner).str(prefab).raw(data).bytes();
    this.broadcast(Msg.OBJECT_INSTANTIATED, bytes, { except: client });
  }

  onDestroy(client, body) {
    const p = this.sender(client);
    const { r } = fields(body, 1);
    const viewId = r.int();
    const o = this.objects.get(viewId);
    if (!o) throw new ProtocolError(Err.NO_SUCH_OBJECT, `no object ${viewId}`);
    if (o.owner !== p.actor && p.actor !== this.master) throw new ProtocolError(Err.NOT_OWNER, `object ${viewId} belongs to ${o.owner}`);
    this.removeObject(o);
    this.broadcast(Msg.OBJECT_DESTROYED, new Writer().arr(2).int(viewId).int(p.actor).bytes(), { except: client });
  }

  removeObject(o) {
    this.objects.delete(o.viewId);
    this.cacheBytes -= o.data.length + Buffer.byteLength(o.prefab);
    this.rpcs = this.rpcs.filter((c) => c.viewId !== o.viewId || !this.uncache(c));
  }

  onLoadScene(client, body) {
    const p = this.sender(client);
    if (!this.cfg.autoSyncScene) throw new ProtocolError(Err.SCENE_SYNC_OFF, "the room has automatic scene sync off");
    if (p.actor !== this.master) throw new ProtocolError(Err.NOT_MASTER, "only the master client loads the room's scene");
    const { r } = fields(body, 1);
    this.scene = Buffer.from(r.raw());
    const bytes = new Writer().arr(2).raw(this.scene).int(p.actor).bytes();
    this.broadcast(Msg.SCENE_LOADED, bytes, { except: client });
  }

  // The state stream: 4 bytes of view id, then the owner's bytes, relayed to the others as they
  // came. Views 1 to 999 that were never instantiated are the scene's own, streamed by the master.
  // Every client streams at its serialisation rate, so this is the service's hot path: the frame
  // (code 17, type, body) goes on to the others as it came, with no decode or copy.
  onState(client, body, isBytes) {
    if (!isBytes) throw bad("STATE goes in a raw-bytes frame (17)");
    this.checkController(client, body, 0);
    this.broadcast(Msg.STATE, body, { except: client });
  }

  onStateFrame(client, frame) {
    this.checkController(client, frame, 2);
    this.relayFrame(frame, client);
  }

  /** Throws unless the sender controls the view whose id starts `bytes` at `at`. */
  checkController(client, bytes, at) {
    const p = this.sender(client);
    if (bytes.length < at + 4) throw bad("STATE starts with a 4-byte view id");
    const viewId = bytes.readUInt32BE(at);
    const o = this.objects.get(viewId);
    let controller;
    if (o) controller = o.owner === 0 ? this.master : o.owner;
    else if (viewId > 0 && viewId < Limits.VIEW_IDS_PER_ACTOR) controller = this.master;
    else throw new ProtocolError(Err.NO_SUCH_OBJECT, `no object ${viewId}`);
    if (controller !== p.actor) throw new ProtocolError(Err.NOT_OWNER, `object ${viewId} is controlled by ${controller}`);
  }

  // ---- cache accounting and the listing ----

  cache(entry, bytes) {
    if (entry && this.events.length + this.rpcs.length >= Limits.MAX_CACHED) {
      throw new ProtocolError(Err.LIMIT, `at most ${Limits.MAX_CACHED} cached events and calls per room`);
    }
    if (this.cacheBytes + bytes > Limits.MAX_CACHE_BYTES) {
      throw new ProtocolError(Err.LIMIT, `room cache limited to ${Limits.MAX_CACHE_BYTES} bytes`);
    }
    this.cacheBytes += bytes;
  }

  /** Takes an event or call out of the byte count; returns true so it can sit in a filter. */
  uncache(entry) {
    this.cacheBytes -= entry.payload ? entry.payload.length : entry.method.length + entry.args.length;
    return true;
  }

  syncListingKey(key) {
    const raw = this.props.get(key);
    let v;
    if (raw) {
      try { v = decode(raw); } catch { v = undefined; }
    }
    const field = lobbyKeyField(key);
    if (v !== null && v !== undefined && typeof v !== "object") this.listing[field] = v;
    else delete this.listing[field];
  }

  lobbyProps64() {
    const listed = this.cfg.lobbyKeys.filter((k) => this.props.get(k)).map((k) => [k, this.props.get(k)]);
    return new Writer().rawMap(listed).bytes().toString("base64");
  }

  // A random join matches the room's current values, and the lobby shows them.
  relist(keys) {
    const listed = keys.filter((k) => this.cfg.lobbyKeys.includes(k));
    if (listed.length === 0) return;
    for (const k of listed) this.syncListingKey(k);
    this.setMetadata({ lobbyProps64: this.lobbyProps64() })
      .then(() => updateLobby(this))
      .catch((e) => console.error(`rooms: listing update of ${this.roomId} failed:`, e));
  }
}
