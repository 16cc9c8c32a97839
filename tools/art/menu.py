"""Menu pictures: push buttons, boards, ribbons and captions, stars and their slots, the level
button's parts and the menu hero figure.

Registration points (all in px at scale 1):
- GreenButtonTop / GreenButtonBack: the centre of the round face (radius 60); the back shows the
  button's side 10 px below the face, so a push of 7 px (times the size's scale) never uncovers
  it. Frames 1..5 are the ButtonColor colours green, orange, blue, cyan, grey.
- ArrowButtonTop / ArrowButtonBack: the centre of the face (radius 36), the arrow points right;
  frame 1 enabled (orange), frame 2 disabled (grey).
- CloseButtonSprite, DisableLine, WalkthroughButton, stars, slots, icons, captions, ribbons,
  BcgWindow, BcgSettings, BcgLevelsTable, WindowBays: their centre.
- BcgGameMenu: the top left corner of the screen; the panel runs down the whole left edge,
  x 0..122, and reaches past the top and the bottom of the screen.
- The level button (LevelButtonBack, the small GameButton, IconLock, LevelButtonBays) shares the
  centre of the button's face; LevelButtonSlots is drawn for (0, 50) of the level button, and in
  it the stars stand at (-24, 2), (0, -2) and (24, 2).
- The figure (GN_Rays, GN_Body, GN_HappyFace, GN_SadEyes): the figure's centre; the eyelid
  clips and GN_EyeLight have their origin at the centre of their eye or light, GN_SadMounth at
  the middle of the mouth (the figure's face puts it at (0, 33))."""
import math

from . import hero, objects
from .font import Lettering
from .palette import *  # noqa: F401,F403
from .svg import Symbol, circle, ellipse, g, mix, num, path, poly, rect, star_points
from .ui import (BUTTON_COLOURS, PARCHMENT, PARCHMENT_DARK, PARCHMENT_LINE, board, circle_d, emblem, glow, heart_d,
                 poly_d, ribbon, round_back, round_top)

BUTTON_R = 60.0
BUTTON_DEPTH = 10.0
ARROW_R = 36.0

# the figure: eyes of the happy face (centre, radii), eye lights of the sad face
FACE_K = 2.4
LEFT_EYE = (-9 * FACE_K, -6 * FACE_K)
RIGHT_EYE = (9 * FACE_K, -6 * FACE_K)
EYE_RX, EYE_RY = 6 * FACE_K, 8 * FACE_K
SAD_EYES = ((-22.0, -10.0), (22.0, -10.0))
EYE_LIGHTS = ((-24.0, -8.0), (20.0, -8.0))
FIGURE_R = 72.0

# ---------------------------------------------------------------- buttons


def green_button_top():
    s = Symbol("GreenButtonTop")
    s.frames([round_top(s, BUTTON_R, c, ow=4.5) for c in (1, 2, 3, 4, 5)])
    return s


def green_button_back():
    s = Symbol("GreenButtonBack")
    s.frames([round_back(s, BUTTON_R, c, BUTTON_DEPTH, ow=4.5) for c in (1, 2, 3, 4, 5)])
    return s


def _arrow_glyph(s, enabled):
    pts = [(-15, -7), (0, -7), (0, -17), (19, 0), (0, 17), (0, 7), (-15, 7)]
    top, bottom = ("#ffffff", "#d5dee9") if enabled else ("#f4f6f8", "#c9d0d9")
    return emblem(s, [("fill", poly_d([(x + 1, y) for x, y in pts]))], top=top, bottom=bottom, ow=3.5)


def arrow_button_top():
    s = Symbol("ArrowButtonTop")
    s.frames([round_top(s, ARROW_R, 2, ow=3.5) + _arrow_glyph(s, True),
              round_top(s, ARROW_R, 5, ow=3.5) + _arrow_glyph(s, False)])
    return s


def arrow_button_back():
    s = Symbol("ArrowButtonBack")
    s.frames([round_back(s, ARROW_R, 2, 9, ow=3.5), round_back(s, ARROW_R, 5, 9, ow=3.5)])
    return s


def close_button():
    s = Symbol("CloseButtonSprite")
    fill = s.linear([(0, "#ff9c8a"), (0.55, "#f2493a"), (1, "#b92a1e")], 0, -22, 0, 22)
    s.add(circle(0, 3, 22, fill="#8e1d14", stroke=INK, stroke_width=3.5))
    s.add(circle(0, 0, 22, fill=fill, stroke=INK, stroke_width=3.5))
    s.add(ellipse(-2, -11, 13, 6, fill="#ffffff", fill_opacity=0.35))
    s.add(emblem(s, [("line", "M-8,-8 L8,8", 6), ("line", "M8,-8 L-8,8", 6)], ow=2.5, y0=-10, y1=10))
    return s


def disable_line():
    s = Symbol("DisableLine")
    d = "M-30,30 L30,-30"
    s.add(path(d, stroke=INK, stroke_width=15, stroke_linecap="round"))
    s.add(path(d, stroke="#f2493a", stroke_width=9, stroke_linecap="round"))
    s.add(path("M-27,25 L25,-27", stroke="#ffb3a8", stroke_width=2.5, stroke_linecap="round"))
    return s


def walkthrough_button():
    """A small video-help button (it hides itself in the game); frame 2 is its pressed look."""
    s = Symbol("WalkthroughButton")
    frames = []
    for pressed in (False, True):
        dy = 5 if pressed else 0
        items = round_back(s, 30, 3, 7, ow=3.5)
        items.append(g(round_top(s, 30, 3, ow=3.5), transform=f"translate(0 {dy})"))
        screen = "M-14,-10 L14,-10 Q18,-10 18,-6 L18,6 Q18,10 14,10 L-14,10 Q-18,10 -18,6 L-18,-6 Q-18,-10 -14,-10 Z"
        tri = poly_d([(-4, -6), (7, 0), (-4, 6)])
        items.append(g(emblem(s, [("fill", screen + tri, "evenodd")], ow=2.5, y0=-10, y1=10),
                       transform=f"translate(0 {dy})"))
        frames.append(items)
    s.frames(frames)
    return s

# ---------------------------------------------------------------- stars and slots


def big_star(name, r_out, glowing=True):
    s = Symbol(name)
    k = r_out / 22.0
    if glowing:
        s.add(glow(s, r_out * 1.35, "#fff6b0", 0.55))
    s.add(g(objects.star_body(22, 10.5, 2.6), transform=f"scale({num(k)})"))
    return s


def star_slot(name, r_out):
    s = Symbol(name)
    k = r_out / 22.0
    pts = star_points(0, 0, 22, 10.5, 5)
    s.add(g([poly(pts, fill="#b98a55", stroke=INK, stroke_width=2.6 + 1.5, stroke_linejoin="round"),
             poly(pts, fill="#8a5e34", stroke="#8a5e34", stroke_width=1.5, stroke_linejoin="round"),
             poly(star_points(0.8, 1.6, 19, 8.8, 5), fill="#6e4726")],
            transform=f"scale({num(k)})"))
    s.add(g(poly(star_points(-1, -1, 10, 4.6, 5), fill="#ffffff", fill_opacity=0.12), transform=f"scale({num(k)})"))
    return s


def small_star(name, r_out):
    s = Symbol(name)
    s.add(g(objects.star_body(22, 10.5, 2.6), transform=f"scale({num(r_out / 22.0)})"))
    return s

# ---------------------------------------------------------------- boards, ribbons, captions


def bcg_window():
    s = Symbol("BcgWindow")
    # A plain board: the game-over window's figure stands in its middle.
    s.add(board(s, -220, -200, 440, 400, frame=20, r=34))
    return s


def bcg_settings():
    s = Symbol("BcgSettings")
    s.add(board(s, -165, -110, 330, 220, frame=18, r=30))
    return s


def bcg_levels_table():
    s = Symbol("BcgLevelsTable")
    s.add(board(s, -270, -200, 540, 400, frame=22, r=36))
    return s


def bcg_game_menu():
    s = Symbol("BcgGameMenu")
    w, top, bottom = 122.0, -30.0, 560.0
    wood = s.linear([(0, WOOD_DARK), (0.6, WOOD), (1, WOOD_LIGHT)], -12, 0, w, 0)
    face = s.linear([(0, PARCHMENT_DARK), (1, PARCHMENT)], 0, 0, w, 0)
    s.add(rect(-12, top + 6, w + 12 + 8, bottom - top, rx=30, fill=INK, fill_opacity=0.2))
    s.add(rect(-12, top, w + 12, bottom - top, rx=30, fill=wood, stroke=INK, stroke_width=4))
    s.add(rect(-12, top + 14, w - 2, bottom - top - 28, rx=20, fill=face, stroke=INK, stroke_width=3))
    s.add(rect(w - 10, top + 40, 4, bottom - top - 80, rx=2, fill="#ffffff", fill_opacity=0.3))
    for y in (40, 140, 240, 340, 440):
        s.add(circle(w - 8, y, 3.2, fill=mix(WOOD_DARK, INK, 0.4)), circle(w - 8.8, y - 0.8, 1.3, fill=WOOD_LIGHT))
    return s


def window_ribbon():
    s = Symbol("WindowRibbon")
    s.add(ribbon(s, 330, 70, tail=50, fold=16))
    return s




def caption(name, text, lettering):
    s = Symbol(name)
    s.add(lettering.draw(s, text, 0, 0, centre=True))
    return s


def window_bays():
    """A heap of treasure for the board's top corners; the right one is this picture mirrored."""
    s = Symbol("WindowBays")
    s.add(s.embed(objects.bays_sprite(), 0, 0, scale=1.25))
    return s

# ---------------------------------------------------------------- stat icons of the level-complete window


def window_star_icon():
    s = Symbol("WindowStarIcon")
    s.add(g(objects.star_body(22, 10.5, 2.6), transform="scale(0.9)"))
    return s


def window_heart_icon():
    s = Symbol("WindowHeartIcon")
    fill = s.linear([(0, "#ff9a8e"), (0.5, "#f2413a"), (1, "#b8221c")], 0, -18, 0, 18)
    s.add(path(heart_d(0, 0, 38), fill=fill, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    s.add(ellipse(-9, -8, 5.5, 3.5, fill="#ffffff", fill_opacity=0.7, transform="rotate(-35 -9 -8)"))
    return s


def clock_items(s, r, ow=3.0):
    rim = s.linear([(0, "#8fd3ff"), (1, "#1f6fc4")], 0, -r, 0, r)
    items = [path(f"M{num(-r * 0.95)},{num(-r * 0.55)} L{num(-r * 0.6)},{num(-r * 0.95)}", stroke=INK,
                  stroke_width=r * 0.42 + 2 * ow * 0.5, stroke_linecap="round"),
             path(f"M{num(r * 0.95)},{num(-r * 0.55)} L{num(r * 0.6)},{num(-r * 0.95)}", stroke=INK,
                  stroke_width=r * 0.42 + 2 * ow * 0.5, stroke_linecap="round"),
             path(f"M{num(-r * 0.95)},{num(-r * 0.55)} L{num(-r * 0.6)},{num(-r * 0.95)}", stroke="#f2413a",
                  stroke_width=r * 0.42 - ow * 0.5, stroke_linecap="round"),
             path(f"M{num(r * 0.95)},{num(-r * 0.55)} L{num(r * 0.6)},{num(-r * 0.95)}", stroke="#f2413a",
                  stroke_width=r * 0.42 - ow * 0.5, stroke_linecap="round"),
             circle(0, 0, r, fill=rim, stroke=INK, stroke_width=ow),
             circle(0, 0, r * 0.74, fill="#ffffff", stroke=INK, stroke_width=ow * 0.6)]
    for i in range(12):
        a = math.radians(i * 30)
        r0 = r * (0.56 if i % 3 == 0 else 0.62)
        items.append(path(f"M{num(r0 * math.cos(a))},{num(r0 * math.sin(a))} L{num(r * 0.68 * math.cos(a))},"
                          f"{num(r * 0.68 * math.sin(a))}", stroke=INK, stroke_width=max(1.0, r * 0.06),
                          stroke_linecap="round"))
    items.append(path(f"M0,{num(-r * 0.5)} L0,0 L{num(r * 0.36)},{num(r * 0.18)}", fill="none", stroke=INK,
                      stroke_width=max(1.6, r * 0.11), stroke_linecap="round", stroke_linejoin="round"))
    items.append(circle(0, 0, max(1.5, r * 0.08), fill="#f2413a"))
    items.append(ellipse(-r * 0.3, -r * 0.55, r * 0.3, r * 0.14, fill="#ffffff", fill_opacity=0.5,
                         transform=f"rotate(-30 {num(-r * 0.3)} {num(-r * 0.55)})"))
    return items


def window_clock_icon():
    s = Symbol("WindowClockIcon")
    s.add(clock_items(s, 17))
    return s

# ---------------------------------------------------------------- the level button


def level_button_back():
    s = Symbol("LevelButtonBack")
    face = s.linear([(0, PARCHMENT), (1, PARCHMENT_DARK)], 0, -44, 0, 66)
    s.add(rect(-44, -44 + 4, 88, 110, rx=18, fill=INK, fill_opacity=0.18))
    s.add(rect(-44, -44, 88, 110, rx=18, fill=face, stroke=INK, stroke_width=3))
    s.add(rect(-38, -40, 76, 5, rx=2.5, fill="#ffffff", fill_opacity=0.7))
    s.add(rect(-36, 37, 72, 26, rx=12, fill=PARCHMENT_LINE, fill_opacity=0.55))
    return s


def level_button_slots():
    s = Symbol("LevelButtonSlots")
    for x, y, r in ((-24, 2, 10), (0, -2, 12.5), (24, 2, 10)):
        s.add(g(star_slot("tmp", r).items, transform=f"translate({x} {y})"))
    return s


def level_button_bays():
    s = Symbol("LevelButtonBays")
    # Small enough to stay on the card in the corner above the face (LevelButton puts it at (30, -30)).
    s.add(s.embed(objects.bays_sprite(), 0, 0, scale=0.32))
    return s

# ---------------------------------------------------------------- the menu hero figure


def gn_rays():
    s = Symbol("GN_Rays")
    r = 165.0
    s.add(circle(0, 0, r * 0.7, fill=s.radial([(0, ("#fff8c8", 1)), (0.7, ("#ffe27a", 0.5)), (1, ("#ffd23a", 0))],
                                              0, 0, r * 0.7)))
    fill = s.radial([(0, ("#fff6b0", 1)), (0.55, ("#ffd84a", 0.8)), (1, ("#ffb81a", 0))], 0, 0, r)
    s.add(objects.rays(16, r, 13, fill, r_in=0))
    s.add(objects.rays(16, r * 0.78, 6, "#ffffff", r_in=FIGURE_R * 0.9, rot=11.25, fill_opacity=0.6))
    return s


def gn_body():
    s = Symbol("GN_Body")
    r = FIGURE_R
    fill = s.radial([(0, HERO_LIGHT), (0.55, HERO), (1, HERO_RIM)], -r * 0.25, -r * 0.3, r * 1.15)
    s.add(circle(0, 0, r, fill=fill, stroke=INK, stroke_width=5))
    s.add(circle(0, 0, r - 9, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.35))
    s.add(ellipse(-r * 0.38, -r * 0.48, r * 0.26, r * 0.14, fill="#ffffff", fill_opacity=0.55,
                  transform=f"rotate(-35 {num(-r * 0.38)} {num(-r * 0.48)})"))
    return s


def gn_happy_face():
    s = Symbol("GN_HappyFace")
    s.add(g(hero.face_items(), transform=f"scale({num(FACE_K)})"))
    return s


def _ellipse_top(cx, cy, rx, ry, cut):
    """Polygon of the part of an ellipse above the line y = cy - ry + cut (a lid), its lower
    edge bowed down a little like a closing lid."""
    n = 48
    if cut >= 2 * ry:
        return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]
    s0 = max(-1.0, min(1.0, (cut - ry) / ry))
    a0, a1 = math.pi - math.asin(s0), 2 * math.pi + math.asin(s0)
    arc = [(cx + rx * math.cos(a0 + (a1 - a0) * i / n), cy + ry * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]
    y_cut = cy + ry * s0
    half = arc[-1][0] - cx
    bow = min(4.0, cut * 0.25, (2 * ry - cut) * 0.6)
    edge = [(cx + half * (1 - 2 * i / 10), y_cut + bow * math.sin(math.pi * i / 10)) for i in range(1, 10)]
    return arc + edge


def eyelid(name):
    """A blink: frame 1 the eye open under a sliver of lid, the last frame shut."""
    s = Symbol(name)
    rx, ry = EYE_RX + 2.6, EYE_RY + 2.6
    frames = []
    cuts = [0.07, 0.3, 0.55, 0.78, 0.93, 1.0]
    for k in cuts:
        cut = 2 * ry * k
        pts = _ellipse_top(0, 0, rx, ry, cut)
        fill = s.linear([(0, HERO_LIGHT), (1, HERO)], 0, -ry, 0, ry)
        items = [poly(pts, fill=fill, stroke=INK, stroke_width=3.2, stroke_linejoin="round")]
        if k >= 1.0:
            items.append(path(f"M{num(-rx * 0.75)},{num(2)} Q0,{num(ry * 0.55)} {num(rx * 0.75)},{num(2)}", fill="none",
                              stroke=INK, stroke_width=5, stroke_linecap="round"))
        frames.append(items)
    s.frames(frames)
    return s


def gn_sad_eyes():
    """Both sad eyes, their lids drooping toward the outer corners, the brows raised inside."""
    s = Symbol("GN_SadEyes")
    lid = s.linear([(0, HERO_LIGHT), (1, HERO)], 0, -30, 0, 0)
    for (x, y), side in zip(SAD_EYES, (-1, 1)):
        rx, ry = 12.0, 15.0
        s.add(ellipse(x, y, rx, ry, fill=EYE_WHITE, stroke=INK, stroke_width=4.5))
        s.add(ellipse(x + 1, y + 5, 7.5, 9, fill=PUPIL))
        # the lid: the part of the eye above a line that falls toward the outer corner
        pts = []
        for i in range(41):
            a = math.pi + math.pi * i / 40
            px, py = x + (rx + 2) * math.cos(a), y + (ry + 2) * math.sin(a)
            if py <= y - 7 + side * (px - x) * 0.35:
                pts.append((px, py))
        if len(pts) > 2:
            s.add(poly(pts, fill=lid, stroke=INK, stroke_width=3.6, stroke_linejoin="round"))
        s.add(path(f"M{num(x + side * 15)},{num(y - 19)} Q{num(x)},{num(y - 27)} {num(x - side * 11)},{num(y - 31)}",
                   fill="none", stroke=INK, stroke_width=5, stroke_linecap="round"))
    s.add(ellipse(-42, 12, 10, 6, fill=CHEEK, fill_opacity=0.45), ellipse(42, 12, 10, 6, fill=CHEEK, fill_opacity=0.45))
    return s


def gn_eye_light():
    s = Symbol("GN_EyeLight")
    s.add(circle(0, 0, 3.6, fill="#ffffff"))
    s.add(circle(4.5, 5, 1.7, fill="#ffffff", fill_opacity=0.85))
    return s


def gn_sad_mouth():
    s = Symbol("GN_SadMounth")
    s.add(path("M-20,8 Q0,-14 20,8 Q0,-2 -20,8 Z", fill=MOUTH, stroke=INK, stroke_width=4.5, stroke_linejoin="round"))
    return s


def symbols():
    out = [green_button_top(), green_button_back(), arrow_button_top(), arrow_button_back(), close_button(),
           disable_line(), walkthrough_button(),
           level_button_back(), level_button_slots(), small_star("LevelButtonStarBig", 12.5),
           small_star("LevelButtonStarSmall", 10), level_button_bays(),
           bcg_game_menu(), bcg_settings(), bcg_levels_table(), bcg_window(), window_ribbon(), window_bays(),
           caption("TextLevel", "LEVEL", Lettering(34, 10, 3.5, "#ffb4a0", "#e2302a", depth=3.5)),
           caption("TextGameOver", "GAME OVER", Lettering(34, 10, 3.5, "#ffd0a0", "#f2582a", depth=3.5)),
           caption("TextComplete", "COMPLETE", Lettering(34, 10, 3.5, "#fff27a", "#ffa91c", depth=3.5)),
           big_star("WindowStarBig", 44), big_star("WindowStarSmall", 34), star_slot("StarSlotBig", 44),
           star_slot("StarSlotSmall", 34), window_clock_icon(), window_heart_icon(), window_star_icon(),
           gn_body(), gn_happy_face(), gn_rays(), gn_sad_eyes(), gn_sad_mouth(), eyelid("GN_LeftEyelid"),
           eyelid("GN_RightEyelid"), gn_eye_light()]
    return out
