#!/usr/bin/env python3
"""Writes the seed frames of fuzz_room_messages (corpus/fuzz_room_messages/): one frame of each
kind the room sends, in the wire formats of rooms/PROTOCOL.md. Run again after a format change."""
import pathlib
import struct


def pack(v):
    if v is None:
        return b"\xc0"
    if v is True or v is False:
        return b"\xc3" if v else b"\xc2"
    if isinstance(v, Byte):
        return b"\xcc" + bytes([v.v])
    if isinstance(v, int):
        if 0 <= v < 128:
            return bytes([v])
        return b"\xd2" + struct.pack(">i", v)
    if isinstance(v, float):
        return b"\xca" + struct.pack(">f", v)
    if isinstance(v, str):
        b = v.encode()
        return (bytes([0xA0 | len(b)]) if len(b) < 32 else b"\xd9" + bytes([len(b)])) + b
    if isinstance(v, list):
        return bytes([0x90 | len(v)]) + b"".join(pack(x) for x in v)
    if isinstance(v, dict):
        return bytes([0x80 | len(v)]) + b"".join(pack(k) + pack(x) for k, x in v.items())
    raise TypeError(v)


class Byte:
    def __init__(self, v):
        self.v = v


props = {"C0": Byte(3), "track": "City", "bet": 50, "ready": True, "t": 1.5}
player = [1, "Rider", props, True]
obj = [1001, 1, "Car", [1.0, 2.0, Byte(7)]]
rpc = [1, 1001, "RPC_Finish", [Byte(1), "done"]]
event = [7, 2, {"k": [1, 2]}]
lobby = {"roomId": "r1", "players": 1, "maxPlayers": 2, "isOpen": True, "appVersion": None,
         "props": props}
snapshot = {"roomId": "r1", "actor": 1, "rejoin": False, "master": 1, "maxPlayers": 2,
            "playerTtl": 60000, "emptyRoomTtl": 0, "isOpen": True, "isVisible": True,
            "autoSyncScene": True, "cleanupCacheOnLeave": True, "lobbyKeys": ["C0"],
            "props": props, "players": [player, [2, "Other", {}, False]], "objects": [obj],
            "rpcs": [rpc], "events": [event], "scene": "CarMultiplayer", "serverTime": 123456}

messages = {
    "snapshot": (40, snapshot), "joined": (41, [player]), "inactive": (42, [2]),
    "rejoined": (43, [2]), "left": (44, [2]), "room-props": (45, [1, props]),
    "player-props": (46, [2, props]), "nickname": (47, [2, "New"]), "master": (48, [2, 1]),
    "event": (49, [event]), "rpc": (50, [rpc]), "instantiated": (51, [obj]),
    "destroyed": (52, [1001, 1]), "owner": (53, [1001, 2]), "scene": (54, ["CarMultiplayer"]),
    "time": (55, [1000.5, 123456]), "online": (56, [10, 3]), "error": (57, [2, "bad payload"]),
    "rooms": (60, [[lobby]]), "room-update": (61, [lobby]), "room-remove": (62, ["r1"]),
}
out = pathlib.Path(__file__).parent / "corpus" / "fuzz_room_messages"
out.mkdir(parents=True, exist_ok=True)
for name, (code, body) in messages.items():
    (out / name).write_bytes(bytes([17, code]) + pack(body))
pose = bytes([1]) + struct.pack(">fff", 1.0, 0.5, -2.0) + bytes(10)
(out / "state").write_bytes(bytes([17, 20]) + struct.pack(">I", 1001) + pose)
(out / "pose").write_bytes(pose + bytes(23 - len(pose)))
(out / "join").write_bytes(bytes([10, 5]) + b"token" + bytes([7]) + b"msgpack")
(out / "refused").write_bytes(bytes([11]) + struct.pack("<I", 4212) + bytes([6]) + b"locked")
