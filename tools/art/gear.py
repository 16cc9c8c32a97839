"""Mechanisms and pickups of the levels: checkpoint, saw, box, lever, key, door, floor button,
heart, elevator, spring, sliding platform, the cloud's preview, the tutorial signs.

Registration points follow the objects' physics (px, y down):
- CheckPointColumn: the object's origin, 35 px above the floor (the foot of the post stands on
  y 35); CheckPointFlag is drawn for (0, -13) of the object, its origin on the pole's axis, so
  that mirroring it turns the flag round the pole. Frame 1 the lowered flag near the foot, frame
  2 the raised flag at the top of the pole.
- SawOuterSprite, SawInnerSprite, SawPreview: the saw's centre (cutting circle radius 40).
- BoxSprite, HeartSprite, KeySprite, ElevatorGear, LeftKeySprite, TransitionZonePreview: centre.
- LeverStick, LeverBase: the stick's pivot, 5 px above the floor; the knob's centre is 25 px up
  the stick.
- Door pieces: the door's centre, where the leaves meet; the upper leaf covers y -70..0, the
  lower y 0..70, 32 px wide. The end and lock pieces sit at the meeting edges.
- ButtonTop, ButtonBase: the button's origin, 2 px above the floor; the cap sinks 6 px.
- ElevatorPlatform: the middle of the platform's top (the platform spans x -70..70, y 0..32);
  ElevatorRail: the top of one 70 px node on the rail's axis; ElevatorRailEdge: the rail's axis
  at its upper end (mirrored for the lower end).
- SpringBase, SpringTop, SpringPusher: bone parts with their joint at (0, 0): the base is drawn
  for (0, -8) of the spring, the top for (0, -29.5) (its face then lies at y -33), each scissor arm
  is a bar along its own y axis centred on its joint.
- PlatformSprite: the ledge's anchor in the wall, 16 px below the ledge's top; the ledge reaches
  110 px to the left.
- Tutorial_1, Tutorial_1_Flash: the middle of the sign post's foot, on the floor line."""
import math

from .palette import *  # noqa: F401,F403
from .scenery import cloud_part
from .svg import Symbol, circle, drawn, ellipse, framed, g, mix, num, path, poly, rect, star_points
from .ui import circle_d, emblem, gear_d, heart_d, poly_d, rrect_d

RED = "#e84b3a"
RED_LIGHT = "#ff8f7a"
RED_DARK = "#a82a1e"
GREEN_FLAG = "#6cc62e"

# ---------------------------------------------------------------- checkpoint


def column_items(s):
    wood = s.linear([(0, WOOD_LIGHT), (0.45, WOOD), (1, WOOD_DARK)], -6, 0, 6, 0)
    out = [rect(-6, -126, 12, 152, rx=4, fill=wood, stroke=INK, stroke_width=INK_W)]
    for y in (-90, -40, 0):
        out.append(rect(-7.5, y, 15, 6, rx=2, fill=METAL, stroke=INK, stroke_width=1.6))
    # stone foot on the floor line
    out.append(path("M-20,36 L-16,20 Q0,14 16,20 L20,36 Z", fill=STONE, stroke=INK, stroke_width=INK_W,
                    stroke_linejoin="round"))
    out.append(path("M-14,22 Q0,17 14,22", fill="none", stroke=STONE_LIGHT, stroke_width=3, stroke_linecap="round"))
    # gold knob on top
    out.append(circle(0, -131, 8.5, fill=GOLD, stroke=INK, stroke_width=INK_W))
    out.append(circle(-2.5, -133.5, 2.8, fill=GOLD_LIGHT))
    return out


def flag_items(s, raised):
    if raised:
        top = -112.0
        pts = [(2, top), (24, top - 5), (48, top + 2), (44, top + 15), (48, top + 30), (24, top + 25), (2, top + 30)]
        c1, c2, c3 = "#c4f27a", GREEN_FLAG, "#3f8f1c"
    else:
        top = 0.0
        pts = [(2, top), (20, top + 3), (36, top + 10), (32, top + 20), (34, top + 32), (18, top + 25), (2, top + 26)]
        c1, c2, c3 = RED_LIGHT, RED, RED_DARK
    fill = s.linear([(0, c1), (0.5, c2), (1, c3)], 0, top, 0, top + 32)
    out = [poly(pts, fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round")]
    cx, cy = (24, top + 13) if raised else (17, top + 13)
    out.append(poly(star_points(cx, cy, 7.5 if raised else 6, 3.2 if raised else 2.6, 5), fill="#ffffff",
                    fill_opacity=0.9 if raised else 0.6))
    out.append(path(f"M6,{num(top + 4)} L{num(pts[1][0])},{num(pts[1][1] + 3)}", stroke="#ffffff", stroke_width=2,
                    stroke_opacity=0.5, stroke_linecap="round"))
    return out


def checkpoint_sprite():
    s = Symbol("CheckPointSprite")
    s.add(g(flag_items(s, False), transform="translate(0 -13)"))
    s.add(column_items(s))
    return s

# ---------------------------------------------------------------- saw


def saw_outer_items(s):
    teeth = 18
    pts = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = 2 * math.pi * (i + 0.62) / teeth
        a2 = 2 * math.pi * (i + 1) / teeth
        pts += [(38 * math.cos(a0), 38 * math.sin(a0)), (47 * math.cos(a1), 47 * math.sin(a1)),
                (40 * math.cos(a2 - 0.02), 40 * math.sin(a2 - 0.02))]
    disc = s.radial([(0, STEEL_LIGHT), (0.7, STEEL), (1, STEEL_DARK)], -12, -14, 60)
    out = [poly(pts, fill=disc, stroke=STEEL_INK, stroke_width=2.6, stroke_linejoin="round")]
    out.append(circle(0, 0, 33, fill="none", stroke=STEEL_DARK, stroke_width=2))
    # brushed marks: short arcs that show the turning
    for k in range(4):
        a = math.radians(k * 90 + 20)
        b = a + math.radians(40)
        out.append(path(f"M{num(27 * math.cos(a))},{num(27 * math.sin(a))} A27,27 0 0,1 {num(27 * math.cos(b))},"
                        f"{num(27 * math.sin(b))}", fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.6,
                        stroke_linecap="round"))
    return out


def saw_inner_items(s):
    hub = s.linear([(0, "#7d8596"), (1, "#3f4554")], 0, -20, 0, 20)
    out = [circle(0, 0, 20, fill=hub, stroke=STEEL_INK, stroke_width=2.6)]
    for k in range(3):
        a = math.radians(k * 120 - 90)
        out.append(circle(11 * math.cos(a), 11 * math.sin(a), 4, fill="#2a2e38"))
    out.append(circle(0, 0, 6, fill=RED, stroke=STEEL_INK, stroke_width=2))
    out.append(path("M-3,0 L3,0 M0,-3 L0,3", stroke=STEEL_INK, stroke_width=1.6, stroke_linecap="round"))
    out.append(path("M-14,-8 A16,16 0 0,1 -4,-15", fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.5,
                    stroke_linecap="round"))
    return out

# ---------------------------------------------------------------- box


def box_sprite():
    s = Symbol("BoxSprite")
    h = 33.0
    s.add(rect(-h, -h, 2 * h, 2 * h, rx=4, fill=WOOD, stroke=INK, stroke_width=INK_W))
    s.add(rect(-h + 8, -h + 8, 2 * h - 16, 2 * h - 16, fill=mix(WOOD, WOOD_DARK, 0.35), stroke=WOOD_DARK,
               stroke_width=2))
    for y in (-9, 9):
        s.add(path(f"M{num(-h + 8)},{num(y)} L{num(h - 8)},{num(y)}", stroke=WOOD_DARK, stroke_width=2))
    # the diagonal brace
    s.add(poly([(-h + 8, h - 16), (h - 16, -h + 8), (h - 8, -h + 8), (h - 8, -h + 16), (-h + 16, h - 8),
                (-h + 8, h - 8)], fill=WOOD_LIGHT, stroke=INK, stroke_width=INK_W_SMALL, stroke_linejoin="round"))
    # frame boards lit from the upper left
    s.add(rect(-h + 3, -h + 2.5, 2 * h - 6, 3, rx=1.5, fill=WOOD_LIGHT))
    s.add(rect(-h + 2.5, -h + 3, 3, 2 * h - 6, rx=1.5, fill=WOOD_LIGHT))
    s.add(rect(-h + 8, -h + 8, 2 * h - 16, 2 * h - 16, fill="none", stroke=INK, stroke_width=INK_W_SMALL))
    for x, y in ((-h + 4, -h + 4), (h - 4, -h + 4), (-h + 4, h - 4), (h - 4, h - 4)):
        s.add(circle(x, y, 2.2, fill=METAL_LIGHT, stroke=INK, stroke_width=1))
    return s

# ---------------------------------------------------------------- lever


def lever_stick_items(s):
    rod = s.linear([(0, STEEL_LIGHT), (1, STEEL_DARK)], -3, 0, 3, 0)
    return [rect(-3, -24, 6, 26, rx=3, fill=rod, stroke=INK, stroke_width=INK_W_SMALL),
            circle(0, -25, 7.5, fill=s.radial([(0, RED_LIGHT), (0.6, RED), (1, RED_DARK)], -2, -27, 9), stroke=INK,
                   stroke_width=INK_W_SMALL + 0.4),
            circle(-2.4, -27.4, 2.2, fill="#ffffff", fill_opacity=0.8)]


def lever_base_items(s):
    body = s.linear([(0, WOOD_LIGHT), (1, WOOD_DARK)], 0, -10, 0, 7)
    return [path("M-20,7 L-20,2 C-20,-9 -10,-11 0,-11 C10,-11 20,-9 20,2 L20,7 Z", fill=body, stroke=INK,
                 stroke_width=INK_W, stroke_linejoin="round"),
            path("M-14,-4 C-10,-8 -4,-9 2,-9", fill="none", stroke=WOOD_LIGHT, stroke_width=2.4,
                 stroke_linecap="round"),
            rect(-22, 2, 44, 6, rx=2, fill=METAL, stroke=INK, stroke_width=INK_W_SMALL),
            circle(0, 0, 4.5, fill=STEEL, stroke=INK, stroke_width=1.8),
            circle(-1, -1, 1.4, fill="#ffffff")]


def lever_sprite():
    s = Symbol("LeverSprite")
    s.add(g(lever_stick_items(s), transform="rotate(40)"))
    s.add(lever_base_items(s))
    return s

# ---------------------------------------------------------------- key


def key_items(s, k=1.0, ow=INK_W_SMALL + 0.6):
    """A gold key along x, its middle at the origin: the bow on the left, the bit on the right."""
    fill = s.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)], 0, -12 * k, 0, 12 * k)
    shape = (circle_d(-11 * k, 0, 10 * k) + rrect_d(-3 * k, -3.5 * k, 25 * k, 7 * k, 2 * k) +
             rrect_d(12 * k, 2 * k, 5 * k, 8 * k, 1.5 * k) + rrect_d(18 * k, 2 * k, 4 * k, 6 * k, 1.5 * k))
    hole = circle_d(-11 * k, 0, 4.2 * k)
    return [path(shape, fill=INK, stroke=INK, stroke_width=2 * ow, stroke_linejoin="round"),
            path(shape, fill=fill),
            path(hole, fill=INK, stroke=INK, stroke_width=ow * 0.6),
            path(f"M{num(-17 * k)},{num(-4 * k)} A7,7 0 0,1 {num(-11 * k)},{num(-7 * k)}", fill="none",
                 stroke="#ffffff", stroke_width=2 * k, stroke_opacity=0.8, stroke_linecap="round"),
            rect(0, -2.4 * k, 18 * k, 1.6 * k, rx=0.8 * k, fill="#ffffff", fill_opacity=0.6)]


def key_sprite():
    s = Symbol("KeySprite")
    s.add(key_items(s, 1.15))
    return s

# ---------------------------------------------------------------- door


DOOR_HW = 15.0


def door_wood(name, sign):
    """One leaf: planks between iron bands; sign -1 the upper leaf (y -70..0), +1 the lower."""
    s = Symbol(name)
    y0, y1 = (-70, 0) if sign < 0 else (0, 70)
    wood = s.linear([(0, WOOD_LIGHT), (0.45, WOOD), (1, WOOD_DARK)], -DOOR_HW, 0, DOOR_HW, 0)
    s.add(rect(-DOOR_HW, y0, 2 * DOOR_HW, 70, fill=wood, stroke=INK, stroke_width=INK_W))
    for x in (-5, 5):
        s.add(path(f"M{x},{y0 + 2} L{x},{y1 - 2}", stroke=WOOD_DARK, stroke_width=2))
    far = y0 + 14 if sign < 0 else y1 - 20
    for y in (far, y0 + 38 if sign < 0 else y0 + 28):
        s.add(rect(-DOOR_HW - 1, y, 2 * DOOR_HW + 2, 7, fill=METAL, stroke=INK, stroke_width=1.6))
        s.add(rect(-DOOR_HW, y + 1, 2 * DOOR_HW, 2, fill=METAL_LIGHT))
        for x in (-9, 9):
            s.add(circle(x, y + 3.5, 1.6, fill=METAL_LIGHT))
    s.add(rect(-DOOR_HW + 2, y0 + 2, 3, 66, fill="#ffffff", fill_opacity=0.2))
    return s


def door_end(name, sign):
    s = Symbol(name)
    y = -10 if sign < 0 else 0
    s.add(rect(-DOOR_HW - 2, y, 2 * DOOR_HW + 4, 10, rx=2, fill=STEEL, stroke=INK, stroke_width=INK_W_SMALL))
    s.add(rect(-DOOR_HW, y + (1.5 if sign < 0 else 1.5), 2 * DOOR_HW, 2.5, fill=STEEL_LIGHT))
    for x in (-10, 0, 10):
        s.add(circle(x, y + 6, 1.5, fill=STEEL_DARK))
    return s


def door_lock(name, sign):
    """The lock plate, split at the meeting edge: the upper half holds the shackle's top, the
    lower half the keyhole."""
    s = Symbol(name)
    y = -16 if sign < 0 else 0
    fill = s.linear([(0, GOLD_LIGHT), (1, GOLD_DARK)], 0, -16, 0, 16)
    if sign < 0:
        s.add(path("M-8,-12 C-8,-24 8,-24 8,-12", fill="none", stroke=INK, stroke_width=7.5, stroke_linecap="round"))
        s.add(path("M-8,-12 C-8,-24 8,-24 8,-12", fill="none", stroke=STEEL, stroke_width=3.5, stroke_linecap="round"))
    s.add(rect(-DOOR_HW - 2, y, 2 * DOOR_HW + 4, 16, rx=3, fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.4))
    if sign < 0:
        s.add(rect(-DOOR_HW, -14, 2 * DOOR_HW, 3, rx=1.5, fill="#ffffff", fill_opacity=0.5))
    else:
        s.add(circle(0, 5, 3.2, fill=INK), poly([(-2, 6), (2, 6), (3, 12), (-3, 12)], fill=INK))
    return s


def door_sprite():
    s = Symbol("DoorSprite")
    for sym in (door_wood("a", -1), door_wood("b", 1), door_end("c", -1), door_end("d", 1)):
        s.add(s.embed(sym))
    return s

# ---------------------------------------------------------------- floor button


def button_top_items(s):
    fill = s.linear([(0, RED_LIGHT), (0.5, RED), (1, RED_DARK)], 0, -13, 0, 0)
    return [path("M-15,1 L-15,-4 C-15,-11 -8,-13 0,-13 C8,-13 15,-11 15,-4 L15,1 Z", fill=fill, stroke=INK,
                 stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round"),
            ellipse(-5, -9, 5, 2, fill="#ffffff", fill_opacity=0.6)]


def button_base_items(s):
    fill = s.linear([(0, STEEL), (1, STEEL_DARK)], 0, -4, 0, 3)
    return [path("M-22,-3 L22,-3 L30,3 L-30,3 Z", fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.4,
                 stroke_linejoin="round"),
            path("M-20,-1 L20,-1", stroke=STEEL_LIGHT, stroke_width=1.6, stroke_linecap="round")]

# ---------------------------------------------------------------- heart


def heart_sprite():
    s = Symbol("HeartSprite")
    s.add(circle(0, 0, 30, fill=s.radial([(0, ("#ffd0d0", 0.8)), (1, ("#ff7a7a", 0))], 0, 0, 30)))
    fill = s.linear([(0, "#ff9a8e"), (0.5, "#f2413a"), (1, "#b8221c")], 0, -18, 0, 18)
    s.add(path(heart_d(0, 1, 38), fill=fill, stroke=INK, stroke_width=INK_W, stroke_linejoin="round"))
    s.add(ellipse(-9, -7, 5.5, 3.5, fill="#ffffff", fill_opacity=0.75, transform="rotate(-35 -9 -7)"))
    return s

# ---------------------------------------------------------------- elevator


def elevator_platform_items(s):
    deck = s.linear([(0, STEEL_LIGHT), (1, STEEL)], 0, 0, 0, 10)
    body = s.linear([(0, "#7d8596"), (1, "#4a5060")], 0, 10, 0, 32)
    out = [rect(-70, 8, 140, 24, rx=5, fill=body, stroke=INK, stroke_width=INK_W),
           rect(-70, 0, 140, 11, rx=3, fill=deck, stroke=INK, stroke_width=INK_W)]
    # hazard stripes along the body
    for x in range(-60, 60, 16):
        out.append(poly([(x, 14), (x + 8, 14), (x + 2, 27), (x - 6, 27)], fill=GOLD, fill_opacity=0.9))
    out.append(rect(-64, 13, 128, 15, fill="none", stroke=INK, stroke_width=1.6))
    for x in (-62, 62):
        out.append(circle(x, 5.5, 2, fill=STEEL_DARK))
    # the bracket toward the rail on the right
    out.append(rect(62, 10, 12, 16, rx=2, fill=METAL, stroke=INK, stroke_width=INK_W_SMALL))
    out.append(rect(-66, 2, 132, 2.5, rx=1.2, fill="#ffffff", fill_opacity=0.6))
    return out


def elevator_gear_items(s):
    fill = s.radial([(0, STEEL), (1, STEEL_DARK)], -4, -4, 20)
    return [path(gear_d(0, 0, 18, 13.5, 10, hole=4.5), fill=fill, fill_rule="evenodd", stroke=INK,
                 stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round"),
            circle(0, 0, 9, fill="none", stroke=STEEL_LIGHT, stroke_width=2)]


def rail_items(s):
    out = [rect(-2, 0, 12, 70, fill="#4a5060", stroke=INK, stroke_width=INK_W_SMALL)]
    for y in range(4, 70, 10):
        out.append(rect(-4, y, 6, 5, rx=1, fill=STEEL, stroke=INK, stroke_width=1.2))
    out.append(rect(5, 0, 3, 70, fill=STEEL_DARK))
    return out


def rail_edge_items(s):
    return [rect(-7, -12, 20, 11, rx=3, fill=RED, stroke=INK, stroke_width=INK_W_SMALL),
            rect(-5, -10, 16, 2.5, rx=1.2, fill=RED_LIGHT),
            circle(3, -5, 2, fill=RED_DARK)]


def elevator_sprite():
    s = Symbol("ElevatorSprite")
    for y in (-70, 0):
        s.add(g(rail_items(s), transform=f"translate(70 {y})"))
    s.add(g(rail_edge_items(s), transform="translate(70 -71)"))
    s.add(g(rail_edge_items(s), transform="translate(70 71) scale(1 -1)"))
    s.add(g(elevator_gear_items(s), transform="translate(50 38)"))
    s.add(elevator_platform_items(s))
    s.add(g([g(lever_stick_items(s), transform="rotate(40)")] + lever_base_items(s), transform="translate(0 -3)"))
    return s

# ---------------------------------------------------------------- spring


def spring_base_items(s):
    fill = s.linear([(0, STEEL), (1, STEEL_DARK)], 0, -6, 0, 8)
    return [rect(-27, -6, 54, 14, rx=4, fill=fill, stroke=INK, stroke_width=INK_W),
            rect(-23, -4, 46, 3, rx=1.5, fill=STEEL_LIGHT),
            circle(-19, 3, 2, fill=STEEL_INK), circle(19, 3, 2, fill=STEEL_INK)]


def spring_top_items(s):
    fill = s.linear([(0, RED_LIGHT), (0.5, RED), (1, RED_DARK)], 0, -3.5, 0, 6.5)
    return [rect(-32, -3.5, 64, 10, rx=4, fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.5),
            rect(-28, -1.5, 56, 2.5, rx=1.2, fill="#ffffff", fill_opacity=0.6)]


def spring_pusher_items(s):
    return [rect(-2.8, -16.5, 5.6, 33, rx=2.8, fill=STEEL, stroke=INK, stroke_width=1.6),
            circle(0, -14, 1.4, fill=STEEL_INK), circle(0, 14, 1.4, fill=STEEL_INK), circle(0, 0, 1.8, fill=STEEL_INK)]


def spring_sprite():
    s = Symbol("SpringSprite")
    for y, rots in ((-24, (104, 76)), (-16, (104, 76))):
        for r in rots:
            s.add(g(spring_pusher_items(s), transform=f"translate(0 {y}) rotate({r})"))
    s.add(g(spring_top_items(s), transform="translate(0 -29.5)"))
    s.add(g(spring_base_items(s), transform="translate(0 -8)"))
    return s

# ---------------------------------------------------------------- sliding platform


def platform_sprite():
    s = Symbol("PlatformSprite")
    wood = s.linear([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)], 0, -16, 0, -3)
    s.add(rect(-112, -16, 114, 13, rx=4, fill=wood, stroke=INK, stroke_width=INK_W_SMALL + 0.6))
    for x in (-84, -48, -16):
        s.add(path(f"M{x},-14 L{x},-5", stroke=WOOD_DARK, stroke_width=1.8))
    s.add(rect(-108, -14.5, 104, 2.5, rx=1.2, fill="#ffffff", fill_opacity=0.35))
    s.add(rect(-8, -18, 12, 17, rx=2, fill=METAL, stroke=INK, stroke_width=INK_W_SMALL))
    s.add(circle(-2, -9.5, 2, fill=METAL_LIGHT))
    s.add(rect(-112, -16, 6, 13, rx=3, fill=METAL, stroke=INK, stroke_width=1.6))
    return s

# ---------------------------------------------------------------- cloud preview

CLOUD_PARTS = [(2, -55, -6, 1.03, 0.94), (1, -36, -12, 1.03, 1.03), (1, -14, -13, 0.88, 0.88), (1, 12, -13, 1.06, 1),
               (1, 37, -15, 0.88, 0.88), (2, 56, -7, 1.02, 0.94), (2, -30, 1, 1.17, 1.02), (2, 0, 6, 1.2, 1.12),
               (2, 29, 3, 1.15, 1)]


def cloud_preview():
    s = Symbol("CloudPreview")
    back = cloud_part("b", 3)
    fronts = {1: cloud_part("p1", 1), 2: cloud_part("p2", 2)}
    for kind, x, y, sx, sy in CLOUD_PARTS:
        s.add(g(back.items, transform=f"translate({x} {y - 12}) scale({sx} {sy})"))
    for kind, x, y, sx, sy in CLOUD_PARTS:
        s.add(g(fronts[kind].items, transform=f"translate({x} {y - 12}) scale({sx} {sy})"))
    return s

# ---------------------------------------------------------------- tutorial signs and keys


def arrow_glyph(cx, cy, k, direction):
    """The arrow of the keys and touch buttons, centred on (cx, cy) at scale k: direction 'left',
    'right' or 'up'."""
    pts = [(-12, 0), (0, -11), (0, -5), (11, -5), (11, 5), (0, 5), (0, 11)]
    if direction == "right":
        pts = [(-x, y) for x, y in pts]
    elif direction == "up":
        pts = [(y, x) for x, y in pts]
    return poly([(cx + x * k, cy + y * k) for x, y in pts], fill=INK, stroke=INK, stroke_width=2 * k,
                stroke_linejoin="round")


def keycap_items(s, cx, cy, half, direction, ow=3.0):
    """A keyboard key with an arrow: direction 'left', 'right' or 'up'."""
    face = s.linear([(0, "#ffffff"), (1, "#d5dee9")], 0, cy - half, 0, cy + half)
    out = [rect(cx - half, cy - half + 5, 2 * half, 2 * half, rx=half * 0.3, fill="#8d98aa", stroke=INK,
                stroke_width=ow),
           rect(cx - half, cy - half, 2 * half, 2 * half, rx=half * 0.3, fill=face, stroke=INK, stroke_width=ow)]
    k = half / 20.0
    out.append(arrow_glyph(cx, cy, k, direction))
    return out


def touch_button_items(s, cx, cy, r, direction):
    out = [circle(cx, cy, r, fill="#ffffff", fill_opacity=0.55, stroke=INK, stroke_width=3),
           circle(cx, cy, r - 5, fill="none", stroke="#ffffff", stroke_width=2.5, stroke_opacity=0.8)]
    k = r / 24.0
    out.append(arrow_glyph(cx, cy, k, direction))
    return out


def sign_items(s, w=230.0, h=118.0):
    """A wooden notice board on a post; the foot of the post at the origin on the floor line."""
    top = -h - 56
    out = [rect(-7, top + h - 6, 14, 64, fill=WOOD_DARK, stroke=INK, stroke_width=INK_W),
           rect(-3, top + h, 3, 52, fill=WOOD)]
    wood = s.linear([(0, WOOD_LIGHT), (1, WOOD)], 0, top, 0, top + h)
    out.append(rect(-w / 2, top, w, h, rx=14, fill=wood, stroke=INK, stroke_width=INK_W))
    out.append(rect(-w / 2 + 9, top + 9, w - 18, h - 18, rx=8, fill="#fff5da", stroke=INK, stroke_width=2))
    for x in (-w / 2 + 5, w / 2 - 5):
        out.append(circle(x, top + 10, 2.4, fill=METAL))
    return out, top


def _arrow_d(x0, y0, x1, y1):
    return f"M{num(x0)},{num(y0)} L{num(x1)},{num(y1)}"


def tutorial(name, keys):
    s = Symbol(name)
    items, top = sign_items(s)
    s.add(items)
    cy = top + 59
    if keys:
        s.add(keycap_items(s, -84, cy + 12, 17, "left"), keycap_items(s, -44, cy + 12, 17, "right"))
        s.add(keycap_items(s, 62, cy + 12, 17, "up"))
    else:
        s.add(touch_button_items(s, -84, cy + 12, 20, "left"), touch_button_items(s, -38, cy + 12, 20, "right"))
        s.add(touch_button_items(s, 66, cy + 12, 20, "up"))
    # the hero rolling between the keys, and jumping over the up key
    s.add(g([circle(0, 0, 11, fill=HERO, stroke=INK, stroke_width=2.2), circle(-3, -2, 1.6, fill=INK),
             circle(3, -2, 1.6, fill=INK), path("M-3,3 Q0,6 3,3", fill="none", stroke=INK, stroke_width=1.4)],
            transform=f"translate(-64 {num(cy - 24)})"))
    s.add(path(_arrow_d(-84, cy - 24, -44, cy - 24), stroke=INK, stroke_width=2, stroke_dasharray="3 4",
               stroke_opacity=0.6))
    s.add(g([circle(0, 0, 11, fill=HERO, stroke=INK, stroke_width=2.2), circle(-3, -2, 1.6, fill=INK),
             circle(3, -2, 1.6, fill=INK), path("M-4,2 Q0,7 4,2", fill=MOUTH, stroke=INK, stroke_width=1.4)],
            transform=f"translate(62 {num(cy - 30)})"))
    s.add(path(f"M44,{num(cy + 8)} Q46,{num(cy - 36)} 62,{num(cy - 44)}", fill="none", stroke=INK, stroke_width=2,
               stroke_dasharray="3 4", stroke_opacity=0.6))
    return s


def left_key_sprite():
    s = Symbol("LeftKeySprite")
    s.add(keycap_items(s, 0, -2.5, 26, "left", ow=3.5))
    return s


def transition_zone_preview():
    s = Symbol("TransitionZonePreview")
    s.add(rect(-35, -35, 70, 70, rx=6, fill="#45b3ee", fill_opacity=0.35, stroke="#1d64ad", stroke_width=2,
               stroke_dasharray="6 4"))
    s.add(path("M-20,0 L20,0 M8,-10 L20,0 L8,10 M-8,-10 L-20,0 L-8,10", fill="none", stroke="#1d64ad",
               stroke_width=4, stroke_linecap="round", stroke_linejoin="round"))
    return s


def symbols():
    return [drawn("CheckPointColumn", column_items), framed("CheckPointFlag", flag_items, (False, True)),
            checkpoint_sprite(),
            drawn("SawOuterSprite", saw_outer_items), drawn("SawInnerSprite", saw_inner_items),
            drawn("SawPreview", saw_outer_items, saw_inner_items),
            box_sprite(),
            drawn("LeverStick", lever_stick_items), drawn("LeverBase", lever_base_items), lever_sprite(),
            key_sprite(),
            door_wood("DoorWoodUpper", -1), door_wood("DoorWoodLower", 1), door_end("DoorEndUpper", -1),
            door_end("DoorEndLower", 1), door_lock("DoorLockUpper", -1), door_lock("DoorLockLower", 1), door_sprite(),
            drawn("ButtonTop", button_top_items), drawn("ButtonBase", button_base_items),
            drawn("ButtonSprite", button_top_items, button_base_items),
            heart_sprite(),
            drawn("ElevatorPlatform", elevator_platform_items), drawn("ElevatorGear", elevator_gear_items),
            drawn("ElevatorRail", rail_items), drawn("ElevatorRailEdge", rail_edge_items), elevator_sprite(),
            drawn("SpringBase", spring_base_items), drawn("SpringTop", spring_top_items),
            drawn("SpringPusher", spring_pusher_items), spring_sprite(), platform_sprite(), cloud_preview(),
            tutorial("Tutorial_1", False), tutorial("Tutorial_1_Flash", True), left_key_sprite(),
            transition_zone_preview()]
