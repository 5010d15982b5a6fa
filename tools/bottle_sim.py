#!/usr/bin/env python3
"""A flat model of the bottle's flight for sizing rooms: the kick sets the velocity, the bottle's
own gravity acts in the air, its upward speed is capped at the kick's launch speed, a landing on
a top surface drops the horizontal speed. The bottle is a box of the bottle's size (0.34 x 0.8)
that does not turn, so the model is a guide for content, not the game's physics.

Used by make_rooms.py --check: from the spawn point it searches the kick moments a player could
choose (one kick, or a second kick 3 to 50 frames after the first) and tells whether some
sequence of landings reaches the finish platform without touching the floor or hitting a side.
Standard library only.
"""
import json
import os

DT = 1.0 / 60.0
HALF_W = 0.3     # the flipping bottle sweeps wider than its 0.17 radius
HEIGHT = 0.8

# Normal-mode kick parameters (settings/BottleConfigList.json).
def kick_params(assets):
    path = os.path.join(assets, "settings", "BottleConfigList.json")
    with open(path) as f:
        configs = json.load(f)["configs"]
    c = next(c for c in configs if c["gameMode"] == "Normal")
    first = [c["firstKickPower"] * v for v in c["firstKickVector"]]
    second = [c["secondKickPower"] * v for v in c["secondKickVector"]]
    return first, second, abs(c["gravity"])


class Box:
    def __init__(self, x0, x1, y0, y1, ground=False, name=""):
        self.x0, self.x1, self.y0, self.y1, self.ground, self.name = x0, x1, y0, y1, ground, name


# Room objects with a solid body in the bottle's plane, by where their position lies in their
# box: props stand with their foot at the position, movers, cars and machines are centred on it,
# a breaking shelf hangs from the hinge at its left end, a falling chair's seat rises from its
# pivot on the floor. Moving objects count where they stand when the room is built.
FOOT = {"roomLamp", "roomMicrowave", "roomLoudspeaker", "kitchenStove", "waterCooler",
        "candyMachine", "roomToaster", "colliderAnimator", "surprizeBox", "roomObject",
        "parkMushroom", "parkTrampoline", "parkGrill", "parkBirdhouse", "parkMailbox", "parkLamp",
        "woodAxe", "fireHydrant", "faillingChair"}
CENTRED = {"horizontalMover", "verticalMover", "shelfObject", "lawnMover", "copCar", "monsterCar",
           "skateboardMover", "washingMachine"}
HINGED = {"breakRightMover"}
IN_PLANE = 0.3  # an object whose position is further from z = 0 stands beside the path


def object_box(o, offset_x):
    kind = o.get("kind")
    if kind not in FOOT | CENTRED | HINGED or "size" not in o:
        return None
    px, py, pz = o["position"]
    w, h = o["size"][0], o["size"][1]
    if abs(pz) > IN_PLANE:
        return None
    if kind in FOOT:
        x0, y0 = px - w / 2, py
    elif kind in CENTRED:
        x0, y0 = px - w / 2, py - h / 2
    else:
        x0, y0 = px, py - h / 2
    return Box(offset_x + x0, offset_x + x0 + w, y0, y0 + h, False, kind)


def room_boxes(room, offset_x):
    """The solid colliders and room objects of a room file as boxes in level space (cylinders by
    their extent)."""
    out = []
    for c in room.get("colliders", []):
        px, py, _ = c["position"]
        if c.get("shape", "box") == "cylinder":
            hw, hh = c["radius"], c["height"] / 2
        else:
            hw, hh = c["size"][0] / 2, c["size"][1] / 2
        out.append(Box(offset_x + px - hw, offset_x + px + hw, py - hh, py + hh,
                       c.get("layer") == "Ground", c.get("name", "")))
    for o in room.get("objects", []):
        b = object_box(o, offset_x)
        if b is not None:
            out.append(b)
    return out


def fly(boxes, x, y, first, second, g, second_after):
    """Flies from standing at (x, y) (bottom of the bottle). Returns (box, x, y) of the landing,
    or None when the bottle touches the floor, a side or nothing."""
    vx, vy = first[0], first[1]
    cap = first[1]
    frame = 0
    for _ in range(400):
        frame += 1
        if second_after is not None and frame == second_after + 1:
            vx, vy = second[0], second[1]
            cap = second[1]
        vy -= g * DT
        vy = min(vy, cap)
        nx, ny = x + vx * DT, y + vy * DT
        for b in boxes:
            overlap_x = nx + HALF_W > b.x0 and nx - HALF_W < b.x1
            overlap_y = ny < b.y1 and ny + HEIGHT > b.y0
            if not (overlap_x and overlap_y):
                continue
            if b.ground:
                return None
            # A landing: falling onto the top from above, the bottle's centre over the surface.
            if vy <= 0 and y >= b.y1 - 1e-6 and frame >= 3 and b.x0 + 0.1 <= nx <= b.x1 - 0.1:
                return (b, nx, b.y1)
            return None
        x, y = nx, ny
        if y < -1:
            return None
    return None


def options(second_range=range(3, 51)):
    yield None
    for n in second_range:
        yield n


def reachable(boxes, start, goal_box, first, second, g):
    """Breadth-first search over landings. Returns the list of kicks (None or frames to the
    second kick) that reaches goal_box, or None."""
    seen = set()
    frontier = [(start, [])]
    while frontier:
        nxt = []
        for (x, y), path in frontier:
            for opt in options():
                res = fly(boxes, x, y, first, second, g, opt)
                if not res:
                    continue
                b, lx, ly = res
                if lx <= x + 0.2:  # no progress
                    continue
                if b is goal_box:
                    return path + [opt]
                key = (round(lx, 1), round(ly, 2))
                if key in seen:
                    continue
                seen.add(key)
                nxt.append(((lx, ly), path + [opt]))
        frontier = nxt
        if len(seen) > 4000:
            break
    return None
