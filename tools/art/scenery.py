"""Sky, clouds, parallax tree rows, the still backgrounds and the level decorations.

Decorations (bushes, trees, palms, wooden signs) have their origin at the middle of their foot,
on the floor line; they reach a few pixels below it, hidden by the grass in front of them.
Clouds and the sun have their origin at their centre; sky, rows and backgrounds at their top
left corner. Distant things carry no outline and softer colours."""
import math
import random

from .palette import *  # noqa: F401,F403
from .shapes import leaf, periodic, puff, silhouette
from .svg import Symbol, circle, ellipse, g, mix, num, path, poly, rect

W, H = 700, 525


def sky(name, top, bottom):
    s = Symbol(name, box=(0, 0, W, H))
    s.add(rect(0, 0, W, H, fill=s.linear([(0, top), (1, bottom)], 0, 0, 0, H)))
    return s


CLOUD_SHAPES = {
    1: [(-48, 6, 24), (-18, -8, 32), (20, -4, 28), (50, 8, 20), (0, 12, 22)],
    2: [(-34, 5, 18), (-8, -6, 24), (22, 2, 20), (4, 10, 16)],
    3: [(-70, 10, 22), (-40, -6, 30), (-4, -16, 36), (36, -4, 30), (68, 10, 20), (10, 14, 24), (-30, 16, 20)],
    4: [(-42, 6, 20), (-14, -8, 28), (18, -2, 24), (44, 8, 16)],
}


def cloud(name, shape, shade):
    s = Symbol(name)
    circles = CLOUD_SHAPES[shape]
    s.add(puff(circles, CLOUD, shade))
    return s


def cloud_part(name, kind):
    """Puffs of the level's cloud platform: 1 upper puff, 2 lower puff, 3 the rim behind them."""
    s = Symbol(name)
    if kind == 3:
        s.add(circle(0, 0, 25, fill="#9fc3dd"))
    elif kind == 1:
        s.add(circle(0, 0, 22, fill=CLOUD_SHADE))
        s.add(circle(-2, -3, 19.5, fill=CLOUD))
        s.add(ellipse(-8, -10, 7, 5, fill="#ffffff"))
    else:
        s.add(circle(0, 0, 22, fill="#c4e0f4"))
        s.add(circle(-1.5, -2.5, 19.5, fill="#eef7fd"))
    return s


def sun():
    s = Symbol("BcgSun")
    rays = []
    for i in range(12):
        a = math.radians(i * 30)
        b1, b2 = a - math.radians(7), a + math.radians(7)
        rays.append(poly([(46 * math.cos(b1), 46 * math.sin(b1)), (70 * math.cos(a), 70 * math.sin(a)),
                          (46 * math.cos(b2), 46 * math.sin(b2))], fill="#ffe45c"))
    s.add(circle(0, 0, 56, fill="#fff3a6", fill_opacity=0.55))
    s.add(rays)
    s.add(circle(0, 0, 42, fill="#ffd93b"))
    s.add(circle(-6, -7, 30, fill="#ffe873"))
    return s


def _bumps(rnd, width, count, y, ry, r0, r1):
    out = []
    for i in range(count):
        cx = width * (i + rnd.uniform(0.1, 0.9)) / count
        r = rnd.uniform(r0, r1)
        out.append((cx, y + rnd.uniform(-ry, ry) + r * 0.45, r))
    return out


def trees_back(name, width, height, seed, variant=0):
    """The far row of GameBackground: hills and round tree tops, tiling every `width` px."""
    s = Symbol(name, box=(0, 0, width, height))
    rnd = random.Random(seed)
    hill = periodic(width, [70, (16, 1, 0.6), (7, 3, 1.9)])
    s.add(silhouette(width, height, [], hill, FAR_HILL))
    far = _bumps(rnd, width, 9, 78, 14, 18, 30)
    s.add(silhouette(width, height, far, lambda x: 118 + 6 * math.sin(2 * math.pi * 2 * x / width),
                     FAR_TREE_DARK))
    near = _bumps(rnd, width, 7, 108, 10, 20, 32)
    s.add(silhouette(width, height, near, lambda x: 150 + 5 * math.sin(2 * math.pi * 3 * x / width + 1),
                     FAR_TREE))
    for cx, cy, r in near:
        if r * 1.1 < cx < width - r * 1.1:
            s.add(ellipse(cx - r * 0.32, cy - r * 0.38, r * 0.34, r * 0.22, fill=mix(FAR_TREE, "#ffffff", 0.18),
                          transform=f"rotate(-30 {num(cx - r * 0.32)} {num(cy - r * 0.38)})"))
    s.add(rect(0, 190, width, height - 190, fill=mix(FAR_TREE, NEAR_TREE, 0.35)))
    return s


def trees_front(name, width, height, seed):
    s = Symbol(name, box=(0, 0, width, height))
    rnd = random.Random(seed)
    back = _bumps(rnd, width, 9, 40, 18, 36, 52)
    s.add(silhouette(width, height, back, lambda x: 120, NEAR_TREE_DARK))
    front = _bumps(rnd, width, 8, 78, 14, 40, 56)
    s.add(silhouette(width, height, front, lambda x: 175 + 8 * math.sin(2 * math.pi * 3 * x / width),
                     NEAR_TREE))
    for cx, cy, r in front:
        if r * 1.2 < cx < width - r * 1.2:
            s.add(ellipse(cx - r * 0.32, cy - r * 0.38, r * 0.36, r * 0.24, fill=mix(NEAR_TREE, NEAR_TREE_LIGHT, 0.7),
                          transform=f"rotate(-30 {num(cx - r * 0.32)} {num(cy - r * 0.38)})"))
    s.add(silhouette(width, height, [], periodic(width, [200, (6, 4, 0.3), (4, 7, 2.2)]), NEAR_TREE_DARK))
    return s


def trees_back_2(name, seed, peaks):
    """The far row of GameBackground_2: hazy mountains over a jungle line."""
    width, height = 350, 305
    s = Symbol(name, box=(0, 0, width, height))
    rnd = random.Random(seed)

    def mountains(x):
        y = 150.0
        for px, top, half in peaks:
            for k in (-1, 0, 1):
                d = abs(x - (px + k * width))
                if d < half:
                    y = min(y, top + (150 - top) * (d / half) ** 1.25)
        return y
    s.add(silhouette(width, height, [], mountains, FAR2_MOUNTAIN, step=1.0))
    # snow-less lit faces on the left of each peak, kept inside the tile
    for px, top, half in peaks:
        if half * 0.6 < px < width - 4:
            s.add(poly([(px, top), (px - half * 0.55, top + (150 - top) * 0.6 ** 1.25 * 0.98),
                        (px - 2, top + (150 - top) * 0.55)], fill=FAR2_MOUNTAIN_LIGHT))
    jungle = _bumps(rnd, width, 10, 128, 8, 14, 24)
    s.add(silhouette(width, height, jungle, lambda x: 160, FAR2_JUNGLE))
    s.add(rect(0, 175, width, height - 175, fill=mix(FAR2_JUNGLE, NEAR2_JUNGLE, 0.4)))
    return s


def _palm_silhouette(x, base_y, height, lean, fill, dark):
    out = []
    top_x, top_y = x + lean, base_y - height
    n = 10
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        cx = x + lean * t * t
        cy = base_y - height * t
        w = 14 - 6 * t
        left.append((cx - w / 2, cy))
        right.append((cx + w / 2, cy))
    out.append(poly(left + list(reversed(right)), fill=dark))
    for ang, ln in ((-160, 78), (-130, 70), (-95, 50), (-55, 72), (-20, 80), (15, 64), (165, 62)):
        out.append(poly(leaf(top_x, top_y, ang, ln, 20, bend=0.5), fill=fill))
    return out


def trees_front_2():
    width, height = 700, 405
    s = Symbol("BcgTreesFront_2", box=(0, 0, width, height))
    rnd = random.Random(9)
    for x, h, lean in ((120, 250, 24), (300, 205, -18), (470, 265, 30), (600, 190, -22)):
        s.add(_palm_silhouette(x, 320, h, lean, NEAR2_PALM, NEAR2_PALM_DARK))
    bushes = _bumps(rnd, width, 12, 290, 14, 26, 40)
    s.add(silhouette(width, height, bushes, lambda x: 318, NEAR2_JUNGLE))
    for cx, cy, r in bushes:
        if r * 1.2 < cx < width - r * 1.2:
            s.add(ellipse(cx - r * 0.32, cy - r * 0.36, r * 0.34, r * 0.22, fill=mix(NEAR2_JUNGLE, "#ffffff", 0.15),
                          transform=f"rotate(-30 {num(cx - r * 0.32)} {num(cy - r * 0.36)})"))
    s.add(silhouette(width, height, [], periodic(width, [350, (6, 5, 0.3), (3, 9, 1.1)]), NEAR2_PALM_DARK))
    return s


# ---------------------------------------------------------------- decorations

BUSHES = {
    1: [(-22, -16, 18), (0, -24, 22), (22, -15, 17)],
    2: [(-38, -18, 20), (-12, -30, 26), (16, -28, 24), (40, -16, 18)],
    3: [(-12, -12, 14), (10, -14, 15)],
    4: [(-50, -18, 20), (-26, -32, 26), (4, -38, 28), (32, -30, 24), (54, -16, 18)],
    5: [(-16, -18, 18), (8, -26, 20), (24, -12, 14)],
    6: [(-30, -16, 17), (-6, -26, 22), (20, -20, 20), (40, -10, 13)],
}
BERRIES = {2: "#ff5a5a", 4: "#ffffff", 6: "#ffd23a"}


def bush(n):
    s = Symbol(f"Bush_{n}")
    circles = BUSHES[n]
    s.add(puff(circles + [(x, 4, r * 0.8) for x, _, r in circles], LEAF, LEAF_DARK, LEAF_LIGHT, LEAF_INK,
               INK_W))
    if n in BERRIES:
        rnd = random.Random(n)
        for x, y, r in circles[1:-1]:
            for _ in range(2):
                bx, by = x + rnd.uniform(-r * 0.45, r * 0.45), y + rnd.uniform(-r * 0.2, r * 0.5)
                s.add(circle(bx, by, 3.6, fill=LEAF_INK), circle(bx, by, 2.4, fill=BERRIES[n]))
    return s


def _trunk(x, top, bottom, w_top, w_bottom, lean=0.0):
    pts = [(x - w_bottom / 2 - 5, bottom), (x - w_bottom / 2, bottom - 8), (x - w_top / 2 + lean, top),
           (x + w_top / 2 + lean, top), (x + w_bottom / 2, bottom - 8), (x + w_bottom / 2 + 5, bottom)]
    return [poly(pts, fill=TRUNK, stroke=INK, stroke_width=INK_W, stroke_linejoin="round"),
            poly([(x + w_bottom / 2 - 5, bottom - 6), (x + w_top / 2 + lean - 4, top), (x + w_top / 2 + lean, top),
                  (x + w_bottom / 2, bottom - 8)], fill=TRUNK_DARK)]


TREES = {
    1: (150, [(-34, -118, 30), (0, -140, 36), (32, -116, 30), (-14, -100, 26), (18, -96, 24)]),
    2: (120, [(-26, -96, 26), (4, -118, 32), (28, -94, 24)]),
    3: (200, [(-44, -150, 34), (-10, -186, 40), (30, -160, 36), (46, -128, 28), (-30, -124, 28), (8, -132, 30)]),
}


def tree(n):
    s = Symbol(f"Tree_{n}")
    if n == 4:
        # a fir: stacked triangles over a short trunk
        s.add(_trunk(0, -40, 6, 12, 18))
        for i, (y, w) in enumerate(((-36, 60), (-72, 50), (-104, 38), (-132, 26))):
            pts = [(-w, y), (0, y - 58 + i * 6), (w, y)]
            s.add(poly(pts, fill=LEAF_DARK, stroke=LEAF_INK, stroke_width=INK_W, stroke_linejoin="round"))
            s.add(poly([(-w + 8, y - 3), (0, y - 54 + i * 6), (-w * 0.15, y - 3)], fill=LEAF))
        return s
    height, crown = TREES[n]
    s.add(_trunk(0, -height * 0.55, 6, 14, 22))
    s.add(puff(crown, LEAF, LEAF_DARK, LEAF_LIGHT, LEAF_INK, INK_W))
    # a little branch showing under the crown
    return s


def palm(n):
    s = Symbol(f"Palm_{n}")
    height, lean = {1: (170, 26), 2: (130, -20), 3: (210, 34), 4: (150, 14)}[n]
    top_x, top_y = lean, -height
    seg = 9
    pts_l, pts_r, rings = [], [], []
    for i in range(seg + 1):
        t = i / seg
        cx, cy = lean * t * t, 6 - (height + 6) * t
        w = 20 - 8 * t
        pts_l.append((cx - w / 2, cy))
        pts_r.append((cx + w / 2, cy))
        if 0 < i < seg:
            rings.append(path(f"M{num(cx - w / 2)},{num(cy)} Q{num(cx)},{num(cy + 4)} {num(cx + w / 2)},{num(cy)}",
                              fill="none", stroke=PALM_RING, stroke_width=2.2, stroke_linecap="round"))
    s.add(poly(pts_l + list(reversed(pts_r)), fill=PALM_TRUNK, stroke=INK, stroke_width=INK_W,
               stroke_linejoin="round"))
    s.add(rings)
    fronds = [(-170, 70), (-140, 66), (-100, 44), (-60, 64), (-20, 72), (12, 60), (160, 58)]
    back = [poly(leaf(top_x, top_y, a + 8, ln * 0.9, 22, bend=0.45, serrate=1), fill=FROND_DARK, stroke=LEAF_INK,
                 stroke_width=2.4, stroke_linejoin="round") for a, ln in fronds[::2]]
    front = [poly(leaf(top_x, top_y, a, ln, 24, bend=0.45, serrate=1), fill=FROND, stroke=LEAF_INK,
                  stroke_width=2.4, stroke_linejoin="round") for a, ln in fronds]
    s.add(back)
    for cx, cy in ((-7, 8), (6, 9), (0, 15)):
        s.add(circle(top_x + cx, top_y + cy, 7.5, fill="#7a4a22", stroke=INK, stroke_width=2.2))
    s.add(front)
    s.add([poly(leaf(top_x, top_y, a, ln * 0.8, 6, bend=0.45), fill=FROND_LIGHT) for a, ln in fronds])
    return s


def _board(points):
    return [poly(points, fill=WOOD, stroke=INK, stroke_width=INK_W, stroke_linejoin="round")]


def wooden_arrow(n):
    s = Symbol("WoodenArrow" if n == 1 else f"WoodenArrow_{n}")
    post_top = -78 if n != 3 else -60
    s.add(rect(-6, post_top, 12, 84, fill=WOOD_DARK, stroke=INK, stroke_width=INK_W, stroke_linejoin="round"))
    s.add(rect(-2, post_top + 4, 3, 74, fill=WOOD))

    def arrow(angle, cx, cy, length=64, h=24):
        a = math.radians(angle)
        ux, uy = math.cos(a), math.sin(a)
        nx, ny = -uy, ux
        hl = length / 2
        tip = 14
        local = [(-hl, -h / 2), (hl - tip, -h / 2), (hl - tip + 2, -h / 2 - 5), (hl + 4, 0),
                 (hl - tip + 2, h / 2 + 5), (hl - tip, h / 2), (-hl, h / 2)]
        pts = [(cx + ux * px + nx * py, cy + uy * px + ny * py) for px, py in local]
        out = _board(pts)
        grain = [(cx + ux * px + nx * py, cy + uy * px + ny * py) for px, py in ((-hl + 6, 2), (hl - tip - 4, 2))]
        out.append(path(f"M{num(grain[0][0])},{num(grain[0][1])} L{num(grain[1][0])},{num(grain[1][1])}",
                        stroke=WOOD_DARK, stroke_width=2, stroke_linecap="round"))
        nail = (cx + ux * (-hl + 8), cy + uy * (-hl + 8))
        out.append(circle(nail[0], nail[1], 2.2, fill=METAL))
        return out
    if n == 1:
        s.add(arrow(0, 10, -62))
    elif n == 2:
        s.add(arrow(-35, 8, -66))
    elif n == 3:
        s.add(arrow(-90, 0, -82, length=52))
    else:
        s.add(_board([(-30, -92), (30, -92), (30, -46), (-30, -46)]))
        s.add(rect(-4, -86, 8, 24, rx=4, fill=INK), circle(0, -55, 4.2, fill=INK))
    return s


def still_background(name, sky_sym, clouds, back_sym, back_y, front_sym, front_y, back_alt=None):
    s = Symbol(name, box=(0, 0, W, H))
    s.add(s.embed(sky_sym))
    for c, x, y in clouds:
        s.add(s.embed(c, x, y))
    for i in range(2):
        sym = back_sym if (back_alt is None or i % 2 == 0) else back_alt
        s.add(s.embed(sym, 350 * i, back_y))
    s.add(s.embed(front_sym, 0, front_y))
    return s


def symbols():
    sky1 = sky("BcgSky", SKY_TOP, SKY_BOTTOM)
    sky2 = sky("BcgSky_2", SKY2_TOP, SKY2_BOTTOM)
    clouds = [cloud(f"BcgCloud_{i}", i, CLOUD_SHADE) for i in (1, 2, 3, 4)]
    clouds += [cloud(f"BcgCloud_{i + 4}", i, CLOUD2_SHADE) for i in (1, 2, 3, 4)]
    back = trees_back("BcgTreesBack", 350, 310, 3)
    front = trees_front("BcgTreesFront", 700, 265, 4)
    back2 = trees_back_2("BcgTreesBack_2", 5, [(60, 40, 95), (250, 62, 80)])
    # the row alternates _2 and _3 and wraps by one picture, so both share one silhouette
    back3 = trees_back_2("BcgTreesBack_3", 5, [(60, 40, 95), (250, 62, 80)])
    front2 = trees_front_2()
    bg1 = still_background("Background_1", sky1, [(clouds[0], 130, 75), (clouds[1], 395, 150), (clouds[2], 575, 75)],
                           back, 215, front, 260)
    bg2 = still_background("Background_2", sky2, [(clouds[4], 130, 75), (clouds[5], 395, 150), (clouds[6], 575, 75)],
                           back2, 220, front2, 120, back_alt=back3)
    out = [sky1, sky2, sun(), back, front, back2, back3, front2, bg1, bg2] + clouds
    out += [cloud_part(f"CloudPart_{k}", k) for k in (1, 2, 3)]
    out += [bush(n) for n in range(1, 7)]
    out += [tree(n) for n in range(1, 5)]
    out += [palm(n) for n in range(1, 5)]
    out += [wooden_arrow(n) for n in range(1, 5)]
    return out
