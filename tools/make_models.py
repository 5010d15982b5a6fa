#!/usr/bin/env python3
"""Writes the room pieces' and the worlds' dressing models into assets/models/: one OBJ file and
one MTL file per model, and the catalogue (models/catalogue.json) that maps the pieces' names to
their variants.

Every model is built here from boxes, cylinders, cones and spheres, in the unit frame the game
stretches onto a collider: x and z from -0.5 to 0.5, y = 0 at the bottom and y = 1 at the top the
bottle lands on. Parts rise above 1 only behind the bottle's path (z > 0.3). Material names start
with the surface kind the game's shader reads (wood, fabric, metal, grass/leaf, light, glass);
their Kd is the colour.

The files are plain text a designer can open and edit in any modelling tool; running this tool
again rewrites them. Standard library only; the output is the same on every run.

    tools/make_models.py            # writes assets/models/
    tools/make_models.py --check    # fails when the written files differ from a fresh run
"""
import json
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")

# Colours of the materials, by name (linear-ish RGB, 0..1).
PALETTE = {
    "wood_oak": (0.72, 0.50, 0.30), "wood_walnut": (0.45, 0.28, 0.17),
    "wood_pine": (0.86, 0.69, 0.47), "wood_white": (0.93, 0.91, 0.86),
    "wood_dark": (0.30, 0.19, 0.12), "wood_teal": (0.30, 0.60, 0.62),
    "wood_green": (0.26, 0.48, 0.30), "wood_red": (0.70, 0.26, 0.20),
    "wood_bark": (0.38, 0.26, 0.17), "wood_ring": (0.80, 0.64, 0.42),
    "wood_crate": (0.78, 0.60, 0.36), "wood_wicker": (0.80, 0.62, 0.38),
    "fabric_red": (0.78, 0.25, 0.22), "fabric_blue": (0.27, 0.42, 0.70),
    "fabric_green": (0.35, 0.58, 0.40), "fabric_mustard": (0.88, 0.68, 0.25),
    "fabric_grey": (0.62, 0.62, 0.66), "fabric_white": (0.95, 0.95, 0.93),
    "fabric_cream": (0.93, 0.86, 0.72), "fabric_pink": (0.93, 0.60, 0.66),
    "fabric_purple": (0.50, 0.36, 0.66), "fabric_rug": (0.72, 0.30, 0.30),
    "fabric_stripe_red": (0.85, 0.22, 0.20), "fabric_stripe_white": (0.96, 0.95, 0.92),
    "fabric_check_white": (0.97, 0.97, 0.97), "fabric_check_red": (0.85, 0.20, 0.22),
    "metal_steel": (0.70, 0.72, 0.76), "metal_dark": (0.22, 0.23, 0.26),
    "metal_brass": (0.85, 0.67, 0.30), "metal_green": (0.20, 0.45, 0.30),
    "metal_blue": (0.20, 0.36, 0.62), "metal_red": (0.80, 0.16, 0.14),
    "metal_yellow": (0.96, 0.76, 0.12), "metal_white": (0.93, 0.94, 0.95),
    "metal_orange": (0.95, 0.48, 0.12), "metal_iron": (0.16, 0.17, 0.18),
    "leaf_green": (0.30, 0.58, 0.25), "leaf_dark": (0.18, 0.42, 0.20),
    "leaf_light": (0.48, 0.72, 0.30), "grass": (0.42, 0.68, 0.30),
    "light_warm": (1.00, 0.88, 0.60), "light_window": (1.00, 0.86, 0.52),
    "light_sky": (0.78, 0.90, 1.00), "light_white": (1.00, 1.00, 0.96),
    "light_neon_pink": (1.00, 0.40, 0.70), "light_neon_blue": (0.40, 0.80, 1.00),
    "light_gold": (1.00, 0.82, 0.30), "light_red": (1.00, 0.30, 0.25),
    "glass_blue": (0.55, 0.70, 0.82), "glass_dark": (0.20, 0.26, 0.32),
    "plain_white": (0.95, 0.95, 0.95), "plain_black": (0.08, 0.08, 0.09),
    "plain_stone": (0.66, 0.65, 0.62), "plain_concrete": (0.72, 0.71, 0.68),
    "plain_terracotta": (0.78, 0.42, 0.28), "plain_soil": (0.32, 0.22, 0.15),
    "plain_sand": (0.92, 0.82, 0.58), "plain_brick": (0.66, 0.30, 0.22),
    "plain_brick_dark": (0.45, 0.22, 0.18), "plain_brick_tan": (0.78, 0.62, 0.45),
    "plain_rubber": (0.10, 0.10, 0.11), "plain_cardboard": (0.74, 0.56, 0.36),
    "plain_tape": (0.86, 0.76, 0.55), "plain_water": (0.45, 0.70, 0.90),
    "plain_cream": (0.96, 0.92, 0.82), "plain_cake": (0.98, 0.80, 0.85),
    "plain_gold": (0.95, 0.75, 0.20), "plain_key_black": (0.05, 0.05, 0.06),
    "plain_flower_red": (0.92, 0.25, 0.30), "plain_flower_yellow": (0.98, 0.85, 0.25),
    "plain_flower_white": (0.97, 0.96, 0.94), "plain_flower_purple": (0.66, 0.42, 0.85),
    "plain_paper": (0.92, 0.90, 0.84), "plain_sign_green": (0.10, 0.45, 0.25),
    "plain_gift_blue": (0.30, 0.60, 0.88), "plain_gift_pink": (0.92, 0.45, 0.62),
    "plain_ribbon_gold": (0.98, 0.80, 0.22), "plain_candy_red": (0.95, 0.25, 0.30),
    "plain_candy_green": (0.40, 0.85, 0.35), "plain_candy_blue": (0.35, 0.55, 0.98),
    "metal_rust": (0.52, 0.30, 0.20), "fabric_teal": (0.25, 0.62, 0.62),
    "light_portal": (0.62, 0.40, 1.00), "light_ember": (1.00, 0.55, 0.18),
    "fabric_rope": (0.80, 0.68, 0.48),
}
BOOKS = ["fabric_red", "fabric_blue", "fabric_green", "fabric_mustard", "fabric_purple",
         "fabric_cream", "fabric_grey", "fabric_pink"]


def around_axis(c, axis, a, t, r, squash):
    """The point at angle a and radius r around the axis ("x", "y" or "z") through c, t along
    it; squash scales the second radial axis (ellipses)."""
    u, w = math.cos(a) * r, math.sin(a) * r * squash
    if axis == "y":
        return (c[0] + u, c[1] + t, c[2] + w)
    if axis == "x":
        return (c[0] + t, c[1] + u, c[2] + w)
    return (c[0] + u, c[1] + w, c[2] + t)


class Model:
    def __init__(self, name):
        self.name = name
        self.positions = []
        self.normals = []
        self.faces = []  # (material, [(position index, normal index), ...])

    def _v(self, p):
        self.positions.append(p)
        return len(self.positions)

    def _n(self, n):
        self.normals.append(n)
        return len(self.normals)

    def face(self, material, points, normals):
        # A corner that falls on the one before it as written (a sphere's pole) is left out, so
        # the face keeps only the triangles that cover something.
        def written(p):
            return tuple(float("%.4f" % c) for c in p)
        kept = []
        for p, n in zip(points, normals):
            if not kept or written(p) != written(kept[-1][0]):
                kept.append((p, n))
        while len(kept) > 1 and written(kept[-1][0]) == written(kept[0][0]):
            kept.pop()
        if len(kept) < 3:
            return
        ids = [(self._v(p), self._n(n)) for p, n in kept]
        self.faces.append((material, ids))

    def quad(self, material, a, b, c, d, n):
        self.face(material, [a, b, c, d], [n] * 4)

    def _grid(self, material, p, seg, rings):
        """The faces of a surface given by p(i, j) -> (point, normal) over seg x rings cells."""
        for j in range(rings):
            for i in range(seg):
                quad = [p(i, j), p(i + 1, j), p(i + 1, j + 1), p(i, j + 1)]
                self.face(material, [q[0] for q in quad], [q[1] for q in quad])

    def box(self, material, x0, y0, z0, x1, y1, z1, skip=()):
        x0, x1 = min(x0, x1), max(x0, x1)
        y0, y1 = min(y0, y1), max(y0, y1)
        z0, z1 = min(z0, z1), max(z0, z1)
        faces = {
            "+x": ([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0)),
            "-x": ([(x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0)], (-1, 0, 0)),
            "+y": ([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0)),
            "-y": ([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0)),
            "+z": ([(x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (x0, y0, z1)], (0, 0, 1)),
            "-z": ([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1)),
        }
        for key, (pts, n) in faces.items():
            if key not in skip:
                self.quad(material, *pts, n)

    def cylinder(self, material, c, r0, r1, length, axis="y", seg=14, caps=True, cap_material=None,
                 squash=1.0):
        """A (truncated) cone or cylinder from c along the axis, radius r0 at c and r1 at the
        other end. squash scales the second radial axis (ellipses)."""
        def point(a, t, r):
            return around_axis(c, axis, a, t, r, squash)

        def radial(a):
            u, w = math.cos(a), math.sin(a) / max(squash, 1e-3)
            slope = (r0 - r1) / length if length else 0
            n = {"y": (u, slope, w), "x": (slope, u, w), "z": (u, w, slope)}[axis]
            m = math.sqrt(sum(x * x for x in n))
            return tuple(x / m for x in n)

        for i in range(seg):
            a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
            self.face(material, [point(a0, 0, r0), point(a1, 0, r0), point(a1, length, r1),
                                 point(a0, length, r1)],
                      [radial(a0), radial(a1), radial(a1), radial(a0)])
        if caps:
            axis_n = {"y": (0, 1, 0), "x": (1, 0, 0), "z": (0, 0, 1)}[axis]
            for t, r, sign in ((0, r0, -1), (length, r1, 1)):
                if r <= 0:
                    continue
                pts = [point(2 * math.pi * i / seg, t, r) for i in range(seg)]
                n = tuple(sign * x for x in axis_n)
                self.face(cap_material or material, pts, [n] * seg)

    def sphere(self, material, c, r, seg=10, rings=6, top_cut=None):
        rx, ry, rz = r if isinstance(r, tuple) else (r, r, r)
        def p(i, j):
            th = math.pi * j / rings - math.pi / 2
            ph = 2 * math.pi * i / seg
            n = (math.cos(th) * math.cos(ph), math.sin(th), math.cos(th) * math.sin(ph))
            y = c[1] + ry * n[1]
            if top_cut is not None:
                y = min(y, top_cut)
            return (c[0] + rx * n[0], y, c[2] + rz * n[2]), n
        self._grid(material, p, seg, rings)

    def dome(self, material, c, r, height, seg=16, rings=5):
        """The upper half of an ellipsoid: rim of radius r at c, top at c + height."""
        rx, rz = r if isinstance(r, tuple) else (r, r)
        def p(i, j):
            th = (math.pi / 2) * j / rings
            ph = 2 * math.pi * i / seg
            n = (math.cos(th) * math.cos(ph), math.sin(th), math.cos(th) * math.sin(ph))
            return (c[0] + rx * n[0], c[1] + height * n[1], c[2] + rz * n[2]), n
        self._grid(material, p, seg, rings)

    def annulus(self, material, c, r_in, r_out, length, axis="y", seg=18, squash=1.0):
        """A ring (a tube with a rectangular section) from c along the axis."""
        def point(a, t, r):
            return around_axis(c, axis, a, t, r, squash)
        def radial(a, sign):
            u, w = math.cos(a) * sign, math.sin(a) * sign
            return (u, 0, w) if axis == "y" else (u, w, 0)
        ax = (0, 1, 0) if axis == "y" else (0, 0, 1)
        for i in range(seg):
            a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
            self.face(material, [point(a0, 0, r_out), point(a1, 0, r_out),
                                 point(a1, length, r_out), point(a0, length, r_out)],
                      [radial(a0, 1), radial(a1, 1), radial(a1, 1), radial(a0, 1)])
            self.face(material, [point(a0, length, r_in), point(a1, length, r_in),
                                 point(a1, 0, r_in), point(a0, 0, r_in)],
                      [radial(a0, -1), radial(a1, -1), radial(a1, -1), radial(a0, -1)])
            for t, sign in ((length, 1), (0, -1)):
                n = tuple(sign * x for x in ax)
                self.face(material, [point(a0, t, r_in), point(a0, t, r_out),
                                     point(a1, t, r_out), point(a1, t, r_in)], [n] * 4)

    def write(self, directory):
        used = []
        for m, _ in self.faces:
            if m not in used:
                used.append(m)
        lines = ["# Bottle Hop model '%s', written by tools/make_models.py" % self.name,
                 "mtllib %s.mtl" % self.name, "o %s" % self.name]
        lines += ["v %.4f %.4f %.4f" % p for p in self.positions]
        lines += ["vn %.4f %.4f %.4f" % n for n in self.normals]
        for m in used:
            lines.append("usemtl %s" % m)
            for fm, ids in self.faces:
                if fm == m:
                    lines.append("f " + " ".join("%d//%d" % i for i in ids))
        with open(os.path.join(directory, self.name + ".obj"), "w") as f:
            f.write("\n".join(lines) + "\n")
        mtl = ["# Materials of '%s'" % self.name]
        for m in used:
            mtl += ["newmtl %s" % m, "Kd %.3f %.3f %.3f" % PALETTE[m], "d 1", ""]
        with open(os.path.join(directory, self.name + ".mtl"), "w") as f:
            f.write("\n".join(mtl))


MODELS = {}


def model(name):
    def register(fn):
        MODELS[name] = fn
        return fn
    return register


def legs4(m, mat, inset=0.07, w=0.06, top=0.9, z=0.38, y0=0.0):
    for sx in (-1, 1):
        for sz in (-1, 1):
            x, zz = sx * (0.5 - inset), sz * z
            m.box(mat, x - w / 2, y0, zz - w / 2, x + w / 2, top, zz + w / 2)


# ---------------------------------------------------------------- house pieces
def table(name, wood, legs=None, kind="four", cloth=None):
    m = Model(name)
    legs = legs or wood
    if cloth:
        m.box(cloth, -0.5, 0.62, -0.5, 0.5, 1.0, 0.5)
        legs4(m, legs, top=0.62, inset=0.09)
        return m
    m.box(wood, -0.5, 0.91, -0.5, 0.5, 1.0, 0.5)
    m.box(wood, -0.45, 0.82, -0.42, 0.45, 0.91, 0.42)  # apron
    if kind == "four":
        legs4(m, legs, top=0.82)
    elif kind == "pedestal":
        m.cylinder(legs, (0, 0.08, 0), 0.09, 0.07, 0.74)
        m.cylinder(legs, (0, 0, 0), 0.32, 0.28, 0.08)
    else:  # trestle
        for sx in (-0.36, 0.36):
            m.box(legs, sx - 0.04, 0.06, -0.06, sx + 0.04, 0.82, 0.06)
            m.box(legs, sx - 0.06, 0, -0.42, sx + 0.06, 0.06, 0.42)
        m.box(legs, -0.36, 0.35, -0.03, 0.36, 0.42, 0.03)
    return m


model("table_oak")(lambda: table("table_oak", "wood_oak"))
model("table_walnut")(lambda: table("table_walnut", "wood_walnut", kind="trestle"))
model("table_white")(lambda: table("table_white", "wood_white", legs="wood_teal",
                                   kind="pedestal"))
model("table_cloth")(lambda: table("table_cloth", "wood_oak", legs="wood_walnut",
                                   cloth="fabric_check_red"))


def desk(name, wood, knob="metal_brass"):
    m = Model(name)
    m.box(wood, -0.5, 0.92, -0.5, 0.5, 1.0, 0.5)
    m.box(wood, 0.08, 0.0, -0.45, 0.46, 0.92, 0.45)  # drawer pedestal
    for i in range(3):
        y0 = 0.06 + i * 0.29
        m.box(wood, 0.1, y0, -0.47, 0.44, y0 + 0.25, -0.45)
        m.box(knob, 0.24, y0 + 0.11, -0.5, 0.30, y0 + 0.15, -0.47)
    legs4(m, wood, top=0.92, w=0.07)
    m.box(wood, -0.45, 0.0, 0.38, 0.08, 0.6, 0.44)  # modesty panel
    return m


model("desk_oak")(lambda: desk("desk_oak", "wood_oak"))
model("desk_white")(lambda: desk("desk_white", "wood_white", "metal_steel"))


def sofa(name, fabric, feet="wood_walnut", arms="round"):
    m = Model(name)
    for sx in (-0.42, 0.42):
        for sz in (-0.4, 0.4):
            m.cylinder(feet, (sx, 0, sz), 0.035, 0.025, 0.12)
    m.box(fabric, -0.5, 0.12, -0.45, 0.5, 0.6, 0.5)  # base
    m.box(fabric, -0.5, 0.12, 0.3, 0.5, 1.75, 0.5)  # back
    for sx in (-1, 1):  # arms, flush with the seat
        m.box(fabric, sx * 0.5, 0.12, -0.5, sx * 0.41, 1.0, 0.3)
        if arms == "round":
            m.cylinder(fabric, (sx * 0.455, 1.0, -0.5), 0.045, 0.045, 0.8, axis="z", seg=10)
    for x0, x1 in ((-0.405, -0.005), (0.005, 0.405)):  # seat and back cushions
        m.box(fabric, x0, 0.6, -0.48, x1, 0.99, 0.29)
        m.box(fabric, x0 + 0.01, 1.0, 0.2, x1 - 0.01, 1.6, 0.3)
    return m


model("sofa_red")(lambda: sofa("sofa_red", "fabric_red"))
model("sofa_blue")(lambda: sofa("sofa_blue", "fabric_blue", arms="square"))
model("sofa_green")(lambda: sofa("sofa_green", "fabric_green", feet="metal_brass"))
model("sofa_mustard")(lambda: sofa("sofa_mustard", "fabric_mustard", arms="square"))


def cabinet(name, body, doors=2, knob="metal_brass", top=None, drawers=0, plinth="wood_dark"):
    m = Model(name)
    m.box(plinth, -0.46, 0, -0.44, 0.46, 0.08, 0.46)
    m.box(body, -0.48, 0.08, -0.46, 0.48, 0.93, 0.5)
    m.box(top or body, -0.5, 0.93, -0.5, 0.5, 1.0, 0.5)
    rows = drawers or 1
    h = 0.8 / rows
    for r in range(rows):
        y0 = 0.1 + r * h
        cols = 1 if drawers else doors
        w = 0.9 / cols
        for c in range(cols):
            x0 = -0.45 + c * w
            m.box(body, x0 + 0.01, y0 + 0.01, -0.49, x0 + w - 0.01, y0 + h - 0.02, -0.46)
            if drawers:
                m.box(knob, -0.08, y0 + h / 2 - 0.02, -0.52, 0.08, y0 + h / 2 + 0.02, -0.49)
            else:
                kx = x0 + w - 0.07 if c % 2 == 0 else x0 + 0.05
                m.box(knob, kx, y0 + h * 0.55, -0.52, kx + 0.025, y0 + h * 0.75, -0.49)
    return m


model("cabinet_oak")(lambda: cabinet("cabinet_oak", "wood_oak"))
model("cabinet_teal")(lambda: cabinet("cabinet_teal", "wood_teal", doors=3, top="wood_oak"))
model("dresser_walnut")(lambda: cabinet("dresser_walnut", "wood_walnut", drawers=3))
model("dresser_white")(lambda: cabinet("dresser_white", "wood_white", drawers=4,
                                       knob="metal_steel", top="wood_oak"))
model("counter_white")(lambda: cabinet("counter_white", "wood_white", doors=3,
                                       knob="metal_steel", top="plain_stone"))
model("counter_green")(lambda: cabinet("counter_green", "wood_green", doors=2,
                                       knob="metal_brass", top="wood_pine"))


@model("chest_wood")
def chest_wood():
    m = Model("chest_wood")
    m.box("wood_oak", -0.5, 0, -0.48, 0.5, 0.7, 0.48)
    m.box("wood_walnut", -0.5, 0.7, -0.5, 0.5, 1.0, 0.5)  # lid
    for x in (-0.4, 0.4):
        m.box("metal_dark", x - 0.03, 0, -0.51, x + 0.03, 1.0, 0.51, skip=("+y",))
    m.box("metal_brass", -0.06, 0.6, -0.53, 0.06, 0.78, -0.5)
    return m


@model("basket_wicker")
def basket_wicker():
    m = Model("basket_wicker")
    m.box("wood_wicker", -0.48, 0, -0.48, 0.48, 0.9, 0.48)
    for i in range(6):
        y = 0.1 + i * 0.14
        m.box("wood_pine", -0.5, y, -0.5, 0.5, y + 0.04, 0.5)
    m.box("wood_walnut", -0.5, 0.9, -0.5, 0.5, 1.0, 0.5)
    m.box("fabric_cream", -0.42, 0.95, -0.3, 0.42, 0.99, 0.42)
    return m


@model("bookcase_oak")
def bookcase_oak():
    return bookcase("bookcase_oak", "wood_oak", 4, 11)


@model("bookcase_white")
def bookcase_white():
    return bookcase("bookcase_white", "wood_white", 3, 23)


def bookcase(name, wood, shelves, seed):
    rnd = random.Random(seed)
    m = Model(name)
    m.box(wood, -0.5, 0, 0.42, 0.5, 1.0, 0.5)  # back
    for sx in (-1, 1):
        m.box(wood, sx * 0.5, 0, -0.5, sx * 0.45, 1.0, 0.42)
    m.box(wood, -0.5, 0.94, -0.5, 0.5, 1.0, 0.5)
    m.box(wood, -0.45, 0, -0.5, 0.45, 0.06, 0.42)
    h = 0.88 / shelves
    for s in range(shelves):
        y0 = 0.06 + s * h
        if s:
            m.box(wood, -0.45, y0 - 0.02, -0.48, 0.45, y0, 0.42)
        x = -0.44
        while x < 0.4:
            w = rnd.uniform(0.035, 0.07)
            top = y0 + h * rnd.uniform(0.55, 0.85)
            if rnd.random() < 0.12 and x < 0.3:  # a gap, then a leaning pile
                x += 0.06
                continue
            m.box(rnd.choice(BOOKS), x, y0, -0.42, min(x + w, 0.44), top, 0.3)
            x += w + 0.004
    return m


def tall_cabinet(name, body, handle, kind):
    m = Model(name)
    m.box(body, -0.5, 0.03, -0.46, 0.5, 1.0, 0.5)
    m.box("plain_rubber", -0.44, 0, -0.4, 0.44, 0.03, 0.44)
    if kind == "fridge":
        m.box(body, -0.48, 0.62, -0.49, 0.48, 0.98, -0.46)
        m.box(body, -0.48, 0.05, -0.49, 0.48, 0.6, -0.46)
        m.box(handle, 0.36, 0.66, -0.53, 0.4, 0.86, -0.49)
        m.box(handle, 0.36, 0.38, -0.53, 0.4, 0.56, -0.49)
        m.box("light_sky", -0.3, 0.9, -0.495, -0.1, 0.94, -0.49)
    elif kind == "wardrobe":
        for x0, x1 in ((-0.48, -0.01), (0.01, 0.48)):
            m.box(body, x0, 0.06, -0.49, x1, 0.93, -0.46)
        for x in (-0.06, 0.04):
            m.box(handle, x, 0.45, -0.53, x + 0.02, 0.62, -0.49)
        m.box("wood_dark", -0.5, 0.96, -0.52, 0.5, 1.0, 0.5)
    elif kind == "washer":
        m.box("plain_white", -0.48, 0.85, -0.49, 0.48, 0.98, -0.46)
        m.cylinder("metal_steel", (0, 0.45, -0.46), 0.3, 0.3, -0.04, axis="z", seg=20)
        m.cylinder("glass_dark", (0, 0.45, -0.5), 0.23, 0.23, 0.02, axis="z", seg=20)
        m.cylinder("metal_dark", (0.3, 0.915, -0.5), 0.04, 0.04, 0.03, axis="z", seg=10)
        m.box("light_sky", -0.35, 0.89, -0.5, -0.1, 0.94, -0.49)
    elif kind == "piano":
        m.box("plain_key_black", -0.5, 0.48, -0.62, 0.5, 0.5, -0.46)
        m.box("plain_white", -0.47, 0.5, -0.62, 0.47, 0.53, -0.47)
        for i in range(22):
            if i % 7 in (2, 6):
                continue
            x = -0.45 + i * 0.041
            m.box("plain_key_black", x, 0.53, -0.56, x + 0.022, 0.55, -0.47)
        m.box(body, -0.5, 0.53, -0.47, 0.5, 0.55, -0.44)
        for sx in (-0.46, 0.46):
            m.box(body, sx - 0.03, 0.0, -0.62, sx + 0.03, 0.48, -0.56)
        m.box("metal_brass", -0.4, 0.16, -0.5, 0.4, 0.17, -0.46)
    return m


model("fridge_white")(lambda: tall_cabinet("fridge_white", "metal_white", "metal_steel",
                                           "fridge"))
model("fridge_mint")(lambda: tall_cabinet("fridge_mint", "wood_teal", "metal_steel", "fridge"))
model("wardrobe_oak")(lambda: tall_cabinet("wardrobe_oak", "wood_oak", "metal_brass",
                                           "wardrobe"))
model("wardrobe_white")(lambda: tall_cabinet("wardrobe_white", "wood_white", "metal_steel",
                                             "wardrobe"))
model("washer_white")(lambda: tall_cabinet("washer_white", "metal_white", "metal_steel",
                                           "washer"))
model("piano_black")(lambda: tall_cabinet("piano_black", "plain_key_black", "metal_brass",
                                          "piano"))
model("piano_walnut")(lambda: tall_cabinet("piano_walnut", "wood_walnut", "metal_brass",
                                           "piano"))


def bed(name, blanket):
    m = Model(name)
    m.box("wood_walnut", -0.5, 0.1, -0.5, 0.5, 0.45, 0.5)
    legs4(m, "wood_walnut", inset=0.04, top=0.1, z=0.44)
    m.box("fabric_white", -0.48, 0.45, -0.48, 0.48, 0.9, 0.48)
    m.box(blanket, -0.1, 0.45, -0.5, 0.49, 1.0, 0.49)  # the blanket over the foot end
    m.box("fabric_white", -0.44, 0.9, -0.35, -0.14, 0.99, 0.35)  # pillow
    m.box("wood_walnut", -0.5, 0.1, 0.44, -0.46, 1.5, 0.5)  # headboard behind the pillow
    m.box("wood_walnut", -0.5, 0.1, 0.3, 0.5, 1.3, 0.5)
    return m


model("bed_blue")(lambda: bed("bed_blue", "fabric_blue"))
model("bed_pink")(lambda: bed("bed_pink", "fabric_pink"))


def ottoman(name, fabric):
    m = Model(name)
    legs4(m, "wood_walnut", inset=0.06, top=0.15, z=0.4, w=0.05)
    m.box(fabric, -0.5, 0.15, -0.5, 0.5, 1.0, 0.5)
    for x in (-0.25, 0, 0.25):
        m.sphere("fabric_grey", (x, 0.58, -0.5), 0.025, seg=6, rings=4)
    m.box(fabric, -0.51, 0.15, -0.51, 0.51, 0.22, 0.51)
    return m


model("ottoman_purple")(lambda: ottoman("ottoman_purple", "fabric_purple"))
model("ottoman_mustard")(lambda: ottoman("ottoman_mustard", "fabric_mustard"))


def bench(name, slats, legs, back=False, seat=0.55):
    m = Model(name)
    n = 5
    for i in range(n):
        z0 = -0.5 + i * (0.8 / n)
        m.box(slats, -0.5, 0.92, z0, 0.5, 1.0, z0 + 0.8 / n - 0.03)
    for sx in (-0.4, 0.4):
        m.box(legs, sx - 0.035, 0, -0.45, sx + 0.035, 0.92, -0.38)
        m.box(legs, sx - 0.035, 0, 0.18, sx + 0.035, 0.92, 0.25)
        m.box(legs, sx - 0.035, 0.2, -0.45, sx + 0.035, 0.26, 0.25)
        if back:
            m.box(legs, sx - 0.035, 0.6, 0.36, sx + 0.035, 1.8, 0.44)
    if back:
        for i in range(3):
            y = 1.15 + i * 0.2
            m.box(slats, -0.5, y, 0.38, 0.5, y + 0.14, 0.44)
    else:
        m.box(slats, -0.5, 0.92, 0.3, 0.5, 1.0, 0.5)
    return m


model("bench_pine")(lambda: bench("bench_pine", "wood_pine", "wood_walnut"))
model("bench_oak")(lambda: bench("bench_oak", "wood_oak", "wood_dark"))
model("park_bench_green")(lambda: bench("park_bench_green", "wood_green", "metal_iron",
                                        back=True))
model("park_bench_wood")(lambda: bench("park_bench_wood", "wood_oak", "metal_iron", back=True))
model("street_bench_dark")(lambda: bench("street_bench_dark", "wood_dark", "metal_dark",
                                         back=True))


def stool(name, seat, legs):
    m = Model(name)
    m.cylinder(seat, (0, 0.88, 0), 0.5, 0.5, 0.12, seg=18)
    for i in range(3):
        a = 2 * math.pi * i / 3 + 0.5
        x, z = math.cos(a) * 0.34, math.sin(a) * 0.34
        m.box(legs, x - 0.04, 0, z - 0.04, x + 0.04, 0.88, z + 0.04)
    m.cylinder(legs, (0, 0.3, 0), 0.36, 0.36, 0.04, seg=18, caps=False)
    return m


model("stool_wood")(lambda: stool("stool_wood", "wood_oak", "wood_walnut"))
model("stool_red")(lambda: stool("stool_red", "fabric_red", "metal_steel"))


@model("plant_pot")
def plant_pot():
    m = Model("plant_pot")
    m.cylinder("plain_terracotta", (0, 0, 0), 0.36, 0.5, 0.93, seg=18)
    m.cylinder("plain_terracotta", (0, 0.93, 0), 0.5, 0.5, 0.07, seg=18, cap_material="plain_soil")
    for i in range(7):
        a = 2 * math.pi * i / 7
        x = math.cos(a) * 0.16
        m.sphere("leaf_green" if i % 2 else "leaf_dark", (x, 1.3 + 0.15 * (i % 3), 0.42),
                 (0.16, 0.3, 0.08), seg=8, rings=5)
    return m


@model("lamp_table")
def lamp_table():
    m = Model("lamp_table")
    m.cylinder("wood_walnut", (0, 0.92, 0), 0.5, 0.5, 0.08, seg=20)
    m.cylinder("wood_walnut", (0, 0.08, 0), 0.08, 0.08, 0.84, seg=10)
    m.cylinder("wood_walnut", (0, 0, 0), 0.35, 0.3, 0.08, seg=16)
    m.cylinder("metal_brass", (0, 1.0, 0.4), 0.07, 0.04, 0.5, seg=10)
    m.cylinder("light_warm", (0, 1.45, 0.4), 0.22, 0.12, 0.28, seg=16)
    return m


def board(name, top, edge, extra=None):
    m = Model(name)
    m.box(top, -0.5, 0.35, -0.5, 0.5, 1.0, 0.5)
    m.box(edge, -0.5, 0.0, -0.5, 0.5, 0.35, -0.42)
    m.box(edge, -0.44, 0.0, 0.2, -0.36, 0.35, 0.5)
    m.box(edge, 0.36, 0.0, 0.2, 0.44, 0.35, 0.5)
    if extra == "books":
        x = -0.42
        for i, h in enumerate((2.4, 2.0, 2.6, 2.2)):
            m.box(BOOKS[i], x, 1.0, 0.32, x + 0.06, 1.0 + h, 0.5)
            x += 0.065
        m.cylinder("plain_terracotta", (0.3, 1.0, 0.42), 0.06, 0.08, 1.5, seg=10)
        m.sphere("leaf_green", (0.3, 3.0, 0.42), (0.12, 0.9, 0.08), seg=8, rings=5)
    elif extra == "rail":
        for x in (-0.45, 0, 0.45):
            m.box("metal_dark", x - 0.015, 1.0, 0.44, x + 0.015, 5.0, 0.47)
        m.box("metal_dark", -0.5, 4.8, 0.44, 0.5, 5.0, 0.47)
    elif extra == "leaves":
        for i in range(4):
            m.sphere("leaf_green" if i % 2 else "leaf_dark",
                     (-0.35 + 0.23 * i, 2.5, 0.42), (0.2, 1.8, 0.08), seg=8, rings=5)
    return m


model("shelf_oak")(lambda: board("shelf_oak", "wood_oak", "wood_walnut", "books"))
model("shelf_white")(lambda: board("shelf_white", "wood_white", "wood_oak"))
model("board_red")(lambda: board("board_red", "wood_red", "wood_walnut"))
model("board_teal")(lambda: board("board_teal", "wood_teal", "wood_walnut"))
model("board_pine")(lambda: board("board_pine", "wood_pine", "wood_oak"))
model("grate_metal")(lambda: board("grate_metal", "metal_dark", "metal_iron", "rail"))
model("branch_leafy")(lambda: board("branch_leafy", "wood_bark", "wood_bark", "leaves"))


@model("awning_striped")
def awning_striped():
    m = Model("awning_striped")
    for i in range(8):
        x0 = -0.5 + i / 8
        m.box("fabric_stripe_red" if i % 2 else "fabric_stripe_white", x0, 0.2, -0.5,
              x0 + 1 / 8, 1.0, 0.5)
        m.box("fabric_stripe_red" if i % 2 else "fabric_stripe_white", x0, -1.2, -0.52,
              x0 + 1 / 8, 0.2, -0.46)
    return m


# ---------------------------------------------------------------- house dressing
@model("window_house")
def window_house():
    m = Model("window_house")
    m.box("wood_white", -0.36, 0.1, 0.5, 0.36, 0.9, 0.6)  # the recess
    m.box("light_sky", -0.33, 0.13, 0.3, 0.33, 0.87, 0.35)
    for x0, x1 in ((-0.38, -0.33), (0.33, 0.38), (-0.015, 0.015)):
        m.box("wood_white", x0, 0.1, 0.2, x1, 0.9, 0.36)
    for y0, y1 in ((0.1, 0.14), (0.86, 0.9), (0.49, 0.52)):
        m.box("wood_white", -0.38, y0, 0.2, 0.38, y1, 0.36)
    m.box("wood_white", -0.42, 0.06, -0.1, 0.42, 0.1, 0.36)  # sill
    for sx in (-1, 1):  # curtains gathered at the sides
        for i in range(4):
            x = sx * (0.4 + i * 0.028)
            m.box("fabric_red", x - 0.018, 0.02, 0.05 - (i % 2) * 0.04, x + 0.018, 0.98, 0.15)
    m.box("wood_walnut", -0.5, 0.97, 0.0, 0.5, 1.0, 0.16)  # rail
    return m


def picture(name, canvas, art):
    m = Model(name)
    m.box("wood_walnut", -0.5, 0, 0, 0.5, 1, 1)
    m.box(canvas, -0.42, 0.1, -0.2, 0.42, 0.9, 0.0)
    for (x0, y0, x1, y1, mat) in art:
        m.box(mat, x0, y0, -0.3, x1, y1, -0.2)
    return m


model("picture_flowers")(lambda: picture("picture_flowers", "plain_cream", [
    (-0.2, 0.15, -0.17, 0.55, "leaf_dark"), (0.05, 0.15, 0.08, 0.65, "leaf_dark"),
    (-0.28, 0.5, -0.1, 0.68, "plain_flower_red"), (-0.03, 0.6, 0.15, 0.78, "plain_flower_yellow"),
    (0.2, 0.15, 0.23, 0.45, "leaf_dark"), (0.13, 0.42, 0.3, 0.58, "plain_flower_purple")]))
model("picture_hills")(lambda: picture("picture_hills", "light_sky", [
    (-0.42, 0.1, 0.42, 0.35, "leaf_light"), (-0.42, 0.1, 0.05, 0.45, "leaf_green"),
    (0.2, 0.62, 0.32, 0.74, "plain_flower_yellow")]))
model("picture_sun")(lambda: picture("picture_sun", "plain_flower_yellow", [
    (-0.42, 0.1, 0.42, 0.4, "metal_blue"), (-0.12, 0.45, 0.12, 0.7, "plain_flower_red")]))


def rug(name, main, border):
    m = Model(name)
    m.box(border, -0.5, 0, -0.5, 0.5, 0.6, 0.5)
    m.box(main, -0.44, 0, -0.42, 0.44, 1.0, 0.42)
    m.box(border, -0.3, 0, -0.25, 0.3, 1.2, 0.25)
    m.box(main, -0.22, 0, -0.16, 0.22, 1.4, 0.16)
    return m


model("rug_red")(lambda: rug("rug_red", "fabric_rug", "fabric_cream"))
model("rug_blue")(lambda: rug("rug_blue", "fabric_blue", "fabric_white"))
model("rug_green")(lambda: rug("rug_green", "fabric_green", "fabric_mustard"))


@model("floor_lamp")
def floor_lamp():
    m = Model("floor_lamp")
    m.cylinder("metal_brass", (0, 0, 0), 0.4, 0.35, 0.04, seg=16)
    m.cylinder("metal_brass", (0, 0.04, 0), 0.04, 0.04, 0.78, seg=8)
    m.cylinder("light_warm", (0, 0.78, 0), 0.5, 0.32, 0.22, seg=18)
    return m


@model("floor_lamp_arc")
def floor_lamp_arc():
    m = Model("floor_lamp_arc")
    m.box("plain_stone", -0.3, 0, -0.3, 0.3, 0.04, 0.3)
    m.cylinder("metal_steel", (0, 0.04, 0), 0.04, 0.04, 0.7, seg=8)
    m.cylinder("metal_steel", (0, 0.74, 0), 0.04, 0.04, 0.4, axis="x", seg=8)
    m.cylinder("metal_steel", (0.4, 0.74, 0), 0.32, 0.1, 0.14, seg=14)
    m.sphere("light_warm", (0.4, 0.72, 0), (0.12, 0.05, 0.12), seg=10, rings=4)
    return m


# ---------------------------------------------------------------- park pieces and dressing
@model("picnic_table")
def picnic_table():
    m = Model("picnic_table")
    for i in range(5):
        x0 = -0.5 + i * 0.2
        m.box("wood_oak", x0, 0.92, -0.36, x0 + 0.19, 1.0, 0.36)
    for sz in (-1, 1):
        m.box("wood_pine", -0.5, 0.5, sz * 0.5, 0.5, 0.56, sz * 0.38)
    for sx in (-0.38, 0.38):
        for sz in (-1, 1):
            m.box("wood_walnut", sx - 0.03, 0, sz * 0.44, sx + 0.03, 0.92, sz * 0.36)
        m.box("wood_walnut", sx - 0.03, 0.45, -0.5, sx + 0.03, 0.5, 0.5)
    return m


def hedge(name, flowers=False):
    m = Model(name)
    rnd = random.Random(len(name))
    m.box("leaf_green", -0.48, 0, -0.46, 0.48, 1.0, 0.46)
    for i in range(9):
        x = -0.45 + i * 0.112
        m.sphere("leaf_dark" if i % 2 else "leaf_green", (x, rnd.uniform(0.25, 0.75), -0.46),
                 (0.09, 0.2, 0.06), seg=8, rings=4)
    for sx in (-1, 1):
        m.sphere("leaf_green", (sx * 0.48, 0.5, 0), (0.05, 0.4, 0.35), seg=8, rings=4)
    if flowers:
        for i in range(14):
            mat = ("plain_flower_red", "plain_flower_white", "plain_flower_yellow")[i % 3]
            m.sphere(mat, (rnd.uniform(-0.44, 0.44), rnd.uniform(0.15, 0.9), -0.5), 0.03,
                     seg=6, rings=3)
    return m


model("hedge_box")(lambda: hedge("hedge_box"))
model("hedge_flowers")(lambda: hedge("hedge_flowers", True))


def planter(name, box, flower):
    m = Model(name)
    m.box(box, -0.5, 0, -0.5, 0.5, 1.0, 0.5, skip=("+y",))
    m.box(box, -0.5, 0.92, -0.5, 0.5, 1.0, -0.44)
    m.box(box, -0.5, 0.92, 0.44, 0.5, 1.0, 0.5)
    m.box(box, -0.5, 0.92, -0.5, -0.44, 1.0, 0.5)
    m.box(box, 0.44, 0.92, -0.5, 0.5, 1.0, 0.5)
    m.box("plain_soil", -0.44, 0.5, -0.44, 0.44, 0.97, 0.44)
    for i in range(6):
        x = -0.38 + i * 0.15
        m.cylinder("leaf_dark", (x, 0.97, 0.4), 0.015, 0.015, 0.8, seg=5, caps=False)
        m.sphere(flower, (x, 1.8, 0.4), (0.07, 0.12, 0.05), seg=6, rings=4)
    return m


model("planter_wood")(lambda: planter("planter_wood", "wood_oak", "plain_flower_red"))
model("planter_stone")(lambda: planter("planter_stone", "plain_stone", "plain_flower_yellow"))


def bin_model(name, body, lid, band=None, slats=False):
    m = Model(name)
    m.cylinder(body, (0, 0, 0), 0.42, 0.46, 0.9, seg=16)
    if slats:
        for i in range(16):
            a = 2 * math.pi * i / 16
            x, z = math.cos(a) * 0.465, math.sin(a) * 0.465
            m.box(band or lid, x - 0.02, 0.05, z - 0.02, x + 0.02, 0.88, z + 0.02)
    if band:
        m.cylinder(band, (0, 0.7, 0), 0.47, 0.47, 0.06, seg=16, caps=False)
    m.cylinder(lid, (0, 0.9, 0), 0.5, 0.48, 0.1, seg=16)
    return m


model("trash_can_green")(lambda: bin_model("trash_can_green", "metal_green", "metal_dark",
                                           "metal_dark", slats=True))
model("bin_wire")(lambda: bin_model("bin_wire", "metal_dark", "metal_iron", "metal_green",
                                    slats=True))
model("bin_street")(lambda: bin_model("bin_street", "metal_steel", "metal_dark", "metal_blue"))


@model("tree_stump")
def tree_stump():
    m = Model("tree_stump")
    m.cylinder("wood_bark", (0, 0, 0), 0.5, 0.44, 1.0, seg=14, cap_material="wood_ring")
    m.cylinder("wood_bark", (0, 1.0, 0), 0.36, 0.36, 0.002, seg=14, cap_material="wood_oak")
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.3
        m.cylinder("wood_bark", (math.cos(a) * 0.35, 0, math.sin(a) * 0.35), 0.16, 0.02, 0.3,
                   seg=6)
    return m


@model("fountain")
def fountain():
    m = Model("fountain")
    m.cylinder("plain_stone", (0, 0, 0), 0.5, 0.45, 0.15, seg=18)
    m.cylinder("plain_stone", (0, 0.15, 0), 0.2, 0.16, 0.6, seg=12)
    m.cylinder("plain_stone", (0, 0.75, 0), 0.3, 0.5, 0.25, seg=18, cap_material="plain_water")
    m.cylinder("plain_water", (0, 1.0, 0.38), 0.04, 0.01, 0.4, seg=8)
    return m


@model("food_cart")
def food_cart():
    m = Model("food_cart")
    m.box("metal_white", -0.5, 0.25, -0.46, 0.5, 1.0, 0.46)
    m.box("metal_red", -0.5, 0.55, -0.48, 0.5, 0.7, -0.46)
    m.box("metal_steel", -0.5, 0.96, -0.5, 0.5, 1.0, 0.5)
    for sx in (-0.32, 0.32):
        m.cylinder("plain_rubber", (sx, 0.16, -0.5), 0.16, 0.16, 0.06, axis="z", seg=14)
    m.cylinder("metal_steel", (0.3, 1.0, 0.42), 0.02, 0.02, 0.9, seg=6)
    for i in range(8):
        a0, a1 = 2 * math.pi * i / 8, 2 * math.pi * (i + 1) / 8
        mat = "fabric_stripe_red" if i % 2 else "fabric_stripe_white"
        c = (0.3, 1.9, 0.42)
        p0 = (c[0] + math.cos(a0) * 0.45, 1.75, c[2] + math.sin(a0) * 0.12)
        p1 = (c[0] + math.cos(a1) * 0.45, 1.75, c[2] + math.sin(a1) * 0.12)
        m.face(mat, [c, p1, p0], [(0, 1, 0)] * 3)
    return m


def booth(name, body, roof, glass, rows=3, sign=None):
    m = Model(name)
    m.box(body, -0.46, 0, -0.44, 0.46, 0.94, 0.46)
    m.box(roof, -0.5, 0.94, -0.5, 0.5, 1.0, 0.5)
    h = 0.8 / rows
    for r in range(rows):
        y0 = 0.12 + r * h
        for c in range(2):
            x0 = -0.38 + c * 0.39
            m.box(glass, x0, y0 + 0.01, -0.46, x0 + 0.36, y0 + h - 0.02, -0.44)
    if sign:
        m.box(sign, -0.4, 0.9, -0.47, 0.4, 0.93, -0.45)
    return m


model("kiosk_park")(lambda: booth("kiosk_park", "wood_green", "wood_white", "light_window", 2,
                                  "light_warm"))
model("phone_box")(lambda: booth("phone_box", "metal_red", "metal_red", "glass_blue", 6,
                                 "light_white"))
model("kiosk_news")(lambda: booth("kiosk_news", "metal_green", "metal_dark", "light_window", 4,
                                  "light_gold"))


@model("mailbox")
def mailbox():
    m = Model("mailbox")
    m.box("metal_blue", -0.42, 0.05, -0.4, 0.42, 0.95, 0.4)
    m.box("metal_blue", -0.46, 0.95, -0.46, 0.46, 1.0, 0.46)
    m.box("metal_dark", -0.25, 0.75, -0.42, 0.25, 0.8, -0.4)
    for sx in (-0.36, 0.36):
        m.box("metal_dark", sx - 0.04, 0, -0.36, sx + 0.04, 0.05, 0.36)
    return m


@model("pergola")
def pergola():
    m = Model("pergola")
    for sx in (-0.44, 0.44):
        m.box("wood_white", sx - 0.06, 0, -0.06, sx + 0.06, 0.92, 0.06)
    m.box("wood_white", -0.5, 0.92, -0.5, 0.5, 1.0, 0.5)
    for i in range(6):
        m.sphere("leaf_green", (-0.44 + (i % 2) * 0.88, 0.2 + i * 0.13, -0.07), (0.08, 0.1, 0.04),
                 seg=6, rings=3)
    return m


@model("sandbox")
def sandbox():
    m = Model("sandbox")
    m.box("wood_red", -0.5, 0, -0.5, 0.5, 1.0, -0.42)
    m.box("wood_red", -0.5, 0, 0.42, 0.5, 1.0, 0.5)
    m.box("wood_red", -0.5, 0, -0.5, -0.42, 1.0, 0.5)
    m.box("wood_red", 0.42, 0, -0.5, 0.5, 1.0, 0.5)
    m.box("plain_sand", -0.42, 0, -0.42, 0.42, 0.9, 0.42)
    m.cylinder("metal_yellow", (0.2, 0.9, 0.1), 0.08, 0.12, 0.12, seg=10)
    return m


@model("slide")
def slide():
    m = Model("slide")
    for sx in (-0.42, 0.42):
        for sz in (-0.42, 0.42):
            m.box("metal_yellow", sx - 0.04, 0, sz - 0.04, sx + 0.04, 1.0, sz + 0.04)
    m.box("wood_teal", -0.5, 0.93, -0.5, 0.5, 1.0, 0.5)
    for i in range(5):
        y = 0.15 + i * 0.17
        m.box("metal_steel", -0.46, y, -0.5, -0.38, y + 0.03, -0.44)
    m.box("metal_red", -0.5, 1.0, 0.4, 0.5, 1.25, 0.46)
    return m


@model("stone")
def stone():
    m = Model("stone")
    m.cylinder("plain_stone", (0, 0, 0), 0.48, 0.5, 0.6, seg=9)
    m.cylinder("plain_stone", (0, 0.6, 0), 0.5, 0.38, 0.4, seg=9)
    return m


@model("grill_table")
def grill_table():
    m = table("grill_table", "wood_oak", legs="wood_walnut", kind="trestle")
    m.cylinder("metal_iron", (0.3, 1.0, 0.42), 0.03, 0.03, 0.3, seg=6)
    m.sphere("metal_iron", (0.3, 1.35, 0.42), (0.18, 0.1, 0.07), seg=10, rings=4)
    return m


def tree(name, kind):
    m = Model(name)
    if kind == "pine":
        m.cylinder("wood_bark", (0, 0, 0), 0.07, 0.05, 0.3, seg=8)
        for i, (y, r) in enumerate(((0.2, 0.5), (0.45, 0.4), (0.68, 0.28))):
            m.cylinder("leaf_dark" if i % 2 else "leaf_green", (0, y, 0), r, 0.02, 0.38, seg=10)
    elif kind == "birch":
        m.cylinder("plain_flower_white", (0, 0, 0), 0.05, 0.035, 0.6, seg=8)
        for i, (x, y, r) in enumerate(((0, 0.7, 0.3), (-0.2, 0.55, 0.22), (0.2, 0.6, 0.24))):
            m.sphere("leaf_light", (x, y, 0), (r, r * 0.9, r), seg=10, rings=6)
    else:
        m.cylinder("wood_bark", (0, 0, 0), 0.08, 0.06, 0.5, seg=8)
        for i, (x, y, r) in enumerate(((0, 0.68, 0.34), (-0.22, 0.55, 0.24), (0.22, 0.58, 0.26),
                                       (0, 0.85, 0.18))):
            m.sphere("leaf_green" if i % 2 else "leaf_dark", (x, y, 0), (r, r * 0.85, r),
                     seg=10, rings=6)
    return m


model("tree_round")(lambda: tree("tree_round", "round"))
model("tree_pine")(lambda: tree("tree_pine", "pine"))
model("tree_birch")(lambda: tree("tree_birch", "birch"))


@model("bush_round")
def bush_round():
    m = Model("bush_round")
    for x, y, r in ((0, 0.45, 0.45), (-0.3, 0.3, 0.3), (0.3, 0.32, 0.3)):
        m.sphere("leaf_green", (x, y, 0), (r, r * 1.1, 0.4), seg=10, rings=5)
    return m


@model("bush_flowers")
def bush_flowers():
    m = bush_round()
    m.name = "bush_flowers"
    rnd = random.Random(5)
    for i in range(12):
        a = rnd.uniform(0, math.pi)
        m.sphere("plain_flower_purple" if i % 2 else "plain_flower_white",
                 (math.cos(a) * 0.38, 0.1 + math.sin(a) * 0.5, -0.38), 0.05, seg=6, rings=3)
    return m


@model("lamp_park")
def lamp_park():
    m = Model("lamp_park")
    m.cylinder("metal_iron", (0, 0, 0), 0.2, 0.12, 0.06, seg=10)
    m.cylinder("metal_iron", (0, 0.06, 0), 0.06, 0.04, 0.82, seg=8)
    m.cylinder("metal_iron", (0, 0.86, 0), 0.25, 0.35, 0.03, seg=8)
    m.cylinder("light_warm", (0, 0.89, 0), 0.3, 0.38, 0.08, seg=8)
    m.cylinder("metal_iron", (0, 0.97, 0), 0.42, 0.05, 0.03, seg=8)
    return m


# ---------------------------------------------------------------- NYC pieces and dressing
def crate(name, kind):
    m = Model(name)
    if kind == "wood":
        m.box("wood_crate", -0.48, 0.02, -0.48, 0.48, 0.98, 0.48)
        for a, b in ((-0.5, -0.42), (0.42, 0.5)):
            m.box("wood_pine", a, 0, -0.5, b, 1.0, 0.5)
        for y0, y1 in ((0, 0.08), (0.92, 1.0), (0.45, 0.53)):
            m.box("wood_pine", -0.5, y0, -0.5, 0.5, y1, -0.47)
        m.face("wood_pine", [(-0.42, 0.08, -0.505), (-0.32, 0.08, -0.505), (0.42, 0.92, -0.505),
                             (0.32, 0.92, -0.505)], [(0, 0, -1)] * 4)
    elif kind == "milk":
        m.box("metal_blue", -0.5, 0, -0.5, 0.5, 0.08, 0.5)
        m.box("metal_blue", -0.5, 0.9, -0.5, 0.5, 1.0, 0.5)
        for i in range(6):
            x = -0.5 + i * 0.19
            m.box("metal_blue", x, 0.08, -0.5, x + 0.05, 0.9, 0.5)
        for y in (0.3, 0.6):
            m.box("metal_blue", -0.5, y, -0.5, 0.5, y + 0.05, 0.5)
        m.box("plain_paper", -0.44, 0.08, -0.44, 0.44, 0.86, 0.44)
    else:
        m.box("plain_cardboard", -0.5, 0, -0.5, 0.5, 1.0, 0.5)
        m.box("plain_tape", -0.08, 0.0, -0.51, 0.08, 1.0, -0.5)
        m.box("plain_tape", -0.08, 1.0, -0.5, 0.08, 1.005, 0.5)
        m.box("plain_paper", 0.15, 0.5, -0.51, 0.4, 0.75, -0.5)
    return m


model("crate_wood")(lambda: crate("crate_wood", "wood"))
model("crate_milk")(lambda: crate("crate_milk", "milk"))
model("box_cardboard")(lambda: crate("box_cardboard", "cardboard"))


@model("crates_stack")
def crates_stack():
    m = Model("crates_stack")
    for x0, x1, mat in ((-0.5, -0.01, "wood_crate"), (0.01, 0.5, "plain_cardboard")):
        m.box(mat, x0, 0, -0.5, x1, 1.0, 0.5)
        m.box("wood_pine", x0, 0.9, -0.51, x1, 0.96, -0.5)
        m.box("wood_pine", x0, 0.04, -0.51, x1, 0.1, -0.5)
    return m


def dumpster(name, body):
    m = Model(name)
    m.box(body, -0.5, 0.1, -0.45, 0.5, 0.92, 0.5)
    m.box("metal_dark", -0.5, 0.92, -0.5, 0.5, 1.0, 0.5)
    m.box(body, -0.52, 0.6, -0.48, 0.52, 0.7, 0.5)
    for sx in (-0.4, 0.4):
        m.cylinder("plain_rubber", (sx, 0.06, -0.35), 0.06, 0.06, 0.06, axis="z", seg=10)
    m.box("plain_paper", -0.35, 0.35, -0.46, 0.0, 0.5, -0.45)
    return m


model("dumpster_green")(lambda: dumpster("dumpster_green", "metal_green"))
model("dumpster_blue")(lambda: dumpster("dumpster_blue", "metal_blue"))


@model("barrier_concrete")
def barrier_concrete():
    m = Model("barrier_concrete")
    m.box("plain_concrete", -0.5, 0, -0.5, 0.5, 0.25, 0.5)
    m.box("plain_concrete", -0.5, 0.25, -0.32, 0.5, 1.0, 0.32)
    m.quad("plain_concrete", (-0.5, 0.25, -0.5), (-0.5, 0.45, -0.32), (0.5, 0.45, -0.32),
           (0.5, 0.25, -0.5), (0, 0.7, -0.7))
    for i in range(4):
        x = -0.45 + i * 0.25
        m.box("metal_orange", x, 0.7, -0.33, x + 0.12, 0.85, -0.32)
    return m


@model("barrier_police")
def barrier_police():
    m = Model("barrier_police")
    for sx in (-0.42, 0.42):
        m.box("wood_white", sx - 0.04, 0, -0.4, sx + 0.04, 0.92, -0.32)
        m.box("wood_white", sx - 0.04, 0, 0.32, sx + 0.04, 0.92, 0.4)
    for i in range(10):
        x0 = -0.5 + i * 0.1
        m.box("metal_blue" if i % 2 else "wood_white", x0, 0.7, -0.5, x0 + 0.1, 1.0, 0.5)
    return m


def hydrant(name="hydrant", paint="metal_red"):
    m = Model(name)
    m.cylinder(paint, (0, 0, 0), 0.45, 0.45, 0.08, seg=14)
    m.cylinder(paint, (0, 0.08, 0), 0.32, 0.3, 0.72, seg=14)
    m.cylinder(paint, (0, 0.8, 0), 0.38, 0.38, 0.06, seg=14)
    m.cylinder(paint, (0, 0.86, 0), 0.36, 0.44, 0.14, seg=14)
    for sx in (-1, 1):
        m.cylinder("metal_steel", (sx * 0.3, 0.55, 0), 0.11, 0.11, sx * 0.2, axis="x", seg=10)
    m.cylinder("metal_steel", (0, 0.5, -0.28), 0.14, 0.14, -0.2, axis="z", seg=10)
    return m


model("hydrant")(hydrant)
model("prop_hydrant_yellow")(lambda: hydrant("prop_hydrant_yellow", "metal_yellow"))


@model("bollard")
def bollard():
    m = Model("bollard")
    m.cylinder("metal_yellow", (0, 0, 0), 0.48, 0.48, 0.94, seg=14)
    m.cylinder("metal_dark", (0, 0.7, 0), 0.49, 0.49, 0.08, seg=14, caps=False)
    m.cylinder("metal_yellow", (0, 0.94, 0), 0.48, 0.5, 0.06, seg=14)
    return m


def car(name, paint, kind):
    m = Model(name)
    for sx in (-0.48, 0.48):
        m.cylinder("plain_rubber", (sx, 0.17, -0.5), 0.17, 0.17, 1.0, axis="z", seg=14,
                   cap_material="metal_steel")
    if kind == "van":
        m.box(paint, -0.5, 0.17, -0.46, 0.5, 1.0, 0.46)
        m.box(paint, -0.72, 0.17, -0.46, -0.5, 0.62, 0.46)
        m.box("glass_dark", -0.7, 0.45, -0.47, -0.52, 0.6, 0.47)
        m.box("glass_dark", -0.45, 0.6, -0.47, -0.2, 0.85, -0.46)
        m.box("metal_dark", 0.0, 0.35, -0.47, 0.45, 0.37, -0.46)
    elif kind == "truck":
        m.box("metal_white", -0.5, 0.3, -0.46, 0.5, 1.0, 0.46)
        m.box(paint, -0.74, 0.17, -0.44, -0.5, 0.66, 0.44)
        m.box("glass_dark", -0.72, 0.48, -0.45, -0.52, 0.64, 0.45)
        m.box("metal_dark", -0.5, 0.17, -0.4, 0.5, 0.3, 0.4)
        m.box(paint, -0.45, 0.6, -0.47, 0.45, 0.8, -0.46)
    else:
        m.box(paint, -0.74, 0.17, -0.46, 0.74, 0.58, 0.46)
        m.box(paint, -0.5, 0.58, -0.42, 0.5, 1.0, 0.42)
        for x0, x1 in ((-0.46, -0.02), (0.02, 0.46)):
            m.box("glass_dark", x0, 0.63, -0.43, x1, 0.95, -0.42)
        m.box("light_white", -0.75, 0.4, -0.4, -0.73, 0.48, -0.25)
        m.box("light_red", 0.73, 0.4, -0.4, 0.75, 0.48, -0.25)
        if kind == "taxi":
            m.box("light_gold", -0.14, 1.0, 0.22, 0.14, 1.14, 0.42)
            for i in range(8):
                x0 = -0.7 + i * 0.18
                m.box("plain_black" if i % 2 else paint, x0, 0.38, -0.47, x0 + 0.09, 0.44, -0.46)
    return m


model("taxi")(lambda: car("taxi", "metal_yellow", "taxi"))
model("car_blue")(lambda: car("car_blue", "metal_blue", "car"))
model("car_red")(lambda: car("car_red", "metal_red", "car"))
model("van_white")(lambda: car("van_white", "metal_white", "van"))
model("van_orange")(lambda: car("van_orange", "metal_orange", "van"))
model("truck_box")(lambda: car("truck_box", "metal_red", "truck"))


@model("newsstand")
def newsstand():
    m = Model("newsstand")
    m.box("metal_green", -0.5, 0, -0.44, 0.5, 0.95, 0.5)
    m.box("metal_dark", -0.5, 0.95, -0.5, 0.5, 1.0, 0.5)
    for r in range(3):
        for c in range(6):
            x0, y0 = -0.46 + c * 0.155, 0.15 + r * 0.25
            m.box(BOOKS[(r * 6 + c) % len(BOOKS)], x0, y0, -0.47, x0 + 0.13, y0 + 0.2, -0.44)
    m.box("light_gold", -0.4, 0.88, -0.47, 0.4, 0.93, -0.45)
    return m


@model("bus_stop")
def bus_stop():
    """A bus shelter: its roof (the top) with a route band along the front, glass at the back
    and the sides, a bench, a lit poster and the stop's round sign on a pole behind."""
    m = Model("bus_stop")
    m.box("metal_dark", -0.5, 0.9, -0.5, 0.5, 1.0, 0.5)
    m.box("metal_yellow", -0.5, 0.92, -0.505, 0.5, 0.98, -0.5)  # the route band
    for sx in (-0.47, 0.47):
        m.box("metal_steel", sx - 0.025, 0, 0.38, sx + 0.025, 0.9, 0.44)
        m.box("metal_steel", sx - 0.025, 0, -0.44, sx + 0.025, 0.9, -0.38)
        m.box("glass_blue", sx - 0.01, 0.08, -0.2, sx + 0.01, 0.86, 0.4)  # side glass
        m.box("metal_steel", sx - 0.02, 0.06, -0.22, sx + 0.02, 0.09, 0.4)
    m.box("glass_blue", -0.44, 0.08, 0.4, 0.44, 0.86, 0.42)
    m.box("light_neon_blue", 0.12, 0.2, 0.37, 0.42, 0.8, 0.39)  # the poster
    m.box("plain_flower_yellow", 0.16, 0.5, 0.365, 0.38, 0.62, 0.37)
    m.box("wood_oak", -0.4, 0.3, 0.12, 0.05, 0.35, 0.36)  # the bench
    for x in (-0.36, 0.0):
        m.box("metal_dark", x - 0.015, 0, 0.25, x + 0.015, 0.3, 0.29)
    # The stop's sign, high behind the bottle's path.
    m.box("metal_steel", -0.44, 1.0, 0.43, -0.41, 1.55, 0.46)
    m.cylinder("plain_white", (-0.425, 1.65, 0.42), 0.09, 0.09, 0.02, axis="z", seg=16,
               squash=1.68)
    m.cylinder("metal_red", (-0.425, 1.65, 0.415), 0.07, 0.07, 0.01, axis="z", seg=16,
               squash=1.68)
    return m


@model("scaffold")
def scaffold():
    m = Model("scaffold")
    for sx in (-0.46, 0.46):
        for sz in (-0.42, 0.42):
            m.box("metal_steel", sx - 0.025, 0, sz - 0.025, sx + 0.025, 0.95, sz + 0.025)
    for y in (0.3, 0.62):
        m.box("metal_steel", -0.5, y, -0.44, 0.5, y + 0.02, -0.4)
        m.box("wood_pine", -0.5, y + 0.02, -0.4, 0.5, y + 0.05, 0.4)
    m.face("metal_steel", [(-0.46, 0.02, -0.445), (-0.43, 0.0, -0.445), (0.46, 0.6, -0.445),
                           (0.43, 0.62, -0.445)], [(0, 0, -1)] * 4)
    m.box("wood_pine", -0.5, 0.95, -0.5, 0.5, 1.0, 0.5)
    return m


@model("fire_escape")
def fire_escape():
    m = Model("fire_escape")
    for y in (0.0, 0.48):
        m.box("metal_iron", -0.5, y + 0.44, -0.5, 0.5, y + 0.48, 0.5)
    m.box("metal_iron", -0.5, 0.96, -0.5, 0.5, 1.0, 0.5)
    for i in range(8):
        y = 0.05 + i * 0.055
        x = -0.4 + i * 0.1
        m.box("metal_iron", x, y, -0.3, x + 0.1, y + 0.015, 0.3)
    for sx in (-0.48, 0.48):
        m.box("metal_iron", sx - 0.015, 0, 0.45, sx + 0.015, 1.4, 0.48)
    m.box("metal_iron", -0.5, 1.38, 0.45, 0.5, 1.4, 0.48)
    return m


@model("billboard")
def billboard():
    m = Model("billboard")
    m.cylinder("metal_dark", (0, 0, 0.1), 0.12, 0.1, 0.95, seg=10)
    m.box("metal_iron", -0.5, 0.95, -0.5, 0.5, 1.0, 0.5)
    m.box("metal_dark", -0.5, 1.0, 0.38, 0.5, 1.5, 0.46)
    m.box("light_neon_pink", -0.46, 1.04, 0.36, 0.46, 1.46, 0.38)
    m.box("light_neon_blue", -0.3, 1.15, 0.35, 0.3, 1.3, 0.36)
    return m


@model("street_lamp_base")
def street_lamp_base():
    m = Model("street_lamp_base")
    m.cylinder("metal_dark", (0, 0, 0), 0.5, 0.42, 0.3, seg=14)
    m.cylinder("metal_dark", (0, 0.3, 0), 0.36, 0.34, 0.65, seg=14)
    m.cylinder("metal_dark", (0, 0.95, 0), 0.46, 0.5, 0.05, seg=14)
    m.cylinder("metal_dark", (0, 1.0, 0.42), 0.06, 0.05, 1.6, seg=8)
    m.box("metal_dark", -0.02, 2.55, 0.38, 0.6, 2.62, 0.46)
    m.box("light_warm", 0.3, 2.5, 0.36, 0.62, 2.55, 0.48)
    return m


@model("street_light")
def street_light():
    m = Model("street_light")
    m.cylinder("metal_dark", (0, 0, 0), 0.12, 0.09, 0.05, seg=10)
    m.cylinder("metal_dark", (0, 0.05, 0), 0.05, 0.035, 0.9, seg=8)
    m.box("metal_dark", -0.45, 0.94, -0.06, 0.02, 0.96, 0.06)
    m.box("metal_dark", -0.5, 0.925, -0.14, -0.2, 0.95, 0.14)
    m.box("light_warm", -0.48, 0.918, -0.12, -0.22, 0.925, 0.12)
    return m


def building(name, brick, trim, lit_seed, shop=False, far=False):
    """A front 1 unit wide and 1 high, drawn for about 3.2 x 8 units: a grid of windows (some
    lit), cornice and a door or a shop front at street level. A far one (the towers behind the
    street) draws only the fronts of its windows: their edges are too thin to show from there."""
    rnd = random.Random(lit_seed)
    m = Model(name)
    m.box(brick, -0.5, 0, -0.5, 0.5, 0.97, 0.5)
    m.box(trim, -0.5, 0.97, -0.52, 0.5, 1.0, 0.5)
    # The parts laid on the front keep no back face (it lies on the wall); the far windows keep
    # only their front, the near ones their edges too (a thin line shows them up close).
    m.box(trim, -0.5, 0.12, -0.51, 0.5, 0.13, -0.5, skip=("+z",))
    flat = ("+x", "-x", "+y", "-y", "+z") if far else ("+z",)
    cols, rows = 4, 10
    for r in range(rows):
        for c in range(cols):
            x0 = -0.42 + c * 0.22
            y0 = 0.17 + r * 0.08
            lit = rnd.random() < 0.45
            m.box(trim, x0 - 0.01, y0 - 0.006, -0.505, x0 + 0.15, y0 + 0.05, -0.5, skip=flat)
            m.box("light_window" if lit else "glass_dark", x0, y0, -0.51, x0 + 0.14, y0 + 0.044,
                  -0.505, skip=flat)
    if shop:
        m.box("light_window", -0.45, 0.02, -0.505, 0.2, 0.1, -0.5, skip=("+z",))
        m.box("fabric_stripe_red", -0.47, 0.1, -0.56, 0.22, 0.115, -0.5, skip=("+z",))
        m.box("metal_dark", 0.28, 0.0, -0.505, 0.42, 0.1, -0.5, skip=("+z",))
    else:
        m.box("wood_dark", -0.07, 0.0, -0.505, 0.07, 0.09, -0.5, skip=("+z",))
        m.box("plain_concrete", -0.1, 0.0, -0.6, 0.1, 0.01, -0.5, skip=("+z",))
    return m


model("building_brick")(lambda: building("building_brick", "plain_brick", "plain_cream", 1))
model("building_tan")(lambda: building("building_tan", "plain_brick_tan", "plain_white", 2,
                                       shop=True))
model("building_dark")(lambda: building("building_dark", "plain_brick_dark", "plain_stone", 3))
model("building_far")(lambda: building("building_far", "plain_brick_dark", "plain_stone", 3,
                                       far=True))
model("building_shop")(lambda: building("building_shop", "plain_brick", "metal_green", 4,
                                        shop=True))


# ---------------------------------------------------------------- reactive props
# The static part of each prop that reacts to the bottle, in the same unit frame, stretched onto
# the size the prop's builder gives (see world/PropModel.h). The moving parts (doors, lids,
# shades, the oven's burner, the toaster's toasts, the mushroom's cap) are drawn by the game and
# stay out of these models, except where a model is the moving part itself.
def lamp_base(name, kind):
    m = Model(name)
    if kind == "vase":
        m.cylinder("plain_terracotta", (0, 0, 0), 0.22, 0.3, 0.06, seg=16)
        m.sphere("plain_terracotta", (0, 0.3, 0), (0.32, 0.26, 0.32), seg=16, rings=8)
        m.cylinder("plain_terracotta", (0, 0.5, 0), 0.14, 0.08, 0.2, seg=14)
        m.cylinder("metal_brass", (0, 0.7, 0), 0.05, 0.05, 0.3, seg=8)
    else:
        m.cylinder("metal_brass", (0, 0, 0), 0.32, 0.28, 0.05, seg=18)
        m.cylinder("metal_brass", (0, 0.05, 0), 0.07, 0.06, 0.95, seg=10)
        m.sphere("metal_brass", (0, 0.45, 0), 0.1, seg=10, rings=6)
        m.cylinder("metal_dark", (0.06, 0.08, 0), 0.02, 0.02, 0.15, axis="x", seg=6)
    return m


model("prop_lamp_brass")(lambda: lamp_base("prop_lamp_brass", "brass"))
model("prop_lamp_vase")(lambda: lamp_base("prop_lamp_vase", "vase"))


@model("prop_microwave")
def prop_microwave():
    m = Model("prop_microwave")
    m.box("metal_white", -0.5, 0.06, -0.48, 0.5, 1.0, 0.5)
    for sx in (-0.42, 0.42):
        m.box("plain_rubber", sx - 0.04, 0, -0.4, sx + 0.04, 0.06, 0.4)
    # The door's frame around the window the game lights, and its handle.
    for x0, y0, x1, y1 in ((-0.47, 0.1, 0.22, 0.175), (-0.47, 0.825, 0.22, 0.9),
                           (-0.47, 0.175, -0.42, 0.825), (0.18, 0.175, 0.22, 0.825)):
        m.box("metal_dark", x0, y0, -0.5, x1, y1, -0.48)
    m.box("metal_steel", 0.19, 0.3, -0.54, 0.21, 0.7, -0.5)
    # The control panel: a display and a grid of buttons.
    m.box("plain_black", 0.25, 0.1, -0.5, 0.46, 0.9, -0.48)
    m.box("light_neon_blue", 0.28, 0.72, -0.51, 0.43, 0.84, -0.5)
    for r in range(3):
        for c in range(2):
            x, y = 0.29 + c * 0.08, 0.22 + r * 0.14
            m.box("metal_steel", x, y, -0.52, x + 0.05, y + 0.08, -0.5)
    return m


def speaker(name, body):
    m = Model(name)
    m.box(body, -0.5, 0.04, -0.46, 0.5, 1.0, 0.5)
    m.box("fabric_grey", -0.44, 0.08, -0.5, 0.44, 0.96, -0.46)
    m.box(body, -0.5, 0.96, -0.5, 0.5, 1.0, -0.46)
    m.box(body, -0.5, 0.04, -0.5, 0.5, 0.08, -0.46)
    for sx in (-0.4, 0.4):
        for sz in (-0.36, 0.36):
            m.cylinder("metal_steel", (sx, 0, sz), 0.05, 0.03, 0.04, seg=8)
    m.box("light_neon_blue", 0.3, 0.9, -0.51, 0.36, 0.93, -0.5)
    return m


model("prop_speaker_walnut")(lambda: speaker("prop_speaker_walnut", "wood_walnut"))
model("prop_speaker_black")(lambda: speaker("prop_speaker_black", "plain_black"))


def stove(name, body):
    m = Model(name)
    m.box(body, -0.5, 0.04, -0.48, 0.5, 0.96, 0.5)
    m.box("plain_rubber", -0.46, 0, -0.44, 0.46, 0.04, 0.44)
    m.box("plain_black", -0.5, 0.96, -0.5, 0.5, 1.0, 0.5)  # the hob
    for sx in (-0.3, 0.3):
        for sz in (-0.26, 0.22):
            m.annulus("metal_dark", (sx, 1.0, sz), 0.08, 0.12, 0.004, seg=14)
    # The splashback with its knobs behind the hob, a rail over the oven door and a drawer.
    m.box(body, -0.5, 1.0, 0.4, 0.5, 1.22, 0.5)
    for i in range(5):
        x = -0.36 + i * 0.18
        m.cylinder("metal_steel", (x, 1.11, 0.4), 0.04, 0.035, -0.04, axis="z", seg=10)
    m.box("light_red", 0.42, 1.16, 0.395, 0.45, 1.19, 0.4)
    m.box("metal_steel", -0.38, 0.8, -0.53, 0.38, 0.84, -0.5)
    m.box("metal_dark", -0.45, 0.05, -0.49, 0.45, 0.09, -0.48)
    return m


model("prop_stove_white")(lambda: stove("prop_stove_white", "metal_white"))
model("prop_stove_steel")(lambda: stove("prop_stove_steel", "metal_steel"))


@model("prop_water_cooler")
def prop_water_cooler():
    m = Model("prop_water_cooler")
    m.box("plain_white", -0.45, 0.04, -0.45, 0.45, 0.7, 0.45)
    m.box("plain_black", -0.4, 0, -0.4, 0.4, 0.04, 0.4)
    m.box("metal_dark", -0.3, 0.32, -0.5, 0.3, 0.35, -0.45)  # the drip tray
    for x, tap in ((-0.15, "metal_red"), (0.15, "metal_blue")):
        m.box(tap, x - 0.05, 0.5, -0.52, x + 0.05, 0.58, -0.45)
    m.box("plain_white", -0.35, 0.7, -0.35, 0.35, 0.74, 0.35)
    m.cylinder("glass_blue", (0, 0.74, 0), 0.38, 0.4, 0.18, seg=18)
    m.cylinder("glass_blue", (0, 0.92, 0), 0.4, 0.2, 0.06, seg=18)
    m.cylinder("metal_blue", (0, 0.98, 0), 0.2, 0.2, 0.02, seg=14)
    m.cylinder("plain_water", (0, 0.8, 0), 0.405, 0.405, 0.02, seg=18, caps=False)
    return m


@model("prop_candy_machine")
def prop_candy_machine():
    m = Model("prop_candy_machine")
    rnd = random.Random(7)
    m.cylinder("metal_red", (0, 0, 0), 0.5, 0.42, 0.08, seg=18)
    m.box("metal_red", -0.4, 0.08, -0.4, 0.4, 0.5, 0.4)
    m.box("metal_steel", -0.08, 0.3, -0.44, 0.08, 0.4, -0.4)  # the coin knob
    m.box("plain_black", -0.12, 0.12, -0.44, 0.12, 0.22, -0.4)  # the chute
    m.box("glass_blue", -0.46, 0.5, -0.46, 0.46, 0.92, 0.46)
    candy = ("plain_candy_red", "plain_candy_green", "plain_candy_blue", "plain_ribbon_gold",
             "plain_gift_pink")
    for i in range(16):
        x, y = rnd.uniform(-0.38, 0.38), rnd.uniform(0.55, 0.86)
        m.sphere(candy[i % len(candy)], (x, y, -0.46), (0.06, 0.035, 0.03), seg=8, rings=4)
    m.box("metal_red", -0.5, 0.92, -0.5, 0.5, 1.0, 0.5)
    return m


def painting(name, frame, canvas, art):
    m = Model(name)
    for x0, y0, x1, y1 in ((-0.5, 0, 0.5, 0.08), (-0.5, 0.92, 0.5, 1.0), (-0.5, 0.08, -0.43, 0.92),
                           (0.43, 0.08, 0.5, 0.92)):
        m.box(frame, x0, y0, 0.14, x1, y1, 0.43)
    m.box(canvas, -0.43, 0.08, 0.2, 0.43, 0.92, 0.43)
    for x0, y0, x1, y1, mat in art:
        m.box(mat, x0, y0, 0.17, x1, y1, 0.2)
    return m


model("prop_painting_sea")(lambda: painting("prop_painting_sea", "metal_brass", "light_sky", [
    (-0.43, 0.08, 0.43, 0.4, "metal_blue"), (-0.1, 0.4, 0.1, 0.55, "plain_white"),
    (-0.02, 0.55, 0.0, 0.75, "wood_walnut"), (0.2, 0.7, 0.32, 0.82, "plain_flower_yellow")]))
model("prop_painting_fruit")(lambda: painting("prop_painting_fruit", "wood_walnut",
                                              "plain_cream", [
    (-0.3, 0.2, 0.3, 0.3, "wood_oak"), (-0.2, 0.3, -0.04, 0.46, "plain_candy_red"),
    (0.0, 0.3, 0.16, 0.46, "plain_candy_green"), (-0.1, 0.44, 0.06, 0.6, "plain_ribbon_gold")]))


def toaster(name, body):
    m = Model(name)
    m.box(body, -0.38, 0.06, -0.5, 0.38, 1.0, 0.5)
    for sx in (-1, 1):
        m.cylinder(body, (sx * 0.38, 0.53, -0.5), 0.12, 0.12, 1.0, axis="z", seg=12,
                   squash=0.47 / 0.12)
    m.box("plain_black", -0.46, 0, -0.45, 0.46, 0.06, 0.45)
    for x in (-0.18, 0.18):  # the slots the toasts stand in
        m.box("plain_black", x - 0.1, 0.995, -0.36, x + 0.1, 1.003, 0.36)
    m.box("metal_dark", 0.5, 0.45, -0.06, 0.58, 0.56, 0.06)  # the lever
    m.cylinder("metal_dark", (-0.25, 0.35, -0.5), 0.05, 0.05, -0.03, axis="z", seg=10)
    return m


model("prop_toaster_steel")(lambda: toaster("prop_toaster_steel", "metal_steel"))
model("prop_toaster_red")(lambda: toaster("prop_toaster_red", "metal_red"))


def fan_base(name, body):
    m = Model(name)
    m.cylinder(body, (0, 0, 0), 0.46, 0.4, 0.1, seg=18)
    m.cylinder(body, (0, 0.1, 0), 0.12, 0.1, 0.9, seg=10)
    for i in range(3):
        m.box("metal_dark", -0.2 + i * 0.14, 0.05, -0.44, -0.12 + i * 0.14, 0.1, -0.36)
    return m


model("prop_fan_white")(lambda: fan_base("prop_fan_white", "metal_white"))
model("prop_fan_blue")(lambda: fan_base("prop_fan_blue", "metal_blue"))


def pouf(name, fabric, trim):
    m = Model(name)
    m.box(fabric, -0.46, 0.06, -0.46, 0.46, 0.94, 0.46)
    for sz in (-0.46, 0.46):
        for y in (0.06, 0.94):
            m.cylinder(fabric, (-0.46, y, sz), 0.05, 0.05, 0.92, axis="x", seg=8)
    for sx in (-0.46, 0.46):
        for y in (0.06, 0.94):
            m.cylinder(fabric, (sx, y, -0.46), 0.05, 0.05, 0.92, axis="z", seg=8)
    m.box(fabric, -0.42, 0.94, -0.42, 0.42, 1.0, 0.42)
    m.box(trim, -0.5, 0.46, -0.5, 0.5, 0.54, 0.5)  # the piping
    for x in (-0.25, 0.25):
        for z in (-0.2, 0.2):
            m.sphere(trim, (x, 1.0, z), (0.04, 0.015, 0.04), seg=6, rings=3)
    return m


model("prop_pouf_pink")(lambda: pouf("prop_pouf_pink", "fabric_pink", "fabric_white"))
model("prop_pouf_teal")(lambda: pouf("prop_pouf_teal", "fabric_teal", "fabric_mustard"))


def gift(name, paper, ribbon):
    m = Model(name)
    m.box(paper, -0.48, 0, -0.48, 0.48, 1.0, 0.48)
    m.box(ribbon, -0.07, 0, -0.5, 0.07, 1.0, 0.5)
    m.box(ribbon, -0.5, 0, -0.07, 0.5, 1.0, 0.07)
    return m


model("prop_gift_blue")(lambda: gift("prop_gift_blue", "plain_gift_blue", "plain_ribbon_gold"))
model("prop_gift_pink")(lambda: gift("prop_gift_pink", "plain_gift_pink", "plain_white"))


def mushroom_cap(name, cap, spots):
    m = Model(name)
    m.cylinder("plain_cream", (0, 0, 0), 0.46, 0.46, 0.03, seg=18)  # the gills
    m.dome(cap, (0, 0.02, 0), 0.5, 0.98, seg=18, rings=6)
    rnd = random.Random(len(name))
    for i in range(7):
        a = math.pi * (1.1 + 0.8 * i / 6)  # spread over the side facing the camera
        up = rnd.uniform(0.25, 0.75)
        r = 0.5 * math.cos(up * math.pi / 2)
        m.sphere(spots, (math.cos(a) * r, 0.02 + 0.98 * math.sin(up * math.pi / 2),
                         math.sin(a) * r), (0.07, 0.06, 0.07), seg=8, rings=4)
    return m


model("prop_mushroom_red")(lambda: mushroom_cap("prop_mushroom_red", "plain_candy_red",
                                                "plain_white"))
model("prop_mushroom_brown")(lambda: mushroom_cap("prop_mushroom_brown", "plain_terracotta",
                                                  "plain_cream"))


@model("prop_mushroom_stem")
def prop_mushroom_stem():
    m = Model("prop_mushroom_stem")
    m.cylinder("plain_cream", (0, 0, 0), 0.5, 0.4, 0.15, seg=16)
    m.cylinder("plain_cream", (0, 0.15, 0), 0.4, 0.36, 0.85, seg=16)
    m.annulus("plain_white", (0, 0.78, 0), 0.36, 0.5, 0.05, seg=16)
    return m


def trampoline(name, pad):
    m = Model(name)
    m.annulus(pad, (0, 0.82, 0), 0.42, 0.5, 0.18, seg=24)
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.26
        x, z = math.cos(a) * 0.44, math.sin(a) * 0.44
        m.cylinder("metal_steel", (x, 0, z), 0.025, 0.025, 0.82, seg=6)
        m.cylinder("plain_rubber", (x, 0, z), 0.04, 0.04, 0.04, seg=6)
    return m


model("prop_trampoline_blue")(lambda: trampoline("prop_trampoline_blue", "fabric_blue"))
model("prop_trampoline_green")(lambda: trampoline("prop_trampoline_green", "fabric_green"))


@model("prop_grill_kettle")
def prop_grill_kettle():
    m = Model("prop_grill_kettle")
    m.cylinder("metal_iron", (0, 0.44, 0), 0.3, 0.5, 0.42, seg=18, cap_material="plain_black")
    m.annulus("metal_dark", (0, 0.84, 0), 0.46, 0.5, 0.03, seg=18)
    for i in range(7):  # the grate
        x = -0.36 + i * 0.12
        m.box("metal_steel", x - 0.01, 0.87, -0.4, x + 0.01, 0.88, 0.4)
    for a in (0.5, 2.6, 4.7):
        x, z = math.cos(a) * 0.3, math.sin(a) * 0.3
        m.cylinder("metal_dark", (x, 0, z), 0.02, 0.02, 0.5, seg=6)
    m.cylinder("plain_rubber", (-0.3, 0.07, -0.3), 0.07, 0.07, 0.06, axis="z", seg=10)
    for sx in (-1, 1):
        m.box("wood_walnut", sx * 0.5, 0.7, -0.05, sx * 0.58, 0.74, 0.05)
    return m


@model("prop_birdhouse")
def prop_birdhouse():
    m = Model("prop_birdhouse")
    m.box("wood_bark", -0.09, 0, -0.11, 0.09, 0.56, 0.11)
    m.box("wood_bark", -0.25, 0, -0.2, 0.25, 0.04, 0.2)
    m.box("wood_pine", -0.42, 0.56, -0.44, 0.42, 0.88, 0.44)
    for sz in (-0.44, 0.44):  # the gables
        n = (0, 0, -1) if sz < 0 else (0, 0, 1)
        pts = [(-0.42, 0.88, sz), (0.0, 0.99, sz), (0.42, 0.88, sz)]
        m.face("wood_pine", pts if sz < 0 else pts[::-1], [n] * 3)
    for sx in (-1, 1):  # the roof's two slopes
        pts = [(sx * 0.52, 0.85, -0.52), (sx * 0.52, 0.85, 0.52), (0, 1.0, 0.52), (0, 1.0, -0.52)]
        ny, nx = 0.52, sx * 0.15
        k = math.sqrt(nx * nx + ny * ny)
        m.face("wood_red", pts if sx < 0 else pts[::-1], [(nx / k, ny / k, 0)] * 4)
    m.cylinder("plain_black", (0, 0.78, -0.445), 0.1, 0.1, -0.006, axis="z", seg=14)
    m.cylinder("wood_walnut", (0, 0.66, -0.44), 0.02, 0.02, -0.12, axis="z", seg=6)
    return m


@model("prop_mailbox")
def prop_mailbox():
    m = Model("prop_mailbox")
    m.box("wood_walnut", -0.08, 0, -0.1, 0.08, 0.7, 0.1)
    m.box("plain_concrete", -0.2, 0, -0.2, 0.2, 0.05, 0.2)
    m.box("metal_blue", -0.48, 0.7, -0.46, 0.48, 0.97, 0.5)
    m.box("metal_blue", -0.5, 0.97, -0.5, 0.5, 1.0, 0.5)
    m.box("plain_white", -0.2, 0.8, 0.5, 0.2, 0.88, 0.51)
    return m


@model("prop_parasol_pole")
def prop_parasol_pole():
    m = Model("prop_parasol_pole")
    m.cylinder("plain_concrete", (0, 0, 0), 0.48, 0.44, 0.04, seg=16)
    m.cylinder("metal_white", (0, 0.04, 0), 0.07, 0.06, 0.96, seg=8)
    m.box("metal_dark", 0.06, 0.5, -0.03, 0.2, 0.52, 0.03)  # the crank
    return m


@model("prop_lantern_post")
def prop_lantern_post():
    m = Model("prop_lantern_post")
    m.cylinder("metal_iron", (0, 0, 0), 0.3, 0.22, 0.06, seg=12)
    m.cylinder("metal_iron", (0, 0.06, 0), 0.1, 0.07, 0.74, seg=10)
    m.cylinder("metal_iron", (0, 0.8, 0), 0.2, 0.3, 0.03, seg=8)
    m.box("glass_dark", -0.32, 0.83, -0.32, 0.32, 0.96, 0.32)
    for sx in (-1, 1):
        for sz in (-1, 1):
            m.box("metal_iron", sx * 0.34 - 0.03, 0.83, sz * 0.34 - 0.03, sx * 0.34 + 0.03,
                  0.96, sz * 0.34 + 0.03)
    m.box("metal_iron", -0.4, 0.96, -0.4, 0.4, 1.0, 0.4)
    return m


def garbage_can(name, body):
    m = Model(name)
    m.cylinder(body, (0, 0, 0), 0.44, 0.5, 1.0, seg=18, cap_material="plain_black")
    for y in (0.2, 0.55, 0.85):
        m.cylinder(body, (0, y, 0), 0.48, 0.5, 0.05, seg=18, caps=False)
    for sx in (-1, 1):
        m.box("metal_dark", sx * 0.5, 0.7, -0.08, sx * 0.56, 0.76, 0.08)
    return m


model("prop_can_steel")(lambda: garbage_can("prop_can_steel", "metal_steel"))
model("prop_can_green")(lambda: garbage_can("prop_can_green", "metal_green"))


@model("prop_barrow")
def prop_barrow():
    m = Model("prop_barrow")
    m.box("metal_green", -0.44, 0.32, -0.42, 0.3, 0.95, 0.42)
    m.face("metal_green", [(0.3, 0.32, -0.42), (0.3, 0.95, -0.42), (0.44, 0.95, -0.42),
                           (0.3, 0.32, -0.42)][:3], [(0, 0, -1)] * 3)
    m.box("metal_dark", -0.46, 0.95, -0.44, 0.32, 1.0, 0.44)  # the rim
    for sz in (-0.3, 0.3):
        m.box("metal_dark", -0.5, 0.5, sz - 0.03, 0.5, 0.56, sz + 0.03)  # the handles
        m.box("metal_dark", -0.32, 0, sz - 0.03, -0.28, 0.32, sz + 0.03)  # the legs
    m.cylinder("plain_rubber", (0.5, 0.2, -0.1), 0.135, 0.135, 0.2, axis="z", seg=14,
               squash=0.25 / 0.135)
    m.cylinder("metal_steel", (0.5, 0.2, -0.11), 0.05, 0.05, 0.22, axis="z", seg=8, squash=1.8)
    return m


def fire_barrel(name, body):
    m = Model(name)
    m.cylinder(body, (0, 0, 0), 0.48, 0.48, 0.98, seg=18, cap_material="plain_black")
    for y in (0.3, 0.65):
        m.cylinder("metal_dark", (0, y, 0), 0.5, 0.5, 0.04, seg=18, caps=False)
    for i in range(5):  # air holes glowing with the embers inside
        a = math.pi * (1.2 + 0.15 * i)
        m.box("light_ember", math.cos(a) * 0.48 - 0.04, 0.12, math.sin(a) * 0.48 - 0.04,
              math.cos(a) * 0.48 + 0.04, 0.2, math.sin(a) * 0.48 + 0.04)
    for i in range(6):
        x = -0.4 + i * 0.16
        m.box("metal_iron", x - 0.015, 0.98, -0.45, x + 0.015, 1.0, 0.45)
    return m


model("prop_fire_barrel")(lambda: fire_barrel("prop_fire_barrel", "metal_rust"))
model("prop_fire_barrel_dark")(lambda: fire_barrel("prop_fire_barrel_dark", "metal_dark"))


def portal(name, glow):
    m = Model(name)
    m.cylinder(glow, (0, 0.5, -0.02), 0.44, 0.44, 0.04, axis="z", seg=24)
    m.annulus("metal_steel", (0, 0.5, -0.1), 0.44, 0.5, 0.2, axis="z", seg=24)
    for i in range(6):
        a = 2 * math.pi * i / 6
        m.sphere("light_white", (math.cos(a) * 0.47, 0.5 + math.sin(a) * 0.47, -0.12), 0.03,
                 seg=6, rings=3)
    return m


model("prop_portal_purple")(lambda: portal("prop_portal_purple", "light_portal"))
model("prop_portal_blue")(lambda: portal("prop_portal_blue", "light_neon_blue"))


# ---------------------------------------------------------------- movers, cars and boards
# These props move along x (a mower to and fro, a board or a car to its stop, a shelf up and
# down); their models are drawn for the proportions of the pieces the rooms give them, passed
# as the nominal size (sx, sy): round parts are computed in those units so wheels stay round
# once the model is stretched onto its box.
def wheel(m, tyre, hub, x, z0, length, radius, sx, sy, y=None):
    """A wheel on an axle along z from z0, `radius` in room units, touching y = 0 unless y (the
    axle's height in the unit frame) is given."""
    cy = radius / sy if y is None else y
    m.cylinder(tyre, (x, cy, z0), radius / sx, radius / sx, length, axis="z", seg=16,
               squash=sx / sy)
    r = 0.55 * radius / sx
    m.cylinder(hub, (x, cy, z0 - 0.006), r, r, length + 0.012, axis="z", seg=12, squash=sx / sy)


def beam(m, material, a, b, half, z0, z1, sx, sy):
    """A straight bar in the x-y plane from a to b (unit frame), `half` its half thickness in
    room units, from z0 to z1."""
    dx, dy = (b[0] - a[0]) * sx, (b[1] - a[1]) * sy
    n = math.hypot(dx, dy)
    px, py = -dy / n * half / sx, dx / n * half / sy  # the side offset, back in the unit frame
    def unit(vx, vy):  # a normal in room units, as the unit frame stores it
        vx, vy = vx * sx, vy * sy
        k = math.hypot(vx, vy)
        return vx / k, vy / k
    nx, ny = unit(-dy / n, dx / n)
    c = [(a[0] - px, a[1] - py), (b[0] - px, b[1] - py), (b[0] + px, b[1] + py),
         (a[0] + px, a[1] + py)]
    m.quad(material, (c[0][0], c[0][1], z0), (c[1][0], c[1][1], z0), (c[1][0], c[1][1], z1),
           (c[0][0], c[0][1], z1), (-nx, -ny, 0))
    m.quad(material, (c[3][0], c[3][1], z1), (c[2][0], c[2][1], z1), (c[2][0], c[2][1], z0),
           (c[3][0], c[3][1], z0), (nx, ny, 0))
    m.quad(material, (c[0][0], c[0][1], z0), (c[3][0], c[3][1], z0), (c[2][0], c[2][1], z0),
           (c[1][0], c[1][1], z0), (0, 0, -1))
    m.quad(material, (c[1][0], c[1][1], z1), (c[2][0], c[2][1], z1), (c[3][0], c[3][1], z1),
           (c[0][0], c[0][1], z1), (0, 0, 1))
    ex, ey = unit(dx / n, dy / n)
    m.quad(material, (c[1][0], c[1][1], z0), (c[2][0], c[2][1], z0), (c[2][0], c[2][1], z1),
           (c[1][0], c[1][1], z1), (ex, ey, 0))
    m.quad(material, (c[0][0], c[0][1], z1), (c[3][0], c[3][1], z1), (c[3][0], c[3][1], z0),
           (c[0][0], c[0][1], z0), (-ex, -ey, 0))


def lawn_mower(name, paint):
    """A push mower driving along x: its deck (the top the bottle lands on), four wheels, the
    engine behind and the handle rising to the left, behind the bottle's path."""
    m = Model(name)
    sx, sy = 1.2, 0.6
    for x in (-0.36, 0.36):
        for z0 in (-0.5, 0.4):
            wheel(m, "plain_rubber", "metal_steel", x, z0, 0.1, 0.13, sx, sy)
    m.box("plain_black", -0.47, 0.14, -0.43, 0.47, 0.24, 0.43)  # the skirt over the blade
    m.box(paint, -0.46, 0.24, -0.42, 0.46, 0.9, 0.42)
    m.box(paint, -0.5, 0.9, -0.46, 0.5, 1.0, 0.46)  # the deck's lip
    m.box("plain_white", -0.3, 0.52, -0.43, 0.3, 0.6, -0.42)  # a stripe on the front
    for i in range(4):  # the vents
        x = 0.12 + i * 0.07
        m.box("metal_dark", x, 0.3, -0.43, x + 0.035, 0.44, -0.42)
    # The engine on the back of the deck, with its pull-start.
    m.cylinder("metal_dark", (0.22, 1.0, 0.4), 0.17, 0.14, 0.45, seg=14,
               cap_material="plain_black", squash=0.55)
    m.cylinder("metal_steel", (0.22, 1.45, 0.4), 0.1, 0.08, 0.1, seg=12, squash=0.8)
    m.box("metal_red", 0.16, 1.55, 0.37, 0.28, 1.62, 0.43)
    # The grass bag hanging behind the deck, under the handle.
    m.box("fabric_grey", -0.74, 0.3, -0.3, -0.5, 0.98, 0.3)
    m.box("metal_dark", -0.76, 0.9, -0.32, -0.5, 1.0, 0.32)
    # The handle: two bars from the back corners up to the grip.
    for z in (0.33, 0.47):
        beam(m, "metal_dark", (-0.42, 0.95), (-0.85, 2.5), 0.03, z - 0.02, z + 0.02, sx, sy)
    m.cylinder("plain_black", (-0.85, 2.5, 0.3), 0.045, 0.045, 0.2, axis="z", seg=8,
               squash=sx / sy)
    beam(m, "metal_red", (-0.83, 2.33), (-0.76, 2.05), 0.016, 0.31, 0.49, sx, sy)  # the lever
    return m


model("prop_mower_red")(lambda: lawn_mower("prop_mower_red", "metal_red"))
model("prop_mower_green")(lambda: lawn_mower("prop_mower_green", "metal_green"))


def skateboard(name, paint, wheels):
    """A skateboard rolling along x: the deck with its grip tape (the top) and kicked-up tails
    past its ends, two trucks and four wheels."""
    m = Model(name)
    sx, sy = 1.2, 0.35
    w = 0.2  # the deck's half width in z
    m.box("wood_pine", -0.42, 0.8, -w, 0.42, 0.95, w)
    m.box(paint, -0.42, 0.8, -w - 0.005, 0.42, 0.9, -w)  # the painted ply on the edge
    m.box("plain_white", -0.12, 0.82, -w - 0.008, 0.12, 0.88, -w - 0.005)  # its graphic
    m.box("metal_dark", -0.42, 0.95, -w, 0.42, 1.0, w)  # grip tape
    for sign in (-1, 1):
        a, b = (sign * 0.41, 0.9), (sign * 0.57, 1.18)
        beam(m, "wood_pine", a, b, 0.026, -w, w, sx, sy)
        beam(m, paint, (a[0], a[1] - 0.02), (b[0], b[1] - 0.02), 0.014, -w - 0.005, -w, sx,
             sy)
        x = sign * 0.27
        m.box("metal_steel", x - 0.06, 0.72, -0.1, x + 0.06, 0.8, 0.1)  # base plate
        m.box("metal_steel", x - 0.03, 0.36, -0.08, x + 0.03, 0.72, 0.08)  # kingpin
        m.box("metal_steel", x - 0.025, 0.2, -w - 0.04, x + 0.025, 0.36, w + 0.04)  # hanger
        for z0 in (-w - 0.12, w + 0.04):
            wheel(m, wheels, "metal_steel", x, z0, 0.08, 0.09, sx, sy)
    return m


model("prop_skateboard_teal")(lambda: skateboard("prop_skateboard_teal", "wood_teal",
                                                 "plain_flower_yellow"))
model("prop_skateboard_red")(lambda: skateboard("prop_skateboard_red", "wood_red",
                                                "plain_candy_green"))


def police_car(name):
    """A police car facing +x (it drives forwards): white body with a blue stripe, windows,
    wheels, bumpers and the light bar at the back of its roof (the flashing lights are the
    car's own)."""
    m = Model(name)
    sx, sy = 1.4, 1.5
    for x in (-0.48, 0.48):
        for z0 in (-0.5, 0.4):
            wheel(m, "plain_rubber", "metal_steel", x, z0, 0.1, 0.26, sx, sy)
    m.box("metal_white", -0.74, 0.17, -0.46, 0.76, 0.58, 0.46)
    m.box("metal_blue", -0.74, 0.36, -0.47, 0.76, 0.44, -0.46)  # the stripe
    m.box("metal_dark", 0.76, 0.16, -0.44, 0.8, 0.3, 0.44)  # push bar and bumpers
    m.box("metal_dark", -0.78, 0.17, -0.44, -0.74, 0.28, 0.44)
    for x in (-0.02, 0.4):  # door lines
        m.box("metal_dark", x, 0.2, -0.47, x + 0.01, 0.57, -0.46)
    m.box("metal_white", -0.5, 0.58, -0.42, 0.46, 1.0, 0.42)  # the cabin: the roof on top
    for x0, x1 in ((-0.46, -0.03), (0.02, 0.41)):
        m.box("glass_dark", x0, 0.63, -0.43, x1, 0.94, -0.42)
    m.box("glass_dark", 0.46, 0.63, -0.38, 0.47, 0.95, 0.38)  # windscreen
    m.box("glass_dark", -0.51, 0.63, -0.38, -0.5, 0.95, 0.38)
    m.box("light_white", 0.76, 0.4, -0.42, 0.78, 0.5, -0.26)  # headlight
    m.box("light_red", -0.76, 0.4, -0.42, -0.74, 0.5, -0.26)  # tail light
    # The light bar, red and blue, behind the bottle's path.
    m.box("metal_dark", -0.3, 1.0, 0.3, 0.3, 1.03, 0.44)
    m.box("light_red", -0.28, 1.03, 0.31, -0.02, 1.1, 0.43)
    m.box("light_neon_blue", 0.02, 1.03, 0.31, 0.28, 1.1, 0.43)
    return m


model("prop_police_car")(lambda: police_car("prop_police_car"))


def monster_truck(name, paint, flame):
    """A monster truck facing +x: the cab (its roof the top), bonnet and bed past its sides, the
    chassis, axles and back wheels (the front wheels are the truck's own and turn) and a row of
    roof lamps behind the bottle's path."""
    m = Model(name)
    sx, sy = 1.54, 1.1
    wy = 0.35 / sy
    for x in (-0.273, 0.273):
        wheel(m, "plain_rubber", "metal_steel", x, 0.43, 0.14, 0.35, sx, sy, y=wy)
        m.cylinder("metal_dark", (x, wy, -0.45), 0.03, 0.03, 0.9, axis="z", seg=8,
                   squash=sx / sy)
        m.box("metal_yellow", x - 0.03, wy, -0.36, x + 0.03, 0.6, -0.3)  # shock absorbers
    m.box("metal_dark", -0.5, 0.5, -0.3, 0.5, 0.6, 0.3)  # the frame
    m.box(paint, -0.5, 0.6, -0.4, 0.5, 1.0, 0.4)
    m.box(paint, 0.5, 0.6, -0.4, 0.8, 0.82, 0.4)  # bonnet
    m.box("metal_steel", 0.8, 0.6, -0.36, 0.82, 0.8, 0.36)  # grille
    m.box("metal_steel", 0.78, 0.54, -0.42, 0.86, 0.62, 0.42)  # bumper
    m.box("light_warm", 0.8, 0.72, -0.38, 0.83, 0.78, -0.3)  # headlight
    m.box(paint, -0.82, 0.6, -0.4, -0.5, 0.66, 0.4)  # the bed's floor and sides
    m.box(paint, -0.82, 0.66, -0.4, -0.5, 0.8, -0.36)
    m.box(paint, -0.82, 0.66, 0.36, -0.5, 0.8, 0.4)
    m.box(paint, -0.82, 0.66, -0.36, -0.79, 0.8, 0.36)
    m.box("light_red", -0.83, 0.7, -0.38, -0.82, 0.76, -0.3)
    m.box("glass_dark", -0.3, 0.74, -0.41, 0.3, 0.95, -0.4)  # side window and windscreen
    m.box("glass_dark", 0.5, 0.74, -0.34, 0.51, 0.95, 0.34)
    m.box("metal_dark", -0.02, 0.62, -0.41, 0.0, 0.95, -0.4)  # door line
    for i in range(3):  # flames along the side, low down
        x0 = 0.16 + i * 0.2
        m.face(flame, [(x0, 0.62, -0.411), (x0 + 0.26, 0.69, -0.411), (x0, 0.76, -0.411)],
               [(0, 0, -1)] * 3)
    m.box("metal_dark", -0.36, 1.0, 0.3, 0.36, 1.04, 0.4)
    for i in range(4):
        x = -0.3 + i * 0.2
        m.cylinder("light_warm", (x, 1.07, 0.3), 0.04, 0.04, 0.04, axis="z", seg=10,
                   cap_material="light_warm", squash=sx / sy)
    return m


model("prop_monster_truck_orange")(lambda: monster_truck("prop_monster_truck_orange",
                                                         "metal_orange", "metal_yellow"))
model("prop_monster_truck_green")(lambda: monster_truck("prop_monster_truck_green",
                                                        "metal_green", "metal_orange"))


def hanging_shelf(name, wood):
    """A shelf board hung from the ceiling on two ropes at its back corners; the ropes run far
    up out of sight (the board is 0.15 high: one unit of rope is 0.15 in the room)."""
    m = Model(name)
    m.box(wood, -0.5, 0.0, -0.46, 0.5, 1.0, 0.46)
    m.box("wood_dark", -0.5, 0.0, -0.47, 0.5, 0.12, -0.46)  # the front edge's shadow line
    for x in (-0.44, 0.44):
        m.box("fabric_rope", x - 0.012, 1.0, 0.37, x + 0.012, 40.0, 0.4)
        m.box("fabric_rope", x - 0.02, -0.35, 0.35, x + 0.02, 0.0, 0.42)  # the knot
    return m


model("prop_shelf_hanging_oak")(lambda: hanging_shelf("prop_shelf_hanging_oak", "wood_oak"))
model("prop_shelf_hanging_white")(lambda: hanging_shelf("prop_shelf_hanging_white",
                                                        "wood_white"))


@model("prop_cradle")
def prop_cradle():
    """A builder's cradle hanging on two cables: a steel deck with yellow toe boards (the top the
    bottle lands on), the guard rail behind the bottle's path and the hoists on the cables (the
    deck is 0.15 high: one unit up is 0.15 in the room)."""
    m = Model("prop_cradle")
    m.box("metal_steel", -0.5, 0.0, -0.46, 0.5, 1.0, 0.46)
    m.box("metal_yellow", -0.5, 0.15, -0.47, 0.5, 0.85, -0.46)  # the toe board
    for i in range(9):  # the grating's slots, seen on the deck
        x = -0.44 + i * 0.11
        m.box("metal_dark", x, 1.0, -0.4, x + 0.03, 1.005, 0.28)
    for x in (-0.48, 0.0, 0.48):  # the guard rail
        m.box("metal_yellow", x - 0.015, 1.0, 0.36, x + 0.015, 7.0, 0.42)
    for y in (3.8, 6.7):
        m.box("metal_yellow", -0.5, y, 0.36, 0.5, y + 0.3, 0.42)
    for x in (-0.45, 0.45):
        m.box("metal_dark", x - 0.04, 5.0, 0.43, x + 0.04, 7.6, 0.5)  # the hoists
        m.box("metal_iron", x - 0.006, 7.6, 0.45, x + 0.006, 45.0, 0.47)  # the cables
    return m


@model("washer_stack")
def washer_stack():
    """A washer with a dryer stacked on it (drawn for 1.26 x 3.0 x 1.6): control strips, the
    dryer's door and the washer's door ring; the washer's drum behind the ring is the machine's
    own, still or running."""
    m = Model("washer_stack")
    sx, sy = 1.26, 3.0
    m.box("metal_white", -0.49, 0.0, -0.48, 0.49, 0.495, 0.5)
    m.box("metal_white", -0.49, 0.505, -0.48, 0.49, 0.995, 0.5)
    m.box("metal_steel", -0.5, 0.495, -0.5, 0.5, 0.505, 0.5)
    m.box("metal_white", -0.5, 0.99, -0.5, 0.5, 1.0, 0.5)  # the top
    m.box("metal_dark", -0.49, 0.0, -0.47, 0.49, 0.02, 0.47)  # the foot
    for y in (0.43, 0.93):  # the control strips with a dial and buttons
        m.box("metal_steel", -0.47, y, -0.49, 0.47, y + 0.05, -0.48)
        m.cylinder("metal_dark", (0.3, y + 0.025, -0.5), 0.06, 0.06, 0.02, axis="z", seg=12,
                   squash=sx / sy)
        for i in range(3):
            x = -0.38 + i * 0.09
            m.box("light_neon_blue" if i == 0 else "plain_black", x, y + 0.015, -0.495,
                  x + 0.05, y + 0.035, -0.49)
    r = 0.45 / sx  # the doors' rings, 0.9 across
    m.annulus("metal_steel", (0, 0.25, -0.52), 0.378 / sx, r, 0.04, axis="z", seg=24,
              squash=sx / sy)
    m.annulus("metal_steel", (0, 0.72, -0.52), 0.33 / sx, 0.4 / sx, 0.04, axis="z", seg=24,
              squash=sx / sy)
    m.cylinder("glass_dark", (0, 0.72, -0.51), 0.33 / sx, 0.33 / sx, 0.02, axis="z", seg=24,
               squash=sx / sy)
    return m


def bar_chair(name, seat, frame):
    """A tall chair that tips over: four legs with a foot rail, the seat on top (where the bottle
    lands) and its back rising behind the bottle's path."""
    m = Model(name)
    for sx_ in (-1, 1):
        for sz in (-1, 1):
            x, z = sx_ * 0.42, sz * 0.4
            m.box(frame, x - 0.035, 0, z - 0.035, x + 0.035, 0.9, z + 0.035)
    m.box(frame, -0.42, 0.3, -0.41, 0.42, 0.34, -0.39)  # the foot rails
    m.box(frame, -0.42, 0.3, 0.39, 0.42, 0.34, 0.41)
    m.box(frame, -0.43, 0.3, -0.4, -0.41, 0.34, 0.4)
    m.box(frame, 0.41, 0.3, -0.4, 0.43, 0.34, 0.4)
    m.box(frame, -0.48, 0.86, -0.46, 0.48, 0.9, 0.46)
    m.box(seat, -0.5, 0.9, -0.48, 0.5, 1.0, 0.48)  # the cushion
    for x in (-0.42, 0.42):
        m.box(frame, x - 0.035, 1.0, 0.34, x + 0.035, 1.6, 0.42)  # the back's posts
    m.box(seat, -0.46, 1.3, 0.33, 0.46, 1.62, 0.43)
    return m


model("chair_bar_red")(lambda: bar_chair("chair_bar_red", "fabric_red", "wood_walnut"))
model("chair_bar_teal")(lambda: bar_chair("chair_bar_teal", "fabric_teal", "wood_oak"))


@model("vacuum_canister")
def vacuum_canister():
    """A canister vacuum cleaner (drawn for 0.6 x 0.4 x 0.4): the body on wheels with its
    carrying handle and the hose down to the floor nozzle beside it."""
    m = Model("vacuum_canister")
    sx, sy = 0.6, 0.4
    m.box("metal_red", -0.46, 0.12, -0.44, 0.42, 0.85, 0.44)
    m.cylinder("metal_red", (-0.02, 0.85, -0.44), 0.44, 0.44, 0.88, axis="z", seg=16,
               squash=0.15 / 0.44)  # the rounded top
    m.box("metal_dark", -0.5, 0.08, -0.46, 0.46, 0.2, 0.46)  # the bumper
    m.box("metal_dark", -0.2, 0.98, -0.06, 0.2, 1.0, 0.06)  # the handle
    m.cylinder("metal_steel", (0.3, 0.62, -0.45), 0.09, 0.09, 0.04, axis="z", seg=12,
               squash=sx / sy)  # the hose socket
    for x in (-0.3, 0.25):
        wheel(m, "plain_rubber", "metal_steel", x, -0.5, 0.06, 0.05, sx, sy)
    # The hose: from the socket down past the body's side to the nozzle's neck.
    beam(m, "metal_dark", (0.32, 0.62), (0.62, 0.5), 0.02, -0.47, -0.41, sx, sy)
    beam(m, "metal_dark", (0.62, 0.5), (0.78, 0.2), 0.02, -0.47, -0.41, sx, sy)
    return m


@model("vacuum_nozzle")
def vacuum_nozzle():
    """The floor nozzle of the vacuum cleaner: a low head with its brush strip and the neck."""
    m = Model("vacuum_nozzle")
    m.box("metal_dark", -0.5, 0.0, -0.5, 0.5, 0.7, 0.5)
    m.box("plain_black", -0.48, 0.0, -0.51, 0.48, 0.2, -0.5)
    m.box("metal_steel", -0.5, 0.7, -0.5, 0.5, 1.0, 0.5)
    return m


# ---------------------------------------------------------------- finish rooms
def finish_banner(m, post, a, b):
    """Two posts and a checkered banner between them, high behind the finish table."""
    for sx in (-0.46, 0.46):
        m.box(post, sx - 0.03, 0, 0.3, sx + 0.03, 0.9, 0.4)
    for i in range(12):
        for j in range(2):
            x0, y0 = -0.43 + i * 0.0717, 0.78 + j * 0.06
            m.box(a if (i + j) % 2 else b, x0, y0, 0.32, x0 + 0.0717, y0 + 0.06, 0.34)


@model("finish_house")
def finish_house():
    m = Model("finish_house")
    finish_banner(m, "wood_white", "plain_black", "fabric_check_white")
    colors = ["fabric_red", "fabric_blue", "fabric_mustard", "fabric_green", "fabric_pink"]
    for i in range(9):  # bunting under the banner
        x = -0.42 + i * 0.105
        m.face(colors[i % len(colors)], [(x, 0.76, 0.3), (x + 0.09, 0.76, 0.3),
                                         (x + 0.045, 0.69, 0.3)], [(0, 0, -1)] * 3)
    for i, (x, y) in enumerate(((-0.46, 0.98), (-0.38, 1.02), (0.4, 0.99), (0.47, 0.94))):
        m.sphere(colors[i], (x, y, 0.36), (0.05, 0.05, 0.05), seg=10, rings=6)
        m.box("plain_white", x - 0.002, 0.6, 0.36, x + 0.002, y - 0.04, 0.362)
    return m


@model("finish_park")
def finish_park():
    m = Model("finish_park")
    finish_banner(m, "wood_oak", "plain_black", "fabric_check_white")
    for sx in (-0.46, 0.46):  # flower crowns on the posts
        for i in range(6):
            a = 2 * math.pi * i / 6
            m.sphere(("plain_flower_red", "plain_flower_yellow")[i % 2],
                     (sx + math.cos(a) * 0.03, 0.92 + math.sin(a) * 0.02, 0.33), 0.02,
                     seg=6, rings=3)
    for sx in (-0.3, 0.3):
        m.box("metal_steel", sx - 0.005, 0.6, 0.4, sx + 0.005, 1.02, 0.41)
        m.face("fabric_red" if sx < 0 else "fabric_blue",
               [(sx, 1.02, 0.4), (sx + 0.1, 0.98, 0.4), (sx, 0.94, 0.4)], [(0, 0, -1)] * 3)
    return m


@model("finish_nyc")
def finish_nyc():
    m = Model("finish_nyc")
    finish_banner(m, "metal_dark", "plain_black", "light_white")
    m.box("metal_dark", -0.5, 0.9, 0.33, 0.5, 0.93, 0.4)
    for x0, x1, y0, y1 in ((-0.46, 0.46, 0.72, 0.735), (-0.46, 0.46, 0.905, 0.915)):
        m.box("light_neon_pink", x0, y0, 0.3, x1, y1, 0.31)
    for sx in (-0.46, 0.46):
        m.box("light_neon_blue", sx - 0.008, 0.1, 0.29, sx + 0.008, 0.9, 0.3)
    return m


def finish_table(name, top, legs, trophy=True):
    m = table(name, top, legs=legs)
    if trophy:
        m.box("plain_gold", -0.06, 1.0, 0.34, 0.06, 1.05, 0.46)
        m.cylinder("plain_gold", (0, 1.05, 0.4), 0.02, 0.02, 0.15, seg=8)
        m.cylinder("plain_gold", (0, 1.2, 0.4), 0.03, 0.09, 0.14, seg=12)
        for sx in (-1, 1):
            m.cylinder("plain_gold", (sx * 0.09, 1.28, 0.4), 0.02, 0.02, sx * 0.04, axis="x",
                       seg=6)
    return m


model("finish_table_house")(lambda: finish_table("finish_table_house", "fabric_check_red",
                                                 "wood_white"))
model("finish_table_park")(lambda: finish_table("finish_table_park", "wood_oak", "wood_walnut"))
model("finish_table_nyc")(lambda: finish_table("finish_table_nyc", "metal_steel", "metal_dark"))


def write_all(directory):
    os.makedirs(directory, exist_ok=True)
    for name, build in sorted(MODELS.items()):
        build().write(directory)
    with open(os.path.join(directory, "catalogue.json"), "w") as f:
        json.dump({"pieces": CATALOGUE}, f, indent=1, sort_keys=True)
        f.write("\n")


# Piece names (the colliders' names in the rooms) to their variants; "<world>/<name>" wins in
# that world; "@thin" and "@tall" name the variants for pieces of those proportions.
CATALOGUE = {
    "table": ["table_oak", "table_walnut", "table_white", "table_cloth"],
    "coffee_table": ["table_walnut", "table_oak"],
    "side_table": ["table_white", "table_oak"],
    "desk": ["desk_oak", "desk_white"],
    "sofa": ["sofa_red", "sofa_blue", "sofa_green", "sofa_mustard"],
    "cabinet": ["cabinet_oak", "cabinet_teal"],
    "counter": ["counter_white", "counter_green"],
    "kitchen_counter": ["counter_white", "counter_green"],
    "dresser": ["dresser_walnut", "dresser_white"],
    "chest": ["chest_wood", "dresser_walnut"],
    "basket": ["basket_wicker"],
    "bookcase": ["bookcase_oak", "bookcase_white"],
    "fridge_top": ["fridge_white", "fridge_mint"],
    "wardrobe": ["wardrobe_oak", "wardrobe_white"],
    "washer": ["washer_white"],
    "piano": ["piano_black", "piano_walnut"],
    "bed": ["bed_blue", "bed_pink"],
    "ottoman": ["ottoman_purple", "ottoman_mustard"],
    "bench": ["bench_pine", "bench_oak"],
    "stool": ["stool_wood", "stool_red"],
    "plant_pot": ["plant_pot"],
    "lamp_stand": ["lamp_table"],
    "shelf": ["shelf_oak", "shelf_white"],
    "wall_shelf": ["shelf_oak", "shelf_white"],
    "high_shelf": ["shelf_white", "shelf_oak"],
    "top_shelf": ["shelf_oak"],
    "cupboard": ["shelf_white"],
    "awning": ["awning_striped"],
    "balcony": ["grate_metal"],
    "fire_escape": ["grate_metal"],
    "scaffold_top": ["board_pine"],
    "pergola_top": ["board_pine"],
    "tree_branch": ["branch_leafy"],
    "*@thin": ["board_red", "board_teal", "board_pine"],
    "*": ["cabinet_oak", "dresser_walnut"],
    "*@tall": ["bookcase_oak", "wardrobe_oak"],
    "park/bench": ["park_bench_green", "park_bench_wood"],
    "nyc/bench": ["street_bench_dark"],
    "house/table@tall": ["bookcase_white"],
    "house/finish_table": ["finish_table_house"],
    "park/finish_table": ["finish_table_park"],
    "nyc/finish_table": ["finish_table_nyc"],
    "finish_table": ["finish_table_house"],
    "picnic_table": ["picnic_table"],
    "park/table": ["picnic_table", "grill_table"],
    "grill_table": ["grill_table"],
    "hedge": ["hedge_box", "hedge_flowers"],
    "hedge_tall": ["hedge_box", "hedge_flowers"],
    "planter": ["planter_wood", "planter_stone"],
    "trash_can": ["trash_can_green"],
    "park/bin": ["bin_wire"],
    "bin": ["bin_street"],
    "tree_stump": ["tree_stump"],
    "fountain": ["fountain"],
    "cart": ["food_cart"],
    "kiosk": ["kiosk_park"],
    "mailbox": ["mailbox"],
    "pergola": ["pergola"],
    "phone_box": ["phone_box"],
    "sandbox_edge": ["sandbox"],
    "slide_top": ["slide"],
    "stone": ["stone"],
    "crate": ["crate_wood", "crate_milk", "box_cardboard"],
    "crates": ["crates_stack"],
    "dumpster": ["dumpster_green", "dumpster_blue"],
    "barrier": ["barrier_concrete", "barrier_police"],
    "hydrant": ["hydrant"],
    "bollard": ["bollard"],
    "taxi_roof": ["taxi"],
    "car_roof": ["car_blue", "car_red"],
    "van_roof": ["van_white", "van_orange"],
    "truck_box": ["truck_box"],
    "newsstand": ["newsstand"],
    "bus_stop": ["bus_stop"],
    "scaffold": ["scaffold"],
    "fire_escape@tall": ["fire_escape"],
    "wall_shelf@tall": ["bookcase_oak", "bookcase_white"],
    "billboard_foot": ["billboard"],
    "kiosk_roof": ["kiosk_news"],
    "street_lamp_base": ["street_lamp_base"],
    "park/*": ["planter_wood", "hedge_box"],
    "nyc/*": ["crate_wood", "dumpster_green"],
    "park/*@tall": ["hedge_box"],
    "nyc/*@tall": ["van_white", "kiosk_news"],
    # The reactive props, by their kind in the room files (see world/PropModel.h).
    "prop/roomLamp": ["prop_lamp_brass", "prop_lamp_vase"],
    "prop/roomMicrowave": ["prop_microwave"],
    "prop/roomLoudspeaker": ["prop_speaker_walnut", "prop_speaker_black"],
    "prop/kitchenStove": ["prop_stove_white", "prop_stove_steel"],
    "prop/waterCooler": ["prop_water_cooler"],
    "prop/candyMachine": ["prop_candy_machine"],
    "prop/paintingInteractive": ["prop_painting_sea", "prop_painting_fruit"],
    "prop/roomToaster": ["prop_toaster_steel", "prop_toaster_red"],
    "prop/deskFan": ["prop_fan_white", "prop_fan_blue"],
    "prop/colliderAnimator": ["prop_pouf_pink", "prop_pouf_teal"],
    "prop/surprizeBox": ["prop_gift_blue", "prop_gift_pink"],
    "prop/roomObject": ["crate_wood", "box_cardboard", "crate_milk"],
    "prop/parkMushroom": ["prop_mushroom_red", "prop_mushroom_brown"],
    "prop/parkMushroom.stem": ["prop_mushroom_stem"],
    "prop/parkTrampoline": ["prop_trampoline_blue", "prop_trampoline_green"],
    "prop/parkGrill": ["prop_grill_kettle"],
    "prop/parkBirdhouse": ["prop_birdhouse"],
    "prop/parkMailbox": ["prop_mailbox"],
    "prop/parkParasol": ["prop_parasol_pole"],
    "prop/parkLamp": ["prop_lantern_post", "lamp_park"],
    "prop/woodAxe": ["tree_stump"],
    "prop/wheelBarrow": ["prop_barrow"],
    "prop/garbageCan": ["prop_can_steel", "prop_can_green"],
    "prop/fireHydrant": ["hydrant", "prop_hydrant_yellow"],
    "prop/fireGrill": ["prop_fire_barrel", "prop_fire_barrel_dark"],
    "prop/teleport": ["prop_portal_purple", "prop_portal_blue"],
    # The movers, cars and boards, by their kind in the room files: a shelf hanging on ropes in
    # the house, a builder's cradle in the street.
    "prop/lawnMover": ["prop_mower_red", "prop_mower_green"],
    "prop/skateboardMover": ["prop_skateboard_teal", "prop_skateboard_red"],
    "prop/copCar": ["prop_police_car"],
    "prop/monsterCar": ["prop_monster_truck_orange", "prop_monster_truck_green"],
    "prop/horizontalMover": ["prop_shelf_hanging_oak", "prop_shelf_hanging_white"],
    "prop/verticalMover": ["prop_shelf_hanging_oak", "prop_shelf_hanging_white"],
    "prop/shelfObject": ["prop_shelf_hanging_oak", "prop_shelf_hanging_white"],
    "nyc/prop/horizontalMover": ["prop_cradle"],
    "nyc/prop/verticalMover": ["prop_cradle"],
    "nyc/prop/shelfObject": ["prop_cradle"],
    # The house's moving pieces dressed from their colliders.
    "washing_machine": ["washer_stack"],
    "chair": ["chair_bar_red", "chair_bar_teal"],
    "vacuum_cleaner": ["vacuum_canister"],
    "vacuum_hand": ["vacuum_nozzle"],
}


def main():
    if "--check" in sys.argv:
        import tempfile
        import filecmp
        with tempfile.TemporaryDirectory() as tmp:
            write_all(tmp)
            names = sorted(os.listdir(tmp))
            same = sorted(n for n in os.listdir(ROOT) if n.endswith((".obj", ".mtl", ".json")))
            if names != same:
                print("make_models: assets/models has other files than a fresh run writes")
                return 1
            _, mismatch, errors = filecmp.cmpfiles(tmp, ROOT, names, shallow=False)
            if mismatch or errors:
                print("make_models: out of date: " + ", ".join(mismatch + errors))
                return 1
        return 0
    write_all(ROOT)
    return 0


if __name__ == "__main__":
    sys.exit(main())
