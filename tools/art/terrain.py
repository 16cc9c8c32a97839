"""Terrain tile pictures: ground, back ground, grass, spikes, the back texture.

Every tile picture has its origin at the top-left corner of its 70 px cell. Ground fills its
shape exactly (nothing crosses a cell edge, so neighbours join without seams or overlaps);
grass follows the top edge of its shape and may rise above the cell; decorations inside a tile
keep clear of the cell edges so that any two variants can stand side by side."""
import math
import random

from .palette import *  # noqa: F401,F403
from .svg import Symbol, circle, ellipse, g, num, path, path_d, poly, polys_d, rect

C = 70.0

# Unit polygons of the shapes drawn here (ring order as the engine's shape table).
SHAPES = {
    "RC1": [(0, 0), (1, 0), (1, 1), (0, 1)],
    "RV1": [(0, 0), (0.5, 0), (0.5, 1), (0, 1)],
    "RV2": [(0.5, 0), (1, 0), (1, 1), (0.5, 1)],
    "RH1": [(0, 0), (1, 0), (1, 0.5), (0, 0.5)],
    "RH2": [(0, 0.5), (1, 0.5), (1, 1), (0, 1)],
    "TR1": [(0, 1), (1, 0), (1, 1)],
    "TR2": [(0, 0), (1, 1), (0, 1)],
    "TR3": [(0, 0), (1, 0), (1, 1)],
    "TR4": [(0, 0), (1, 0), (0, 1)],
    "TP1": [(0, 0.5), (1, 0), (1, 1), (0, 1)],
    "TP2": [(0, 0), (1, 0.5), (1, 1), (0, 1)],
    "TP3": [(0, 0), (1, 0), (1, 1), (0, 0.5)],
    "TP4": [(0, 0), (1, 0), (1, 0.5), (0, 1)],
    "TH1": [(0, 1), (1, 0.5), (1, 1)],
    "TH2": [(0, 0.5), (1, 1), (0, 1)],
}


def cell_poly(shape):
    return [(x * C, y * C) for x, y in SHAPES[shape]]


def _inside(poly_pts, x, y, margin):
    """True when (x, y) lies inside the convex polygon at least `margin` from every edge."""
    n = len(poly_pts)
    area = sum(poly_pts[i][0] * poly_pts[(i + 1) % n][1] - poly_pts[(i + 1) % n][0] * poly_pts[i][1]
               for i in range(n))
    sign = 1 if area > 0 else -1
    for i in range(n):
        (x1, y1), (x2, y2) = poly_pts[i], poly_pts[(i + 1) % n]
        ex, ey = x2 - x1, y2 - y1
        cross = (ex * (y - y1) - ey * (x - x1)) * sign
        if cross / math.hypot(ex, ey) < margin:
            return False
    return True


def scatter(poly_pts, seed, stones, specks, margin=4.0, rmin=4.0, rmax=8.5):
    """Pebbles (cx, cy, rx, ry, angle) and specks (cx, cy, r) inside a convex polygon."""
    rnd = random.Random(seed)
    placed, dots = [], []
    tries = 0
    while len(placed) < stones and tries < 400:
        tries += 1
        rx = rnd.uniform(rmin, rmax)
        ry = rx * rnd.uniform(0.55, 0.8)
        xs = [p[0] for p in poly_pts]
        ys = [p[1] for p in poly_pts]
        cx, cy = rnd.uniform(min(xs), max(xs)), rnd.uniform(min(ys), max(ys))
        if not _inside(poly_pts, cx, cy, rx + margin):
            continue
        if any(math.hypot(cx - p[0], cy - p[1]) < rx + p[2] + 5 for p in placed):
            continue
        placed.append((cx, cy, rx, ry, rnd.uniform(-25, 25)))
    tries = 0
    while len(dots) < specks and tries < 400:
        tries += 1
        r = rnd.uniform(1.0, 2.0)
        xs = [p[0] for p in poly_pts]
        ys = [p[1] for p in poly_pts]
        cx, cy = rnd.uniform(min(xs), max(xs)), rnd.uniform(min(ys), max(ys))
        if not _inside(poly_pts, cx, cy, r + margin):
            continue
        if any(math.hypot(cx - p[0], cy - p[1]) < p[2] + r + 3 for p in placed):
            continue
        dots.append((cx, cy, r))
    return placed, dots


def pebble_items(stones, dots, light, dark, speck):
    out = []
    for cx, cy, rx, ry, a in stones:
        t = f"rotate({num(a)} {num(cx)} {num(cy)})"
        out.append(ellipse(cx + 1.0, cy + 1.4, rx, ry, fill=dark, transform=t))
        out.append(ellipse(cx, cy, rx, ry, fill=light, transform=t))
        out.append(ellipse(cx - rx * 0.28, cy - ry * 0.32, rx * 0.38, ry * 0.3, fill="#ffffff",
                           fill_opacity=0.25, transform=t))
    for cx, cy, r in dots:
        out.append(circle(cx, cy, r, fill=speck))
    return out


def ground(name, shape, seed):
    s = Symbol(name, box=(0, 0, 70, 70))
    pp = cell_poly(shape)
    s.add(poly(pp, fill=EARTH))
    area = abs(sum(pp[i][0] * pp[(i + 1) % len(pp)][1] - pp[(i + 1) % len(pp)][0] * pp[i][1]
                   for i in range(len(pp)))) / 2
    stones = 3 if area > 3000 else 2 if area > 1500 else 1
    st, dots = scatter(pp, seed, stones, 6 if area > 3000 else 3)
    s.add(pebble_items(st, dots, EARTH_LIGHT, EARTH_DARK, EARTH_SPECK))
    return s


def ground_back(name, seed):
    s = Symbol(name, box=(0, 0, 70, 70))
    pp = cell_poly("RC1")
    s.add(poly(pp, fill=BACK_EARTH))
    st, dots = scatter(pp, seed, 3, 6)
    s.add(pebble_items(st, dots, BACK_EARTH_LIGHT, BACK_EARTH_DARK, BACK_EARTH_DARK))
    return s


TEXTURE_W, TEXTURE_H = 350, 245   # divides the 700 x 490 room, so the pattern runs on across rooms


def ground_texture():
    s = Symbol("GroundTexture", box=(0, 0, TEXTURE_W, TEXTURE_H))
    s.add(rect(0, 0, TEXTURE_W, TEXTURE_H, fill=BACK_EARTH))
    pp = [(0, 0), (TEXTURE_W, 0), (TEXTURE_W, TEXTURE_H), (0, TEXTURE_H)]
    st, dots = scatter(pp, 77, 34, 60, margin=3, rmin=4, rmax=10)
    s.add(pebble_items(st, dots, BACK_EARTH_LIGHT, BACK_EARTH_DARK, BACK_EARTH_DARK))
    return s


def black_texture():
    """The dim layer under windows on the GPU path: half-transparent black, as dark as the
    display list's dim layer, since it takes over from that layer's half-transparent quad."""
    s = Symbol("BlackTexture", box=(0, 0, 32, 32))
    s.add(rect(0, 0, 32, 32, fill="#000000", fill_opacity=0.5))
    return s


def texture_edge(name, side, seed):
    """A shade over the half of a textured back cell that borders solid ground."""
    s = Symbol(name)
    if side == "RV1":
        x0, y0, w, h, grad = 0, 0, 35, 70, (0, 0, 35, 0)
    elif side == "RV2":
        x0, y0, w, h, grad = 35, 0, 35, 70, (70, 0, 35, 0)
    elif side == "RH1":
        x0, y0, w, h, grad = 0, 0, 70, 35, (0, 0, 0, 35)
    else:
        x0, y0, w, h, grad = 0, 35, 70, 35, (0, 70, 0, 35)
    shade = s.linear([(0, ("#1e0f07", 0.55)), (0.6, ("#1e0f07", 0.18)), (1, ("#1e0f07", 0))], *grad)
    s.add(rect(x0, y0, w, h, fill=shade))
    rnd = random.Random(seed)
    if side == "RH1":
        # roots hanging from the ceiling
        for i in range(2):
            x = rnd.uniform(12, 58)
            ln = rnd.uniform(14, 28)
            bend = rnd.uniform(-5, 5)
            d = (f"M{num(x)},0 C{num(x + bend)},{num(ln * 0.4)} {num(x - bend)},{num(ln * 0.7)} "
                 f"{num(x + bend * 0.5)},{num(ln)}")
            s.add(path(d, fill="none", stroke="#4a2a18", stroke_width=2.4, stroke_linecap="round"))
    elif side == "RH2":
        for i in range(3):
            x = 10 + i * 22 + rnd.uniform(-3, 3)
            rx = rnd.uniform(5, 8)
            s.add(ellipse(x + 1, 66.5, rx, rx * 0.55, fill="#3f2517"))
            s.add(ellipse(x, 65.5, rx, rx * 0.55, fill=BACK_EARTH_LIGHT))
    else:
        # a crack running down the wall side
        xe = 6 if side == "RV1" else 64
        y = rnd.uniform(8, 20)
        pts = [(xe, y)]
        for k in range(3):
            y += rnd.uniform(9, 14)
            pts.append((xe + (1 if side == "RV1" else -1) * rnd.uniform(2, 9), y))
        s.add(path(path_d(pts, closed=False), fill="none", stroke="#3c2416", stroke_width=1.8,
                   stroke_linecap="round", stroke_linejoin="round"))
    return s


# ---------------------------------------------------------------- grass

def _top(shape):
    """Height of the top edge of a shape as a function of x (px), and its x range."""
    if shape == "RC1":
        return (lambda x: 0.0), (0, 70)
    if shape == "RC5":
        return (lambda x: 35.0), (0, 70)
    if shape == "TR1":
        return (lambda x: 70.0 - x), (0, 70)
    if shape == "TR2":
        return (lambda x: x), (0, 70)
    if shape == "TP1":
        return (lambda x: 35.0 - x / 2), (0, 70)
    if shape == "TP2":
        return (lambda x: x / 2), (0, 70)
    if shape == "TH1":
        return (lambda x: 70.0 - x / 2), (0, 70)
    if shape == "TH2":
        return (lambda x: 35.0 + x / 2), (0, 70)
    if shape == "RV1":
        return (lambda x: 0.0), (0, 35)
    if shape == "RV2":
        return (lambda x: 0.0), (35, 70)
    raise KeyError(shape)


TOP, BOTTOM, INK_GAP = 6.0, 9.0, 2.0


def _band(f, xa, xb, left_cap, right_cap, grow):
    """Closed outline of the grass band; `grow` widens it (for the ink layer)."""
    n = max(8, int((xb - xa) / 2.5))
    xs = [xa + (xb - xa) * i / n for i in range(n + 1)]

    def top(x):
        return f(x) - TOP - grow

    def bot(x):
        return f(x) + BOTTOM + 3.5 * abs(math.sin(3 * math.pi * x / 70)) + grow

    out = [(x, top(x)) for x in xs]
    if right_cap:
        out += _cap(xb, top(xb), bot(xb), +1, grow)
    out += [(x, bot(x)) for x in reversed(xs)]
    if left_cap:
        out += _cap(xa, top(xa), bot(xa), -1, grow)
    return out


def _cap(x, ytop, ybot, side, grow):
    """Rounded end from top to bottom (side +1: right end) or bottom to top (side -1)."""
    cy = (ytop + ybot) / 2
    ry_up = (ybot - ytop) / 2
    ry_down = ry_up + 2.5
    rx = 5.5 + grow
    pts = []
    for i in range(1, 12):
        a = math.pi * i / 12
        if side > 0:
            ang = -math.pi / 2 + a            # top -> right -> bottom
        else:
            ang = math.pi / 2 + a             # bottom -> left -> top
        ry = ry_down if math.sin(ang) > 0 else ry_up
        pts.append((x + rx * math.cos(ang), cy + ry * math.sin(ang)))
    return pts


def _blade_set(f, xa, xb, tufts):
    blades = []
    for tx, h in tufts:
        if not (xa + 6 <= tx <= xb - 6):
            continue
        y0 = f(tx) - TOP
        for dx, k, lean in ((-3.2, 0.7, -2.2), (0.0, 1.0, 0.8), (3.2, 0.6, 2.6)):
            x = tx + dx
            yb = f(x) - TOP + 3
            blades.append([(x - 2.3, yb), (x + lean, y0 - h * k), (x + 2.3, yb)])
    if not blades:
        return [], []
    d = polys_d(blades)
    return ([path(d, fill=GRASS_INK, stroke=GRASS_INK, stroke_width=3, stroke_linejoin="round")],
            [path(d, fill=GRASS)])


def _flower(x, y, petal):
    items = [circle(x, y, 4.4, fill=GRASS_INK)]
    for i in range(5):
        a = math.radians(-90 + i * 72)
        items.append(circle(x + 2.3 * math.cos(a), y + 2.3 * math.sin(a), 1.9, fill=petal))
    items.append(circle(x, y, 1.5, fill=GOLD))
    return items


def grass(name, shape, left_cap, right_cap, tufts, flowers=()):
    f, (xa, xb) = _top(shape)
    return Symbol(name).add(grass_items(f, xa, xb, left_cap, right_cap, tufts, flowers))


def grass_items(f, xa, xb, left_cap, right_cap, tufts, flowers=()):
    """A turf band along the top edge y = f(x) for x in [xa, xb], with optional rounded ends."""
    out = []
    n = max(8, int((xb - xa) / 2.5))
    xs = [xa + (xb - xa) * i / n for i in range(n + 1)]

    def scallop(x):
        return 3.5 * abs(math.sin(3 * math.pi * x / 70))
    # soft soil shadow under the turf
    sh = [(x, f(x) + 6) for x in xs] + [(x, f(x) + BOTTOM + 7 + scallop(x)) for x in reversed(xs)]
    out.append(poly(sh, fill=SOIL_SHADOW, fill_opacity=0.28))
    blade_ink, blade_fill = _blade_set(f, xa, xb, tufts)
    out += blade_ink
    out.append(poly(_band(f, xa, xb, left_cap, right_cap, INK_GAP), fill=GRASS_INK))
    out += blade_fill
    out.append(poly(_band(f, xa, xb, left_cap, right_cap, 0), fill=GRASS))
    # lower shade and top highlight, kept inside the band
    lo = [(x, f(x) + BOTTOM - 3 + scallop(x)) for x in xs]
    lo += [(x, f(x) + BOTTOM + scallop(x)) for x in reversed(xs)]
    out.append(poly(lo, fill=GRASS_DARK))
    ha = xa + (3 if left_cap else 0)
    hb = xb - (3 if right_cap else 0)
    hx = [ha + (hb - ha) * i / n for i in range(n + 1)]
    hi = [(x, f(x) - TOP + 1.2) for x in hx] + [(x, f(x) - TOP + 4.2) for x in reversed(hx)]
    out.append(poly(hi, fill=GRASS_LIGHT))
    for fx, colour in flowers:
        stem_top = f(fx) - TOP - 9
        out.append(path(f"M{num(fx)},{num(f(fx) - TOP + 2)} L{num(fx + 0.8)},{num(stem_top)}", fill="none",
                        stroke=GRASS_INK, stroke_width=1.6, stroke_linecap="round"))
        out += _flower(fx + 0.8, stem_top, colour)
    return out


# ---------------------------------------------------------------- spikes

def _spike(base_a, base_b, tip, light_left=True):
    """One spike: a triangle with a lit facet and an outline."""
    mid = ((base_a[0] + base_b[0]) / 2, (base_a[1] + base_b[1]) / 2)
    items = [poly([base_a, tip, base_b], fill=STEEL)]
    lit = [base_a, tip, mid] if light_left else [mid, tip, base_b]
    items.append(poly(lit, fill=STEEL_LIGHT))
    items.append(poly([base_a, tip, base_b], fill="none", stroke=STEEL_INK, stroke_width=2.2,
                      stroke_linejoin="round"))
    return items


def spikes(name, orient, count=3, small=False):
    """orient: 'up' (floor, lower half), 'down' (ceiling, upper half), 'right' (wall on the
    left, left half), 'left' (wall on the right, right half)."""
    s = Symbol(name)
    items = []
    step = C / count
    plate = 7.0
    for i in range(count):
        a, b = i * step + 1.5, (i + 1) * step - 1.5
        length = 27.0 if not small or i % 2 == 0 else 17.0
        m = (a + b) / 2
        if orient == "up":
            items += _spike((a, 70 - plate + 1), (b, 70 - plate + 1), (m, 70 - plate - length))
        elif orient == "down":
            items += _spike((a, plate - 1), (b, plate - 1), (m, plate + length))
        elif orient == "right":
            items += _spike((plate - 1, b), (plate - 1, a), (plate + length, m), light_left=False)
        else:
            items += _spike((70 - plate + 1, a), (70 - plate + 1, b), (70 - plate - length, m))
    s.add(items)
    # the base plate runs across the whole edge; its ink lines stop at the cell edges
    if orient == "up":
        s.add(rect(0, 70 - plate, 70, plate, fill=STEEL_BASE))
        s.add(rect(0, 70 - plate, 70, 2, fill=STEEL_DARK))
        s.add(path(f"M0,{num(70 - plate)} L70,{num(70 - plate)}", stroke=STEEL_INK, stroke_width=2))
    elif orient == "down":
        s.add(rect(0, 0, 70, plate, fill=STEEL_BASE))
        s.add(rect(0, plate - 2, 70, 2, fill=STEEL_DARK))
        s.add(path(f"M0,{num(plate)} L70,{num(plate)}", stroke=STEEL_INK, stroke_width=2))
    elif orient == "right":
        s.add(rect(0, 0, plate, 70, fill=STEEL_BASE))
        s.add(rect(plate - 2, 0, 2, 70, fill=STEEL_DARK))
        s.add(path(f"M{num(plate)},0 L{num(plate)},70", stroke=STEEL_INK, stroke_width=2))
    else:
        s.add(rect(70 - plate, 0, plate, 70, fill=STEEL_BASE))
        s.add(rect(70 - plate, 0, 2, 70, fill=STEEL_DARK))
        s.add(path(f"M{num(70 - plate)},0 L{num(70 - plate)},70", stroke=STEEL_INK, stroke_width=2))
    return s


# ---------------------------------------------------------------- the family

def symbols():
    out = []
    for v, seed in ((1, 11), (2, 23), (3, 37)):
        out.append(ground(f"Ground_RC1_{v}", "RC1", seed))
    for shape, seed in (("RV1", 41), ("RV2", 43), ("RH1", 47), ("RH2", 53), ("TH1", 59), ("TH2", 61),
                        ("TP1", 67), ("TP2", 71), ("TP3", 73), ("TP4", 79), ("TR1", 83), ("TR2", 89),
                        ("TR3", 97), ("TR4", 101)):
        out.append(ground(f"Ground_{shape}_1", shape, seed))
    out.append(ground_back("GroundBack_RC1_1", 5))
    out.append(ground_back("GroundBack_RC1_2", 6))
    seed = 200
    for side in ("RV1", "RV2", "RH1", "RH2"):
        for v in (1, 2, 3):
            seed += 1
            out.append(texture_edge(f"GroundBack_{side}_{v}", side, seed))
    out.append(ground_texture())
    out.append(black_texture())

    even = [(14, 8), (37, 10), (58, 7)]
    odd = [(22, 9), (48, 8)]
    # flat full height: 1 no end (even col), 2 no end (odd col), 3 left end, 4 right end, 5 both
    for base, shape in (("Grass_RC1", "RC1"), ("Grass_RC5", "RC5")):
        out.append(grass(f"{base}_1", shape, False, False, even))
        out.append(grass(f"{base}_2", shape, False, False, odd, flowers=[(35, "#ffffff")]))
        out.append(grass(f"{base}_3", shape, True, False, [(18, 9), (46, 7)]))
        out.append(grass(f"{base}_4", shape, False, True, [(24, 8), (52, 9)]))
        out.append(grass(f"{base}_5", shape, True, True, [(24, 9), (46, 8)], flowers=[(35, "#ffb3d1")]))
    slope_tufts = [(20, 8), (50, 9)]
    # variant 1 continues on both sides; variant 2 ends where the rule says an end is drawn
    out.append(grass("Grass_TR1_1", "TR1", False, False, slope_tufts))
    out.append(grass("Grass_TR1_2", "TR1", True, False, slope_tufts))
    out.append(grass("Grass_TR2_1", "TR2", False, False, slope_tufts))
    out.append(grass("Grass_TR2_2", "TR2", False, True, slope_tufts))
    out.append(grass("Grass_TH1_1", "TH1", False, False, slope_tufts))
    out.append(grass("Grass_TH1_2", "TH1", True, False, slope_tufts))
    out.append(grass("Grass_TH2_1", "TH2", False, False, slope_tufts))
    out.append(grass("Grass_TH2_2", "TH2", False, True, slope_tufts))
    out.append(grass("Grass_TP1_1", "TP1", False, False, slope_tufts))
    out.append(grass("Grass_TP1_2", "TP1", True, False, slope_tufts))
    out.append(grass("Grass_TP1_3", "TP1", False, True, slope_tufts))
    out.append(grass("Grass_TP2_1", "TP2", False, False, slope_tufts))
    out.append(grass("Grass_TP2_2", "TP2", False, True, slope_tufts))
    out.append(grass("Grass_TP2_3", "TP2", True, False, slope_tufts))
    out.append(grass("Grass_RV1_1", "RV1", True, True, [(17, 8)]))
    out.append(grass("Grass_RV2_1", "RV2", True, True, [(53, 8)]))

    out.append(spikes("Spikes_RH2", "up"))
    out.append(spikes("Spikes_RH1", "down"))
    out.append(spikes("Spikes_RH1_2", "down", count=4, small=True))
    out.append(spikes("Spikes_RV1", "right"))
    out.append(spikes("Spikes_RV2", "left"))
    return out
