#!/usr/bin/python3
"""Composes a sample room from the library (terrain with its grass worked out by the game's grass
rule, the back texture, spikes, scenery and objects) into one PNG, for reviewing how the pieces
join and how they look together. Development tool (python3-gi, gir1.2-rsvg-2.0, python3-gi-cairo).
Usage: tools/room_preview.py [--out room.png] [--scale 1]"""
import argparse
import os

import cairo
import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "art")
CELL = 70

# ground shapes per cell: '.' empty, '#' RC1, 'I' ADV_RC, '/' TR1, '\\' TR2, 'h' RH2, 'H' RH1,
# 'p' TP1, 'q' TP2, 'r' TP3, 's' TP4, 'a' TR3 (ceiling, solid top right), 'b' TR4, 'u' TH1, 'v' TH2
ROOM = [
    "#........#",
    "#........#",
    "#........#",
    "#........#",
    "#.....u/##",
    "#.h##.####",
    "###IIF####",
]
SPIKES = {(4, 5): None, (5, 5): "Spikes_RH2", (3, 6): None}
TEXTURE = {(5, 5): "RV2", (5, 6): None}
CODES = {"F": 0, "#": 1, "I": 34, "/": 6, "\\": 7, "h": 5, "H": 4, "p": 10, "q": 11, "r": 12, "s": 13,
         "a": 8, "b": 9, "u": 18, "v": 19}
NAMES = {1: "RC1", 34: "RC1", 4: "RH1", 5: "RH2", 6: "TR1", 7: "TR2", 8: "TR3", 9: "TR4",
         10: "TP1", 11: "TP2", 12: "TP3", 13: "TP4", 18: "TH1", 19: "TH2"}
LEFT = {0: -1, 34: -1, 5: 1, 6: 2, 7: 0, 10: 1, 11: 0, 18: 2, 19: 1}
RIGHT = {0: -1, 34: -1, 5: 1, 6: 0, 7: 2, 10: 0, 11: 1, 18: 1, 19: 2}
GRASS = {1: ["Grass_RC1_3", "Grass_RC1_4", "Grass_RC1_1", "Grass_RC1_2", "Grass_RC1_5"],
         5: ["Grass_RC5_1", "Grass_RC5_2", "Grass_RC5_3", "Grass_RC5_4", "Grass_RC5_5"],
         6: ["Grass_TR1_1", "Grass_TR1_2"], 7: ["Grass_TR2_1", "Grass_TR2_2"],
         10: ["Grass_TP1_1", "Grass_TP1_2", "Grass_TP1_3"], 11: ["Grass_TP2_1", "Grass_TP2_2", "Grass_TP2_3"],
         18: ["Grass_TH1_1", "Grass_TH1_2"], 19: ["Grass_TH2_1", "Grass_TH2_2"]}


def shape_at(c, r):
    if 0 <= r < len(ROOM) and 0 <= c < len(ROOM[0]):
        return CODES.get(ROOM[r][c], 0)
    return 0


def lvl(table, s):
    return table.get(s, 0)


def grass_of(c, r):
    """The game's grass rule for the ground tile at (c, r): picture name or None."""
    s = shape_at(c, r)
    if s in (0, 34):
        return None
    lv, rv = lvl(LEFT, s), lvl(RIGHT, s)
    gshape = 1 if lv == 0 and rv == 0 else s
    if gshape == 1 and (shape_at(c, r - 1) != 0 or r == 0):
        return None
    n = shape_at
    if rv == 0:
        rt = (lvl(LEFT, n(c + 1, r - 1)) != 2) if n(c + 1, r - 1) else (lvl(LEFT, n(c + 1, r)) != 0)
    elif rv == 1:
        rt = lvl(LEFT, n(c + 1, r)) != 1
    else:
        rt = (lvl(LEFT, n(c + 1, r)) != 2) if n(c + 1, r) else (lvl(LEFT, n(c + 1, r + 1)) != 0)
    if lv == 0:
        lt = (lvl(RIGHT, n(c - 1, r - 1)) != 2) if n(c - 1, r - 1) else (lvl(RIGHT, n(c - 1, r)) != 0)
    elif lv == 1:
        lt = lvl(RIGHT, n(c - 1, r)) != 1
    else:
        lt = (lvl(RIGHT, n(c - 1, r)) != 2) if n(c - 1, r) else (lvl(RIGHT, n(c - 1, r + 1)) != 0)
    table = {1: (4, 0, 1, None), 5: (4, 2, 3, None), 6: (1, 1, 0, 0), 7: (1, 0, 1, 0),
             10: (1, 1, 2, 0), 11: (2, 2, 1, 0), 18: (1, 1, 0, 0), 19: (1, 0, 1, 0)}
    if gshape not in table:
        return None
    both, left, right, none = table[gshape]
    if lt and rt:
        v = both
    elif lt:
        v = left
    elif rt:
        v = right
    else:
        v = none if none is not None else ((2 if c % 2 == 0 else 3) if gshape == 1 else (0 if c % 2 == 0 else 1))
    return GRASS[gshape][v]


class Lib:
    def __init__(self):
        self.cache = {}

    def draw(self, cr, name, x, y, scale=1.0, layer=None, flip=False):
        if name not in self.cache:
            h = Rsvg.Handle.new_from_file(os.path.join(ART, name + ".svg"))
            _, _, _, _, _, vb = h.get_intrinsic_dimensions()
            self.cache[name] = (h, vb)
        h, vb = self.cache[name]
        cr.save()
        cr.translate(x, y)
        if flip:
            cr.scale(-1, 1)
        cr.scale(scale, scale)
        vp = Rsvg.Rectangle()
        vp.x, vp.y, vp.width, vp.height = vb.x, vb.y, vb.width, vb.height
        if layer:
            h.render_layer(cr, layer, vp)
        else:
            h.render_document(cr, vp)
        cr.restore()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="room.png")
    ap.add_argument("--scale", type=float, default=1.0)
    a = ap.parse_args()
    W, H = 700, 525
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(W * a.scale), int(H * a.scale))
    cr = cairo.Context(surf)
    cr.scale(a.scale, a.scale)
    lib = Lib()
    art = set(n[:-4] for n in os.listdir(ART))

    def has(n):
        return n in art

    # background: sky, clouds, tree rows
    if has("BcgSky"):
        lib.draw(cr, "BcgSky", 0, 0)
        for name, x, y in (("BcgCloud_1", 130, 75), ("BcgCloud_2", 395, 150), ("BcgCloud_3", 575, 75)):
            if has(name):
                lib.draw(cr, name, x, y)
        if has("BcgTreesBack"):
            for i in range(3):
                lib.draw(cr, "BcgTreesBack", 350 * i - 120, 215)
        if has("BcgTreesFront"):
            for i in range(2):
                lib.draw(cr, "BcgTreesFront", 700 * i - 200, 260)
    else:
        cr.set_source_rgb(0.77, 0.92, 1)
        cr.paint()
    cr.translate(0, 18)   # the room's first row sits 18 px below the top of the viewport
    # Ground_Back: texture with its edge parts
    tex = "GroundTexture"
    if has(tex):
        h = Rsvg.Handle.new_from_file(os.path.join(ART, tex + ".svg"))
        _, _, _, _, _, vb = h.get_intrinsic_dimensions()
        img = cairo.ImageSurface(cairo.FORMAT_ARGB32, int(vb.width), int(vb.height))
        c2 = cairo.Context(img)
        vp = Rsvg.Rectangle()
        vp.x, vp.y, vp.width, vp.height = 0, 0, vb.width, vb.height
        h.render_document(c2, vp)
        for (c, r), edge in TEXTURE.items():
            cr.save()
            cr.rectangle(c * CELL, r * CELL, CELL, CELL)
            pat = cairo.SurfacePattern(img)
            pat.set_extend(cairo.EXTEND_REPEAT)
            pat.set_filter(cairo.FILTER_NEAREST)
            cr.set_source(pat)
            cr.fill()
            cr.restore()
            if edge:
                lib.draw(cr, f"GroundBack_{edge}_{(c + r) % 3 + 1}", c * CELL, r * CELL)
    # Static_Back decorations, Dynamic_Back objects
    deco = [("Tree_1", 300, 350), ("Bush_2", 200, 350), ("Bush_5", 110, 420), ("WoodenArrow", 530, 280)]
    for name, x, y in deco:
        if has(name):
            lib.draw(cr, name, x, y)
    for name, x, y in (("StarItem", 280, 150), ("StarItem", 330, 120), ("StarItem", 380, 150),
                       ("StarItem", 440, 300)):
        if has(name):
            lib.draw(cr, name, x, y, layer="#f1")
    islands = [(180, 230), (420, 200)]
    if has("ExitArc"):
        ex, ey = 600, 280 - 70
        for part in ("ExitDoorLeft", "ExitDoorRight"):
            lib.draw(cr, part, ex, ey, layer="#f1")
        lib.draw(cr, "ExitArc", ex, ey)
    # Ground_Front, then Grass
    for r, row in enumerate(ROOM):
        for c, ch in enumerate(row):
            s = CODES.get(ch, 0)
            if s:
                name = f"Ground_RC1_{(c + r) % 3 + 1}" if s in (1, 34) else f"Ground_{NAMES[s]}_1"
                lib.draw(cr, name, c * CELL, r * CELL)
    for r, row in enumerate(ROOM):
        for c, ch in enumerate(row):
            gname = grass_of(c, r)
            if gname:
                lib.draw(cr, gname, c * CELL, r * CELL)
    for (c, r), name in SPIKES.items():
        if name:
            lib.draw(cr, name, c * CELL, r * CELL)
    # Dynamic_Front
    if has("HeroSprite"):
        lib.draw(cr, "HeroSprite", 160, 420 - 29)
    if has("IslandSprite"):
        for x, y in islands:
            lib.draw(cr, "IslandSprite", x, y)
    if has("ChestSprite"):
        cx, cy = islands[0][0], islands[0][1] - 34 - 35
        lib.draw(cr, "ChestTopSprite", cx, cy - 22, layer="#f1")
        lib.draw(cr, "ChestSprite", cx, cy + 8)
    surf.write_to_png(a.out)
    print(a.out)


if __name__ == "__main__":
    main()
