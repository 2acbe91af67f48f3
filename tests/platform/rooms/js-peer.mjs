// A colyseus.js client for the mixed test: creates a race room, writes exactly typed properties
// and an event when the C++ client joins, and prints what the C++ client writes, as hex bodies.
//   node js-peer.mjs <port> <appVersion> <join ticket>
// Prints: "joined <roomId>", then "room-props <hex>", "player-props <hex>", "event <hex>", "done".
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const roomsDir = path.resolve(here, "../../../rooms");
const require = createRequire(path.join(roomsDir, "package.json"));
const colyseus = await import(pathToFileURL(require.resolve("colyseus.js")).href);
const Client = colyseus.Client ?? colyseus.default.Client;

const [port, appVersion, ticket] = process.argv.slice(2);
const hex = (bytes) => Buffer.from(bytes).toString("hex").replace(/(..)(?!$)/g, "$1 ");
const bytes = (text) => Buffer.from(text.replace(/ /g, ""), "hex");
const say = (line) => process.stdout.write(`${line}\n`);

setTimeout(() => { say("timeout"); process.exit(1); }, 15000).unref();

// {rm: byte 0, ra: float 100, isg: "LIVE", vt: byte 1} and {ct: byte 2}, exactly typed.
const props64 = bytes("84 a2 72 6d cc 00 a2 72 61 ca 42 c8 00 00 a3 69 73 67 a4 4c 49 56 45 a2 76 74 cc 01").toString("base64");
const playerProps64 = bytes("81 a2 63 74 cc 02").toString("base64");
const room = await new Client(`ws://127.0.0.1:${port}`).create("race", {
  appVersion, maxPlayers: 2, nickname: "js", props64, playerProps64, lobbyKeys: ["rm", "ra", "isg", "vt"], ticket,
});

const seen = new Set();
function saw(kind, body) {
  if (seen.has(kind)) return;
  seen.add(kind);
  say(`${kind} ${hex(body)}`);
  if (seen.size === 3) {
    say("done");
    room.leave().then(() => process.exit(0));
  }
}

room.onMessage("*", (type, message) => {
  if (!(message instanceof Uint8Array)) return;
  const body = Buffer.from(message);
  // [actor or sender, ...] with actor 2 = the C++ client
  const fromCpp = body.length > 1 && body[1] === 2;
  if (type === 41) {
    room.sendBytes(1, bytes("91 81 a2 72 73 d2 00 00 01 a1"));  // room {rs: int 417}
    room.sendBytes(2, bytes("91 81 a2 61 6e d2 00 00 00 05"));  // own {an: int 5}
    room.sendBytes(5, bytes("94 79 91 cc 03 01 01"));           // event 121 [byte 3] to all, cached
  } else if (type === 45 && fromCpp) {
    saw("room-props", body);
  } else if (type === 46 && fromCpp) {
    saw("player-props", body);
  } else if (type === 49 && body[2] === 2) {
    saw("event", body);  // [code, sender, payload]
  }
});
say(`joined ${room.roomId}`);
