"""Enemies: their bone parts, eyes, mouth, explosion and editor previews.

Bone parts have their joint at (0, 0) (ARCHITECTURE.md): an upper leg hangs from its hip along
its own +y axis to the knee 14.5 px away, a lower leg hangs from the knee along +y (33 px for the
spider, 30 px for the hanging spider's _S legs, 21 px for the spitter, ending in a foot), thorns
stand on their base and point along -y, the spike's upper body stands on its bottom middle (it
stretches upward when its y scale grows). Bodies, eyes, mouths, noses, nozzles, the spike ball,
the bullet and the explosion have their origin at their centre; BatWingAnimation at the wing's
shoulder, the wing spreading to the left (the bat mirrors it for the right wing); SpiderWeb at the
top of one 35 px piece of thread and SpiderWebRoot at the top of the thread, below its tuft on
the ceiling.

Eyes blink by closing from frame 1 (open) to the last frame (shut): MonsterEaves has 10 frames
(frame 10, shut, is the sleeping spike ball's), SpitterEye 6. Two-frame bodies show the plain
body on frame 1 and the horned body on frame 2; SpitterNose frame 2 is the spiked nose."""
import math
import random

from .palette import *  # noqa: F401,F403
from .shapes import explosion_puffs
from .svg import Symbol, circle, drawn, ellipse, framed, g, mix, num, path, poly, rect
from .ui import circle_d, poly_d

PURPLE = ("#c7a2f7", "#8e5bd6", "#5e3596")       # light, base, dark
BAT = ("#a07ad8", "#6a43a8", "#3f2470")
SPIKE = ("#ff9a86", "#e0525f", "#a3283a")
SPITTER = ("#b6ec6a", "#5fb83a", "#2f7a22")
THORN = ("#fffaf0", "#eadfc8", "#b8a888")
HORN = ("#fffaf0", "#e8dcc4", "#a89878")

# ---------------------------------------------------------------- eyes and mouth


def eye_items(cx, cy, rx, ry, t, look=(1.0, 1.0), ow=2.0):
    """One eye, t 0 (open) to 1 (shut): the eye flattens to a closed line."""
    if t >= 1.0:
        return [path(f"M{num(cx - rx)},{num(cy)} Q{num(cx)},{num(cy + ry * 0.55)} {num(cx + rx)},{num(cy)}", fill="none",
                     stroke=INK, stroke_width=ow + 0.6, stroke_linecap="round")]
    k = 1 - t
    yy = cy + ry * t * 0.4
    out = [ellipse(cx, yy, rx, ry * k, fill=EYE_WHITE, stroke=INK, stroke_width=ow)]
    out.append(ellipse(cx + look[0], yy + look[1] * k, rx * 0.55, ry * 0.55 * k, fill=PUPIL))
    if k > 0.35:
        out.append(circle(cx + look[0] - rx * 0.22, yy + (look[1] - ry * 0.25) * k, rx * 0.2, fill="#ffffff"))
    return out


def monster_eaves():
    s = Symbol("MonsterEaves")
    ts = [0, 0.15, 0.3, 0.45, 0.6, 0.72, 0.83, 0.92, 0.97, 1.0]
    s.frames([eye_items(-8, 0, 6.5, 8.5, t, look=(1.5, 1)) + eye_items(8, 0, 6.5, 8.5, t, look=(1.5, 1)) for t in ts])
    return s


def monster_mouth_items():
    return [path("M-13,-4 Q0,2 13,-4 Q10,8 0,8 Q-10,8 -13,-4 Z", fill=MOUTH, stroke=INK, stroke_width=INK_W_SMALL,
                 stroke_linejoin="round"),
            poly([(-8, -2.2), (-5, -2), (-6.5, 3)], fill="#ffffff", stroke=INK, stroke_width=1, stroke_linejoin="round"),
            poly([(8, -2.2), (5, -2), (6.5, 3)], fill="#ffffff", stroke=INK, stroke_width=1, stroke_linejoin="round")]


def monster_mouth():
    return Symbol("MonsterMounth").add(monster_mouth_items())


def spitter_eye():
    s = Symbol("SpitterEye")
    s.frames([eye_items(0, 0, 9, 11, t, look=(-2.5, 1), ow=2.4) for t in (0, 0.3, 0.6, 0.85, 0.96, 1.0)])
    return s

# ---------------------------------------------------------------- shared bodies


def ball_items(s, r, colours, ow=INK_W, cx=0.0, cy=0.0):
    light, base, dark = colours
    fill = s.radial([(0, light), (0.55, base), (1, dark)], cx - r * 0.3, cy - r * 0.35, r * 1.25)
    return [circle(cx, cy, r, fill=fill, stroke=INK, stroke_width=ow),
            ellipse(cx - r * 0.38, cy - r * 0.45, r * 0.28, r * 0.15, fill="#ffffff", fill_opacity=0.45,
                    transform=f"rotate(-35 {num(cx - r * 0.38)} {num(cy - r * 0.45)})")]


def horn_items(s, x, y, side, size=1.0):
    """A curved horn standing on (x, y), bending outward (side -1 left, +1 right)."""
    k = size
    d = (f"M{num(x - 5 * k)},{num(y + 2 * k)} C{num(x - 4 * k)},{num(y - 8 * k)} {num(x + side * 4 * k)},{num(y - 15 * k)} "
         f"{num(x + side * 10 * k)},{num(y - 17 * k)} C{num(x + side * 5 * k)},{num(y - 10 * k)} {num(x + 5 * k)},{num(y - 5 * k)} "
         f"{num(x + 5 * k)},{num(y + 2 * k)} Z")
    fill = s.linear([(0, HORN[0]), (1, HORN[2])], 0, y - 17 * k, 0, y + 2 * k)
    return [path(d, fill=fill, stroke=INK, stroke_width=INK_W_SMALL, stroke_linejoin="round")]


def leg_items(s, length, width, colours, tip=0.0, bend=0.0, foot=0.0, ow=INK_W_SMALL):
    """A leg hanging from its joint at the origin along +y, tapering to the tip; tip x offset,
    bend the sideways bow of its middle, foot the radius of a pad at its end."""
    light, base, dark = colours
    n = 12
    left, right = [], []
    for i in range(n + 1):
        t = i / n
        x = tip * t + bend * math.sin(math.pi * t)
        y = length * t
        w = width / 2 * (1 - 0.55 * t) if not foot else width / 2 * (1 - 0.2 * t)
        left.append((x - w, y))
        right.append((x + w, y))
    d = "M" + " L".join(f"{num(a)},{num(b)}" for a, b in left + list(reversed(right))) + "Z"
    fill = s.linear([(0, light), (0.5, base), (1, dark)], -width / 2, 0, width / 2, 0)
    end_w = (right[-1][0] - left[-1][0]) / 2
    tip_x = tip
    out = [path(d, fill=INK, stroke=INK, stroke_width=2 * ow, stroke_linejoin="round"),
           circle(0, 0, width / 2 + ow, fill=INK), circle(tip_x, length, end_w + ow, fill=INK),
           path(d, fill=fill), circle(0, 0, width / 2, fill=fill), circle(tip_x, length, end_w, fill=fill),
           path(f"M{num(-width * 0.2)},{num(length * 0.1)} L{num(tip * 0.7 - width * 0.12 + bend * 0.5)},"
                f"{num(length * 0.7)}", stroke="#ffffff", stroke_width=max(1.0, width * 0.16), stroke_opacity=0.35,
                stroke_linecap="round")]
    if foot:
        out.append(ellipse(tip + 1.5, length, foot * 1.3, foot * 0.85, fill=dark, stroke=INK, stroke_width=ow))
    return out


def leg_symbol(name, **kw):
    return drawn(name, lambda s: leg_items(s, **kw))

# ---------------------------------------------------------------- spider


SPIDER_UPPER = dict(length=14.5, width=8.0, colours=PURPLE)


def spider_body_items(s, horned):
    light, base, dark = PURPLE
    out = []
    if horned:
        out += horn_items(s, -10, -17, -1) + horn_items(s, 10, -17, 1)
    fill = s.radial([(0, light), (0.55, base), (1, dark)], -8, -10, 32)
    out.append(ellipse(0, 0, 25, 21, fill=fill, stroke=INK, stroke_width=INK_W))
    out.append(ellipse(0, 10, 14, 7, fill=mix(base, light, 0.35), fill_opacity=0.8))
    out.append(ellipse(-9, -11, 7, 3.6, fill="#ffffff", fill_opacity=0.45, transform="rotate(-25 -9 -11)"))
    # fangs under the eyes
    out.append(path("M-3,8 L-1,14 L1,8 M5,8 L7,14 L9,8", fill="#ffffff", stroke=INK, stroke_width=1.4,
                    stroke_linejoin="round"))
    return out


SPIDER_BONES = [  # the first pose of "spider": class, x, y, rotation
    ("SpiderLowerLegR", 27.75, 3.2, -14.54), ("SpiderUpperLegR", 22, 16.05, -151),
    ("SpiderLowerLegL", -21.1, 2.15, 13.22), ("SpiderUpperLegL", -16, 16.05, 154.4),
    ("SpiderLowerLegL", -37.25, 6.2, 35.35), ("SpiderUpperLegL", -24, 12.05, 108.28),
    ("MonsterEaves", 2, -4, 0), ("SpiderBody", 0, 0, 0),
    ("SpiderLowerLegL", -35.6, -2.3, 58.44), ("SpiderUpperLegL", -28, 10, 142.39),
    ("SpiderLowerLegR", 31.2, -0.9, -61), ("SpiderUpperLegR", 24, 12, -145),
    ("SpiderLowerLegR", 31.3, 4.35, -38.6), ("SpiderUpperLegR", 18, 10, -108)]

SPIDER_WEB_BONES = [
    ("SpiderLowerLegR_S", -38.75, -12.6, 262), ("SpiderUpperLegR", -24.8, -6.2, 120),
    ("SpiderLowerLegR_S", -33.35, -17.75, 226.93), ("SpiderUpperLegR", -19.55, -13, 114),
    ("SpiderLowerLegL_S", 36.75, -13.05, 120.34), ("SpiderUpperLegL", 23.95, -5.9, 234.94),
    ("SpiderLowerLegL_S", 33.6, -19.55, 151), ("SpiderUpperLegL", 20.7, -12.65, 236),
    ("SpiderLowerLegL_S", 31.1, -20.5, 115.22), ("SpiderUpperLegL", 16.45, -18.4, 256.4),
    ("SpiderLowerLegR_S", -28.6, -19.75, 189), ("SpiderUpperLegR", -14.05, -17.4, 105),
    ("MonsterEaves", 0, 11, 180), ("SpiderBody", 0.1, 6.1, 185)]


def bones_preview(name, bones, parts, extra_back=()):
    """A still picture of a bone pose: bones listed front first, so drawn in reverse."""
    s = Symbol(name)
    s.add(list(extra_back))
    for cls, x, y, r in reversed(bones):
        part = parts[cls]
        s.add(s.embed(part, x, y, extra=f" rotate({num(r)})" if r else ""))
    return s

# ---------------------------------------------------------------- spider's web


def web_node():
    s = Symbol("SpiderWeb")
    s.add(path("M0,0 L0,35", stroke="#6f7d94", stroke_width=3.4, stroke_linecap="round"))
    s.add(path("M0,0 L0,35", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round"))
    s.add(circle(0, 17.5, 1.6, fill="#ffffff", stroke="#6f7d94", stroke_width=0.8))
    return s


def web_root():
    s = Symbol("SpiderWebRoot")
    strands = []
    for a in (-70, -40, -15, 15, 40, 70):
        r = math.radians(a - 90)
        strands.append(f"M0,0 L{num(16 * math.cos(r))},{num(-8 + 16 * math.sin(r) * 0.25 + 0)}")
    d = " ".join(strands) + " M-13,-5 Q0,-1 13,-5 M-7,-7 Q0,-5 7,-7"
    s.add(path(d, fill="none", stroke="#6f7d94", stroke_width=2.6, stroke_linecap="round"))
    s.add(path(d, fill="none", stroke="#ffffff", stroke_width=1.2, stroke_linecap="round"))
    s.add(path("M0,0 L0,35", stroke="#6f7d94", stroke_width=3.4, stroke_linecap="round"))
    s.add(path("M0,0 L0,35", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round"))
    s.add(circle(0, 0, 2.4, fill="#ffffff", stroke="#6f7d94", stroke_width=1))
    return s

# ---------------------------------------------------------------- spike ball


def spike_ball_items(s):
    out = []
    n = 12
    for i in range(n):
        a = 2 * math.pi * i / n
        b1, b2 = a - 0.17, a + 0.17
        pts = [(30 * math.cos(b1), 30 * math.sin(b1)), (47 * math.cos(a), 47 * math.sin(a)),
               (30 * math.cos(b2), 30 * math.sin(b2))]
        out.append(poly(pts, fill=STEEL, stroke=STEEL_INK, stroke_width=2.2, stroke_linejoin="round"))
        out.append(poly([pts[0], pts[1], ((pts[0][0] + pts[2][0]) / 2, (pts[0][1] + pts[2][1]) / 2)],
                        fill=STEEL_LIGHT))
    out += ball_items(s, 34, PURPLE)
    out.append(circle(0, 0, 27, fill="none", stroke="#ffffff", stroke_width=1.6, stroke_opacity=0.25))
    return out


def spike_ball_preview():
    s = Symbol("SpikeBallPreview")
    s.add(spike_ball_items(s))
    s.add(g(eye_items(-8, 0, 6.5, 8.5, 0, look=(1.5, 1)) + eye_items(8, 0, 6.5, 8.5, 0, look=(1.5, 1)),
            transform="translate(1 -8)"))
    s.add(g(monster_mouth_items(), transform="translate(0 16)"))
    return s

# ---------------------------------------------------------------- bat

WING_KEYS = [(1, 9.56, 0.88), (6, 25.8, 0.65), (11, 42.06, 0.33), (17, 21.48, 0.75), (22, -0.76, 1.02),
             (27, -23.09, 1.16), (36, 0.0, 1.0), (37, 9.56, 0.88)]
WING_REST = 9.56


def wing_pose(frame):
    for (f0, a0, k0), (f1, a1, k1) in zip(WING_KEYS, WING_KEYS[1:]):
        if f0 <= frame < f1:
            t = (frame - f0) / (f1 - f0)
            return a0 + (a1 - a0) * t, k0 + (k1 - k0) * t
    return WING_KEYS[-1][1], WING_KEYS[-1][2]


def wing_items(s, angle, spread):
    """The left wing, shoulder at the origin: the arm to the elbow and three fingers holding a
    scalloped membrane; `spread` squeezes it along its length as it turns toward the viewer."""
    rot = math.radians(angle - WING_REST)

    def tf(p):
        x, y = p[0] * spread, p[1]
        return (x * math.cos(rot) - y * math.sin(rot), x * math.sin(rot) + y * math.cos(rot))

    def pt(p):
        q = tf(p)
        return f"{num(q[0])},{num(q[1])}"
    elbow, body = (-22, -20), (-5, 13)
    tips = [(-54, -30), (-62, -6), (-50, 14)]

    def scallop(a, b, k=0.3):
        m = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
        return (m[0] + (elbow[0] - m[0]) * k, m[1] + (elbow[1] - m[1]) * k)
    d = (f"M0,0 L{pt(elbow)} L{pt(tips[0])} Q{pt(scallop(tips[0], tips[1]))} {pt(tips[1])} "
         f"Q{pt(scallop(tips[1], tips[2]))} {pt(tips[2])} Q{pt(scallop(tips[2], body, 0.2))} {pt(body)} Z")
    light, base, dark = BAT
    fill = s.linear([(0, light), (1, base)], 0, -30, 0, 15)
    out = [path(d, fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round")]
    fingers = "".join(f" M{pt(elbow)} L{pt(t)}" for t in tips[1:])
    out.append(path(fingers, fill="none", stroke=dark, stroke_width=2.2, stroke_linecap="round"))
    arm = f"M0,0 L{pt(elbow)} L{pt(tips[0])}"
    out.append(path(arm, fill="none", stroke=INK, stroke_width=5, stroke_linecap="round", stroke_linejoin="round"))
    out.append(path(arm, fill="none", stroke=dark, stroke_width=2.6, stroke_linecap="round", stroke_linejoin="round"))
    e = tf(elbow)
    out.append(circle(e[0], e[1], 3.2, fill=dark, stroke=INK, stroke_width=1.4))
    out.append(poly([tf((-24, -22)), tf((-30, -29)), tf((-20, -24))], fill=HORN[1], stroke=INK, stroke_width=1.2,
                    stroke_linejoin="round"))
    return out


def bat_wing_animation():
    s = Symbol("BatWingAnimation")
    frames = []
    for f in range(1, 37):
        a, k = wing_pose(f)
        frames.append(wing_items(s, a, max(0.3, k)))
    s.frames(frames)
    return s


def bat_body_items(s, horned):
    light, base, dark = BAT
    out = []
    # ears
    for side in (-1, 1):
        x = side * 12 + 3
        out.append(poly([(x - 8, -16), (x + side * 3, -34), (x + 8, -14)], fill=base, stroke=INK,
                        stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round"))
        out.append(poly([(x - 4, -18), (x + side * 2, -28), (x + 4, -17)], fill="#e88aa8"))
    if horned:
        out += horn_items(s, -6, -20, -1, 0.9) + horn_items(s, 14, -20, 1, 0.9)
    out += ball_items(s, 26, BAT)
    out.append(ellipse(4, 12, 12, 7, fill=light, fill_opacity=0.5))
    # little mouth with fangs, facing right
    out.append(path("M2,9 Q8,14 14,9", fill="none", stroke=INK, stroke_width=2, stroke_linecap="round"))
    out.append(poly([(5, 10.5), (7, 10.8), (6, 15)], fill="#ffffff", stroke=INK, stroke_width=1, stroke_linejoin="round"))
    out.append(poly([(10, 10.8), (12, 10.4), (11, 15)], fill="#ffffff", stroke=INK, stroke_width=1,
                    stroke_linejoin="round"))
    return out


def bat_sprite():
    s = Symbol("BatSprite")
    s.add(g(wing_items(s, WING_REST, 0.88), transform="translate(18 0) scale(-1 1)"))
    s.add(bat_body_items(s, False))
    s.add(g(eye_items(-8, 0, 6.5, 8.5, 0, look=(1.5, 1)) + eye_items(8, 0, 6.5, 8.5, 0, look=(1.5, 1)),
            transform="translate(6.5 -4)"))
    s.add(g(wing_items(s, WING_REST, 0.88), transform="translate(-19 0)"))
    return s

# ---------------------------------------------------------------- spike


def thorn_items(s, side):
    """A thorn on its base at the origin, pointing up and bending toward `side`."""
    light, base, dark = THORN
    d = (f"M-7,2 C-6,-7 {num(side * 1)},-14 {num(side * 5)},-20 C{num(side * 4)},-13 7,-7 7,2 Z")
    fill = s.linear([(0, light), (1, dark)], -7, 0, 7, 0)
    return [path(d, fill=fill, stroke=INK, stroke_width=INK_W_SMALL, stroke_linejoin="round"),
            path(f"M-3,0 C-3,-6 {num(side * 1)},-11 {num(side * 3.5)},-16", fill="none", stroke="#ffffff",
                 stroke_width=1.4, stroke_opacity=0.8, stroke_linecap="round")]


def spike_upper_items(s):
    light, base, dark = SPIKE
    d = "M-35,2 C-36,-30 -20,-50 0,-50 C20,-50 36,-30 35,2 Z"
    fill = s.radial([(0, light), (0.55, base), (1, dark)], -10, -32, 58)
    return [path(d, fill=fill, stroke=INK, stroke_width=INK_W, stroke_linejoin="round"),
            ellipse(-13, -33, 8, 4.5, fill="#ffffff", fill_opacity=0.45, transform="rotate(-40 -13 -33)"),
            path("M-22,-6 Q0,2 22,-6", fill="none", stroke=dark, stroke_width=2, stroke_opacity=0.5,
                 stroke_linecap="round")]


def spike_lower_items(s):
    light, base, dark = SPIKE
    out = []
    for x in (-24, -8, 8, 24):
        out.append(ellipse(x, 8, 9, 5.5, fill=dark, stroke=INK, stroke_width=INK_W_SMALL))
    out.append(rect(-33, -4, 66, 11, rx=5, fill=mix(base, dark, 0.5), stroke=INK, stroke_width=INK_W_SMALL))
    return out


SPIKE_POSE = [  # front first: class, x, y, rotation, scale
    ("SpikeThornR", 25.3, 8, 93, 0.9), ("SpikeThornL", -25.3, 8, -93, 0.9), ("SpikeThornR", 18, -15, 45, 1),
    ("SpikeThornL", 0.85, -23.75, 0, 1), ("SpikeThornL", -18, -15, -45, 1),
    ("MonsterEaves", 0.7, -4, 0, 1), ("MonsterMounth", 1, 20.5, 0, 1), ("SpikeUpperBody", 0, 23, 0, 1),
    ("SpikeLowerBody", 0, 23, 0, 1)]


def spike_sprite(parts):
    s = Symbol("SpikeSprite")
    for cls, x, y, r, k in reversed(SPIKE_POSE):
        s.add(s.embed(parts[cls], x, y, scale=k, extra=f" rotate({num(r)})" if r else ""))
    return s

# ---------------------------------------------------------------- spitter


def spitter_body_items(s, horned):
    out = []
    if horned:
        out += horn_items(s, -12, -25, -1) + horn_items(s, 10, -26, 1)
    out += ball_items(s, 30, SPITTER)
    out.append(ellipse(6, 12, 16, 10, fill=SPITTER[0], fill_opacity=0.45))
    # leaf on the head
    out.append(path("M6,-29 C10,-44 26,-44 30,-38 C22,-34 14,-30 6,-29 Z", fill=LEAF, stroke=INK,
                    stroke_width=INK_W_SMALL, stroke_linejoin="round"))
    out.append(path("M9,-31 C16,-36 22,-38 27,-38", fill="none", stroke=LEAF_INK, stroke_width=1.4))
    return out


def spitter_nose_items(s, spiked):
    light, base, dark = SPITTER
    fill = s.linear([(0, light), (1, dark)], 0, -10, 0, 10)
    out = []
    if spiked:
        for x in (-8, -1, 6):
            out.append(poly([(x - 3.5, -7), (x, -16), (x + 3.5, -7)], fill=THORN[1], stroke=INK, stroke_width=1.6,
                            stroke_linejoin="round"))
            out.append(poly([(x - 3.5, 7), (x, 16), (x + 3.5, 7)], fill=THORN[1], stroke=INK, stroke_width=1.6,
                            stroke_linejoin="round"))
    out.append(rect(-13, -9, 23, 18, rx=8, fill=fill, stroke=INK, stroke_width=INK_W_SMALL + 0.4))
    out.append(rect(-10, -6, 15, 3, rx=1.5, fill="#ffffff", fill_opacity=0.4))
    return out


def spitter_nozzle_items(s):
    light, base, dark = SPITTER
    fill = s.linear([(0, light), (1, dark)], 0, -12, 0, 12)
    return [path("M10,-7 L-4,-10 C-10,-12 -12,-6 -12,0 C-12,6 -10,12 -4,10 L10,7 Z", fill=fill, stroke=INK,
                 stroke_width=INK_W_SMALL + 0.4, stroke_linejoin="round"),
            ellipse(-8, 0, 4.5, 8, fill="#1f4a14", stroke=INK, stroke_width=1.6),
            path("M-2,-7 L7,-5", stroke="#ffffff", stroke_width=1.8, stroke_opacity=0.5, stroke_linecap="round")]


def spitter_bullet():
    s = Symbol("SpitterBullet")
    s.add(circle(0, 0, 9, fill=s.radial([(0, "#e4ff9a"), (0.6, "#8fe03a"), (1, "#3f9a1c")], -3, -3, 12),
                 stroke="#2c6a12", stroke_width=2))
    s.add(ellipse(-3, -3.5, 3, 2, fill="#ffffff", fill_opacity=0.8))
    return s


SPITTER_BONES = [
    ("SpitterLowerLegR", 24.9, 21.45, -30), ("SpitterUpperLegR", 11.5, 26.75, -107),
    ("SpitterEye", -14.25, -5.15, 0), ("SpitterNoozle", -44.5, 9, 0), ("SpitterNose", -25.35, 9.95, 0),
    ("SpitterLowerLegR", 32.5, 13.5, -30), ("SpitterUpperLegR", 20.2, 21.1, -116.54), ("SpitterBody", 0, 8.05, 0),
    ("SpitterLowerLegL", -16.45, 19.3, 30), ("SpitterLowerLegL", -20.6, 13.7, 30),
    ("SpitterLegUpperL", -4, 28, 120), ("SpitterLegUpperL", -8, 22.25, 120)]

# ---------------------------------------------------------------- explosion


def green_explode():
    s = Symbol("GreenExplode")
    rnd = random.Random(9)
    n = 10
    puffs = [(i * 45 + rnd.uniform(-12, 12), rnd.uniform(0.7, 1.0), rnd.uniform(14, 20)) for i in range(8)]
    drops = [(i * 60 + rnd.uniform(-20, 20), rnd.uniform(0.8, 1.2)) for i in range(6)]
    frames = []
    for i in range(n):
        t = i / (n - 1)
        items = []
        if i == 0:
            items.append(circle(0, 0, 26, fill="#eaffc0", stroke="#7ad13a", stroke_width=3))
        else:
            spread = 14 + 40 * t
            shrink = 1.2 - 0.95 * t
            col = mix("#d8ff8a", "#58b82a", min(1.0, t * 1.8)) if t < 0.6 else mix("#58b82a", "#d9e8cf", (t - 0.6) / 0.4)
            core = mix("#ffffff", "#b6f05c", min(1.0, t * 2))
            items += explosion_puffs(puffs, spread, 8 * t, shrink, col, core, "#1f4a14", 2.4)
            if i < 4:
                items.append(circle(0, 0, 24 - 6 * i, fill="#ffffff"))
            for ang, k in drops:
                a = math.radians(ang)
                d = (28 + 50 * t) * k
                r = max(1.2, 5 * (1 - t))
                items.append(circle(math.cos(a) * d, math.sin(a) * d + 10 * t * t, r, fill="#8fe03a", stroke="#1f4a14",
                                    stroke_width=1.2))
        frames.append(items)
    s.frames(frames)
    return s


def symbols():
    parts = {
        "SpiderUpperLegR": leg_symbol("SpiderUpperLegR", tip=1.3, **SPIDER_UPPER),
        "SpiderUpperLegL": leg_symbol("SpiderUpperLegL", tip=-1.3, **SPIDER_UPPER),
        "SpiderLowerLegR": leg_symbol("SpiderLowerLegR", length=33, width=7, colours=PURPLE, tip=2, bend=2.5),
        "SpiderLowerLegL": leg_symbol("SpiderLowerLegL", length=33, width=7, colours=PURPLE, tip=-2, bend=-2.5),
        "SpiderLowerLegR_S": leg_symbol("SpiderLowerLegR_S", length=30, width=7, colours=PURPLE, tip=-4, bend=4),
        "SpiderLowerLegL_S": leg_symbol("SpiderLowerLegL_S", length=30, width=7, colours=PURPLE, tip=4, bend=-4),
        "SpiderBody": framed("SpiderBody", spider_body_items, (False, True)),
        "MonsterEaves": monster_eaves(),
        "MonsterMounth": monster_mouth(),
        "SpikeThornL": drawn("SpikeThornL", lambda s: thorn_items(s, -1)),
        "SpikeThornR": drawn("SpikeThornR", lambda s: thorn_items(s, 1)),
        "SpikeUpperBody": drawn("SpikeUpperBody", spike_upper_items),
        "SpikeLowerBody": drawn("SpikeLowerBody", spike_lower_items),
        "SpitterBody": framed("SpitterBody", spitter_body_items, (False, True)),
        "SpitterEye": spitter_eye(),
        "SpitterNose": framed("SpitterNose", spitter_nose_items, (False, True)),
        "SpitterNoozle": drawn("SpitterNoozle", spitter_nozzle_items),
        "SpitterUpperLegR": leg_symbol("SpitterUpperLegR", length=14.5, width=9, colours=SPITTER, tip=1.3),
        "SpitterLegUpperL": leg_symbol("SpitterLegUpperL", length=14.5, width=9, colours=SPITTER, tip=-1.3),
        "SpitterLowerLegR": leg_symbol("SpitterLowerLegR", length=19, width=8, colours=SPITTER, tip=1, foot=4.5),
        "SpitterLowerLegL": leg_symbol("SpitterLowerLegL", length=19, width=8, colours=SPITTER, tip=-1, foot=4.5),
    }
    # a still of the first frame of every bone clip part, for the previews
    stills = {}
    for name, sym in parts.items():
        if sym.frame_list is not None:
            st = Symbol(name + "_still")
            st.defs = sym.defs
            st.items = sym.frame_list[0]
            stills[name] = st
        else:
            stills[name] = sym
    web = Symbol("web")
    web.add(path("M0.1,-90 L0.1,-20", stroke="#6f7d94", stroke_width=3.4, stroke_linecap="round"),
            path("M0.1,-90 L0.1,-20", stroke="#ffffff", stroke_width=1.6, stroke_linecap="round"))
    out = list(parts.values())
    out += [drawn("SpikeBallBody", spike_ball_items), spike_ball_preview(),
            framed("BatBody", bat_body_items, (False, True)), bat_sprite(), bat_wing_animation(),
            web_node(), web_root(), spitter_bullet(), green_explode(),
            bones_preview("SpiderSprite", SPIDER_BONES, stills),
            bones_preview("SpiderOnWebPreview", SPIDER_WEB_BONES, stills, extra_back=web.items),
            bones_preview("SpitterPreview", SPITTER_BONES, stills),
            spike_sprite(stills)]
    return out
