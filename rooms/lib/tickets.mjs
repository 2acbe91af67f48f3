// Join tickets: the game server's short-lived proof that one of its players may take (or take
// back) a seat in a race room, "v1.USER.ROOMCODE.ENTRY.EXPIRES.MAC" with MAC = hex
// HMAC-SHA256(secret, "korvane-join-ticket|" + the text before it). Checked with the secret
// both share; never logged.
import { createHmac, timingSafeEqual } from "node:crypto";
import { ServerError, ErrorCode } from "@colyseus/core";

const PURPOSE = "korvane-join-ticket|";
const TICKET = /^v1\.([1-9][0-9]{0,18})\.([A-Za-z0-9]{1,64})\.([0-9]{1,19})\.([0-9]{1,19})\.([0-9a-f]{64})$/;

/** The join option that carries the ticket. */
export const TICKET_OPTION = "ticket";

function mac(secret, body) {
  return createHmac("sha256", secret).update(PURPOSE + body).digest("hex");
}

/** A ticket as the game server writes it (tests and tools mint their own with the secret). */
export function signTicket(secret, { user, code, entry = 1, expires }) {
  const body = `v1.${user}.${code}.${entry}.${expires}`;
  return `${body}.${mac(secret, body)}`;
}

function refused(why) {
  return new ServerError(ErrorCode.AUTH_FAILED, `join ticket refused: ${why}`);
}

/**
 * The seat holder a ticket proves: { user, code }. Throws 4215 for a missing, malformed, forged
 * or expired ticket. `nowSeconds` is the wall clock.
 */
export function readTicket(secret, text, nowSeconds = Date.now() / 1000) {
  if (typeof text !== "string" || text.length === 0) throw refused("none given");
  const m = TICKET.exec(text);
  if (!m) throw refused("malformed");
  const body = text.slice(0, text.length - 65);
  const want = Buffer.from(mac(secret, body), "hex");
  if (!timingSafeEqual(want, Buffer.from(m[5], "hex"))) throw refused("not signed by the game server");
  if (Number(m[4]) <= nowSeconds) throw refused("expired");
  return { user: m[1], code: m[2] };
}
