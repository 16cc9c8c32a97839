"""Button icons: white glyphs with an ink outline, centred on their origin.

A button places its icon at the middle of its face and never scales it, so each icon is drawn at
the size of the button it sits on: about 46 px for the medium buttons, 36 px for the small back
arrow, 64 px for the large play button. IconSound and IconMusic are switch icons with two frames:
1 on, 2 off."""
import math

from .palette import GOLD, GOLD_DARK, GOLD_LIGHT, INK
from .svg import Symbol, circle, num, path, poly, star_points
from .ui import circle_d, emblem, gear_d, poly_d, rrect_d

GREY_TOP, GREY_BOTTOM = "#e3e7ec", "#a9b2be"


def _icon(name, parts, **kw):
    s = Symbol(name)
    s.add(emblem(s, parts, **kw))
    return s


def arrow_parts(direction, size=17.0):
    k = size / 17.0
    pts = [(-17, 0), (-1, -15), (-1, -7), (16, -7), (16, 7), (-1, 7), (-1, 15)]
    return [("fill", poly_d([(direction * -x * k, y * k) for x, y in pts]))]


def play_parts(r):
    pts = [(-r * 0.62 + r * 0.12, -r * 0.8), (r * 0.78 + r * 0.12, 0), (-r * 0.62 + r * 0.12, r * 0.8)]
    return [("fill", poly_d(pts))]


def award():
    s = Symbol("IconAward")
    parts = [("fill", poly_d([(-11, 2), (-17, 22), (-10, 18), (-6, 24), (-1, 6)])),
             ("fill", poly_d([(11, 2), (17, 22), (10, 18), (6, 24), (1, 6)])),
             ("fill", circle_d(0, -6, 14))]
    s.add(emblem(s, parts, y0=-20, y1=24))
    s.add(poly(star_points(0, -6, 8.5, 3.8), fill=GOLD, stroke=GOLD_DARK, stroke_width=1.4, stroke_linejoin="round"))
    return s


def cloud():
    parts = [("fill", circle_d(x, y, r)) for x, y, r in ((-11, 4, 10), (3, -4, 13), (14, 5, 9), (0, 8, 9))]
    return _icon("IconCloud", parts + [("fill", rrect_d(-19, 2, 38, 13, 6))])


def credits():
    # two people, the second one in front of the first
    s = Symbol("IconCredits")
    s.add(emblem(s, [("fill", circle_d(9, -10, 7)), ("fill", "M-2,19 C-2,3 20,3 20,19 Z")], top="#eef2f6"))
    s.add(emblem(s, [("fill", circle_d(-6, -5, 9)), ("fill", "M-22,22 C-22,2 10,2 10,22 Z")]))
    return s


def facebook():
    f = ("M-2,21 L-2,3 L-9,3 L-9,-4 L-2,-4 L-2,-9 C-2,-15 2,-18 7,-18 L11,-18 L11,-11 L7,-11 C5,-11 5,-10 5,-8 "
         "L5,-4 L11,-4 L10,3 L5,3 L5,21 Z")
    return _icon("IconFacebook", [("fill", rrect_d(-19, -19, 38, 40, 9) + f, "evenodd")])


def gamepad():
    body = ("M-14,-10 L14,-10 C22,-10 25,-4 26,4 C27,12 26,17 21,17 C17,17 14,11 10,8 L-10,8 C-14,11 -17,17 -21,17 "
            "C-26,17 -27,12 -26,4 C-25,-4 -22,-10 -14,-10 Z")
    pad = "M-16,-3 L-12,-3 L-12,-7 L-8,-7 L-8,-3 L-4,-3 L-4,1 L-8,1 L-8,5 L-12,5 L-12,1 L-16,1 Z"
    holes = circle_d(10, -4, 3) + circle_d(16, 1, 3)
    return _icon("IconGamepad", [("fill", body + pad + holes, "evenodd")], y0=-12, y1=18)


def help_video():
    screen = rrect_d(-22, -16, 44, 32, 7)
    tri = poly_d([(-6, -9), (10, 0), (-6, 9)])
    return _icon("IconHelpVideo", [("fill", screen + tri, "evenodd"),
                                   ("line", "M-8,21 L8,21", 4)], y0=-16, y1=22)


def help_icon():
    return _icon("IconHelp", [("line", "M-9,-9 C-9,-20 9,-20 9,-9 C9,-2 1,0 1,7", 7.5),
                              ("fill", circle_d(1, 17, 4.6))])


def home():
    house = poly_d([(0, -20), (21, -1), (15, -1), (15, 19), (-15, 19), (-15, -1), (-21, -1)])
    door = rrect_d(-5, 5, 10, 14, 2)
    return _icon("IconHome", [("fill", house + door, "evenodd")])


def info():
    return _icon("IconInfo", [("fill", circle_d(0, -14, 5)), ("line", "M-4,-3 L1,-3 L1,16", 8),
                              ("line", "M-5,17 L7,17", 6)])


def lock(name="IconLock", size=1.0):
    s = Symbol(name)
    k = size
    s.add(path(f"M{num(-9 * k)},{num(-2 * k)} L{num(-9 * k)},{num(-9 * k)} C{num(-9 * k)},{num(-20 * k)} {num(9 * k)},"
               f"{num(-20 * k)} {num(9 * k)},{num(-9 * k)} L{num(9 * k)},{num(-2 * k)}", fill="none", stroke=INK,
               stroke_width=9 * k, stroke_linecap="round"))
    s.add(path(f"M{num(-9 * k)},{num(-2 * k)} L{num(-9 * k)},{num(-9 * k)} C{num(-9 * k)},{num(-20 * k)} {num(9 * k)},"
               f"{num(-20 * k)} {num(9 * k)},{num(-9 * k)} L{num(9 * k)},{num(-2 * k)}", fill="none", stroke="#c5ccd8",
               stroke_width=4 * k, stroke_linecap="round"))
    fill = s.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)], 0, -4 * k, 0, 17 * k)
    s.add(path(rrect_d(-15 * k, -5 * k, 30 * k, 23 * k, 5 * k), fill=fill, stroke=INK, stroke_width=3 * k))
    s.add(path(rrect_d(-12 * k, -2.5 * k, 24 * k, 4 * k, 2 * k), fill="#ffffff", fill_opacity=0.5))
    s.add(circle(0, 4 * k, 3.6 * k, fill=INK), poly([(-2 * k, 5 * k), (2 * k, 5 * k), (3 * k, 13 * k), (-3 * k, 13 * k)],
                                                   fill=INK))
    return s


def menu():
    d = "".join(rrect_d(-20 + 14.5 * c, -20 + 14.5 * r, 11, 11, 3) for r in range(3) for c in range(3))
    return _icon("IconMenu", [("fill", d)])


def music():
    s = Symbol("IconMusic")
    parts = [("fill", circle_d(-8, 12, 6.5)), ("fill", circle_d(10, 7, 6.5)), ("line", "M-2,12 L-2,-13", 4.5),
             ("line", "M16,7 L16,-18", 4.5), ("line", "M-2,-12 L16,-17", 7)]
    s.frames([emblem(s, parts), emblem(s, parts, top=GREY_TOP, bottom=GREY_BOTTOM)])
    return s


def sound():
    s = Symbol("IconSound")
    speaker = [("fill", poly_d([(-20, -7), (-11, -7), (0, -17), (0, 17), (-11, 7), (-20, 7)]))]
    waves = [("line", "M6,-7 C10,-3 10,3 6,7", 4.5), ("line", "M11,-13 C19,-6 19,6 11,13", 4.5)]
    cross = [("line", "M7,-6 L19,6", 4.5), ("line", "M19,-6 L7,6", 4.5)]
    s.frames([emblem(s, speaker + waves), emblem(s, speaker + cross, top=GREY_TOP, bottom=GREY_BOTTOM)])
    return s


def next_icon(name, direction):
    tri = [(direction * x, y) for x, y in ((-15, -15), (7, 0), (-15, 15))]
    bar_x = 8 if direction > 0 else -15
    return _icon(name, [("fill", poly_d(tri)), ("fill", rrect_d(bar_x, -15, 7, 30, 2))])


def pause():
    return _icon("IconPause", [("fill", rrect_d(-14, -17, 10, 34, 3)), ("fill", rrect_d(4, -17, 10, 34, 3))])


def restart():
    arc = []
    r = 14
    for i in range(0, 41):
        a = math.radians(-60 + i * 7.5)
        arc.append((r * math.cos(a), r * math.sin(a)))
    d = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in arc)
    head = poly_d([(3, -24), (17, -15), (4, -5)])
    return _icon("IconRestart", [("line", d, 7), ("fill", head)])


def scores():
    cup = "M-13,-18 L13,-18 L12,-4 C11,6 5,9 0,9 C-5,9 -11,6 -12,-4 Z"
    return _icon("IconScores", [("line", "M-13,-13 C-24,-13 -22,2 -11,1", 4), ("line", "M13,-13 C24,-13 22,2 11,1", 4),
                                ("fill", cup), ("fill", rrect_d(-4, 8, 8, 8, 1)), ("fill", rrect_d(-11, 14, 22, 7, 2))])


def settings():
    return _icon("IconSettings", [("fill", gear_d(0, 0, 21, 15, 8, hole=7, phase=math.pi / 8), "evenodd")])


def shirt():
    pts = [(-8, -19), (-22, -11), (-16, 0), (-11, -3), (-11, 20), (11, 20), (11, -3), (16, 0), (22, -11), (8, -19)]
    return _icon("IconShirt", [("fill", poly_d(pts) + "M-8,-19 C-6,-12 6,-12 8,-19 Z", "evenodd")])


def shop():
    basket = poly_d([(-14, -10), (20, -10), (15, 8), (-10, 8)])
    return _icon("IconShop", [("line", "M-22,-17 L-15,-17 L-8,12 L16,12", 4.5), ("fill", basket),
                              ("fill", circle_d(-6, 18, 4)), ("fill", circle_d(13, 18, 4))])


def trash():
    body = poly_d([(-15, -8), (15, -8), (12, 21), (-12, 21)])
    slots = "".join(rrect_d(x - 1.5, -3, 3, 19, 1.5) for x in (-6, 0, 6))
    return _icon("IconTrash", [("fill", body + slots, "evenodd"), ("fill", rrect_d(-19, -16, 38, 6, 3)),
                               ("fill", rrect_d(-6, -21, 12, 6, 2))])


def twitter():
    bird = ("M22,-13 C19,-12 17,-11 15,-11 C17,-12 19,-15 19,-17 C17,-16 14,-15 12,-14 C6,-20 -4,-16 -3,-7 "
            "C-11,-8 -17,-12 -21,-17 C-24,-10 -21,-4 -16,-1 C-18,-1 -20,-2 -21,-2 C-21,4 -17,8 -12,9 C-14,10 -17,10 "
            "-19,10 C-17,15 -12,17 -8,17 C-13,21 -18,22 -23,22 C3,34 20,17 19,-5 C20,-7 22,-10 22,-13 Z")
    return _icon("IconTwitter", [("fill", bird)])


def symbols():
    out = [_icon("IconArrowLeft", arrow_parts(-1)), _icon("IconArrowRight", arrow_parts(1)),
           award(), cloud(), credits(), facebook(), gamepad(), help_video(), help_icon(), home(), info(),
           lock(), menu(), music(), next_icon("IconNext", 1), next_icon("IconPrev", -1), pause(),
           _icon("IconPlay", play_parts(22)), _icon("IconPlayBig", play_parts(32), ow=4.0, y0=-28, y1=28),
           restart(), scores(), settings(), shirt(), shop(), sound(), trash(), twitter()]
    return out
