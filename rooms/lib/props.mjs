import { Reader, ProtocolError } from "./msgpack.mjs";
import { Err, Limits } from "./protocol.mjs";

const NIL_BYTE = 0xc0;

export function isNil(bytes) {
  return bytes.length === 1 && bytes[0] === NIL_BYTE;
}

function checkKey(key) {
  const n = Buffer.byteLength(key, "utf8");
  if (n === 0 || n > Limits.MAX_KEY_BYTES) {
    throw new ProtocolError(Err.BAD_PAYLOAD, `property key must be 1 to ${Limits.MAX_KEY_BYTES} bytes`);
  }
}

/**
 * Reads a msgpack map of string keys to values as [key, encoded value] pairs; a key given twice
 * keeps its last value. The values are copies, so the frame they came in is not retained.
 */
export function readPropMap(reader) {
  const n = reader.mapHeader();
  const out = new Map();
  for (let i = 0; i < n; i++) {
    const key = reader.str();
    checkKey(key);
    out.delete(key);
    out.set(key, Buffer.from(reader.raw()));
  }
  return out;
}

/** Parses a whole buffer that holds one property map. */
export function parsePropMap(buf) {
  const r = new Reader(buf);
  const map = readPropMap(r);
  if (!r.atEnd()) throw new ProtocolError(Err.BAD_PAYLOAD, "trailing bytes after property map");
  return map;
}

/** Custom properties of a room or a player: key to encoded value, last write wins. */
export class PropTable {
  constructor() {
    this.map = new Map();
    this.bytes = 0;
  }

  /** Applies changes (a nil value removes the key); all or nothing within the limits. */
  apply(changes) {
    const next = new Map(this.map);
    for (const [key, value] of changes) {
      if (isNil(value)) next.delete(key);
      else next.set(key, value);
    }
    let bytes = 0;
    for (const [key, value] of next) bytes += Buffer.byteLength(key, "utf8") + value.length;
    if (next.size > Limits.MAX_PROPS || bytes > Limits.MAX_PROPS_BYTES) {
      throw new ProtocolError(Err.LIMIT, `properties limited to ${Limits.MAX_PROPS} keys and ${Limits.MAX_PROPS_BYTES} bytes`);
    }
    this.map = next;
    this.bytes = bytes;
  }

  get(key) {
    return this.map.get(key);
  }
}
