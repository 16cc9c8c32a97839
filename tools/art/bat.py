"""The bat's wing parts for the GPU display path's bone clip "monsterWing".

Each part puts its joint at the origin (the bone's pivot) and reaches out to the left, where the
left wing spreads: the upper arm from the shoulder to the elbow, the forearm from the elbow up to
the wing's thumb claw, a finger from the wrist out to its tip (three copies fan out), and the
membrane stretched from the wrist between the fingers and back along the body."""
import math

from .palette import INK, INK_W_SMALL
from .svg import Symbol, circle, path, path_d, poly

# the bat's own colours: night purple membrane, dark bones, a lighter rim where the light falls
WING_BONE = "#4a3266"
WING_BONE_LIGHT = "#6e5194"
WING_SKIN = "#7b5aa6"
WING_SKIN_DARK = "#5d4184"
WING_SKIN_LIGHT = "#9b7fc4"
CLAW = "#efe6d8"


def capsule(x0, y0, x1, y1, r0, r1):
    """A tapered bone from (x0, y0) (radius r0) to (x1, y1) (radius r1), as a polygon."""
    a = math.atan2(y1 - y0, x1 - x0)
    n = a + math.pi / 2
    pts = []
    for i in range(9):  # the round end at (x1, y1)
        t = n - math.pi * i / 8
        pts.append((x1 + r1 * math.cos(t), y1 + r1 * math.sin(t)))
    for i in range(9):  # the round end at (x0, y0)
        t = n + math.pi - math.pi * i / 8
        pts.append((x0 + r0 * math.cos(t), y0 + r0 * math.sin(t)))
    return pts


def bone(s, x1, y1, r0, r1, knob=None):
    """A bone from the origin to (x1, y1) with its lit upper edge; `knob` adds a joint at the end."""
    outline = capsule(0, 0, x1, y1, r0, r1)
    s.add(poly(outline, fill=WING_BONE, stroke=INK, stroke_width=INK_W_SMALL, stroke_linejoin="round"))
    length = math.hypot(x1, y1)
    nx, ny = -y1 / length, x1 / length  # the side that faces up (light from the upper left)
    if ny > 0:
        nx, ny = -nx, -ny
    k = 0.45
    s.add(path(path_d([(nx * r0 * k, ny * r0 * k), (x1 * 0.85 + nx * r1 * k, y1 * 0.85 + ny * r1 * k)], closed=False),
               stroke=WING_BONE_LIGHT, stroke_width=1.4, stroke_linecap="round", fill="none"))
    if knob:
        s.add(circle(x1, y1, knob, fill=WING_BONE, stroke=INK, stroke_width=INK_W_SMALL))
    return s


def wing_upper():
    s = Symbol("BatWingUpper")
    s.add(circle(0, 0, 3.6, fill=WING_BONE, stroke=INK, stroke_width=INK_W_SMALL))
    return bone(s, -24, -18.4, 3.2, 2.6, knob=3.2)


def wing_lower():
    s = Symbol("BatWingLower")
    bone(s, -5, -17, 2.8, 2.0)
    # the thumb claw at the top
    s.add(poly([(-6.4, -18.2), (-9.5, -24.5), (-3.6, -19.6)], fill=CLAW, stroke=INK, stroke_width=1.6,
               stroke_linejoin="round"))
    return s


def wing_finger():
    s = Symbol("BatWingFinger")
    bone(s, -29, 0, 1.9, 1.1)
    s.add(circle(0, 0, 2.4, fill=WING_BONE, stroke=INK, stroke_width=1.6))
    return s


def wing_membrane():
    """The skin: from the wrist at the origin out to the three finger tips (about 28 px away at
    +23, 0 and -22 degrees), with a scalloped trailing edge that runs back to the body."""
    s = Symbol("BatWingMembrane")
    tips = [(-27.6, -11.8), (-30.0, 0.8), (-27.9, 11.0)]
    edge = [(0, -4.0), tips[0], (-22.5, -4.5), tips[1], (-21.5, 7.5), tips[2],
            (-18.0, 12.5), (-10.0, 14.0), (-2.0, 17.5), (6.0, 18.5), (14.0, 17.0), (19.0, 13.5), (8.0, 3.0)]
    s.add(poly(edge, fill=WING_SKIN, stroke=INK, stroke_width=INK_W_SMALL, stroke_linejoin="round"))
    # shade low and far from the light, a lit fold near the top finger
    s.add(poly([(-21.5, 7.5), tips[2], (-18.0, 12.5), (-10.0, 14.0), (-2.0, 17.5), (6.0, 18.5), (-6.0, 10.0)],
               fill=WING_SKIN_DARK))
    s.add(poly([(-2.0, -2.8), (-24.5, -10.2), (-20.0, -5.2), (-3.0, -0.8)], fill=WING_SKIN_LIGHT))
    return s


def symbols():
    return [wing_lower(), wing_upper(), wing_finger(), wing_membrane()]
