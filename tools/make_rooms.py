#!/usr/bin/env python3
"""Writes the room files of assets/rooms/ from the layouts below, and checks them.

Each layout is hand-made: a room length and its furniture, left to right. A piece is
(kind, centre x, width, top height, name): "box" stands on the floor, "shelf" is a board of
0.15 hanging at that height, "cyl" is a round piece (stool, bin) whose width is its diameter.
The first piece holds the spawn point; a room with finish=True carries its finish anchor on its
last piece (otherwise the world's finish room follows it). Rooms chain end to start along x;
the floor of every room is a "Ground" box with its top at y = 0.

  tools/make_rooms.py           write the files
  tools/make_rooms.py --check   also fly the bottle model (bottle_sim.py) over every hand-made
                                room and the first 20 random levels of each world
Standard library only.
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
DEPTH = 1.6
# The layouts below are drawn on a coarse grid; positions and lengths are scaled by X_SCALE and
# widths by W_SCALE (never below MIN_W) when the files are written, which fits one single kick
# (about 2.3 units forward at equal height) between neighbouring pieces.
X_SCALE = 0.6
W_SCALE = 0.7
MIN_W = 1.2

# --- layouts -------------------------------------------------------------------------------

def B(x, w, top, name="table"):
    return ("box", x, w, top, name)


def S(x, w, top, name="shelf"):
    return ("shelf", x, w, top, name)


def C(x, w, top, name="stool"):
    return ("cyl", x, w, top, name)


def P(x, w, top, kind, **fields):
    """A reactive prop standing on the floor in place of a piece: its body is w wide and top
    high (the prop's own collider), its other fields go to the room file as they stand."""
    return ("prop", x, w, top, kind, fields)


# Hand-made rooms: name -> (length, pieces, finish, flags)
HOUSE = {
    "house_01": (12, [B(2.0, 2.4, 0.9, "sofa"), B(5.8, 2.4, 0.9, "coffee_table"),
                      B(9.6, 2.4, 0.9, "cabinet")], True, {"tutorialLevel": True}),
    "house_02": (13, [B(2.0, 2.4, 0.8, "bed"), B(5.8, 2.0, 1.3, "dresser"),
                      B(9.4, 2.4, 0.8, "bench")], False, {}),
    "house_03": (15, [B(2.0, 2.4, 0.8, "sofa"), S(5.6, 2.0, 2.5, "wall_shelf"),
                      B(9.4, 2.2, 1.0, "desk"), B(13.0, 2.2, 0.8, "ottoman")], True, {}),
    "house_04": (15, [B(2.0, 2.4, 1.0, "kitchen_counter"), C(5.6, 1.0, 0.7, "stool"),
                      B(9.2, 2.4, 1.6, "fridge_top"), B(13.0, 2.2, 0.9, "counter")], False, {}),
    "house_05": (16, [B(2.0, 2.4, 0.9, "table"), B(5.8, 1.8, 1.8, "bookcase"),
                      S(9.6, 1.8, 3.0, "high_shelf"), B(13.6, 2.4, 1.0, "desk")], True, {}),
    "house_06": (16, [B(2.0, 2.4, 0.8, "bench"), B(5.9, 1.6, 0.8, "side_table"),
                      B(9.8, 1.8, 3.6, "wardrobe"), B(13.6, 2.2, 1.0, "chest")], False, {}),
    "house_07": (18, [B(2.0, 2.4, 1.0, "counter"), S(5.8, 1.8, 2.2, "cupboard"),
                      S(9.6, 1.8, 3.0, "top_shelf"), B(13.2, 2.0, 1.6, "washer"),
                      B(16.4, 2.0, 0.9, "basket")], True, {}),
    "house_08": (17, [B(2.0, 2.4, 0.9, "desk"), C(5.4, 0.9, 1.2, "lamp_stand"),
                      C(8.8, 0.9, 1.6, "plant_pot"), B(12.3, 2.2, 4.4, "piano"),
                      B(15.4, 2.0, 1.0, "bench")], False, {}),
}

PARK = {
    "park_01": (12, [B(2.0, 2.4, 0.8, "bench"), B(5.8, 2.4, 0.9, "picnic_table"),
                     B(9.6, 2.4, 0.8, "bench")], True, {}),
    "park_02": (14, [B(2.0, 2.4, 0.8, "bench"), C(5.6, 1.2, 1.1, "trash_can"),
                     B(9.2, 2.4, 0.9, "picnic_table"), B(12.4, 1.6, 0.6, "planter")], False, {}),
    "park_03": (15, [B(2.0, 2.4, 0.9, "picnic_table"), B(5.8, 2.0, 1.8, "hedge"),
                     B(9.6, 2.0, 2.6, "hedge_tall"), B(13.2, 2.2, 1.0, "bench")], True, {}),
    "park_04": (15, [B(2.0, 2.4, 0.8, "bench"), C(5.8, 1.6, 1.4, "fountain"),
                     C(9.4, 1.0, 0.9, "bin"), B(13.0, 2.2, 0.9, "table")], False, {}),
    "park_05": (16, [B(2.0, 2.4, 0.9, "grill_table"), S(5.8, 1.8, 2.4, "pergola"),
                     S(9.6, 1.8, 3.2, "pergola_top"), B(13.6, 2.4, 1.0, "bench")], True, {}),
    "park_06": (16, [B(2.0, 2.4, 0.8, "bench"), B(6.0, 1.4, 0.7, "stone"),
                     B(9.8, 1.6, 3.5, "kiosk"), B(13.6, 2.2, 0.9, "bench")], False, {}),
    "park_07": (18, [B(2.0, 2.4, 1.0, "table"), C(5.8, 1.2, 1.6, "tree_stump"),
                     S(9.4, 1.8, 2.8, "tree_branch"), B(13.0, 2.0, 1.8, "slide_top"),
                     B(16.3, 2.0, 0.9, "sandbox_edge")], True, {}),
    "park_08": (17, [B(2.0, 2.4, 0.9, "bench"), B(5.6, 1.4, 1.5, "mailbox"),
                     B(9.0, 1.6, 4.2, "phone_box"), B(12.6, 2.0, 1.2, "cart"),
                     B(15.4, 2.0, 0.8, "bench")], False, {}),
}

NYC = {
    "nyc_01": (12, [B(2.0, 2.4, 0.9, "crate"), B(5.8, 2.4, 1.0, "dumpster"),
                    B(9.6, 2.4, 0.9, "crate")], True, {}),
    "nyc_02": (14, [B(2.0, 2.4, 0.9, "newsstand"), B(5.8, 2.0, 1.5, "van_roof"),
                    B(9.5, 2.4, 1.0, "bus_stop"), B(12.6, 1.6, 0.7, "barrier")], False, {}),
    "nyc_03": (15, [B(2.0, 2.4, 1.0, "crate"), S(5.8, 2.0, 2.6, "fire_escape"),
                    B(9.6, 2.2, 1.2, "taxi_roof"), B(13.2, 2.2, 0.9, "crate")], True, {}),
    "nyc_04": (15, [B(2.0, 2.4, 0.8, "barrier"), C(5.6, 1.0, 1.0, "hydrant"),
                    B(9.2, 2.4, 1.9, "truck_box"), B(13.0, 2.2, 1.0, "crates")], False, {}),
    "nyc_05": (16, [B(2.0, 2.4, 1.0, "dumpster"), B(5.8, 1.8, 2.0, "scaffold"),
                    S(9.6, 1.8, 3.2, "scaffold_top"), B(13.6, 2.4, 1.0, "crate")], True, {}),
    "nyc_06": (16, [B(2.0, 2.4, 0.9, "bench"), C(5.9, 1.0, 0.9, "bin"),
                    B(9.8, 1.6, 3.6, "billboard_foot"), B(13.6, 2.2, 1.1, "car_roof")], False, {}),
    "nyc_07": (18, [B(2.0, 2.4, 1.0, "crate"), S(5.8, 1.8, 2.3, "awning"),
                    S(9.6, 1.8, 3.1, "balcony"), B(13.2, 2.0, 1.7, "van_roof"),
                    B(16.4, 2.0, 0.9, "crate")], True, {}),
    "nyc_08": (17, [B(2.0, 2.4, 0.9, "newsstand"), C(5.4, 0.9, 1.3, "bollard"),
                    C(8.8, 0.9, 1.7, "street_lamp_base"), B(12.3, 2.2, 4.4, "kiosk_roof"),
                    B(15.4, 2.0, 1.0, "bench")], False, {}),
}

# Random rooms: short pieces that chain with each other. Every one starts with a piece centred
# at x = 2.0 and ends with one centred 1.6 before its end, both 0.8 to 1.0 high.
def random_rooms(prefix, names):
    a, b, c, d, e, f, g, h = names
    return {
        prefix + "_random_00": (8, [B(2.0, 2.4, 0.9, a), B(6.4, 2.2, 0.9, b)], {"canBeSpawnRoom": True}),
        prefix + "_random_01": (9, [B(2.0, 2.4, 0.9, c), B(5.2, 1.6, 1.6, d), B(7.4, 2.0, 0.9, a)],
                                {"canBeSpawnRoom": True}),
        prefix + "_random_02": (10, [B(2.0, 2.4, 0.8, b), S(5.2, 1.8, 2.4, e), B(8.4, 2.0, 1.0, c)],
                                {}),
        prefix + "_random_03": (8, [B(2.0, 2.4, 1.0, d), C(6.4, 1.6, 0.9, f)], {"canBeSpawnRoom": True}),
        prefix + "_random_04": (11, [B(2.0, 2.4, 0.9, a), C(5.6, 1.0, 1.4, g), B(9.4, 2.0, 0.9, h)],
                                {}),
        prefix + "_random_05": (10, [B(2.0, 2.4, 0.9, h), B(5.6, 1.6, 2.2, e), B(8.4, 2.0, 0.8, b)],
                                {"canBeSpawnRoom": True}),
        prefix + "_random_06": (12, [B(2.0, 2.4, 1.0, c), S(5.8, 1.8, 2.6, e), S(8.4, 1.6, 1.8, g),
                                     B(10.4, 2.0, 0.9, a)], {}),
        prefix + "_random_07": (9, [B(2.0, 2.4, 0.8, f), B(7.4, 2.0, 1.0, d)], {"canBeSpawnRoom": True}),
    }


RANDOM = {
    "house": random_rooms("house", ["table", "sofa", "desk", "bookcase", "wall_shelf", "stool",
                                    "lamp_stand", "chest"]),
    "park": random_rooms("park", ["bench", "picnic_table", "planter", "hedge", "pergola",
                                  "trash_can", "tree_stump", "cart"]),
    "nyc": random_rooms("nyc", ["crate", "dumpster", "barrier", "van_roof", "fire_escape",
                                "hydrant", "bollard", "bench"]),
}

# Challenge and boss rooms are played in the House world.
CHALLENGES = {
    "challenges/challenge_01": (20, [B(2.0, 2.4, 0.9), B(5.8, 2.2, 1.2), B(9.6, 2.2, 0.9),
                                     B(13.4, 2.2, 1.5), B(17.4, 2.4, 1.0)], True),
    "challenges/challenge_02": (20, [B(2.0, 2.4, 0.8), S(5.6, 1.8, 2.5), B(9.4, 2.2, 1.0),
                                     S(13.2, 1.8, 2.6), B(17.4, 2.4, 0.9)], True),
    "challenges/challenge_03": (22, [B(2.0, 2.4, 1.0), C(5.6, 1.0, 0.8), B(9.2, 2.0, 1.8),
                                     S(13.0, 1.8, 3.0), B(16.8, 2.0, 1.2), B(19.8, 2.0, 0.9)], True),
    "challenges/challenge_04": (20, [B(2.0, 2.4, 0.9), B(5.8, 1.4, 0.9), B(9.4, 1.4, 1.6),
                                     B(13.2, 1.4, 1.0), B(17.2, 2.4, 0.9)], True),
    "challenges/challenge_05": (22, [B(2.0, 2.4, 0.9), S(5.8, 1.6, 2.2), S(9.6, 1.6, 3.0),
                                     B(13.4, 2.0, 1.6), C(16.8, 1.2, 1.0), B(19.8, 2.0, 0.9)], True),
    "challenges/challenge_06": (21, [B(2.0, 2.4, 0.8), B(6.0, 1.6, 2.4), B(9.8, 1.6, 1.2),
                                     B(13.6, 1.6, 2.6), B(17.8, 2.4, 1.0)], True),
    "challenges/challenge_07": (23, [B(2.0, 2.4, 1.0), C(5.4, 0.9, 1.3), C(8.8, 0.9, 1.7),
                                     B(12.3, 2.2, 2.4), B(15.8, 2.0, 1.0), B(19.6, 2.4, 0.9)], True),
    "challenges/challenge_08": (24, [B(2.0, 2.4, 0.9), S(5.8, 1.8, 2.6), B(9.6, 1.8, 1.0),
                                     S(13.4, 1.8, 2.8), B(17.2, 1.8, 1.4), B(20.8, 2.4, 0.9)], True),
    "boss/boss_time": (30, [B(2.0, 2.4, 0.9), B(5.8, 2.0, 1.4), S(9.6, 1.8, 2.8), B(13.4, 2.0, 1.2),
                            C(16.8, 1.2, 1.6), B(20.4, 2.0, 2.4), B(24.2, 2.0, 1.0),
                            B(27.6, 2.4, 0.9)], True),
    "boss/boss_jumps": (30, [B(2.0, 2.4, 1.0), S(5.8, 1.8, 2.4), S(9.6, 1.8, 3.0), B(13.4, 2.0, 1.6),
                             B(17.2, 1.6, 0.9), B(21.0, 1.8, 2.2), B(24.6, 2.0, 1.2),
                             B(27.6, 2.4, 0.9)], True),
}


# --- reactive props ------------------------------------------------------------------------
# Pieces of the hand-made rooms that are props: (room, piece index) -> (kind, fields). The prop
# keeps the piece's place, width and height. Relaunching props (mushroom, trampoline, hydrant,
# toaster) throw the bottle one kick further, so a piece stands one kick beyond each of them.
PROP_PIECES = {
    # House: lamps, kitchen things, a loudspeaker, sweets and surprises.
    "house_01": {2: ("roomLamp", {})},
    "house_02": {1: ("candyMachine", {}), 2: ("colliderAnimator", {})},
    "house_03": {2: ("roomMicrowave", {}), 3: ("surprizeBox", {})},
    "house_04": {1: ("roomLamp", {}), 3: ("kitchenStove", {"duration": 1.2})},
    "house_05": {1: ("waterCooler", {}), 3: ("roomLoudspeaker", {})},
    "house_06": {1: ("roomToaster", {}), 3: ("roomObject", {})},
    "house_07": {3: ("roomMicrowave", {}), 4: ("roomLamp", {})},
    "house_08": {1: ("roomLamp", {}), 2: ("waterCooler", {}), 4: ("roomLoudspeaker", {})},
    # Park: bouncing mushrooms and trampolines, the barbecue, birds, mail and wood.
    "park_01": {1: ("parkMushroom", {}), 2: ("parkGrill", {})},
    "park_02": {2: ("parkBirdhouse", {}), 3: ("woodAxe", {})},
    "park_03": {1: ("parkTrampoline", {}), 3: ("parkGrill", {})},
    "park_04": {3: ("parkMailbox", {})},
    "park_05": {0: ("parkGrill", {}), 3: ("parkLamp", {})},
    "park_06": {1: ("parkMushroom", {}), 3: ("woodAxe", {})},
    "park_07": {1: ("woodAxe", {}), 3: ("parkLamp", {}), 4: ("parkTrampoline", {})},
    "park_08": {1: ("parkMailbox", {}), 4: ("parkBirdhouse", {})},
    # NYC: hydrants that throw the bottle up, fire barrels and teleports.
    "nyc_01": {1: ("fireHydrant", {})},
    "nyc_04": {1: ("fireHydrant", {})},
    "nyc_06": {1: ("fireHydrant", {})},
    "nyc_08": {1: ("fireHydrant", {})},
}

# Props beside the path: (room, [(kind, x, y, z, fields)]) with x in layout units like the
# pieces. Those at z 1.1 stand against the back wall, out of the bottle's plane (decoration that
# never meets the bottle); zones in the plane hang where flights pass. Low props in the plane
# stand on the floor in a gap between pieces, below the flights, where a bottle that falls short
# knocks them over.
PROP_EXTRAS = {
    "house_01": [("paintingInteractive", 5.8, 2.4, 1.1, {})],
    "house_03": [("deskFan", 4.3, 1.0, 1.1, {"maxDistance": 1.2, "blowPower": 6})],
    "house_05": [("paintingInteractive", 9.6, 4.2, 1.1, {})],
    "house_06": [("triggerAnimator", 7.9, 2.0, 0, {}),
                 ("deskFan", 3.7, 0.8, 1.1, {"maxDistance": 1.2, "blowPower": 6})],
    "house_07": [("candyMachine", 7.7, 0, 1.1, {}), ("paintingInteractive", 13.2, 3.0, 1.1, {})],
    "park_02": [("parkParasol", 9.2, 0, 1.2, {}), ("triggerSound", 7.4, 2.0, 0,
                                                    {"sound": "birdhouse_bird"})],
    "park_04": [("woodStack", 7.6, 0, 1.1, {"logs": 6}), ("wheelBarrow", 11.2, 0, 1.1, {})],
    "park_05": [("parkParasol", 13.6, 0, 1.2, {})],
    "park_06": [("garbageCan", 4.0, 0, 1.1, {}), ("woodStack", 11.75, 0, 0, {"logs": 2})],
    "park_07": [("wheelBarrow", 8.17, 0, 0, {})],
    "nyc_02": [("fireGrill", 7.6, 0, 1.1, {"size": [0.8, 0.9, 0.8]}),
               ("garbageCan", 11.0, 0, 1.1, {})],
    "nyc_03": [("teleport", 3.9, 1.6, 0, {"name": "in", "anotherTeleport": "out",
                                          "size": [0.6, 0.8, 1.2]}),
               ("teleport", 9.6, 1.2, 0, {"name": "out", "arrival": [5.76, 2.6, 0]})],
    "nyc_05": [("fireGrill", 4.08, 0, 0, {"startDelay": 1.0, "size": [0.5, 0.5, 0.5]})],
    "nyc_07": [("fireGrill", 11.4, 0, 1.1, {"startDelay": 0.5}),
               ("teleport", 7.7, 3.4, 0, {"name": "up", "anotherTeleport": "down",
                                          "size": [0.6, 0.8, 1.2]}),
               ("teleport", 13.2, 1.7, 0, {"name": "down", "arrival": [7.92, 3.0, 0]})],
}


# Pieces of the random rooms that are props, by world: random room number -> piece -> kind.
RANDOM_PROP_PIECES = {
    "house": {1: {1: "waterCooler"}, 4: {1: "roomLamp"}, 5: {1: "candyMachine"}},
    "park": {1: {1: "parkBirdhouse"}, 3: {1: "parkMushroom"}, 4: {1: "parkLamp"}},
    "nyc": {4: {1: "fireHydrant"}},
}


def with_random_props(folder, rooms):
    out = {}
    for name, (length, pieces, flags) in rooms.items():
        changes = RANDOM_PROP_PIECES.get(folder, {}).get(int(name[-2:]), {})
        pieces = list(pieces)
        for i, kind in changes.items():
            _, x, w, top, _ = pieces[i]
            pieces[i] = P(x, w, top, kind)
        out[name] = (length, pieces, flags)
    return out


def with_props(rooms):
    out = {}
    for name, (length, pieces, finish, flags) in rooms.items():
        changes = PROP_PIECES.get(name, {})
        pieces = list(pieces)
        for i, (kind, fields) in changes.items():
            _, x, w, top, _ = pieces[i]
            pieces[i] = P(x, w, top, kind, **fields)
        out[name] = (length, pieces, finish, flags)
    return out


def prop_extras(name):
    out = []
    for kind, x, y, z, fields in PROP_EXTRAS.get(name, []):
        o = {"kind": kind, "position": [round(x * X_SCALE, 3), y, z]}
        o.update(fields)
        out.append(o)
    return out


WORLDS = [
    ("House", "house", with_props(HOUSE), "HOUSE"),
    ("Park", "park", with_props(PARK), "PARK"),
    ("NYC", "nyc", with_props(NYC), "NEW YORK"),
]

# --- room files ----------------------------------------------------------------------------

def scaled(p):
    kind, x, w, top, name = p[:5]
    return (kind, round(x * X_SCALE, 3), round(max(w * W_SCALE, MIN_W), 3), top, name) + p[5:]


def piece_collider(p):
    kind, x, w, top, name = p
    if kind == "box":
        return {"name": name, "shape": "box", "position": [x, top / 2, 0], "size": [w, top, DEPTH]}
    if kind == "shelf":
        return {"name": name, "shape": "box", "position": [x, round(top - 0.075, 3), 0],
                "size": [w, 0.15, 1.2]}
    return {"name": name, "shape": "cylinder", "position": [x, top / 2, 0], "radius": w / 2,
            "height": top}


def prop_object(p):
    _, x, w, top, kind, fields = p
    o = {"kind": kind, "position": [x, 0, 0], "size": [w, top, DEPTH]}
    o.update(fields)
    return o


def floor(length):
    return {"name": "floor", "shape": "box", "position": [length / 2, -0.5, 0],
            "size": [length, 1, 4], "layer": "Ground"}


def trigger(kind, x, top, spawn=None):
    o = {"kind": kind, "position": [x, round(top + 1.0, 3), 0], "size": [0.6, 2.0, 3.0]}
    if spawn is not None:
        o["spawnpoint"] = spawn
    return o


def room_json(length, pieces, finish, flags, endless=False, marker=True):
    length = round(length * X_SCALE, 3)
    pieces = [scaled(p) for p in pieces]
    first, last = pieces[0], pieces[-1]
    spawn = [first[1], first[3], 0]
    anchors = {"startPoint": [0, 0, 0], "endPoint": [length, 0, 0], "spawnPoint": spawn}
    if finish:
        anchors["finishPos"] = [last[1], last[3], 0]
    objects = [trigger("checkpointTrigger", first[1], first[3], spawn)]
    if len(pieces) >= 4:
        mid = pieces[len(pieces) // 2]
        objects.append(trigger("checkpointTrigger", mid[1], mid[3], [mid[1], mid[3], 0]))
    if endless:
        objects.append(trigger("endlessModeTrigger", first[1], first[3]))
    if marker:
        objects.append({"kind": "checkpointMarker"})
    out = dict(flags)
    out["anchors"] = anchors
    out["colliders"] = [floor(length)] + [piece_collider(p) for p in pieces if p[0] != "prop"]
    out["objects"] = objects + [prop_object(p) for p in pieces if p[0] == "prop"]
    return out


def empty_room(length=6):
    return {"anchors": {"startPoint": [0, 0, 0], "endPoint": [length, 0, 0],
                        "spawnPoint": [length / 2, 0, 0]},
            "colliders": [floor(length)], "objects": []}


def finish_room():
    # One wide table just past the previous room's end, holding the finish.
    return {"anchors": {"startPoint": [0, 0, 0], "endPoint": [5, 0, 0],
                        "spawnPoint": [1.6, 0.9, 0], "finishPos": [1.6, 0.9, 0]},
            "colliders": [floor(5), piece_collider(B(1.6, 2.2, 0.9, "finish_table"))],
            "objects": []}


def tower_room(level):
    # A climb of boards zigzagging up; the bottle wraps around the screen edges. The steps
    # grow a little with the level.
    # A forward kick (right half of the screen) reaches the board up and to the right, a
    # backward kick (left half) the one up and to the left.
    step = 1.8
    boards = 8 + level
    pieces = [("box", -1.0, 1.6, 0.6, "base")]
    for i in range(1, boards + 1):
        x = 1.0 if i % 2 else -1.0
        pieces.append(("shelf", x, 1.4 if level < 5 else 1.2, round(0.6 + step * i, 3),
                       "board_%02d" % i))
    top = pieces[-1][3]
    anchors = {"startPoint": [0, 0, 0], "endPoint": [0, 0, 0], "spawnPoint": [-1.0, 0.6, 0],
               "cameraPoint": [0, 3.5, -12], "towerJumpFinish": [0, round(top + 0.5, 3), 0],
               # The title sign stands high, between the menu's top bar and its level number.
               "towerJumpGameTitleTr": [0, 5.5, 0]}
    room = {"anchors": anchors,
            "colliders": [floor(8) | {"position": [0, -0.5, 0]}] +
                         [piece_collider(p) for p in pieces],
            "objects": [{"kind": "checkpointMarker"}]}
    add_tower_objects(level, room, pieces)
    return room


# --- tower-jump level objects --------------------------------------------------------------
# Every tower: side walls that send the bottle across (just inside the wrap at the screen's
# edges), three stars resting on boards, one board that swings across the middle (drawn at both
# edges), and two boards near the edges for wide screens. The first tower also holds the four
# tutorial hints on the way up.
TOWER_STAR_BOARDS = (3, 6, 8)
TOWER_MOVING_BOARD = 4
TOWER_SIDE_BOARDS = (2, 5)


def add_tower_objects(level, room, pieces):
    top = pieces[-1][3]
    objects = room["objects"]
    objects.append({"kind": "towerJumpWalls", "leftX": -3.25, "rightX": 3.25,
                    "y": round(top / 2, 3), "size": [0.3, round(top + 6, 3), 3]})
    for i in TOWER_STAR_BOARDS:
        _, x, w, y, _ = pieces[i]
        objects.append({"kind": "towerJumpStar", "position": [x, round(y + 0.5, 3), 0]})
    _, x, w, y, _ = pieces[TOWER_MOVING_BOARD]
    board = piece_collider(pieces[TOWER_MOVING_BOARD])
    room["colliders"] = [c for c in room["colliders"] if c != board]
    objects.append({"kind": "towerJumpMovingPlatform", "position": board["position"],
                    "size": board["size"], "minX": -0.3, "maxX": 0.3, "timeAnim": 3})
    for i in TOWER_SIDE_BOARDS:
        _, x, w, y, _ = pieces[i]
        side = "Right" if x < 0 else "Left"
        objects.append({"kind": "platformSide", "side": side,
                        "position": [2.6 if side == "Right" else -2.6, round(y - 0.075, 3), 0],
                        "size": [0.9, 0.15, 1.2]})
    if level == 0:
        star = pieces[TOWER_STAR_BOARDS[0]]
        hints = [("RightSide", [-0.2, 1.9, 0]), ("LeftSide", [0.2, 3.7, 0]),
                 ("OffScreen", [2.9, 5.5, 0]), ("Coin", [0.0, round(star[3] - 0.6, 3), 0])]
        for kind, position in hints:
            o = {"kind": "towerJumpTutorialTrigger", "position": position,
                 "size": [0.5, 0.5, 2.0], "tutorialType": kind}
            if kind == "Coin":
                o["coinPosition"] = [star[1], round(star[3] + 0.5, 3), 0]
            objects.append(o)


# --- moving room objects -------------------------------------------------------------------
# Pieces of the hand-made rooms that move, break or tip, and the ones that only decorate, by
# room: "replace" turns the piece at an index into a room object (the piece's x, width and top
# keep their meaning, scaled like every piece); "extra" adds objects in room units (unscaled).
# The bot plays these rooms too: moving pieces swing little, a breaking shelf or a tipping chair
# is left at once, carriers stop short of the next piece.

def MOVER_H(amp):
    return {"kind": "horizontalMover", "amp": amp}


def MOVER_V(amp):
    return {"kind": "verticalMover", "amp": amp}


BREAK = {"kind": "breakRightMover"}
WASHER = {"kind": "washingMachine"}


def CHAIR(freeze=False):
    return {"kind": "faillingChair", "freeze": freeze}


def CARRIER(kind, travel, top=None):
    """A car or board that carries the bottle `travel` forward; `top` makes it lower than the
    piece it replaces."""
    return {"kind": kind, "travel": travel, "top": top}


def LAWN_MOWER(amp, top):
    return {"kind": "lawnMover", "amp": amp, "top": top}


# A shelf that, each time the room is built, moves one way or the other (chosen at random).
def SHELF_MOVERS(amp):
    return {"kind": "shelfObject", "amp": amp}


MOVING_OBJECTS = {
    "house/house_02": {"extra": [
        {"kind": "books", "books": [{"position": [0.55, 0.975, -0.6]},
                                    {"position": [0.7, 0.975, -0.6]},
                                    {"position": [0.85, 0.95, -0.6], "size": [0.12, 0.3, 0.3]}]}]},
    "house/house_03": {"replace": {1: BREAK}},
    # A kick from the lamp comes down onto the chair and stops above it (the double-jump
    # lesson); the double jump from there reaches the stove.
    "house/house_04": {"replace": {2: CHAIR(freeze=True)}},
    "house/house_05": {"replace": {2: MOVER_H(0.15)}},
    "house/house_07": {"replace": {1: MOVER_V(0.15), 2: WASHER}, "extra": [
        {"kind": "rotatingShelf", "position": [4.8, 4.6, -0.4], "size": [1.2, 0.12, 0.6],
         "rotationSpeed": 8},
        {"kind": "shelfTransparent", "position": [7.6, 4.4, -0.4], "size": [1.4, 0.12, 0.6],
         "startDelay": 1, "delayBetweenFade": 2, "fadeInOutSpeed": 1.5}]},
    "house/house_08": {"extra": [
        {"kind": "cleanerMover", "position": [3.1, 0.2, -0.55], "size": [0.6, 0.4, 0.4],
         "minX": -0.4, "maxX": 0.4, "handSize": [0.3, 0.1, 0.35]}]},
    "house/house_random_06": {"replace": {1: SHELF_MOVERS(0.15)}},
    # The mower drives to and fro on the lawn between the bench and the birdhouse; the
    # skateboard past the fountain rolls the bottle on towards the mailbox.
    "park/park_02": {"replace": {1: LAWN_MOWER(0.15, top=0.6)}},
    "park/park_04": {"replace": {2: CARRIER("skateboardMover", 0.5, top=0.35)}},
    "nyc/nyc_02": {"replace": {1: CARRIER("copCar", 0.5)}},
    "nyc/nyc_04": {"replace": {2: MOVER_V(0.15)}},
    "nyc/nyc_05": {"replace": {2: SHELF_MOVERS(0.15)}},
    "nyc/nyc_06": {"replace": {3: CARRIER("monsterCar", 0.8)}},
}


def moving_object(p, spec):
    """The room object a scaled piece becomes."""
    kind, x, w, top, name = p
    k = spec["kind"]
    if k in ("horizontalMover", "verticalMover"):
        o = {"kind": k, "position": [x, round(top - 0.075, 3), 0], "size": [w, 0.15, 1.2]}
        lo, hi = ("minX", "maxX") if k == "horizontalMover" else ("minY", "maxY")
        o[lo], o[hi] = -spec["amp"], spec["amp"]
        return o
    if k == "breakRightMover":
        return {"kind": k, "position": [round(x - w / 2, 3), round(top - 0.075, 3), 0],
                "size": [w, 0.15, 1.2],
                "books": [{"position": [round(w - 0.25 - 0.14 * i, 3), 0.255, -0.4]}
                          for i in range(3)]}
    if k == "faillingChair":
        o = {"kind": k, "position": [x, 0, 0], "size": [w, top, w]}
        if spec.get("freeze"):
            # Just above the seat, where a kick from the piece before comes down onto the chair:
            # the bottle hangs there until the next tap, whose double jump reaches the piece
            # after the chair.
            o["tutorialFreeze"] = {"position": [0.1, round(top + 0.7, 3), 0],
                                   "size": [0.5, 0.4, 2.0]}
        return o
    if k == "shelfObject":
        a = spec["amp"]
        return {"kind": k, "position": [x, round(top - 0.075, 3), 0], "size": [w, 0.15, 1.2],
                "movers": [{"mode": "HorizontalMove", "minX": -a, "maxX": a},
                           {"mode": "VerticalMove", "minY": -a, "maxY": a}]}
    if k == "lawnMover":
        top = spec["top"]
        return {"kind": k, "position": [x, round(top / 2, 3), 0], "size": [w, top, 1.2],
                "minX": -spec["amp"], "maxX": spec["amp"]}
    if k in ("copCar", "monsterCar", "skateboardMover"):
        top = spec.get("top") or top
        return {"kind": k, "position": [x, round(top / 2, 3), 0], "size": [w, top, 1.4],
                "destinationX": round(x + spec["travel"], 3), "duration": 2.5}
    if k == "washingMachine":
        return {"kind": k, "position": [x, round(top / 2, 3), 0], "size": [w, top, DEPTH]}
    raise ValueError("unknown moving object " + k)


def add_moving_objects(name, out, pieces):
    spec = MOVING_OBJECTS.get(name)
    if not spec:
        return
    pieces = [scaled(p) for p in pieces]
    for index, what in spec.get("replace", {}).items():
        assert pieces[index][0] != "prop", name + ": piece %d is a prop already" % index
        collider = piece_collider(pieces[index])
        out["colliders"] = [c for c in out["colliders"] if c != collider]
        out["objects"].append(moving_object(pieces[index], what))
    out["objects"].extend(spec.get("extra", []))


def write(name, data):
    path = os.path.join(ASSETS, "rooms", name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def settings():
    rows = []
    for world, folder, rooms, label in WORLDS:
        rows.append({
            "worldType": world,
            "regularRooms": {"prefabs": [folder + "/" + n for n in rooms]},
            "randomRooms": {"prefabs": [folder + "/" + n for n in RANDOM[folder]]},
            "emptyRoom": folder + "/" + folder + "_empty",
            "finishRoom": folder + "/" + folder + "_finish",
            "startChallengeID": "start" + world,
            "completeChallengeID": "complete" + world,
            "labelText": label,
        })
    sequence = [{"Levels": 10, "WorldType": "House"}, {"Levels": 5, "WorldType": "Park"},
                {"Levels": 5, "WorldType": "NYC"}]
    return {"dataList": rows, "levelWorldSequence": sequence}


def write_all():
    for world, folder, rooms, label in WORLDS:
        for name, (length, pieces, finish, flags) in rooms.items():
            room = room_json(length, pieces, finish, flags)
            room["objects"] += prop_extras(name)
            add_moving_objects(folder + "/" + name, room, pieces)
            write(folder + "/" + name, room)
        for name, (length, pieces, flags) in with_random_props(folder, RANDOM[folder]).items():
            room = room_json(length, pieces, False, flags, endless=True)
            add_moving_objects(folder + "/" + name, room, pieces)
            write(folder + "/" + name, room)
        write(folder + "/" + folder + "_empty", empty_room())
        write(folder + "/" + folder + "_finish", finish_room())
    for name, (length, pieces, finish) in CHALLENGES.items():
        write(name, room_json(length, pieces, finish, {}))
    for level in range(10):
        write("tower/tower_%02d" % level, tower_room(level))
    with open(os.path.join(ASSETS, "settings", "WorldsSettings.json"), "w") as f:
        json.dump(settings(), f, indent=2)
        f.write("\n")


# --- the check -----------------------------------------------------------------------------

def load_room(name):
    with open(os.path.join(ASSETS, "rooms", name + ".json")) as f:
        return json.load(f)


def check_row(sim, row, kick):
    """row: room names in placement order; the bottle starts at entry 1's spawn point."""
    boxes, x = [], 0.0
    spawn = finish_box = None
    finish_room = None
    for i, name in enumerate(row):
        room = load_room(name)
        a = room["anchors"]
        ox = x - a["startPoint"][0]
        rb = sim.room_boxes(room, ox)
        boxes += rb
        if i == 1:
            spawn = (ox + a["spawnPoint"][0], a["spawnPoint"][1])
        if "finishPos" in a and finish_room is None:
            finish_room = name
            fx, fy = ox + a["finishPos"][0], a["finishPos"][1]
            finish_box = next((b for b in rb if b.x0 <= fx <= b.x1 and abs(b.y1 - fy) < 1e-3),
                              None)
        x = ox + a["endPoint"][0]
    if finish_box is None:
        print("%s: nothing solid stands under the finish" % finish_room)
        return None
    return sim.reachable(boxes, spawn, finish_box, *kick)


def check():
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import bottle_sim as sim
    kick = sim.kick_params(ASSETS)
    s = settings()
    failures = 0
    rows = []
    for row in s["dataList"]:
        folder = row["emptyRoom"].split("/")[0]
        empty, fin = row["emptyRoom"], row["finishRoom"]
        for name in row["regularRooms"]["prefabs"]:
            level = [empty, name] + ([] if "finishPos" in load_room(name)["anchors"] else [fin])
            rows.append((name, level + [empty, empty]))
        path = os.path.join(ASSETS, row["worldType"] + "RandomLevels.txt")
        with open(path) as f:
            lines = [json.loads(l) for l in f if l.strip()][:20]
        for k, line in enumerate(lines):
            names = [row["randomRooms"]["prefabs"][i] for i in line["roomsIndexes"]]
            rows.append(("%s random %d" % (row["worldType"], k), [empty] + names + [fin, empty, empty]))
    for name in CHALLENGES:
        rows.append((name, ["house/house_empty", name, "house/house_empty", "house/house_empty"]))
    for label, row in rows:
        path = check_row(sim, row, kick)
        if path is None:
            failures += 1
            print("NOT PASSABLE:", label)
        else:
            print("ok %-28s %s" % (label, " ".join("1" if k is None else "2@%d" % k for k in path)))
    print("%d passed, %d failed" % (len(rows) - failures, failures))
    return failures == 0


if __name__ == "__main__":
    write_all()
    if "--check" in sys.argv:
        sys.exit(0 if check() else 1)
