"""Shared recipes of the menu and HUD pictures: round push buttons in five colours, wooden boards
with a parchment face, ribbons, and the white emblems that icons are drawn as.

Buttons are a back (the button's side, seen below the top) and a top (the face that sinks when
pressed); the top's origin is its centre, the back is drawn for the same origin."""
import math

from .palette import INK, WOOD, WOOD_DARK, WOOD_LIGHT
from .svg import circle, ellipse, g, mix, num, path, rect

# ButtonColor frames: (light, base, dark, side)
BUTTON_COLOURS = {
    1: ("#c4f27a", "#6cc62e", "#3f8f1c", "#2c6a12"),   # green
    2: ("#ffe08a", "#ff9f1f", "#e06a0c", "#a84b05"),   # orange
    3: ("#a9dcff", "#3a9cf0", "#1f6fc4", "#144f92"),   # blue
    4: ("#b4f7ff", "#2fd0e2", "#139aad", "#0b6f7d"),   # cyan
    5: ("#eef1f5", "#b3bbc7", "#7f8998", "#596270"),   # grey
}

PARCHMENT = "#fff5da"
PARCHMENT_DARK = "#f0d9a6"
PARCHMENT_LINE = "#e2c48a"
RIBBON = ("#6cc2ff", "#2f8fe0", "#1d64ad", "#134a85")   # light, base, dark, fold


def round_top(s, r, colour, ow=4.0):
    """The face of a round push button, centred on the origin."""
    light, base, dark, _ = BUTTON_COLOURS[colour]
    fill = s.linear([(0, light), (0.55, base), (1, dark)], 0, -r, 0, r)
    items = [circle(0, 0, r, fill=fill, stroke=INK, stroke_width=ow)]
    items.append(path(f"M{num(-r * 0.78)},{num(r * 0.35)} A{num(r * 0.86)},{num(r * 0.86)} 0 0,0 {num(r * 0.78)},"
                      f"{num(r * 0.35)}", fill="none", stroke=dark, stroke_width=r * 0.09, stroke_linecap="round",
                      stroke_opacity=0.7))
    items.append(ellipse(-r * 0.05, -r * 0.5, r * 0.62, r * 0.3, fill="#ffffff", fill_opacity=0.38))
    items.append(ellipse(-r * 0.42, -r * 0.42, r * 0.13, r * 0.09, fill="#ffffff", fill_opacity=0.8,
                         transform=f"rotate(-40 {num(-r * 0.42)} {num(-r * 0.42)})"))
    return items


def round_back(s, r, colour, depth, ow=4.0):
    """The side of a round push button: seen `depth` px below the face at rest."""
    _, base, dark, side = BUTTON_COLOURS[colour]
    fill = s.linear([(0, dark), (1, side)], 0, 0, 0, r + depth)
    return [circle(0, depth, r, fill=fill, stroke=INK, stroke_width=ow),
            circle(0, 0, r, fill=side, stroke=INK, stroke_width=ow),
            ellipse(0, depth + r * 0.55, r * 0.5, r * 0.12, fill="#ffffff", fill_opacity=0.12)]


def rounded_square_top(s, half, rx, colour, ow=3.0):
    light, base, dark, _ = BUTTON_COLOURS[colour]
    fill = s.linear([(0, light), (0.55, base), (1, dark)], 0, -half, 0, half)
    return [rect(-half, -half, 2 * half, 2 * half, rx=rx, fill=fill, stroke=INK, stroke_width=ow),
            rect(-half + 4, -half + 3, 2 * half - 8, half * 0.7, rx=rx * 0.7, fill="#ffffff", fill_opacity=0.3)]


def rounded_square_back(s, half, rx, colour, depth, ow=3.0):
    _, base, dark, side = BUTTON_COLOURS[colour]
    return [rect(-half, -half + depth, 2 * half, 2 * half, rx=rx, fill=side, stroke=INK, stroke_width=ow),
            rect(-half, -half, 2 * half, 2 * half, rx=rx, fill=side, stroke=INK, stroke_width=ow)]


def board(s, x, y, w, h, frame=18.0, r=26.0, ow=4.0, face_top=PARCHMENT, face_bottom=PARCHMENT_DARK):
    """A wooden board with a parchment face: (x, y) its top left corner, w x h its outline."""
    wood = s.linear([(0, WOOD_LIGHT), (0.5, WOOD), (1, WOOD_DARK)], 0, y, 0, y + h)
    face = s.linear([(0, face_top), (1, face_bottom)], 0, y + frame, 0, y + h - frame)
    items = [rect(x, y + 6, w, h, rx=r, fill=INK, fill_opacity=0.18),
             rect(x, y, w, h, rx=r, fill=wood, stroke=INK, stroke_width=ow)]
    # wood grain on the frame
    for k in (0.3, 0.7):
        yy = y + frame * k
        items.append(path(f"M{num(x + r)},{num(yy)} L{num(x + w - r)},{num(yy)}", stroke=WOOD_DARK,
                          stroke_width=1.6, stroke_opacity=0.5, stroke_linecap="round"))
        yy = y + h - frame * k
        items.append(path(f"M{num(x + r)},{num(yy)} L{num(x + w - r)},{num(yy)}", stroke=WOOD_DARK,
                          stroke_width=1.6, stroke_opacity=0.5, stroke_linecap="round"))
    items.append(rect(x + 5, y + 4, w - 10, 5, rx=2.5, fill="#ffffff", fill_opacity=0.3))
    fr = max(4.0, r - frame * 0.6)
    items.append(rect(x + frame, y + frame, w - 2 * frame, h - 2 * frame, rx=fr, fill=face, stroke=INK,
                      stroke_width=ow * 0.75))
    items.append(rect(x + frame + 4, y + frame + 3, w - 2 * frame - 8, 6, rx=3, fill="#ffffff",
                      fill_opacity=0.6))
    # rivets in the frame's corners
    for cx, cy in ((x + frame * 0.55, y + frame * 0.55), (x + w - frame * 0.55, y + frame * 0.55),
                   (x + frame * 0.55, y + h - frame * 0.55), (x + w - frame * 0.55, y + h - frame * 0.55)):
        if frame >= 12:
            items.append(circle(cx, cy, 3.4, fill=mix(WOOD_DARK, INK, 0.4)))
            items.append(circle(cx - 0.8, cy - 0.8, 1.4, fill=WOOD_LIGHT))
    return items


def ribbon(s, w, h, tail=46.0, fold=14.0, ow=4.0):
    """A banner centred on the origin: the middle band w x h, folded tails behind both ends."""
    light, base, dark, foldc = RIBBON
    hw, hh = w / 2, h / 2
    items = []
    for side in (-1, 1):
        # tail behind the band, a notched end
        x0 = side * (hw - fold)
        x1 = side * (hw + tail)
        tail_pts = [(x0, -hh + 14), (x1, -hh + 14), (x1 - side * 16, 8 + hh * 0.2), (x1, hh + 14), (x0, hh + 14)]
        items.append(path("M" + " L".join(f"{num(a)},{num(b)}" for a, b in tail_pts) + "Z", fill=dark, stroke=INK,
                          stroke_width=ow, stroke_linejoin="round"))
        # the fold: a dark triangle between band and tail
        fold_pts = [(side * hw, hh), (side * (hw - fold), hh + 14), (side * (hw - fold), hh)]
        items.append(path("M" + " L".join(f"{num(a)},{num(b)}" for a, b in fold_pts) + "Z", fill=foldc,
                          stroke=INK, stroke_width=ow, stroke_linejoin="round"))
    fill = s.linear([(0, light), (0.5, base), (1, dark)], 0, -hh, 0, hh)
    band = (f"M{num(-hw)},{num(-hh)} Q0,{num(-hh - 10)} {num(hw)},{num(-hh)} L{num(hw)},{num(hh)} "
            f"Q0,{num(hh - 10)} {num(-hw)},{num(hh)} Z")
    items.append(path(band, fill=fill, stroke=INK, stroke_width=ow, stroke_linejoin="round"))
    items.append(path(f"M{num(-hw + 10)},{num(-hh + 6)} Q0,{num(-hh - 3)} {num(hw - 10)},{num(-hh + 6)}", fill="none",
                      stroke="#ffffff", stroke_width=4, stroke_opacity=0.45, stroke_linecap="round"))
    items.append(path(f"M{num(-hw + 8)},{num(hh - 7)} Q0,{num(hh - 16)} {num(hw - 8)},{num(hh - 7)}", fill="none",
                      stroke=dark, stroke_width=3, stroke_opacity=0.6, stroke_linecap="round"))
    return items


def emblem(s, parts, ow=3.0, top="#ffffff", bottom="#d5dee9", ink=INK, y0=-22.0, y1=22.0):
    """A white glyph with an ink outline: parts are ("fill", d) shapes and ("line", d, width)
    strokes with round ends, all drawn as one figure (every outline below every face)."""
    grad = s.linear([(0, top), (0.6, top), (1, bottom)], 0, y0, 0, y1)
    under, over = [], []
    for p in parts:
        if p[0] == "fill":
            under.append(path(p[1], fill=ink, stroke=ink, stroke_width=2 * ow, stroke_linejoin="round",
                              fill_rule=p[2] if len(p) > 2 else None))
            over.append(path(p[1], fill=grad, fill_rule=p[2] if len(p) > 2 else None))
        elif p[0] == "line":
            under.append(path(p[1], fill="none", stroke=ink, stroke_width=p[2] + 2 * ow, stroke_linecap="round",
                              stroke_linejoin="round"))
            over.append(path(p[1], fill="none", stroke=grad, stroke_width=p[2], stroke_linecap="round",
                             stroke_linejoin="round"))
        elif p[0] == "raw":            # a detail drawn on top as it is
            over.append(p[1])
    return under + over


def circle_d(cx, cy, r):
    return (f"M{num(cx - r)},{num(cy)} a{num(r)},{num(r)} 0 1,0 {num(2 * r)},0 "
            f"a{num(r)},{num(r)} 0 1,0 {num(-2 * r)},0Z")


def rrect_d(x, y, w, h, r):
    return (f"M{num(x + r)},{num(y)} L{num(x + w - r)},{num(y)} Q{num(x + w)},{num(y)} {num(x + w)},{num(y + r)} "
            f"L{num(x + w)},{num(y + h - r)} Q{num(x + w)},{num(y + h)} {num(x + w - r)},{num(y + h)} "
            f"L{num(x + r)},{num(y + h)} Q{num(x)},{num(y + h)} {num(x)},{num(y + h - r)} "
            f"L{num(x)},{num(y + r)} Q{num(x)},{num(y)} {num(x + r)},{num(y)} Z")


def poly_d(points):
    return "M" + " L".join(f"{num(x)},{num(y)}" for x, y in points) + "Z"


def heart_d(cx, cy, w):
    """A heart w wide whose middle lies at (cx, cy)."""
    k = w / 2
    return (f"M{num(cx)},{num(cy + 0.95 * k)} C{num(cx - 0.35 * k)},{num(cy + 0.65 * k)} {num(cx - k)},{num(cy + 0.25 * k)} "
            f"{num(cx - k)},{num(cy - 0.3 * k)} C{num(cx - k)},{num(cy - 0.8 * k)} {num(cx - 0.3 * k)},{num(cy - 1.0 * k)} "
            f"{num(cx)},{num(cy - 0.5 * k)} C{num(cx + 0.3 * k)},{num(cy - 1.0 * k)} {num(cx + k)},{num(cy - 0.8 * k)} "
            f"{num(cx + k)},{num(cy - 0.3 * k)} C{num(cx + k)},{num(cy + 0.25 * k)} {num(cx + 0.35 * k)},{num(cy + 0.65 * k)} "
            f"{num(cx)},{num(cy + 0.95 * k)} Z")


def gear_d(cx, cy, r_out, r_in, teeth, hole=0.0, phase=0.0):
    """A cog: `teeth` flat-topped teeth between radii r_in and r_out, with an optional hole."""
    pts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth + phase
        step = 2 * math.pi / teeth
        for da, rr in ((-0.3, r_in), (-0.18, r_out), (0.18, r_out), (0.3, r_in)):
            b = a + da * step * 1.6
            pts.append((cx + rr * math.cos(b), cy + rr * math.sin(b)))
    d = poly_d(pts)
    if hole:
        d += circle_d(cx, cy, hole)
    return d


def glow(s, r, colour="#fff3a0", alpha=0.8):
    return circle(0, 0, r, fill=s.radial([(0, (colour, alpha)), (1, (colour, 0))], 0, 0, r))


def shadow_ellipse(cx, cy, rx, ry, alpha=0.15):
    return ellipse(cx, cy, rx, ry, fill="#000000", fill_opacity=alpha)


def group(items, **kw):
    return g(items, **kw)
