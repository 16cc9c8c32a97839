#!/usr/bin/python3
"""Writes a level document (levels/Level_N.xml) from a compact text of its rooms and prints the
document's totals (tiles by code, stacked cells, cells ending in a dash, objects per room, joints,
stars, decorations by picture, the wall rooms the wall builder adds) to compare with the level's
plan. Authoring aid; the XML it writes is committed, and the level checker judges it.

Usage: tools/levels/level_text.py SOURCE.txt [--out levels/Level_N.xml] [--summary] [--rooms-cpp]
                                 [--row-cpp N]
--rooms-cpp prints the rooms and wall rooms of the document as the C++ of a checker row (tools/
levels/LevelExpectations.h), for review against the plan; the level totals are written by hand.
--row-cpp N prints the whole row of level N, totals included, for a level that has no plan to
type them from (its own counts are its row).

Source text, one statement per line ('#' starts a comment):
  map COLS ROWS BACKGROUND LEVELTIME
  room COL ROW [selected] [disabled] [hidden] [focus]
  t TOKEN x10                  one tile row of the room, top row first, seven per room
  obj CLASS X Y [@LABEL] [name=value ...]
  deco PICTURE X Y [fh=1] [smooth=1]
Object settings: a level variable by name (every variable left out takes the default below),
fh= / fv= for the flips, rot= for the rotation, j=ID:LABEL for a joint to the object labelled
@LABEL (several in the order written). Layers are written in the order in which the room names
them first; objects keep their order. Ids are given in document order from 1.
"""
import argparse
import os
import re
import sys
from collections import Counter, OrderedDict

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
ART = os.path.join(ROOT, "assets", "art")
COLS, ROWS = 10, 7

B, N = "boolean", "number"
# class: (layer, flip kind, rotation, [(variable, type, default)])
CLASSES = {
    "Hero": ("Dynamic_Front", "h", False, []),
    "Exit": ("Dynamic_Back", "", False, [("stars", N, None)]),
    "Chest": ("Dynamic_Front", "", False, []),
    "Star": ("Dynamic_Back", "", False, []),
    "Key": ("Dynamic_Back", "", False, []),
    "CheckPoint": ("Dynamic_Back", "", False, [("active", B, "0")]),
    "Cloud": ("Dynamic_Front", "", False, [("lifeTime", N, None), ("pauseTime", N, None)]),
    "Island": ("Dynamic_Front", "", False,
               [("isVertical", B, "0"), ("invertDirection", B, "0"), ("enableBraking", B, "0"),
                ("maxSpeed", N, "100"), ("edgeDelay", N, "0"), ("leftEdge", N, "140"),
                ("rightEdge", N, "140"), ("enableMovement", B, "1"), ("enableHotUpdate", B, "0")]),
    "Spider": ("Dynamic_Front", "", False,
               [("hasHorns", B, "0"), ("invertDirection", B, "0"), ("enableMove", B, "1"),
                ("leftEdge", N, "100"), ("rightEdge", N, "100"), ("enablePause", B, "0"),
                ("minPause", N, "2"), ("maxPause", N, "4"), ("minDelay", N, "5"), ("maxDelay", N, "8")]),
    "SpiderOnWeb": ("Dynamic_Front", "", False, [("length", N, None), ("isLifted", B, "0")]),
    "Bat": ("Dynamic_Front", "h", False,
            [("hasHorns", B, "0"), ("enableFlying", B, "1"), ("verticalMode", B, "0"),
             ("invertDirection", B, "0"), ("flyingSpeed", N, "100"), ("edgeDelay", N, "10"),
             ("leftEdge", N, "100"), ("rightEdge", N, "100")]),
    "Spitter": ("Dynamic_Front", "hv", False,
                [("delay", N, "60"), ("amount", N, "1"), ("hasHorns", B, "0"), ("isVertical", B, "0"),
                 ("spitAtStart", B, "0"), ("noseSpikes", B, "optional")]),
    "Spike": ("Dynamic_Front", "", True, []),
    "SpikeBall": ("Dynamic_Front", "", False,
                  [("maxSpeed", N, "300"), ("reactionDelay", N, "0"), ("useHotUpdate", B, "0"),
                   ("useHotAwake", B, "1"), ("isSleeping", B, "0"), ("useRespawn", B, "0"),
                   ("lockMoving", B, "0")]),
    "Door": ("Dynamic_Back", "", False, [("hasLock", B, "0"), ("horisontal", B, "0"), ("opened", B, "0")]),
    "Lever": ("Dynamic_Front", "", True, [("flip", B, None)]),
    "Button": ("Dynamic_Front", "", False, []),
    "Elevator": ("Dynamic_Front", "h", False,
                 [("isLifted", B, None), ("hasLever", B, "1"), ("flipLever", B, "0"), ("railToBack", B, "0"),
                  ("maxSpeed", N, "150"), ("weight", N, None)]),
    "Platform": ("Dynamic_Back", "h", False, [("opened", B, "1"), ("autoHide", B, "0"), ("hideSpeed", N, "50")]),
    "Saw": ("Dynamic_Back", "", False,
            [("isVertical", B, "0"), ("invertDirection", B, "0"), ("enableBraking", B, "1"),
             ("maxSpeed", N, "100"), ("edgeDelay", N, "0"), ("leftEdge", N, "35"), ("rightEdge", N, "35"),
             ("active", B, "1")]),
    "Spring": ("Dynamic_Front", "", False, [("angle", N, "0"), ("power", N, "700")]),
    "Box": ("Dynamic_Front", "", True, []),
}
DECORATIONS = ["Bush_%d" % i for i in range(1, 7)] + ["Tree_%d" % i for i in range(1, 5)] + \
    ["Palm_%d" % i for i in range(1, 5)] + ["WoodenArrow"] + ["WoodenArrow_%d" % i for i in range(2, 5)]


def fail(line_no, what):
    sys.exit("line %d: %s" % (line_no, what))


def picture_size(name):
    with open(os.path.join(ART, name + ".svg"), encoding="utf-8") as f:
        head = f.read(400)
    m = re.search(r'width="(\d+)" height="(\d+)"', head)
    return m.group(1), m.group(2)


def codes_of(token):
    return [] if token == "*" else [c for c in token.split("-") if c]


def parse(path):
    level = {"rooms": []}
    room = None
    for no, raw in enumerate(open(path, encoding="utf-8"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        words = line.split()
        kind = words[0]
        if kind == "map":
            level.update(cols=int(words[1]), rows=int(words[2]), background=words[3], time=words[4])
        elif kind == "room":
            room = {"col": int(words[1]), "row": int(words[2]), "flags": set(words[3:]), "tiles": [], "objects": []}
            level["rooms"].append(room)
        elif kind == "t":
            if len(words) != 11:
                fail(no, "a tile row holds 10 tokens")
            room["tiles"].append(words[1:])
        elif kind in ("obj", "deco"):
            o = {"deco": kind == "deco", "cls": words[1], "x": int(words[2]), "y": int(words[3]),
                 "set": OrderedDict(), "joints": [], "label": None, "line": no}
            if o["deco"] and o["cls"] not in DECORATIONS:
                fail(no, "no decoration " + o["cls"])
            if not o["deco"] and o["cls"] not in CLASSES:
                fail(no, "no class " + o["cls"])
            for w in words[4:]:
                if w.startswith("@"):
                    o["label"] = w[1:]
                elif w.startswith("j="):
                    jid, other = w[2:].split(":")
                    o["joints"].append((int(jid), other))
                else:
                    k, v = w.split("=", 1)
                    o["set"][k] = v
            room["objects"].append(o)
        else:
            fail(no, "unknown statement " + kind)
    for r in level["rooms"]:
        if len(r["tiles"]) != ROWS:
            sys.exit("room %d,%d: %d tile rows" % (r["col"], r["row"], len(r["tiles"])))
    return level


def layer_of(o):
    return "Static_Back" if o["deco"] else CLASSES[o["cls"]][0]


def write(level, out):
    next_id = 1
    labels = {}
    for r in level["rooms"]:
        for o in r["objects"]:
            o["id"] = next_id
            next_id += 1
            if o["label"]:
                if o["label"] in labels:
                    fail(o["line"], "label used twice")
                labels[o["label"]] = o
    for r in level["rooms"]:
        for o in r["objects"]:
            for jid, other in o["joints"]:
                if other not in labels:
                    fail(o["line"], "no object @" + other)
                back = [j for j, lab in labels[other]["joints"] if j == jid and lab == o["label"]]
                if not back:
                    fail(o["line"], "joint %d is not written on @%s back to this object" % (jid, other))

    x = ['<?xml version="1.0" encoding="utf-8"?>',
         '<map cols="%d" rows="%d" commonBackground="%s">' % (level["cols"], level["rows"], level["background"]),
         '  <settings levelTime="%s"/>' % level["time"]]
    for r in sorted(level["rooms"], key=lambda r: (r["col"], r["row"])):
        x.append('  <room background="None" name="room_%d_%d" col="%d" row="%d" selected="%d">' %
                 (r["col"], r["row"], r["col"], r["row"], "selected" in r["flags"]))
        x.append("    <tiles>")
        for row in r["tiles"]:
            x.append('      <row string="%s"/>' % "".join(t + " " for t in row))
        x.append("    </tiles>")
        layers = OrderedDict()
        for o in r["objects"]:
            layers.setdefault(layer_of(o), []).append(o)
        if not layers:
            x.append("    <layers/>")
        else:
            x.append("    <layers>")
            for name, objects in layers.items():
                x.append('      <layer name="%s" type="%s">' % (name, "sprites" if name == "Static_Back" else "objects"))
                for o in objects:
                    x.extend(object_xml(o, labels))
                x.append("      </layer>")
            x.append("    </layers>")
        x.append("    <variables>")
        x.append('      <variable name="settings.disabled" type="boolean" value="%d"/>' % ("disabled" in r["flags"]))
        x.append('      <variable name="settings.hidden" type="boolean" value="%d"/>' % ("hidden" in r["flags"]))
        x.append('      <variable name="settings.focusMode" type="number" value="%d"/>' % ("focus" in r["flags"]))
        x.append("    </variables>")
        x.append("  </room>")
    x.append("</map>")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(x) + "\n")


def object_xml(o, labels):
    s = dict(o["set"])
    cls = o["cls"]
    ind = "        "
    if o["deco"]:
        w, h = picture_size(cls)
        out = [ind + '<object name="%s" id="%d" className="%s" type="sprite_object" selected="0" smoothing="%s">' %
               (cls.lower(), o["id"], cls, s.pop("smooth", "0")),
               ind + '  <position x="%d" y="%d" rotation="0"/>' % (o["x"], o["y"]),
               ind + '  <dimensions exactSize="0" width="%s" scaleX="100" height="%s" scaleY="100"/>' % (w, h),
               ind + '  <flip horisontal="%s" vertical="0"/>' % s.pop("fh", "0")]
        if s:
            fail(o["line"], "a decoration takes only fh and smooth")
        return out + [ind + "</object>"]
    _, flips, rotated, variables = CLASSES[cls]
    out = [ind + '<object name="%s" id="%d" className="%s" type="physic_object" selected="0">' % (cls.lower(), o["id"], cls)]
    rot = s.pop("rot", "0")
    out.append(ind + ('  <position x="%d" y="%d" rotation="%s"/>' % (o["x"], o["y"], rot) if rotated
                      else '  <position x="%d" y="%d"/>' % (o["x"], o["y"])))
    if flips == "h":
        out.append(ind + '  <flip horisontal="%s"/>' % s.pop("fh", "0"))
    elif flips == "hv":
        out.append(ind + '  <flip horisontal="%s" vertical="%s"/>' % (s.pop("fh", "0"), s.pop("fv", "0")))
    if variables:
        out.append(ind + "  <variables>")
        for name, vtype, default in variables:
            value = s.pop(name, default)
            if value == "optional":
                continue
            if value is None:
                fail(o["line"], "%s needs %s" % (cls, name))
            out.append(ind + '    <variable name="%s" type="%s" value="%s"/>' % (name, vtype, value))
        out.append(ind + "  </variables>")
    if s:
        fail(o["line"], "%s has no %s" % (cls, ", ".join(s)))
    if o["joints"]:
        out.append(ind + "  <joints>")
        for jid, other in o["joints"]:
            out.append(ind + '    <joint id="%d" name="joint_%d" sync="0" objectID="%d"/>' % (jid, jid, labels[other]["id"]))
        out.append(ind + "  </joints>")
    return out + [ind + "</object>"]


def wall_rooms(level):
    cells = {(r["col"], r["row"]): r for r in level["rooms"]}

    def has(r, c, rr):
        return bool(codes_of(r["tiles"][rr][c]))

    walls = []
    for col in range(level["cols"]):
        for row in range(level["rows"]):
            if (col, row) in cells:
                continue
            n = 0
            up, down = cells.get((col, row - 1)), cells.get((col, row + 1))
            left, right = cells.get((col - 1, row)), cells.get((col + 1, row))
            n += sum(has(up, c, ROWS - 1) for c in range(COLS)) if up else 0
            n += sum(has(down, c, 0) for c in range(COLS)) if down else 0
            n += sum(has(left, COLS - 1, r) for r in range(ROWS)) if left else 0
            n += sum(has(right, 0, r) for r in range(ROWS)) if right else 0
            if n:
                walls.append((col, row, n))
    return walls


def tile_tally(level):
    """The level's tile totals: codes by count, filled cells, stacked cells, cells ending in a dash,
    tiles."""
    codes, cells, stacked, dashed, tiles = Counter(), 0, 0, 0, 0
    for r in level["rooms"]:
        for row in r["tiles"]:
            for t in row:
                c = codes_of(t)
                tiles += len(c)
                cells += bool(c)
                stacked += len(c) > 1
                dashed += bool(c) and t.endswith("-")
                codes.update(c)
    return codes, cells, stacked, dashed, tiles


def summary(level):
    print("rooms:")
    for r in sorted(level["rooms"], key=lambda r: (r["col"], r["row"])):
        count = sum(len(codes_of(t)) for row in r["tiles"] for t in row)
        objects = Counter(o["cls"] for o in r["objects"])
        print("  %d,%d %s tiles %d: %s" % (r["col"], r["row"], " ".join(sorted(r["flags"])), count,
                                           ", ".join("%s %d" % kv for kv in sorted(objects.items()))))
    codes, cells, stacked, dashed, tiles = tile_tally(level)
    everything = Counter(o["cls"] for r in level["rooms"] for o in r["objects"])
    joints = {j for r in level["rooms"] for o in r["objects"] for j, _ in o["joints"]}
    print("tiles %d in %d cells, stacked %d, ending in a dash %d" % (tiles, cells, stacked, dashed))
    by_material = Counter()
    for code, n in codes.items():
        by_material[code[0]] += n
    print("materials: " + ", ".join("%s %d" % kv for kv in sorted(by_material.items())))
    print("codes: " + ", ".join("%s %d" % kv for kv in sorted(codes.items())))
    print("objects %d (decorations %d); joints %s" % (sum(everything.values()),
          sum(n for c, n in everything.items() if c in DECORATIONS), sorted(joints)))
    print("classes: " + ", ".join("%s %d" % kv for kv in sorted(everything.items())))
    print("walls: " + ", ".join("%d,%d (%d)" % w for w in wall_rooms(level)))


def object_values(o):
    """The values the checker records of an object: level variables, flips, rotation, smoothing."""
    s = o["set"]
    if o["deco"]:
        return [("rotation", "0"), ("flip.horisontal", s.get("fh", "0")), ("flip.vertical", "0"),
                ("smoothing", s.get("smooth", "0"))]
    _, flips, rotated, variables = CLASSES[o["cls"]]
    out = [(name, s.get(name, default)) for name, _, default in variables if s.get(name, default) != "optional"]
    if "h" in flips:
        out.append(("flip.horisontal", s.get("fh", "0")))
    if "v" in flips:
        out.append(("flip.vertical", s.get("fv", "0")))
    if rotated:
        out.append(("rotation", s.get("rot", "0")))
    return out


def rooms_cpp(level, walls=True):
    print("      .rooms = {")
    for r in sorted(level["rooms"], key=lambda r: (r["col"], r["row"])):
        count = sum(len(codes_of(t)) for row in r["tiles"] for t in row)
        flags = "".join(", .%s = true" % {"selected": "selected", "disabled": "disabled", "hidden": "hidden",
                                          "focus": "focusMode"}[f] for f in sorted(r["flags"]))
        objects = Counter(o["cls"] for o in r["objects"])
        print("          {.col = %d, .row = %d%s, .tiles = %d," % (r["col"], r["row"], flags, count))
        wrapped("           .objects = ", ['{"%s", %d}' % kv for kv in sorted(objects.items())], 23)
        inst = [o for o in r["objects"] if object_values(o)]
        print("           .instances = {")
        for o in inst:
            if o["deco"]:
                args = '"%s"' % o["cls"] + (", true" if o["set"].get("fh") == "1" else "") + \
                    (", %s, true" % ("true" if o["set"].get("fh") == "1" else "false") if o["set"].get("smooth") == "1" else "")
                print("               deco(%s)," % args.replace(", true, false, true", ", false, true"))
            else:
                pairs = ['{"%s", "%s"}' % nv for nv in object_values(o)]
                line = '               {"%s", {' % o["cls"]
                for k, pair in enumerate(pairs):
                    piece = pair + ("," if k + 1 < len(pairs) else "}},")
                    if len(line) + len(piece) + 1 > 118:
                        print(line.rstrip())
                        line = "                " + " " * (len(o["cls"]) + 5)
                    line += piece + " "
                print(line.rstrip())
        print("           }},")
    print("      },")
    if walls:
        print("      .walls = {%s}," % ", ".join("{%d, %d, %d}" % w for w in wall_rooms(level)))


def wrapped(head, items, indent):
    """Prints `head{item, item, ...},` wrapped at 118 columns."""
    line = head + "{"
    for k, item in enumerate(items):
        piece = item + ("}," if k + 1 == len(items) else ",")
        if len(line) + len(piece) + 1 > 118:
            print(line.rstrip())
            line = " " * indent
        line += piece + " "
    print(line.rstrip() if items else line + "},")


def row_cpp(level, n):
    codes, cells, stacked, dashed, tiles = tile_tally(level)
    ends = {}
    for r in level["rooms"]:
        for o in r["objects"]:
            for jid, _ in o["joints"]:
                ends.setdefault(jid, set()).add((r["col"], r["row"]))
    objects = [o for r in level["rooms"] for o in r["objects"]]
    exit_stars = [o["set"].get("stars") for o in objects if o["cls"] == "Exit"]
    print("LevelExpectation level%d() {" % n)
    print("  return LevelExpectation{")
    print("      .level = %d," % n)
    print("      .cols = %d," % level["cols"])
    print("      .rows = %d," % level["rows"])
    print("      .levelTime = %s," % level["time"])
    print('      .commonBackground = "%s",' % level["background"])
    rooms_cpp(level, walls=False)
    print("      .joints = %d," % len(ends))
    print("      .crossRoomJoints = %d," % sum(len(rooms) > 1 for rooms in ends.values()))
    print("      .stars = %d," % sum(o["cls"] == "Star" for o in objects))
    print("      .exitStars = %s," % (exit_stars[0] if exit_stars else 0))
    print("      .decorations = %d," % sum(o["deco"] for o in objects))
    print("      .tiles = %d," % tiles)
    print("      .tileCells = %d," % cells)
    print("      .stackedCells = %d," % stacked)
    wrapped("      .codes = ", ['{"%s", %d}' % kv for kv in sorted(codes.items())], 16)
    wrapped("      .walls = ", ["{%d, %d, %d}" % w for w in wall_rooms(level)], 16)
    print("      .dashedCells = %d," % dashed)
    print("  };")
    print("}")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("source")
    p.add_argument("--out")
    p.add_argument("--summary", action="store_true")
    p.add_argument("--rooms-cpp", action="store_true")
    p.add_argument("--row-cpp", type=int, metavar="N")
    a = p.parse_args()
    level = parse(a.source)
    if a.out:
        write(level, a.out)
    if a.row_cpp:
        row_cpp(level, a.row_cpp)
    elif a.rooms_cpp:
        rooms_cpp(level)
    elif a.summary or not a.out:
        summary(level)


if __name__ == "__main__":
    main()
