"""Shared drawing recipes of the style: puffy unions with one outline, skylines that tile."""
import math

from .svg import circle, circles_d, ellipse, num, path, poly


def puff(circles, base, shade, light=None, ink=None, ow=3.0, light_k=0.3):
    """A union of circles (cx, cy, r) drawn as one body: an outline around the union (ink), a
    shade rim on the lower right of every circle and a highlight on the upper left."""
    out = []
    if ink:
        out.append(path(circles_d([(x, y, r + ow) for x, y, r in circles]), fill=ink))
    out.append(path(circles_d(circles), fill=shade))
    out.append(path(circles_d([(x - r * 0.09, y - r * 0.13, r * 0.86) for x, y, r in circles]), fill=base))
    if light:
        out += [ellipse(x - r * 0.34, y - r * 0.4, r * light_k * 1.25, r * light_k * 0.8, fill=light,
                        transform=f"rotate(-30 {num(x - r * 0.34)} {num(y - r * 0.4)})")
                for x, y, r in circles if r > 6]
    return out


def explosion_puffs(puffs, spread, rise, shrink, fill, core, ink, ow):
    """One frame of an explosion's cloud: every puff (angle in degrees, reach, radius) pushed out
    to reach * spread, lifted by `rise`, its radius times `shrink`; drawn as separate circles, all
    outlines (ink, ow wide) first, then the bodies, then a core highlight on each."""
    places = []
    for ang, k, pr in puffs:
        a = math.radians(ang)
        places.append((math.cos(a) * spread * k, math.sin(a) * spread * k - rise, pr * shrink))
    return ([circle(x, y, r + ow, fill=ink) for x, y, r in places] +
            [circle(x, y, r, fill=fill) for x, y, r in places] +
            [circle(x - r * 0.25, y - r * 0.3, r * 0.45, fill=core) for x, y, r in places])


def wrap_dist(a, b, w):
    d = abs(a - b) % w
    return min(d, w - d)


def skyline(width, height, bumps, base, step=2.0, flat_below=None):
    """Polygon of a silhouette that tiles horizontally with period `width`: the top edge is the
    highest of the base line and of every bump (cx, cy, r), distances taken around the period;
    the polygon runs down to `height` (or to flat_below)."""
    n = int(width / step)
    top = []
    for i in range(n + 1):
        x = width * i / n
        y = base(x)
        for cx, cy, r in bumps:
            d = wrap_dist(x, cx, width)
            if d < r:
                y = min(y, cy - math.sqrt(r * r - d * d))
        top.append((x, y))
    bottom = height if flat_below is None else flat_below
    return poly(top + [(width, bottom), (0, bottom)], fill=None), top


def silhouette(width, height, bumps, base, fill, step=2.0):
    pts = skyline(width, height, bumps, base, step)[1]
    return poly(pts + [(width, height), (0, height)], fill=fill)


def periodic(width, terms):
    """A smooth function of x with period `width`: offset + sum(a * sin(2 pi k x / width + p))."""
    off, rest = terms[0], terms[1:]

    def f(x):
        return off + sum(a * math.sin(2 * math.pi * k * x / width + p) for a, k, p in rest)
    return f


def leaf(x0, y0, angle, length, width, bend=0.25, serrate=0):
    """A pointed leaf from (x0, y0) along `angle` (degrees, y down), drooping by `bend`."""
    a = math.radians(angle)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    left, right = [], []
    n = 14
    for i in range(n + 1):
        t = i / n
        droop = bend * length * t * t
        cx = x0 + ux * length * t
        cy = y0 + uy * length * t + droop
        w = width * math.sin(math.pi * min(1.0, t * 1.15)) * (1 - t * 0.35)
        if serrate and 0 < i < n:
            w *= 1.0 if i % 2 else 0.55
        left.append((cx + nx * w / 2, cy + ny * w / 2))
        right.append((cx - nx * w / 2, cy - ny * w / 2))
    return left + list(reversed(right))


def clip_rect(points, x0, y0, x1, y1):
    """The part of a polygon inside an axis-aligned rectangle (Sutherland-Hodgman)."""
    def clip(pts, inside, cross):
        out = []
        for i in range(len(pts)):
            p, q = pts[i], pts[(i + 1) % len(pts)]
            if inside(p):
                out.append(p)
            if inside(p) != inside(q):
                out.append(cross(p, q))
        return out

    def at_x(x):
        return lambda p, q: (x, p[1] + (q[1] - p[1]) * (x - p[0]) / (q[0] - p[0]))

    def at_y(y):
        return lambda p, q: (p[0] + (q[0] - p[0]) * (y - p[1]) / (q[1] - p[1]), y)
    pts = list(points)
    for inside, cross in ((lambda p: p[0] >= x0, at_x(x0)), (lambda p: p[0] <= x1, at_x(x1)),
                          (lambda p: p[1] >= y0, at_y(y0)), (lambda p: p[1] <= y1, at_y(y1))):
        if not pts:
            break
        pts = clip(pts, inside, cross)
    return pts
