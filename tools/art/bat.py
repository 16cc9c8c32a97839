"""The bat's wing parts for the GPU display path's bone clip "monsterWing" (the bitmap path plays
BatWingAnimation, enemies.py; the parts share its colours and strokes).

Each part puts its joint at the origin (the bone's pivot) and reaches out to the left, where the
left wing spreads: the upper arm from the shoulder to the elbow, the forearm from the elbow up to
the wing's thumb claw, a finger from the wrist out to its tip (three copies fan out) and the
membrane stretched between the fingers and back to the body. The membrane's corners are the rest
pose of the monsterWing document (its first keys) taken into the membrane's own space, so that at
rest they meet the finger tips, the elbow and the body."""
import math

from .enemies import BAT, HORN
from .palette import INK, INK_W_SMALL
from .svg import Symbol, circle, num, path, poly

ELBOW = (-24.0, -18.4)     # the upper arm's end, in its own space (the forearm's joint)
FOREARM = (-5.0, -17.0)    # the forearm's end, under the thumb claw
FINGER = 34.0              # a finger's length

# the rest pose (x, y, rotation in degrees, sx, sy) of the monsterWing document's bones
REST_FINGERS = [(-21.8, -13.2, 23.07, 1, 1.01), (-21.7, -13.35, -1.56, 1, 1.03), (-21.1, -14.6, -21.54, 1, 1.01)]
REST_LOWER = (-20.6, -22.1)
REST_MEMBRANE = (-21.8, -15.25, -3.79, 0.88, 0.98)
BODY = (-5.0, 13.0)        # where the membrane meets the body, in the wing's space


def _to_space(p, pose):
    """A point of the wing's space in the space of a bone at `pose`."""
    x, y, deg, sx, sy = pose
    a = -math.radians(deg)
    dx, dy = p[0] - x, p[1] - y
    return ((dx * math.cos(a) - dy * math.sin(a)) / sx, (dx * math.sin(a) + dy * math.cos(a)) / sy)


def _finger_tip(pose):
    x, y, deg, sx, sy = pose
    a = math.radians(deg)
    return (x - FINGER * sx * math.cos(a), y - FINGER * sx * math.sin(a))


def _d(points, closed=False):
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in points)
    return d + ("Z" if closed else "")


def _bone(s, points):
    """A bone along the points: an ink stroke under the dark bone colour, round ends."""
    light, base, dark = BAT
    s.add(path(_d(points), fill="none", stroke=INK, stroke_width=5, stroke_linecap="round", stroke_linejoin="round"))
    s.add(path(_d(points), fill="none", stroke=dark, stroke_width=2.6, stroke_linecap="round",
               stroke_linejoin="round"))
    return s


def wing_upper():
    s = _bone(Symbol("BatWingUpper"), [(0, 0), ELBOW])
    s.add(circle(ELBOW[0], ELBOW[1], 3.2, fill=BAT[2], stroke=INK, stroke_width=1.4))
    return s


def wing_lower():
    s = _bone(Symbol("BatWingLower"), [(0, 0), FOREARM])
    x, y = FOREARM
    s.add(poly([(x - 1.5, y - 1), (x - 6, y - 8), (x + 2.5, y - 2.5)], fill=HORN[1], stroke=INK, stroke_width=1.2,
               stroke_linejoin="round"))
    return s


def wing_finger():
    s = Symbol("BatWingFinger")
    light, base, dark = BAT
    s.add(path(_d([(0, 0), (-FINGER, 0)]), fill="none", stroke=INK, stroke_width=4, stroke_linecap="round"))
    s.add(path(_d([(0, 0), (-FINGER, 0)]), fill="none", stroke=dark, stroke_width=2.2, stroke_linecap="round"))
    s.add(circle(0, 0, 2.2, fill=dark, stroke=INK, stroke_width=1.2))
    return s


def wing_membrane():
    s = Symbol("BatWingMembrane")
    light, base, dark = BAT
    tips = [_to_space(_finger_tip(f), REST_MEMBRANE) for f in REST_FINGERS]
    elbow = _to_space(REST_LOWER, REST_MEMBRANE)
    body = _to_space(BODY, REST_MEMBRANE)

    def scallop(a, b, k=0.3):
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        return (m[0] + (elbow[0] - m[0]) * k, m[1] + (elbow[1] - m[1]) * k)

    def pt(p):
        return f"{num(p[0])},{num(p[1])}"
    d = (f"M{pt(elbow)} L{pt(tips[0])} Q{pt(scallop(tips[0], tips[1]))} {pt(tips[1])} "
         f"Q{pt(scallop(tips[1], tips[2]))} {pt(tips[2])} Q{pt(scallop(tips[2], body, 0.2))} {pt(body)} Z")
    fill = s.linear([(0, light), (1, base)], 0, -20, 0, 25)
    s.add(path(d, fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round"))
    return s


def symbols():
    return [wing_lower(), wing_upper(), wing_finger(), wing_membrane()]
