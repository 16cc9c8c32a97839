"""Title words, the launch screen's background, title and progress bar.

Letters are drawn as thick round strokes over their skeletons (no fonts): a dark extrusion, the
outline, the colour and a thin shine. GN_TitleLeftWord and GN_TitleRightWord have their origin at
the left end of the word, halfway up its letters (the main screen puts the right word 155 px
right of the left one). On the launch screen the title sits at (350, 240) and the bar at
(350, 390); the bar's fill (child 1) grows from the bar's origin to the right, so the launch
layout keeps its left half for the hero and centres title and bar 150 px right of their origins."""
import math

from . import font, hero, scenery
from .palette import *  # noqa: F401,F403
from .shapes import clip_rect, puff
from .svg import Symbol, circle, ellipse, g, mix, num, path, poly, rect

GLYPHS = font.GLYPHS
_scaled = font.scaled


def word(s, text, height, stroke, ow, top_colour, bottom_colour, x0=0.0, yc=0.0, overlap=6.0, centre=False):
    """Elements of one word; its letters' middle at yc, starting at x0 (or centred on x0)."""
    k = height / 56.0
    pad = stroke / 2 + ow
    widths = [GLYPHS[ch][0] * k for ch in text]
    total = sum(widths) + len(text) * 2 * pad - (len(text) - 1) * overlap
    x = x0 - total / 2 if centre else x0
    top = yc - height / 2
    ds = []
    for ch, w in zip(text, widths):
        ds.append(_scaled(GLYPHS[ch][1], k, x + pad, top))
        x += w + 2 * pad - overlap
    d = " ".join(ds)
    colour = s.linear([(0, top_colour), (1, bottom_colour)], 0, top - stroke / 2, 0, top + height + stroke / 2)
    common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
    depth = max(4.0, height * 0.11)
    return [
        path(d, stroke=mix(INK, "#000000", 0.3), stroke_width=stroke + 2 * ow, transform=f"translate(0 {num(depth)})",
             **common),
        path(d, stroke=INK, stroke_width=stroke + 2 * ow, **common),
        path(d, stroke=colour, stroke_width=stroke, **common),
        path(d, stroke="#ffffff", stroke_width=max(2.0, stroke * 0.22), stroke_opacity=0.55,
             transform=f"translate({num(-stroke * 0.12)} {num(-stroke * 0.18)})", **common),
    ]


ROLL_COLOURS = ("#fff27a", "#ffa91c")
QUEST_COLOURS = ("#c6f56a", "#46ad28")


def left_word():
    s = Symbol("GN_TitleLeftWord")
    s.add(word(s, "ROLL", 46, 14, 4, *ROLL_COLOURS))
    return s


def right_word():
    s = Symbol("GN_TitleRightWord")
    s.add(word(s, "QUEST", 46, 14, 4, *QUEST_COLOURS))
    return s


def game_title():
    s = Symbol("GN_GameTitle")
    s.add(word(s, "ROLL", 60, 18, 5, *ROLL_COLOURS, x0=150, yc=-44, overlap=7, centre=True))
    s.add(word(s, "QUEST", 60, 18, 5, *QUEST_COLOURS, x0=150, yc=46, overlap=7, centre=True))
    return s


def preload_bar():
    s = Symbol("GN_PreloadBar")
    track = g([rect(-9, -15, 318, 30, rx=15, fill=INK),
               rect(-5, -11, 310, 22, rx=11, fill="#5a3b25")])
    fill = g([rect(0, -9, 300, 18, rx=9, fill=s.linear([(0, "#b6f05c"), (1, "#3f9f24")], 0, -9, 0, 9)),
              rect(5, -6, 290, 4, rx=2, fill="#ffffff", fill_opacity=0.45)], id="fill")
    shine = rect(-3, -10, 306, 6, rx=3, fill="#ffffff", fill_opacity=0.12)
    s.add(track, fill, shine)
    return s


def launch_background():
    W, H = 700, 525
    s = Symbol("LaunchBackground", box=(0, 0, W, H))
    s.add(rect(0, 0, W, H, fill=s.linear([(0, "#3aa9ea"), (0.7, "#bfe9ff"), (1, "#dff5ff")], 0, 0, 0, H)))
    cx, cy = 175, 290
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = a0 + math.radians(11)
        tri = [(cx, cy), (cx + 900 * math.cos(a0), cy + 900 * math.sin(a0)), (cx + 900 * math.cos(a1), cy + 900 * math.sin(a1))]
        part = clip_rect(tri, 0, 0, W, H)
        if len(part) >= 3:
            s.add(poly(part, fill="#ffffff", fill_opacity=0.13))
    for name, shape, x, y in (("c1", 1, 430, 70), ("c2", 2, 640, 150), ("c3", 4, 80, 60)):
        s.add(s.embed(scenery.cloud(name, shape, CLOUD_SHADE), x, y))
    hills_far = [(0, 420)] + [(x, 360 + 22 * math.sin(x / 90.0) + 12 * math.sin(x / 37.0 + 1)) for x in range(0, 701, 10)] + [(700, 420)]
    s.add(poly(hills_far + [(700, 525), (0, 525)], fill=FAR_TREE))
    hills = [(x, 420 + 18 * math.sin(x / 70.0 + 2) + 8 * math.sin(x / 23.0)) for x in range(0, 701, 10)]
    s.add(poly(hills + [(700, 525), (0, 525)], fill=NEAR_TREE))
    s.add(rect(0, 470, W, 55, fill=EARTH))
    s.add(rect(0, 462, W, 14, fill=GRASS))
    s.add(rect(0, 462, W, 4, fill=GRASS_LIGHT))
    s.add(rect(0, 474, W, 3, fill=GRASS_DARK))
    for x in (40, 300, 620):
        s.add(s.embed(scenery.bush(3 if x != 300 else 1), x, 468))
    # the hero in a ring of light, left of the title
    ring = s.radial([(0, ("#fff7c4", 0.9)), (0.6, ("#ffe27a", 0.45)), (1, ("#ffe27a", 0))], cx, cy, 150)
    s.add(circle(cx, cy, 150, fill=ring))
    s.add(s.embed(hero.hero_sprite(), cx, cy, scale=3.3, extra=" rotate(-8)"))
    s.add(ellipse(cx, 470, 80, 8, fill="#000000", fill_opacity=0.12))
    return s


def symbols():
    return [left_word(), right_word(), game_title(), preload_bar(), launch_background()]
