"""The hero ball and its effects. Every picture has its origin at the ball's centre; the ball has
the body radius 29 of the hero's physics (30.5 with its outline). Body and face turn with the
ball, so the body's shading is round about its centre and never shows the turning."""
import math
import random

from .palette import *  # noqa: F401,F403
from .shapes import explosion_puffs
from .svg import Symbol, circle, ellipse, g, mix, num, path, poly, star_points

R = 29.0


def body_items(s, t=0.0):
    """The ball; t from 0 (normal) to 1 (fully flushed by a hit)."""
    light = mix(HERO_LIGHT, "#ffd0c8", t)
    base = mix(HERO, HERO_HURT, t)
    rim = mix(HERO_RIM, "#d8322a", t)
    fill = s.radial([(0, light), (0.55, base), (1, rim)], 0, 0, R)
    items = [circle(0, 0, R, fill=fill, stroke=INK, stroke_width=INK_W)]
    # soft rim light, a ring so that turning changes nothing
    items.append(circle(0, 0, R - 4.5, fill="none", stroke="#ffffff", stroke_width=1.6,
                        stroke_opacity=0.35 + 0.3 * t))
    return items


def hero_body():
    s = Symbol("HeroBody")
    frames = []
    n = 8
    for i in range(n):
        t = math.sin(math.pi / 2 * i / (n - 1))
        frames.append(body_items(s, t))
    s.frames(frames)
    return s


def _eye(x, y, rx, ry, look=(1.6, 1.0)):
    return [ellipse(x, y, rx, ry, fill=EYE_WHITE, stroke=INK, stroke_width=INK_W_SMALL),
            ellipse(x + look[0], y + look[1], rx * 0.55, ry * 0.55, fill=PUPIL),
            circle(x + look[0] - rx * 0.22, y + look[1] - ry * 0.25, rx * 0.2, fill="#ffffff")]


def _cheeks(alpha=0.55):
    return [ellipse(-16, 6, 5, 3.2, fill=CHEEK, fill_opacity=alpha),
            ellipse(16, 6, 5, 3.2, fill=CHEEK, fill_opacity=alpha)]


def face_items():
    out = _eye(-9, -6, 6, 8) + _eye(9, -6, 6, 8)
    out += _cheeks()
    out.append(path("M-8,7 Q0,15 8,7", fill="none", stroke=INK, stroke_width=2.6, stroke_linecap="round"))
    return out


def hero_face():
    return Symbol("HeroFace").add(face_items())


def hero_face_hurt():
    s = Symbol("HeroFaceHurt")
    s.add(path("M-15,-11 L-5,-6 L-15,-1", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round",
               stroke_linejoin="round"))
    s.add(path("M15,-11 L5,-6 L15,-1", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round",
               stroke_linejoin="round"))
    s.add(ellipse(0, 9, 5, 6, fill=MOUTH, stroke=INK, stroke_width=INK_W_SMALL))
    s.add(_cheeks(0.8))
    s.add(path("M18,-20 C21,-15 22,-12 19,-10 C16,-12 16,-15 18,-20 Z", fill="#8fdcff", stroke=INK,
               stroke_width=1.4, stroke_linejoin="round"))
    return s


def happy_frame(t):
    """t 0..1: from the normal face to a wide grin with shut, smiling eyes."""
    out = []
    if t < 0.35:
        k = 1 - t / 0.35 * 0.7
        out += _eye(-9, -6, 6, 8 * k) + _eye(9, -6, 6, 8 * k)
    else:
        lift = (t - 0.35) / 0.65
        for x in (-9, 9):
            out.append(path(f"M{num(x - 6)},{num(-4 - lift)} Q{num(x)},{num(-13 - 3 * lift)} {num(x + 6)},"
                            f"{num(-4 - lift)}", fill="none", stroke=INK, stroke_width=3, stroke_linecap="round"))
    out += _cheeks(0.55 + 0.35 * t)
    w = 8 + 5 * t
    depth = 8 + 9 * t
    top = 5 - t
    mouth = f"M{num(-w)},{num(top)} Q0,{num(top + 2)} {num(w)},{num(top)} Q{num(w * 0.8)},{num(top + depth)} 0,{num(top + depth)} " \
            f"Q{num(-w * 0.8)},{num(top + depth)} {num(-w)},{num(top)} Z"
    if t < 0.15:
        out.append(path("M-8,7 Q0,15 8,7", fill="none", stroke=INK, stroke_width=2.6, stroke_linecap="round"))
    else:
        out.append(path(mouth, fill=MOUTH, stroke=INK, stroke_width=2.4, stroke_linejoin="round"))
        if t > 0.4:
            out.append(ellipse(0, top + depth - 3.2 * t, 5 * t, 2.6 * t, fill=TONGUE))
    return out


def hero_face_happy():
    s = Symbol("HeroFaceHappy")
    n = 12
    s.frames([happy_frame(1 - (1 - i / (n - 1)) ** 2) for i in range(n)])
    return s


def hero_sprite():
    s = Symbol("HeroSprite")
    s.add(body_items(s))
    s.add(face_items())
    return s


def burst(n, r_out, r_in, rot=0.0, **kw):
    return poly(star_points(0, 0, r_out, r_in, n, start=-90 + rot), stroke_linejoin="round", **kw)


def hurt_effect():
    s = Symbol("HurtEffect")
    frames = []
    n = 6
    for i in range(n):
        t = i / (n - 1)
        r = 14 + 22 * t
        a = 1 - t * 0.85
        items = [burst(8, r, r * 0.45, rot=10 * i, fill="#ffffff", fill_opacity=a,
                       stroke="#ff8a3d", stroke_width=2.5, stroke_opacity=a)]
        items.append(circle(0, 0, r * 0.35, fill="#fff2a0", fill_opacity=a))
        frames.append(items)
    s.frames(frames)
    return s


def gn_explode():
    s = Symbol("GN_Explode")
    rnd = random.Random(5)
    n = 10
    puffs = [(i * 40 + rnd.uniform(-12, 12), rnd.uniform(0.7, 1.0), rnd.uniform(15, 22)) for i in range(9)]
    bits = [(i * 45 + rnd.uniform(-15, 15), rnd.uniform(0.8, 1.2)) for i in range(8)]
    frames = []
    for i in range(n):
        items = []
        if i < 2:
            # the ball swells and flashes
            r = 32 + 5 * i
            items.append(circle(0, 0, r, fill="#fff6c8", stroke="#ffb020", stroke_width=3))
        else:
            t = (i - 2) / (n - 3)
            spread = 18 + 50 * t
            shrink = 1.25 - t
            col = mix("#fff1a0", "#ff9a36", min(1.0, t * 2.2)) if t < 0.5 else mix("#ff9a36", "#f3efe8", (t - 0.5) * 2)
            core = mix("#ffffff", "#ffd35c", min(1.0, t * 2))
            items += explosion_puffs(puffs, spread, 10 * t, shrink, col, core, INK, 2.5)
            if i < 5:
                items.append(circle(0, 0, 30 - 7 * (i - 2), fill="#ffffff"))
            for ang, k in bits:
                a = math.radians(ang)
                d = (34 + 62 * t) * k
                sc = max(0.2, 1 - t * 0.8)
                items.append(burst(4, 7 * sc, 3 * sc, rot=ang, fill=HERO, stroke=INK, stroke_width=1.6,
                                   transform=f"translate({num(math.cos(a) * d)} {num(math.sin(a) * d)})"))
        frames.append(items)
    s.frames(frames)
    return s


def portal_shine():
    s = Symbol("PortalShine")
    glow = s.radial([(0, ("#ffffff", 0.95)), (0.35, ("#bff0ff", 0.6)), (1, ("#7a5cff", 0))], 0, 0, 70)
    s.add(circle(0, 0, 70, fill=glow))
    s.add(burst(4, 66, 9, fill="#ffffff", fill_opacity=0.9))
    s.add(burst(4, 40, 7, rot=45, fill="#dff7ff", fill_opacity=0.85))
    s.add(circle(0, 0, 10, fill="#ffffff"))
    return s


def symbols():
    return [hero_body(), hero_face(), hero_face_hurt(), hero_face_happy(), hero_sprite(), hurt_effect(),
            gn_explode(), portal_shine()]
