"""The in-game HUD: pause button, hearts, time bar, stars bar with its lock, icons, the HUD key
and the touch buttons.

Registration points:
- PauseButtonTop / PauseButtonBack: the centre of the 46 px top; the back shows the button's side
  5 px below it (the top sinks 3 px).
- GuiHeart (3 frames: full, half, empty), GuiStar, GuiBays, GuiClock, GuiKey (frame 1 in flight,
  frame 2 in its HUD slot), ButtonMove (an arrow to the right; mirror it for left), ButtonJump:
  their centre.
- TimeBarBack / TimeBarMiddle / TimeBarFront and StarsBarBack / StarsBarMiddle / StarsBarFront:
  the left end of the fill on the bar's middle line; the fills run from x 0 to 120 (time) and
  to 158 (stars, the bar's BAR_WIDTH), 16 px high, in a track 26 px high that reaches 6 px beyond
  both ends. The icons (clock, star) are meant to be centred on the left end of the track.
- StarsBarLock (frame 1 locked, frame 2 open): the mark's place on the bar's middle line; the
  padlock hangs under the bar from a notch through it, a little to the left of the notch, so that
  it stays on the track when the mark stands at the fill's very end."""
from .gear import key_items
from .menu import clock_items
from .objects import bays_sprite, star_body
from .palette import *  # noqa: F401,F403
from .svg import Symbol, circle, ellipse, framed, g, num, path, rect
from .ui import emblem, heart_d, poly_d, rounded_square_back, rounded_square_top

TRACK_H = 13.0
FILL_H = 8.0
# The stars bar stands at the top of the screen with no room above it: the padlock hangs from the
# mark under the bar, its shackle over the bar's lower half.
LOCK_DROP = 35.0
LOCK_SHIFT = -6.0


def pause_top():
    s = Symbol("PauseButtonTop")
    s.add(rounded_square_top(s, 23, 11, 2, ow=3.2))
    s.add(emblem(s, [("fill", poly_d([(-10, -11), (-3, -11), (-3, 11), (-10, 11)])),
                     ("fill", poly_d([(3, -11), (10, -11), (10, 11), (3, 11)]))], ow=2.5, y0=-11, y1=11))
    return s


def pause_back():
    s = Symbol("PauseButtonBack")
    s.add(rounded_square_back(s, 23, 11, 2, 5, ow=3.2))
    return s


def heart_items(s, kind):
    d = heart_d(0, 0, 30)
    out = [path(d, fill="#5a3b25", fill_opacity=0.55, stroke=INK, stroke_width=2.8, stroke_linejoin="round")]
    red = s.linear([(0, "#ff9a8e"), (0.5, "#f2413a"), (1, "#b8221c")], 0, -15, 0, 15)
    if kind == "full":
        out.append(path(d, fill=red))
    elif kind == "half":
        # the left half, drawn as the heart's left lobe cut at x 0
        k = 15.0
        half = (f"M0,{num(0.95 * k)} C{num(-0.35 * k)},{num(0.65 * k)} {num(-k)},{num(0.25 * k)} {num(-k)},{num(-0.3 * k)} "
                f"C{num(-k)},{num(-0.8 * k)} {num(-0.3 * k)},{num(-1.0 * k)} 0,{num(-0.5 * k)} Z")
        out.append(path(half, fill=red))
    if kind != "empty":
        out.append(ellipse(-7, -6, 4.2, 2.6, fill="#ffffff", fill_opacity=0.75, transform="rotate(-35 -7 -6)"))
    out.append(path(d, fill="none", stroke=INK, stroke_width=2.8, stroke_linejoin="round"))
    if kind == "half":
        out.append(path("M0,-7 L0,13", stroke=INK, stroke_width=1.6, stroke_opacity=0.6))
    return out


def track(s, name, length):
    s2 = Symbol(name)
    h = TRACK_H
    s2.add(rect(-6, -h, length + 12, 2 * h, rx=h, fill=INK))
    s2.add(rect(-3, -h + 3, length + 6, 2 * h - 6, rx=h - 3, fill="#5a3b25"))
    s2.add(rect(-3, h - 8, length + 6, 4, rx=2, fill="#000000", fill_opacity=0.18))
    return s2


def fill_bar(name, length, top, bottom):
    s = Symbol(name)
    h = FILL_H
    s.add(rect(0, -h, length, 2 * h, rx=h, fill=s.linear([(0, top), (1, bottom)], 0, -h, 0, h)))
    s.add(rect(4, -h + 2.5, length - 8, 4, rx=2, fill="#ffffff", fill_opacity=0.55))
    return s


def front_bar(name, length):
    """Drawn over the fill: a glassy rim and gloss, and tick marks every fifth of the bar."""
    s = Symbol(name)
    h = FILL_H
    s.add(rect(0, -h, length, 2 * h, rx=h, fill="none", stroke=INK, stroke_width=1.6, stroke_opacity=0.7))
    s.add(rect(3, -h + 1.5, length - 6, 5.5, rx=2.7, fill="#ffffff", fill_opacity=0.22))
    for i in range(1, 5):
        x = length * i / 5
        s.add(path(f"M{num(x)},{num(h - 4)} L{num(x)},{num(h - 1)}", stroke=INK, stroke_width=1.4, stroke_opacity=0.45))
    return s


def stars_lock():
    s = Symbol("StarsBarLock")
    frames = []
    for opened in (False, True):
        body = s.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, GOLD_DARK)], 0, -26, 0, -13) if not opened else \
            s.linear([(0, "#d8ffa0"), (0.5, "#7ad13a"), (1, "#3f8f1c")], 0, -26, 0, -13)
        items = [rect(-2.5, -13, 5, 26, rx=2.5, fill=INK), rect(-1, -11, 2, 22, rx=1, fill="#ffffff", fill_opacity=0.85)]
        padlock = []
        shackle = "M-5,-22 L-5,-27 C-5,-34 5,-34 5,-27 L5,-22"
        if opened:
            shackle = "M-5,-22 L-5,-30 C-5,-37 5,-37 5,-30"
            padlock.append(g([path(shackle, fill="none", stroke=INK, stroke_width=5.5, stroke_linecap="round"),
                              path(shackle, fill="none", stroke=STEEL, stroke_width=2.4, stroke_linecap="round")],
                             transform="rotate(-25 -5 -22)"))
        else:
            padlock += [path(shackle, fill="none", stroke=INK, stroke_width=5.5, stroke_linecap="round"),
                        path(shackle, fill="none", stroke=STEEL, stroke_width=2.4, stroke_linecap="round")]
        padlock.append(rect(-8, -25, 16, 13, rx=3, fill=body, stroke=INK, stroke_width=2.2))
        padlock.append(circle(0, -19.5, 2, fill=INK))
        items.append(g(padlock, transform=f"translate({num(LOCK_SHIFT)} {num(LOCK_DROP)})"))
        frames.append(items)
    s.frames(frames)
    return s


def gui_star():
    s = Symbol("GuiStar")
    s.add(g(star_body(22, 10.5, 2.6), transform="scale(0.86)"))
    return s


def gui_bays():
    s = Symbol("GuiBays")
    s.add(s.embed(bays_sprite(), 0, 0, scale=0.48))
    return s


def gui_clock():
    s = Symbol("GuiClock")
    s.add(clock_items(s, 14, ow=2.6))
    return s


def gui_key():
    s = Symbol("GuiKey")
    glow = s.radial([(0, ("#fff6b0", 0.9)), (1, ("#ffe066", 0))], 0, 0, 22)
    key = g(key_items(s, 0.85), transform="rotate(-35)")
    s.frames([[key], [circle(0, 0, 22, fill=glow), key]])
    return s


def touch_button(name, direction):
    s = Symbol(name)
    s.add(circle(0, 0, 44, fill="#ffffff", fill_opacity=0.35, stroke=INK, stroke_width=3.5, stroke_opacity=0.8))
    s.add(circle(0, 0, 38, fill="none", stroke="#ffffff", stroke_width=3, stroke_opacity=0.7))
    pts = [(-17, -8), (0, -8), (0, -19), (21, 0), (0, 19), (0, 8), (-17, 8)]
    if direction == "up":
        pts = [(y, -x) for x, y in pts]
    s.add(emblem(s, [("fill", poly_d(pts))], ow=3.5, y0=-20, y1=20))
    return s


def symbols():
    return [pause_top(), pause_back(), framed("GuiHeart", heart_items, ("full", "half", "empty")),
            track(None, "TimeBarBack", 120),
            fill_bar("TimeBarMiddle", 120, "#bfeaff", "#2f8fe0"), front_bar("TimeBarFront", 120),
            track(None, "StarsBarBack", 158), fill_bar("StarsBarMiddle", 158, "#fff27a", "#f29a16"),
            front_bar("StarsBarFront", 158), stars_lock(), gui_star(), gui_bays(), gui_clock(), gui_key(),
            touch_button("ButtonMove", "right"), touch_button("ButtonJump", "up")]
