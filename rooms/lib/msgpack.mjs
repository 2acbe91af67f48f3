// A small MessagePack reader and writer. The room never re-encodes what clients wrote (property
// values, event payloads, call arguments): it only walks the structure to find where each value
// starts and ends, so a value goes out byte for byte as it came in and keeps its exact type
// (a byte stays 0xcc, a float stays 0xca).

export class ProtocolError extends Error {
  constructor(code, message) {
    super(message);
    this.code = code;
  }
}

// Error code for a body that does not parse; kept here so the codec has no other dependency.
const BAD_PAYLOAD = 2;
const MAX_DEPTH = 32;

function fail(message) {
  throw new ProtocolError(BAD_PAYLOAD, message);
}

export class Writer {
  constructor(size = 128) {
    this.buf = Buffer.allocUnsafe(size);
    this.pos = 0;
  }

  ensure(n) {
    if (this.pos + n <= this.buf.length) return;
    const next = Buffer.allocUnsafe(Math.max(this.buf.length * 2, this.pos + n));
    this.buf.copy(next, 0, 0, this.pos);
    this.buf = next;
  }

  byte(b) {
    this.ensure(1);
    this.buf[this.pos++] = b;
    return this;
  }

  nil() {
    return this.byte(0xc0);
  }

  bool(b) {
    return this.byte(b ? 0xc3 : 0xc2);
  }

  int(v) {
    if (!Number.isSafeInteger(v)) return this.float64(v);
    this.ensure(9);
    const b = this.buf;
    if (v >= 0) {
      if (v < 0x80) b[this.pos++] = v;
      else if (v < 0x100) { b[this.pos++] = 0xcc; b[this.pos++] = v; }
      else if (v < 0x10000) { b[this.pos++] = 0xcd; b.writeUInt16BE(v, this.pos); this.pos += 2; }
      else if (v < 0x100000000) { b[this.pos++] = 0xce; b.writeUInt32BE(v, this.pos); this.pos += 4; }
      else { b[this.pos++] = 0xcf; b.writeBigUInt64BE(BigInt(v), this.pos); this.pos += 8; }
    } else {
      if (v >= -32) b[this.pos++] = v & 0xff;
      else if (v >= -0x80) { b[this.pos++] = 0xd0; b.writeInt8(v, this.pos); this.pos += 1; }
      else if (v >= -0x8000) { b[this.pos++] = 0xd1; b.writeInt16BE(v, this.pos); this.pos += 2; }
      else if (v >= -0x80000000) { b[this.pos++] = 0xd2; b.writeInt32BE(v, this.pos); this.pos += 4; }
      else { b[this.pos++] = 0xd3; b.writeBigInt64BE(BigInt(v), this.pos); this.pos += 8; }
    }
    return this;
  }

  /** Always the 5-byte form, so a clock reading has a fixed layout. */
  uint32(v) {
    this.ensure(5);
    this.buf[this.pos++] = 0xce;
    this.buf.writeUInt32BE(v >>> 0, this.pos);
    this.pos += 4;
    return this;
  }

  float64(v) {
    this.ensure(9);
    this.buf[this.pos++] = 0xcb;
    this.buf.writeDoubleBE(v, this.pos);
    this.pos += 8;
    return this;
  }

  str(s) {
    const len = Buffer.byteLength(s, "utf8");
    this.ensure(len + 5);
    const b = this.buf;
    if (len < 32) b[this.pos++] = 0xa0 | len;
    else if (len < 0x100) { b[this.pos++] = 0xd9; b[this.pos++] = len; }
    else if (len < 0x10000) { b[this.pos++] = 0xda; b.writeUInt16BE(len, this.pos); this.pos += 2; }
    else { b[this.pos++] = 0xdb; b.writeUInt32BE(len, this.pos); this.pos += 4; }
    this.pos += b.write(s, this.pos, "utf8");
    return this;
  }

  bin(bytes) {
    const len = bytes.length;
    this.ensure(len + 5);
    const b = this.buf;
    if (len < 0x100) { b[this.pos++] = 0xc4; b[this.pos++] = len; }
    else if (len < 0x10000) { b[this.pos++] = 0xc5; b.writeUInt16BE(len, this.pos); this.pos += 2; }
    else { b[this.pos++] = 0xc6; b.writeUInt32BE(len, this.pos); this.pos += 4; }
    b.set(bytes, this.pos);
    this.pos += len;
    return this;
  }

  arr(n) {
    return this.header(n, 0x90, 0xdc, 0xdd);
  }

  map(n) {
    return this.header(n, 0x80, 0xde, 0xdf);
  }

  header(n, fix, b16, b32) {
    this.ensure(5);
    if (n < 16) this.buf[this.pos++] = fix | n;
    else if (n < 0x10000) { this.buf[this.pos++] = b16; this.buf.writeUInt16BE(n, this.pos); this.pos += 2; }
    else { this.buf[this.pos++] = b32; this.buf.writeUInt32BE(n, this.pos); this.pos += 4; }
    return this;
  }

  /** Appends an already encoded value. */
  raw(bytes) {
    this.ensure(bytes.length);
    this.buf.set(bytes, this.pos);
    this.pos += bytes.length;
    return this;
  }

  /** A map of string keys to already encoded values (Map or array of [key, bytes]). */
  rawMap(entries) {
    const list = entries instanceof Map ? [...entries] : entries;
    this.map(list.length);
    for (const [key, bytes] of list) this.str(key).raw(bytes);
    return this;
  }

  /** Encodes a plain JavaScript value (from JSON or a decoded frame). */
  value(v, depth = 0) {
    if (depth > MAX_DEPTH) fail("value nested too deeply");
    if (v === null || v === undefined) return this.nil();
    switch (typeof v) {
      case "boolean": return this.bool(v);
      case "number": return Number.isInteger(v) ? this.int(v) : this.float64(v);
      case "bigint": return this.int(Number(v));
      case "string": return this.str(v);
      default: break;
    }
    if (v instanceof Uint8Array) return this.bin(v);
    if (Array.isArray(v)) {
      this.arr(v.length);
      for (const item of v) this.value(item, depth + 1);
      return this;
    }
    if (v instanceof Map) {
      this.map(v.size);
      for (const [k, item] of v) { this.value(k, depth + 1); this.value(item, depth + 1); }
      return this;
    }
    if (v instanceof Date) return this.int(v.getTime());
    const keys = Object.keys(v);
    this.map(keys.length);
    for (const k of keys) { this.str(k); this.value(v[k], depth + 1); }
    return this;
  }

  bytes() {
    return this.buf.subarray(0, this.pos);
  }
}

/** Encodes one plain JavaScript value. */
export function encode(v) {
  return new Writer().value(v).bytes();
}

export class Reader {
  constructor(buf, start = 0, end = buf.length) {
    this.buf = buf;
    this.pos = start;
    this.end = end;
  }

  atEnd() {
    return this.pos >= this.end;
  }

  need(n) {
    if (this.pos + n > this.end) fail("truncated msgpack value");
  }

  peek() {
    this.need(1);
    return this.buf[this.pos];
  }

  isNil() {
    return !this.atEnd() && this.buf[this.pos] === 0xc0;
  }

  u8() { this.need(1); return this.buf[this.pos++]; }
  u16() { this.need(2); const v = this.buf.readUInt16BE(this.pos); this.pos += 2; return v; }
  u32() { this.need(4); const v = this.buf.readUInt32BE(this.pos); this.pos += 4; return v; }

  arrayHeader() {
    const b = this.u8();
    if ((b & 0xf0) === 0x90) return b & 0x0f;
    if (b === 0xdc) return this.u16();
    if (b === 0xdd) return this.u32();
    this.pos--;
    fail("array expected");
  }

  mapHeader() {
    const b = this.u8();
    if ((b & 0xf0) === 0x80) return b & 0x0f;
    if (b === 0xde) return this.u16();
    if (b === 0xdf) return this.u32();
    this.pos--;
    fail("map expected");
  }

  nil() {
    if (this.u8() !== 0xc0) { this.pos--; fail("nil expected"); }
    return null;
  }

  bool() {
    const b = this.u8();
    if (b === 0xc2) return false;
    if (b === 0xc3) return true;
    this.pos--;
    fail("bool expected");
  }

  int() {
    const b = this.u8();
    const buf = this.buf;
    let v;
    if (b < 0x80) return b;
    if (b >= 0xe0) return b - 0x100;
    switch (b) {
      case 0xcc: return this.u8();
      case 0xcd: return this.u16();
      case 0xce: return this.u32();
      case 0xcf: this.need(8); v = buf.readBigUInt64BE(this.pos); this.pos += 8; break;
      case 0xd0: this.need(1); v = buf.readInt8(this.pos); this.pos += 1; return v;
      case 0xd1: this.need(2); v = buf.readInt16BE(this.pos); this.pos += 2; return v;
      case 0xd2: this.need(4); v = buf.readInt32BE(this.pos); this.pos += 4; return v;
      case 0xd3: this.need(8); v = buf.readBigInt64BE(this.pos); this.pos += 8; break;
      default: this.pos--; fail("integer expected");
    }
    const n = Number(v);
    if (!Number.isSafeInteger(n)) fail("integer out of range");
    return n;
  }

  str() {
    const b = this.u8();
    let len;
    if ((b & 0xe0) === 0xa0) len = b & 0x1f;
    else if (b === 0xd9) len = this.u8();
    else if (b === 0xda) len = this.u16();
    else if (b === 0xdb) len = this.u32();
    else { this.pos--; fail("string expected"); }
    this.need(len);
    const s = this.buf.toString("utf8", this.pos, this.pos + len);
    this.pos += len;
    return s;
  }

  /** Skips one complete value and returns its bytes (a view into the frame). */
  raw() {
    const start = this.pos;
    let pending = 1;
    while (pending > 0) {
      pending--;
      pending += this.skipHeader();
    }
    return this.buf.subarray(start, this.pos);
  }

  // Steps over one header (and its payload for scalars); returns how many child values follow.
  skipHeader() {
    const b = this.u8();
    if (b < 0x80 || b >= 0xe0) return 0;
    if (b <= 0x8f) return (b & 0x0f) * 2;
    if (b <= 0x9f) return b & 0x0f;
    if (b <= 0xbf) return this.skip(b & 0x1f);
    switch (b) {
      case 0xc0: case 0xc2: case 0xc3: return 0;
      case 0xc4: return this.skip(this.u8());
      case 0xc5: return this.skip(this.u16());
      case 0xc6: return this.skip(this.u32());
      case 0xc7: return this.skip(this.u8() + 1);
      case 0xc8: return this.skip(this.u16() + 1);
      case 0xc9: return this.skip(this.u32() + 1);
      case 0xca: return this.skip(4);
      case 0xcb: return this.skip(8);
      case 0xcc: case 0xd0: return this.skip(1);
      case 0xcd: case 0xd1: return this.skip(2);
      case 0xce: case 0xd2: return this.skip(4);
      case 0xcf: case 0xd3: return this.skip(8);
      case 0xd4: return this.skip(2);
      case 0xd5: return this.skip(3);
      case 0xd6: return this.skip(5);
      case 0xd7: return this.skip(9);
      case 0xd8: return this.skip(17);
      case 0xd9: return this.skip(this.u8());
      case 0xda: return this.skip(this.u16());
      case 0xdb: return this.skip(this.u32());
      case 0xdc: return this.u16();
      case 0xdd: return this.u32();
      case 0xde: return this.u16() * 2;
      case 0xdf: return this.u32() * 2;
      default: fail("invalid msgpack byte 0xc1");
    }
    return 0;
  }

  skip(n) {
    this.need(n);
    this.pos += n;
    return 0;
  }

  /** Decodes one value into plain JavaScript (maps become objects). */
  value(depth = 0) {
    if (depth > MAX_DEPTH) fail("value nested too deeply");
    const b = this.peek();
    if (b < 0x80 || b >= 0xe0 || (b >= 0xcc && b <= 0xcf) || (b >= 0xd0 && b <= 0xd3)) return this.int();
    if ((b & 0xe0) === 0xa0 || (b >= 0xd9 && b <= 0xdb)) return this.str();
    if ((b & 0xf0) === 0x90 || b === 0xdc || b === 0xdd) {
      const n = this.arrayHeader();
      const out = [];
      for (let i = 0; i < n; i++) out.push(this.value(depth + 1));
      return out;
    }
    if ((b & 0xf0) === 0x80 || b === 0xde || b === 0xdf) {
      const n = this.mapHeader();
      const out = {};
      for (let i = 0; i < n; i++) {
        const k = this.value(depth + 1);
        out[String(k)] = this.value(depth + 1);
      }
      return out;
    }
    this.pos++;
    switch (b) {
      case 0xc0: return null;
      case 0xc2: return false;
      case 0xc3: return true;
      case 0xca: { this.need(4); const v = this.buf.readFloatBE(this.pos); this.pos += 4; return v; }
      case 0xcb: { this.need(8); const v = this.buf.readDoubleBE(this.pos); this.pos += 8; return v; }
      default: break;
    }
    this.pos--;
    // bin and ext: returned as bytes of the whole encoded value
    return this.raw();
  }
}

/** Decodes exactly one value filling the whole buffer. */
export function decode(buf) {
  const r = new Reader(buf);
  const v = r.value();
  if (!r.atEnd()) fail("trailing bytes after msgpack value");
  return v;
}

/** Checks that a buffer holds exactly one well-formed value. */
export function checkOne(buf) {
  const r = new Reader(buf);
  r.raw();
  if (!r.atEnd()) fail("trailing bytes after msgpack value");
  return buf;
}

export const NIL = Buffer.from([0xc0]);
