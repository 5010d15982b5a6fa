#!/usr/bin/env python3
"""Writes the random-level catalogues assets/<World>RandomLevels.txt: one JSON object a line,
{"roomsIndexes": [...]}, indexes into the world's random rooms (settings/WorldsSettings.json).
Line k is the level played at world progress k once the hand-made rooms are used up.

Levels grow from two rooms to four; no room follows itself. The generator is seeded per world,
so running it again writes the same files. Standard library only.

  tools/make_random_levels.py [--count N]   (default 80 lines per world)
"""
import json
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def level_rooms(rng, room_count, level):
    length = 2 if level < 15 else (3 if level < 45 else rng.choice([3, 4]))
    out = []
    while len(out) < length:
        i = rng.randrange(room_count)
        if not out or out[-1] != i:
            out.append(i)
    return out


def main():
    count = 80
    if "--count" in sys.argv:
        count = int(sys.argv[sys.argv.index("--count") + 1])
    with open(os.path.join(ASSETS, "settings", "WorldsSettings.json")) as f:
        settings = json.load(f)
    for row in settings["dataList"]:
        world = row["worldType"]
        rooms = len(row["randomRooms"]["prefabs"])
        rng = random.Random("random-levels-" + world)
        path = os.path.join(ASSETS, world + "RandomLevels.txt")
        with open(path, "w") as f:
            for level in range(count):
                f.write(json.dumps({"roomsIndexes": level_rooms(rng, rooms, level)},
                                   separators=(",", ":")) + "\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
