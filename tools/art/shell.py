"""The shell's own pictures: the three touch buttons over the game and the simulated ads of
emulated phone runs (banner, full-screen panel, its buttons).

Touch buttons have their origin at their centre and stay see-through, since they lie over the
game. The ad pictures have their origin at their top-left corner; their words are text fields
laid over them by the shell. HarloAdButton has three frames: f1 green (close, complete), f2 red
(fail), f3 blue (skip)."""
from .palette import *  # noqa: F401,F403
from .svg import Symbol, circle, ellipse, g, mix, path, poly, rect

TOUCH_R = 44          # radius of a touch button's disc
TOUCH_BOX = (-48, -48, 96, 96)


def _touch(name, arrow):
    """A see-through disc with a bold arrow; `arrow` is the arrow's polygon around (0, 0)."""
    s = Symbol(name, box=TOUCH_BOX)
    face = s.radial([(0, ("#ffffff", 0.55)), (1, ("#e9f4ff", 0.3))], -14, -16, TOUCH_R * 1.3)
    s.add(circle(0, 0, TOUCH_R, fill=face, stroke=INK, stroke_width=INK_W, stroke_opacity=0.7))
    s.add(circle(0, 0, TOUCH_R - 6, fill="none", stroke="#ffffff", stroke_width=2, stroke_opacity=0.5))
    shadow = [(x + 2, y + 3) for x, y in arrow]
    s.add(poly(shadow, fill=INK, fill_opacity=0.35, stroke_linejoin="round"))
    s.add(poly(arrow, fill=GOLD, stroke=INK, stroke_width=INK_W, stroke_linejoin="round"))
    shine = [(x * 0.55 - 3, y * 0.55 - 4) for x, y in arrow]
    s.add(poly(shine, fill=GOLD_LIGHT, fill_opacity=0.8))
    return s


def touch_left():
    return _touch("HarloTouchLeft", [(-24, 0), (2, -22), (2, -10), (22, -10), (22, 10), (2, 10), (2, 22)])


def touch_right():
    return _touch("HarloTouchRight", [(24, 0), (-2, -22), (-2, -10), (-22, -10), (-22, 10), (-2, 10), (-2, 22)])


def touch_jump():
    return _touch("HarloTouchJump", [(0, -25), (22, 0), (10, 0), (10, 22), (-10, 22), (-10, 0), (-22, 0)])


def _rounded(x, y, w, h, r):
    return (f"M{x + r},{y} L{x + w - r},{y} Q{x + w},{y} {x + w},{y + r} L{x + w},{y + h - r} "
            f"Q{x + w},{y + h} {x + w - r},{y + h} L{x + r},{y + h} Q{x},{y + h} {x},{y + h - r} "
            f"L{x},{y + r} Q{x},{y} {x + r},{y}Z")


def ad_banner():
    """320 x 50, the network's standard banner size: a gold plaque with striped ends."""
    s = Symbol("HarloAdBanner", box=(0, 0, 320, 50))
    fill = s.linear([(0, GOLD_LIGHT), (0.55, GOLD), (1, GOLD_DARK)], 0, 2, 0, 48)
    s.add(path(_rounded(1, 1, 318, 48, 8), fill=fill, stroke=INK, stroke_width=INK_W_SMALL))
    stripes = []
    for x0 in (8, 286):
        for i in range(3):
            x = x0 + i * 9
            stripes.append(poly([(x, 44), (x + 6, 44), (x + 14, 6), (x + 8, 6)], fill=WOOD_DARK, fill_opacity=0.55))
    s.add(stripes)
    s.add(rect(48, 9, 224, 32, rx=5, fill="#fff8e0", stroke=WOOD_DARK, stroke_width=1.5))
    return s


def ad_panel():
    """The full-screen test ad's card, 560 x 320, wood frame around a cream face."""
    s = Symbol("HarloAdPanel", box=(0, 0, 560, 320))
    wood = s.linear([(0, WOOD_LIGHT), (1, WOOD_DARK)], 0, 0, 0, 320)
    s.add(path(_rounded(1.5, 1.5, 557, 317, 18), fill=wood, stroke=INK, stroke_width=INK_W))
    face = s.linear([(0, "#fffaf0"), (1, "#ffeec4")], 0, 16, 0, 304)
    s.add(path(_rounded(16, 16, 528, 288, 10), fill=face, stroke=INK, stroke_width=INK_W_SMALL))
    s.add(ellipse(90, 40, 60, 10, fill="#ffffff", fill_opacity=0.6))
    for cx in (28, 532):
        for cy in (28, 292):
            s.add(circle(cx, cy, 5, fill=METAL_LIGHT, stroke=INK, stroke_width=1.5))
    return s


def ad_button():
    """150 x 46 pill; one frame per colour."""
    s = Symbol("HarloAdButton", box=(0, 0, 150, 46))
    frames = []
    for base, light, dark in (("#5dbb3a", "#8fe05f", "#2f7d29"), ("#e0523f", "#ff8a7a", "#9e2a1c"),
                              ("#3f8fe0", "#7fc0ff", "#1f5a9e")):
        fill = s.linear([(0, light), (0.5, base), (1, dark)], 0, 2, 0, 44)
        frames.append([
            path(_rounded(1, 1, 148, 44, 22), fill=fill, stroke=INK, stroke_width=INK_W_SMALL),
            ellipse(52, 12, 34, 5, fill="#ffffff", fill_opacity=0.45),
            path(_rounded(6, 30, 138, 10, 5), fill=mix(dark, base, 0.4), fill_opacity=0.35),
        ])
    s.frames(frames)
    return s


def symbols():
    return [touch_left(), touch_right(), touch_jump(), ad_banner(), ad_panel(), ad_button()]
