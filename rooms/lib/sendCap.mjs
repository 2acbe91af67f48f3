// What the service holds for one client is capped: the bytes the socket has not yet handed to the
// network, plus the messages Colyseus holds back until the client acknowledges its join. A client
// past the cap is not reading; it is cut off at once (no close handshake, which would queue behind
// the same bytes), and the room sees a lost connection.
import { ClientState } from "@colyseus/core";
import { WebSocketClient } from "@colyseus/ws-transport";

let maxBytes = 0;
let installed = false;

function cut(client) {
  console.error(`rooms: client ${client.sessionId} dropped: over ${maxBytes} bytes queued (it does not read)`);
  client.ref.terminate();
}

/** Caps every WebSocket client of the process at `bytes` queued; 0 means no cap. */
export function installSendCap(bytes) {
  maxBytes = bytes;
  if (installed || bytes === 0) return;
  installed = true;
  const proto = WebSocketClient.prototype;
  const raw = proto.raw;
  const enqueueRaw = proto.enqueueRaw;
  proto.raw = function (data, options, cb) {
    raw.call(this, data, options, cb);
    if (maxBytes > 0 && this.ref.bufferedAmount > maxBytes && this.ref.readyState === this.ref.OPEN) cut(this);
  };
  proto.enqueueRaw = function (data, options) {
    if (this.state === ClientState.JOINING && !options?.afterNextPatch) {
      this.heldBytes = (this.heldBytes ?? 0) + (data.byteLength ?? data.length);
      if (maxBytes > 0 && this.heldBytes > maxBytes) {
        if (this.ref.readyState === this.ref.OPEN) cut(this);
        return;
      }
    }
    enqueueRaw.call(this, data, options);
  };
}

