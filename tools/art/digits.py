"""The 66 glyph pictures of the bitmap digit text: Digit_<style>_<0..9>, and Digit_<style>_Colon and
Digit_<style>_Slash for styles 2, 3 and 4.

A glyph's origin is the top left corner of its box: the text lays glyphs side by side by their
widths at y 0, so every glyph of a style has the same height and its letter's top at the same
line. The box is the glyph's outline, extrusion included; texts overlap neighbours by a pixel or
three (negative spacing) so that the outlines touch."""
import math

from .font import Lettering
from .palette import INK
from .svg import Symbol

STYLES = {
    # 1 green: level numbers on the small green level buttons (white letters, green outline)
    1: Lettering(27, 8, 3, "#ffffff", "#dcf7b0", ink="#1d5412", depth=3, extrude="#123a0b"),
    # 2 orange small: the HUD stars counter
    2: Lettering(14, 4.2, 1.7, "#fffbd8", "#ff9a1c", depth=1.5),
    # 3 orange large: the stat lines of the level-complete window
    3: Lettering(30, 8.5, 3, "#fff27a", "#ffa91c", depth=3),
    # 4 blue small: the HUD time left
    4: Lettering(14, 4.2, 1.7, "#eefaff", "#4fb3f6", ink="#15304f", depth=1.5, extrude="#0b1d33"),
    # 5 brown small: the star counter on the exit's wooden plaque
    5: Lettering(13, 3.8, 1.3, "#8e4c1f", "#4e270c", ink="#2a180b", depth=0, shine=0.3),
    # 6 red: the level number on the pause window's ribbon, lettered as its caption TextLevel
    6: Lettering(34, 10, 3.5, "#ffb4a0", "#e2302a", depth=3.5),
}

NAMES = {":": "Colon", "/": "Slash"}


def glyph(style, ch):
    lt = STYLES[style]
    name = f"Digit_{style}_{NAMES.get(ch, ch)}"
    w = math.ceil(lt.glyph_width(ch))
    h = math.ceil(lt.height())
    s = Symbol(name, box=(0, 0, w, h))
    x0 = (w - lt.glyph_width(ch)) / 2
    s.add(lt.draw_at_top(s, ch, x0, 0))
    return s


def symbols():
    out = []
    for style in (1, 2, 3, 4, 5, 6):
        for ch in "0123456789":
            out.append(glyph(style, ch))
        if style in (2, 3, 4):
            out += [glyph(style, ":"), glyph(style, "/")]
    return out
