// What the race room and the lobby share: frames that Colyseus would answer by closing the socket
// (an unknown type, an oversize frame, an undecodable payload) get an ERROR message instead, and
// every handler failure is reported to its sender rather than thrown into the socket's event loop.
// Each client's message rate is limited, each creator's rooms are counted, and a room with nobody
// in it (no client, nobody inside a reconnection window) goes after the empty-room lifetime.
import { Room, ClientState } from "@colyseus/core";
import { unpack } from "@colyseus/msgpackr";
import { Reader, Writer, ProtocolError, encode } from "./msgpack.mjs";
import { CLOSE_FLOODING, Err, Frame, Limits, Msg } from "./protocol.mjs";
import { RateLimit, Verdict } from "./RateLimit.mjs";
import { claimRoom, releaseRoom } from "./roomQuota.mjs";
import { current } from "./settings.mjs";
import { serverTime } from "./clock.mjs";
import { onlineCounts } from "./online.mjs";

const EMPTY = Buffer.alloc(0);
const FLOODER_CLOSE_MS = 1000; ///< a flooder that does not take the close is cut off after this

// Bytes after the format byte of a schema-encoded number type.
const NUMBER_TYPE_BYTES = { 0xcc: 1, 0xcd: 2, 0xce: 4, 0xcf: 8, 0xd0: 1, 0xd1: 2, 0xd2: 4, 0xd3: 8, 0xca: 4, 0xcb: 8 };

// Where the payload starts after the message type, which uses the schema encoding.
function typeEnd(buf) {
  if (buf.length < 2) return -1;
  const b = buf[1];
  if (b < 0x80 || b >= 0xe0) return 2;
  if ((b & 0xe0) === 0xa0) return 2 + (b & 0x1f);
  if (b in NUMBER_TYPE_BYTES) return 2 + NUMBER_TYPE_BYTES[b];
  if (b === 0xd9 && buf.length > 2) return 3 + buf[2];
  return -1;
}

function typeOf(buf) {
  return buf.length >= 2 && buf[1] < 0x80 ? buf[1] : -1;
}

export class BaseRoom extends Room {
  // No schema state, so nothing to patch: without this every room runs a 20 Hz timer for nothing.
  patchRate = null;

  /** Raw-bytes handlers by one-byte message type (an array: a fast indexed look-up per frame). */
  frameHandlers = new Array(128).fill(undefined);

  /** Subclasses set themselves up in `setUp`; this counts the room for its creator first. */
  async onCreate(options) {
    this.creatorKey = await claimRoom(options);
    try {
      await this.setUp(options);
    } catch (e) {
      this.releaseCreator();
      throw e;
    }
    this._events.on("join", () => this.checkIdle());
    this._events.on("leave", () => this.checkIdle());
    this.checkIdle();
  }

  setUp() {}

  onDispose() {
    clearTimeout(this.idleTimer);
    this.releaseCreator();
  }

  releaseCreator() {
    releaseRoom(this.creatorKey);
    this.creatorKey = undefined;
  }

  isIdle() {
    return this.clients.length === 0 && Object.keys(this._reconnections).length === 0;
  }

  checkIdle() {
    if (!this.isIdle() || current.emptyRoomSeconds === 0) {
      clearTimeout(this.idleTimer);
      this.idleTimer = undefined;
      return;
    }
    if (this.idleTimer) return;
    this.idleTimer = setTimeout(() => {
      this.idleTimer = undefined;
      if (this.isIdle()) this.closeRoom();
    }, current.emptyRoomSeconds * 1000);
  }

  closeRoom() {
    Promise.resolve(this.disconnect()).catch(() => {});
  }

  /** False when the message is to be dropped (the client may be on its way out for flooding). */
  admit(client, buffer) {
    const code = buffer[0];
    if (code === Frame.JOIN_ROOM || code === Frame.LEAVE_ROOM) return true;
    client.rateLimit ??= new RateLimit({ rate: current.messageRate, burst: current.messageBurst, maxDropped: current.maxDropped });
    const verdict = client.rateLimit.take();
    if (verdict === Verdict.DROP_FIRST) {
      this.sendError(client, Err.LIMIT, typeOf(buffer),
        `more than ${current.messageRate} messages a second: messages are being dropped`);
    } else if (verdict === Verdict.DISCONNECT) {
      this.cutFlooder(client);
    }
    return verdict === Verdict.PASS;
  }

  cutFlooder(client) {
    console.error(`rooms: client ${client.sessionId} disconnected from ${this.roomId}: ${current.maxDropped} messages over the rate dropped`);
    const ws = client.ref;
    this._forciblyCloseClient(client, CLOSE_FLOODING);
    setTimeout(() => ws.terminate(), FLOODER_CLOSE_MS).unref();
  }

  _onMessage(client, buffer) {
    if (client.state === ClientState.LEAVING) return;
    if (!this.admit(client, buffer)) return;
    const code = buffer[0];
    if (buffer.byteLength > Limits.MAX_MESSAGE_BYTES) {
      this.sendError(client, Err.TOO_LARGE, typeOf(buffer),
        `message of ${buffer.byteLength} bytes refused; the limit is ${Limits.MAX_MESSAGE_BYTES}`);
      return;
    }
    if (code === Frame.ROOM_DATA_BYTES && buffer.length >= 2) {
      const frameHandler = this.frameHandlers[buffer[1]];
      if (frameHandler !== undefined) {
        this.guard(client, buffer[1], () => frameHandler(client, buffer));
        return;
      }
    }
    if (code === Frame.ROOM_DATA) {
      const end = typeEnd(buffer);
      try {
        if (end < 0 || end > buffer.length) throw new Error("bad message type");
        if (buffer.length > end) unpack(buffer.subarray(end));
      } catch (e) {
        this.sendError(client, Err.BAD_PAYLOAD, typeOf(buffer), `undecodable message: ${e.message}`);
        return;
      }
    } else if (code !== Frame.ROOM_DATA_BYTES && code !== Frame.JOIN_ROOM && code !== Frame.LEAVE_ROOM) {
      this.sendError(client, Err.UNKNOWN_FRAME, -1, `unknown frame code ${code}`);
      return;
    }
    super._onMessage(client, buffer);
  }

  /** Registers a handler that gets the body as msgpack bytes, whichever frame it came in. */
  handle(type, fn) {
    this.onMessage(type, (client, message) => {
      let body;
      if (message instanceof Uint8Array) body = Buffer.from(message.buffer, message.byteOffset, message.byteLength);
      else body = message === undefined ? EMPTY : encode(message);
      this.guard(client, type, () => fn(client, body, message instanceof Uint8Array));
    });
  }

  /**
   * The hot path for a raw-bytes message type below 128: `fn(client, frame)` gets the frame as it
   * came (code, type, body), which is also the frame that relays it on. The same type in a msgpack
   * frame still goes to `fallback` through `handle`.
   */
  handleFrame(type, fn, fallback) {
    this.frameHandlers[type] = fn;
    this.handle(type, fallback);
  }

  /** Sends a ready frame to every client of the room but `except`, as `broadcast` would. */
  relayFrame(frame, except) {
    const clients = this.clients;
    for (let i = clients.length - 1; i >= 0; i--) {
      if (clients[i] !== except) clients[i].enqueueRaw(frame);
    }
  }

  guard(client, type, fn) {
    try {
      const result = fn();
      if (result && typeof result.catch === "function") result.catch((e) => this.reportFailure(client, type, e));
    } catch (e) {
      this.reportFailure(client, type, e);
    }
  }

  reportFailure(client, type, e) {
    if (e instanceof ProtocolError) {
      this.sendError(client, e.code, type, e.message);
    } else {
      console.error(`rooms: handler for type ${type} failed in ${this.roomId}:`, e);
      this.sendError(client, Err.INTERNAL, type, "internal error");
    }
  }

  registerCommon() {
    this.handle(Msg.TIME_REQUEST, (client, body) => {
      const r = new Reader(body);
      const n = body.length === 0 ? 0 : r.arrayHeader();
      const stamp = n > 0 ? r.raw() : Buffer.from([0xc0]);
      this.sendTo(client, Msg.TIME_REPLY, new Writer().arr(2).raw(stamp).uint32(serverTime()).bytes());
    });
    this.handle(Msg.ONLINE_REQUEST, async (client) => {
      const { players, rooms } = await onlineCounts();
      this.sendTo(client, Msg.ONLINE, new Writer().arr(2).int(players).int(rooms).bytes());
    });
    this.onMessage("*", (client, type) => {
      this.sendError(client, Err.UNKNOWN_TYPE, typeof type === "number" ? type : -1,
        `unknown message type ${JSON.stringify(type)}`);
    });
  }

  sendTo(client, type, bytes) {
    client.sendBytes(type, bytes);
  }

  sendError(client, code, requestType, message) {
    const t = Number.isInteger(requestType) ? requestType : -1;
    client.sendBytes(Msg.ERROR, new Writer().arr(3).int(code).int(t).str(message).bytes());
  }
}
