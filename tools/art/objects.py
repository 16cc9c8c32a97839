"""Objects of the first level: star, exit, chest, floating island.

Origins follow the objects' physics: the star at its centre; the exit at the centre of its sensor,
70 px above the floor it stands on; the chest at the centre of its 80 x 70 box (its parts are drawn
where the chest places them: the lid at (0, -22), the box at (0, 8)); the island at the middle of
its platform, whose walkable top lies 34 px above the origin."""
import math
import random

from .palette import *  # noqa: F401,F403
from .svg import Symbol, circle, ellipse, g, mix, num, path, poly, polys_d, rect, star_points
from .terrain import grass_items

# ---------------------------------------------------------------- star


def clip_x(points, side):
    """The part of a polygon on one side of x = 0 (side -1: x <= 0, side 1: x >= 0)."""
    out = []
    n = len(points)
    for i in range(n):
        p, q = points[i], points[(i + 1) % n]
        pin, qin = side * p[0] >= 0, side * q[0] >= 0
        if pin:
            out.append(p)
        if pin != qin:
            t = p[0] / (p[0] - q[0])
            out.append((0.0, p[1] + (q[1] - p[1]) * t))
    return out


def star_polys(r_out, r_in, cy=0.0, lit=False):
    """The bevelled star as (points, fill) pairs: upper-left halves of the points lit."""
    pts = star_points(0, cy, r_out, r_in, 5)
    light = "#fff3a0" if lit else GOLD
    dark = mix(GOLD, GOLD_DARK, 0.45) if not lit else GOLD
    out = []
    for i in range(5):
        tip, left, right = pts[2 * i], pts[(2 * i - 1) % 10], pts[2 * i + 1]
        a = math.atan2(tip[1] - cy, tip[0])
        lit_side = left if math.cos(a + math.radians(45)) < 0.3 else right
        other = right if lit_side is left else left
        out.append(([(0, cy), tip, lit_side], light))
        out.append(([(0, cy), tip, other], dark))
    return out


def star_body(r_out=22.0, r_in=10.5, ink_w=2.6):
    pts = star_points(0, 0, r_out, r_in, 5)
    items = [poly(pts, fill=GOLD_DARK, stroke=INK, stroke_width=ink_w + 2.5, stroke_linejoin="round")]
    items.append(poly(pts, fill=GOLD_DARK, stroke=GOLD_DARK, stroke_width=2.5, stroke_linejoin="round"))
    # bevel: each point's upper-left half is lit
    facets = star_polys(r_out, r_in)
    for colour in dict.fromkeys(f for _, f in facets):
        items.append(path(polys_d([p for p, f in facets if f == colour]), fill=colour))
    items.append(ellipse(-6, -9, 4.2, 2.6, fill=GOLD_LIGHT, transform="rotate(-35 -6 -9)"))
    return items


def star_glow(s, r=36.0, strength=1.0):
    glow = s.radial([(0, ("#fff6b0", 0.85 * strength)), (0.45, ("#ffe14d", 0.4 * strength)),
                     (1, ("#ffd23a", 0))], 0, 0, r)
    return circle(0, 0, r, fill=glow)


def star_sprite():
    return Symbol("StarSprite").add(star_body())


def star_shine():
    s = Symbol("StarShine")
    s.add(star_glow(s))
    return s


def star_item():
    """The star as the level shows it: it rocks gently in a pulsing glow (60 frames, one second)."""
    s = Symbol("StarItem")
    glows = {}
    frames = []
    n = 60
    for i in range(n):
        t = i / n
        angle = 12 * math.sin(2 * math.pi * t)
        k = round(0.85 + 0.15 * math.sin(4 * math.pi * t), 2)
        if k not in glows:
            glows[k] = star_glow(s, 36 * k)
        frames.append([glows[k], g(star_body(), transform=f"rotate({num(angle)})")])
    s.frames(frames)
    return s


def rays(n, r_out, width_deg, fill, r_in=0.0, rot=0.0, **kw):
    out = []
    for i in range(n):
        a = math.radians(rot + i * 360 / n)
        b1, b2 = a - math.radians(width_deg / 2), a + math.radians(width_deg / 2)
        pts = [(r_in * math.cos(b1), r_in * math.sin(b1)), (r_out * math.cos(a), r_out * math.sin(a)),
               (r_in * math.cos(b2), r_in * math.sin(b2))]
        out.append(poly(pts, fill=fill, **kw))
    return out


def catch_star_shine():
    s = Symbol("CatchStarShine")
    s.add(circle(0, 0, 40, fill=s.radial([(0, ("#ffffff", 0.95)), (0.5, ("#fff0a0", 0.55)),
                                           (1, ("#ffd23a", 0))], 0, 0, 40)))
    s.add(rays(8, 62, 10, "#ffe45c", r_in=8, fill_opacity=0.95))
    s.add(rays(8, 42, 9, "#fff8d0", r_in=6, rot=22.5, fill_opacity=0.95))
    s.add(poly(star_points(0, 0, 18, 5, 4), fill="#ffffff"))
    return s


def twinkle(name, r=12.0):
    s = Symbol(name)
    s.add(circle(0, 0, r * 0.75, fill=s.radial([(0, ("#fff7c0", 0.9)), (1, ("#ffd23a", 0))], 0, 0, r * 0.75)))
    s.add(poly(star_points(0, 0, r, r * 0.22, 4), fill="#ffffff", stroke="#ffe27a", stroke_width=1,
               stroke_linejoin="round"))
    return s

# ---------------------------------------------------------------- exit


DOOR_R = 33.0       # half width of the doorway
DOOR_CY = -29.0     # centre of the doorway's round top
OUT_W = 86.0


def _arch_outer():
    # straight pillars, then one round arch from (-86, -60) over (0, -128) to (86, -60)
    yc, rr = -39.6, 88.4
    pts = [(-OUT_W, 70), (-OUT_W, -60)]
    la = math.atan2(-60 - yc, -OUT_W)
    ra = math.atan2(-60 - yc, OUT_W)
    if la > ra:
        la -= 2 * math.pi
    steps = 24
    for i in range(1, steps):
        a = la + (ra - la) * i / steps
        pts.append((rr * math.cos(a), yc + rr * math.sin(a)))
    return pts + [(OUT_W, -60), (OUT_W, 70)]


def _doorway(r=DOOR_R, extra=0.0):
    pts = [(-r, 70 + extra), (-r, DOOR_CY)]
    for i in range(1, 24):
        a = math.pi + math.pi * i / 24
        pts.append((r * math.cos(a), DOOR_CY + r * math.sin(a)))
    pts += [(r, DOOR_CY), (r, 70 + extra)]
    return pts


def _d(points):
    return "M" + " L".join(f"{num(x)},{num(y)}" for x, y in points) + "Z"


def exit_arc():
    s = Symbol("ExitArc")
    outer, inner = _arch_outer(), _doorway()
    s.add(path(_d(outer) + _d(inner), fill=STONE, fill_rule="evenodd", stroke=INK, stroke_width=INK_W,
               stroke_linejoin="round"))
    # lit inner face on the left, shade on the right of the doorway's rim
    s.add(path(_d(_doorway(DOOR_R + 6)) + _d(inner), fill=STONE_DARK, fill_rule="evenodd"))
    s.add(path(_d([(-DOOR_R - 6, 70), (-DOOR_R - 6, DOOR_CY), (-DOOR_R, DOOR_CY), (-DOOR_R, 70)]),
               fill=STONE_LIGHT))
    # stone blocks on the pillars and around the arch
    for side in (-1, 1):
        x0, x1 = side * (DOOR_R + 6), side * OUT_W
        for y in (44, 18, -8, -34):
            s.add(path(f"M{num(x0)},{num(y)} L{num(x1 - side * 1.5)},{num(y)}", stroke=STONE_LINE, stroke_width=2))
        for y0, y1, k in ((44, 70, 0.5), (18, 44, 0.3), (-8, 18, 0.6), (-34, -8, 0.4)):
            xm = x0 + (x1 - x0) * k
            s.add(path(f"M{num(xm)},{num(y0)} L{num(xm)},{num(y1)}", stroke=STONE_LINE, stroke_width=2))
        s.add(rect(min(x0, x1) + 4, -58, abs(x1 - x0) - 8, 5, rx=2.5, fill=STONE_LIGHT))
    for deg in (200, 235, 305, 340):
        a = math.radians(deg)
        r0, r1 = DOOR_R + 6, 78
        s.add(path(f"M{num(r0 * math.cos(a))},{num(DOOR_CY + r0 * math.sin(a))} "
                   f"L{num(r1 * math.cos(a))},{num(DOOR_CY + r1 * math.sin(a))}", stroke=STONE_LINE, stroke_width=2))
    # feet
    for side in (-1, 1):
        xa, xb = side * (DOOR_R + 4), side * (OUT_W + 6)
        s.add(rect(min(xa, xb), 56, abs(xb - xa), 14, rx=3, fill=STONE_DARK, stroke=INK, stroke_width=INK_W))
    # the counter plaque: a star on the left, the count is drawn at (14, -102)
    s.add(rect(-34, -117, 74, 30, rx=9, fill=WOOD, stroke=INK, stroke_width=INK_W))
    s.add(rect(-29, -113, 64, 5, rx=2.5, fill=WOOD_LIGHT))
    s.add(circle(14, -102, 12, fill=mix(WOOD, "#ffffff", 0.45)))
    s.add(g(star_body(10, 4.8, 1.8), transform="translate(-14 -102)"))
    # a little ivy
    for x, y, a in ((-80, -40, -60), (-74, -52, -20), (-66, -62, 10), (70, -66, 200), (78, -54, 160)):
        s.add(ellipse(x, y, 7, 4, fill=LEAF, stroke=LEAF_INK, stroke_width=1.6, transform=f"rotate({a} {x} {y})"))
    return s


def _leaf_items(side, lit):
    """One door leaf: planks and bands inside the doorway half, a little larger than the opening so
    that the arch covers its edges."""
    r = DOOR_R + 3
    pts = []
    for i in range(13):
        a = math.pi + (math.pi / 2) * i / 12 if side < 0 else 1.5 * math.pi + (math.pi / 2) * i / 12
        pts.append((r * math.cos(a), DOOR_CY + r * math.sin(a)))
    if side < 0:
        outline = [(-r, 70)] + pts + [(0.5, DOOR_CY - r), (0.5, 70)]
    else:
        outline = [(-0.5, 70), (-0.5, DOOR_CY - r)] + pts + [(r, 70)]
    wood = mix(WOOD, "#ffd9a0", 0.25) if lit else WOOD
    items = [poly(outline, fill=wood)]
    for k in (1, 2):
        x = side * r * k / 3
        items.append(path(f"M{num(x)},{num(DOOR_CY - math.sqrt(max(0, r * r - x * x)) + 2)} L{num(x)},70",
                          stroke=WOOD_DARK, stroke_width=2))
    for y in (-14, 40):
        x0, x1 = (-r, 0.5) if side < 0 else (-0.5, r)
        items.append(rect(min(x0, x1), y, abs(x1 - x0), 8, fill=METAL))
        items.append(rect(min(x0, x1), y, abs(x1 - x0), 2.5, fill=METAL_LIGHT))
        items.append(circle(side * 8, y + 4, 1.8, fill=METAL_LIGHT))
    # half of the star emblem at the seam: each leaf draws the half on its side
    for pts, fill in star_polys(15 if lit else 14, 7 if lit else 6.5, cy=13, lit=lit):
        half = clip_x(pts, side)
        if len(half) >= 3:
            items.append(poly(half, fill=fill))
    outline = clip_x(star_points(0, 13, 15 if lit else 14, 7 if lit else 6.5, 5), side)
    items.append(path("M" + " L".join(f"{num(x)},{num(y)}" for x, y in outline), fill="none", stroke=INK,
                      stroke_width=2, stroke_linejoin="round"))
    if lit:
        items.append(circle(side * 5, 11, 2.6, fill="#ffffff"))
    # the ink line of the leaf's own edge at the seam
    items.append(path(f"M{num(side * 0.5)},{num(DOOR_CY - r + 1)} L{num(side * 0.5)},70", stroke=INK,
                      stroke_width=1.6))
    return items


def exit_door(name, side):
    s = Symbol(name)
    s.frames([_leaf_items(side, False), _leaf_items(side, True)])
    return s


def exit_portal_color():
    s = Symbol("ExitPortalColor")
    fill = s.radial([(0, PORTAL_LIGHT), (0.45, PORTAL), (1, PORTAL_DEEP)], 0, -5, 80)
    s.add(poly(_doorway(DOOR_R + 3, 0), fill=fill))
    return s


def exit_portal_spiral():
    s = Symbol("ExitPortalSpiral")
    for arm in range(3):
        base = arm * 120
        left, right = [], []
        n = 28
        for i in range(n + 1):
            t = i / n
            a = math.radians(base + 300 * t)
            r = 4 + 56 * t
            w = 11 * math.sin(math.pi * t) + 1
            left.append(((r + w / 2) * math.cos(a), (r + w / 2) * math.sin(a)))
            right.append(((r - w / 2) * math.cos(a), (r - w / 2) * math.sin(a)))
        s.add(poly(left + list(reversed(right)), fill="#bff3ff", fill_opacity=0.55))
    s.add(circle(0, 0, 9, fill="#ffffff", fill_opacity=0.8))
    return s


def exit_portal_sparks():
    s = Symbol("ExitPortalSparks")
    rnd = random.Random(12)
    for i in range(16):
        a = math.radians(i * 22.5 + rnd.uniform(-8, 8))
        r = rnd.uniform(10, 56)
        k = rnd.uniform(2.5, 5)
        s.add(poly(star_points(r * math.cos(a), r * math.sin(a), k, k * 0.3, 4),
                   fill="#ffffff" if i % 3 else "#fff39a", fill_opacity=rnd.uniform(0.7, 1)))
    return s


def door_counter_effect():
    s = Symbol("DoorCounterEffect")
    s.add(circle(0, 0, 30, fill=s.radial([(0, ("#fff7c0", 0.0)), (0.6, ("#fff3a0", 0.55)),
                                          (1, ("#ffd23a", 0))], 0, 0, 30)))
    s.add(circle(0, 0, 22, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.9))
    s.add(rays(8, 30, 8, "#ffffff", r_in=24, fill_opacity=0.9))
    return s


def exit_sprite():
    s = Symbol("ExitSprite")
    s.add(_leaf_items(-1, False), _leaf_items(1, False))
    s.add(exit_arc().items)
    return s

# ---------------------------------------------------------------- chest

CHEST_W = 42.0


def chest_sprite():
    s = Symbol("ChestSprite")
    w = CHEST_W - 2
    s.add(rect(-w, -28, 2 * w, 55, rx=5, fill=WOOD, stroke=INK, stroke_width=INK_W))
    for y in (-12, 6):
        s.add(path(f"M{num(-w + 3)},{num(y)} L{num(w - 3)},{num(y)}", stroke=WOOD_DARK, stroke_width=2))
    s.add(rect(-w + 3, -25, 2 * w - 6, 4, rx=2, fill=WOOD_LIGHT))
    s.add(rect(-w + 3, 18, 2 * w - 6, 7, rx=2, fill=WOOD_DARK))
    for x in (-28, 28):
        s.add(rect(x - 5, -28, 10, 55, fill=GOLD_DARK, stroke=INK, stroke_width=INK_W_SMALL))
        s.add(rect(x - 3, -26, 3, 51, fill=GOLD))
    # lock plate
    s.add(rect(-10, -28, 20, 22, rx=4, fill=GOLD, stroke=INK, stroke_width=INK_W_SMALL))
    s.add(circle(0, -19, 3.2, fill=INK), poly([(-2, -18), (2, -18), (3, -11), (-3, -11)], fill=INK))
    return s


def _lid_frame(theta_deg):
    th = math.radians(theta_deg)
    d, h_front, bulge = 36.0, 10.0, 8.0
    w = CHEST_W
    hinge_y = 4.0

    def proj(z, y):
        dz, dy = z - d, y - hinge_y
        return dz * math.sin(th) + dy * math.cos(th)

    y_fb = hinge_y + proj(0, hinge_y)
    y_ft = hinge_y + proj(0, hinge_y - h_front)
    dome = [hinge_y + proj(z, hinge_y - h_front - bulge * math.sin(math.pi * z / d)) for z in
            [d * i / 12 for i in range(13)]]
    y_top = min(dome + [y_ft])
    items = []
    if theta_deg > 0:
        # the inside of the lid, facing us as it swings back
        y0 = min(y_fb, hinge_y)
        items.append(rect(-w + 2, y0, 2 * w - 4, hinge_y - y0 + 2, rx=4, fill="#6b2f20", stroke=INK,
                          stroke_width=INK_W))
        items.append(rect(-w + 6, y0 + 3, 2 * w - 12, max(0.5, hinge_y - y0 - 4), rx=3, fill="#a8402c"))
    if theta_deg < 90:
        # dome and front face
        top = y_top
        if y_ft - top > 0.5:
            items.append(path(f"M{num(-w)},{num(y_ft)} C{num(-w)},{num(top - 1)} {num(w)},{num(top - 1)} {num(w)},"
                              f"{num(y_ft)} Z", fill=WOOD_LIGHT, stroke=INK, stroke_width=INK_W,
                              stroke_linejoin="round"))
        if y_fb - y_ft > 0.5:
            items.append(rect(-w, y_ft, 2 * w, y_fb - y_ft, rx=3, fill=WOOD, stroke=INK, stroke_width=INK_W))
            for x in (-28, 28):
                items.append(rect(x - 5, y_ft, 10, y_fb - y_ft, fill=GOLD_DARK, stroke=INK, stroke_width=1.6))
            items.append(rect(-7, y_fb - 6 * math.cos(th) - 1, 14, 6 * math.cos(th) + 4, rx=2, fill=GOLD,
                              stroke=INK, stroke_width=1.6))
    else:
        items.append(rect(-w, y_fb - 4, 2 * w, 6, rx=3, fill=WOOD, stroke=INK, stroke_width=INK_W_SMALL))
    return items


def chest_top():
    s = Symbol("ChestTopSprite")
    s.frames([_lid_frame(a) for a in (0, 14, 28, 42, 58, 74, 90, 104)])
    return s


def bays_sprite():
    s = Symbol("BaysSprite")
    # a heap of coins with a crown and a ruby
    s.add(path("M-40,24 C-36,-4 -14,-14 0,-14 C14,-14 36,-4 40,24 Z", fill=GOLD_DARK, stroke=INK,
               stroke_width=INK_W, stroke_linejoin="round"))
    rnd = random.Random(3)
    for i in range(14):
        x = rnd.uniform(-30, 30)
        y = rnd.uniform(-6, 18) + abs(x) * 0.25
        s.add(ellipse(x, y, 7, 3.6, fill=GOLD, stroke=mix(GOLD_DARK, INK, 0.3), stroke_width=1.2))
    # crown
    crown = [(-20, -8), (-24, -32), (-12, -20), (0, -38), (12, -20), (24, -32), (20, -8)]
    s.add(poly(crown, fill=GOLD, stroke=INK, stroke_width=INK_W, stroke_linejoin="round"))
    s.add(rect(-20, -14, 40, 7, fill=GOLD_DARK, stroke=INK, stroke_width=INK_W_SMALL))
    for x, y, c in ((-24, -33, "#ff5a6a"), (0, -39, "#5ad1ff"), (24, -33, "#7dff8a")):
        s.add(circle(x, y, 3.6, fill=c, stroke=INK, stroke_width=1.4))
    s.add(poly([(-10, -22), (-6, -30), (-3, -22)], fill=GOLD_LIGHT))
    # ruby in front
    gem = [(18, 6), (26, 0), (34, 6), (26, 18)]
    s.add(poly(gem, fill="#ff4d6a", stroke=INK, stroke_width=INK_W_SMALL, stroke_linejoin="round"))
    s.add(poly([(20, 6), (26, 2), (26, 10)], fill="#ffb3c0"))
    s.add(ellipse(-14, 10, 6, 4, fill=GOLD_LIGHT))
    return s


def chest_light():
    s = Symbol("ChestLight")
    fill = s.radial([(0, ("#fff3a8", 0.95)), (0.55, ("#ffd84a", 0.6)), (1, ("#ffc21a", 0))], 0, 0, 115)
    s.add(rays(12, 115, 16, fill, r_in=0))
    s.add(circle(0, 0, 46, fill=s.radial([(0, ("#fffbe0", 0.8)), (1, ("#ffe066", 0))], 0, 0, 46)))
    return s


def chest_preview():
    s = Symbol("ChestPreview")
    s.add(g(_lid_frame(0), transform="translate(0 -22)"))
    s.add(s.embed(chest_sprite(), 0, 8))
    return s

# ---------------------------------------------------------------- island


def island_sprite():
    s = Symbol("IslandSprite")
    top = -34.0
    body = [(-72, top + 2), (-66, top + 18), (-52, top + 28), (-40, top + 46), (-22, top + 56), (-6, top + 74),
            (4, top + 80), (14, top + 70), (30, top + 56), (46, top + 44), (60, top + 26), (70, top + 14),
            (72, top + 2)]
    s.add(poly(body, fill="#a5693d", stroke=INK, stroke_width=INK_W, stroke_linejoin="round"))
    shade = [(8, top + 6), (72, top + 4), (70, top + 14), (60, top + 26), (46, top + 44), (30, top + 56),
             (14, top + 70), (4, top + 80), (0, top + 60), (20, top + 30)]
    s.add(poly(shade, fill="#7d4b2b"))
    s.add(poly([(-60, top + 12), (-30, top + 8), (-20, top + 30), (-38, top + 38)], fill="#c0834f"))
    for x, y, r in ((-30, top + 22, 6), (20, top + 40, 5), (-8, top + 50, 4.5), (40, top + 20, 5)):
        s.add(ellipse(x + 1, y + 1.5, r, r * 0.65, fill="#6a3f24"), ellipse(x, y, r, r * 0.65, fill="#c99062"))
    # roots
    for x0, ln in ((-34, 22), (26, 18), (-4, 14)):
        y0 = top + 48 if x0 < 0 else top + 52
        s.add(path(f"M{x0},{y0} q-4,{ln * 0.5} 2,{ln}", fill="none", stroke=INK, stroke_width=2.4,
                   stroke_linecap="round"))
    s.add(grass_items(lambda x: top, -70, 70, True, True, [(-48, 8), (-12, 10), (22, 8), (52, 9)],
                      flowers=[(8, "#ffffff"), (-30, "#ffb3d1")]))
    return s


def symbols():
    return [star_sprite(), star_shine(), star_item(), catch_star_shine(), twinkle("TreasureEffect"),
            exit_arc(), exit_door("ExitDoorLeft", -1), exit_door("ExitDoorRight", 1), exit_portal_color(),
            exit_portal_spiral(), exit_portal_sparks(), door_counter_effect(), exit_sprite(),
            chest_sprite(), chest_top(), bays_sprite(), chest_light(), chest_preview(), island_sprite()]
