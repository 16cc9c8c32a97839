"""The game's stroke font: letters and digits as skeleton paths drawn with thick round strokes.

Skeletons sit in a box 56 units high with its top at y 0 (absolute path commands only). A text is
drawn in four layers: a dark extrusion below, the ink outline, the colour (a vertical gradient)
and a thin shine up-left, the look of the title words."""
from .palette import INK
from .svg import mix, num, path

# (advance width, skeleton)
GLYPHS = {
    "R": (26, "M0,56 L0,0 L13,0 C30,0 30,28 13,28 L0,28 M12,28 L26,56"),
    "O": (30, "M15,0 C35,0 35,56 15,56 C-5,56 -5,0 15,0 Z"),
    "L": (20, "M0,0 L0,56 L20,56"),
    "Q": (32, "M15,0 C35,0 35,56 15,56 C-5,56 -5,0 15,0 Z M19,40 L32,58"),
    "U": (28, "M0,0 L0,34 C0,62 28,62 28,34 L28,0"),
    "E": (21, "M21,0 L0,0 L0,56 L21,56 M0,28 L17,28"),
    "S": (26, "M25,9 C22,-2 2,-2 1,13 C0,27 26,26 26,41 C26,59 3,60 0,47"),
    "T": (28, "M0,0 L28,0 M14,0 L14,56"),
    "A": (30, "M0,56 L15,0 L30,56 M6,37 L24,37"),
    "V": (30, "M0,0 L15,56 L30,0"),
    "M": (34, "M0,56 L2,0 L17,36 L32,0 L34,56"),
    "G": (30, "M28,9 C22,-3 3,-2 1,22 C-1,46 8,56 16,56 C25,56 30,49 30,40 L30,32 L17,32"),
    "C": (28, "M28,9 C22,-3 3,-2 1,22 C-1,46 8,56 16,56 C22,56 26,53 28,47"),
    "P": (26, "M0,56 L0,0 L13,0 C31,0 31,30 13,30 L0,30"),
    # digits: one advance for 0 and 2..9 so that counters do not jump; 1 is narrow
    "0": (28, "M14,0 C33,0 33,56 14,56 C-5,56 -5,0 14,0 Z"),
    "1": (15, "M0,12 L12,1 L12,56"),
    "2": (28, "M1,13 C3,-3 27,-4 27,15 C27,30 8,38 1,56 L28,56"),
    "3": (28, "M1,9 C7,-3 27,-2 26,13 C25,24 16,27 10,27 C17,27 28,30 28,42 C28,59 4,60 0,47"),
    "4": (28, "M20,56 L20,1 L0,39 L28,39"),
    "5": (28, "M26,1 L5,1 L3,25 C7,21 11,20 15,20 C24,20 28,28 28,37 C28,58 4,60 0,47"),
    "6": (28, "M25,5 C15,-4 0,5 0,31 C0,50 7,56 14,56 C23,56 28,48 28,40 C28,30 22,24 14,24 C7,24 2,28 0,33"),
    "7": (28, "M0,1 L28,1 C18,17 12,35 10,56"),
    "8": (28, "M14,26 C2,26 2,0 14,0 C26,0 26,26 14,26 C0,26 0,56 14,56 C28,56 28,26 14,26 Z"),
    "9": (28, "M3,51 C13,60 28,51 28,25 C28,6 21,0 14,0 C5,0 0,8 0,16 C0,26 6,32 14,32 C21,32 26,28 28,23"),
    ":": (6, "M3,19 L3,19.01 M3,45 L3,45.01"),
    "/": (22, "M21,0 L1,56"),
    " ": (16, ""),
}


def scaled(d, k, dx, dy):
    """Scales and moves the numbers of a skeleton path (absolute commands only)."""
    out = []
    tokens = []
    i = 0
    while i < len(d):
        c = d[i]
        if c.isalpha():
            tokens.append(c)
            i += 1
        elif c in "-0123456789.":
            j = i + 1
            while j < len(d) and d[j] in "0123456789.":
                j += 1
            tokens.append(float(d[i:j]))
            i = j
        else:
            i += 1
    axis = 0
    for t in tokens:
        if isinstance(t, str):
            out.append(t)
            axis = 0
        else:
            v = t * k + (dx if axis == 0 else dy)
            out.append(num(v) + ("," if axis == 0 else " "))
            axis ^= 1
    return "".join(out).replace(" Z", "Z").strip()


class Lettering:
    """How a text is drawn: cap height, stroke and outline widths, colours."""

    def __init__(self, cap, stroke, ow, top, bottom, ink=INK, depth=None, shine=0.55, overlap=None,
                 extrude=None):
        self.cap, self.stroke, self.ow = cap, stroke, ow
        self.top, self.bottom, self.ink = top, bottom, ink
        self.depth = max(1.0, cap * 0.11) if depth is None else depth
        self.shine = shine
        self.overlap = stroke * 0.4 if overlap is None else overlap
        self.extrude = mix(ink, "#000000", 0.3) if extrude is None else extrude

    @property
    def k(self):
        return self.cap / 56.0

    @property
    def pad(self):
        """Room that the outline takes beyond a skeleton on every side."""
        return self.stroke / 2 + self.ow

    def glyph_width(self, ch):
        return GLYPHS[ch][0] * self.k + 2 * self.pad

    def text_width(self, text):
        return sum(self.glyph_width(ch) for ch in text) - (len(text) - 1) * self.overlap

    def height(self):
        """Height of a line from the top of its outline to the bottom of its extrusion."""
        return self.cap + 2 * self.pad + self.depth

    def skeleton(self, text, x0, top):
        """Path data of a text whose outline starts at x0 and whose letters' tops lie at `top`."""
        ds = []
        x = x0
        for ch in text:
            d = GLYPHS[ch][1]
            if d:
                ds.append(scaled(d, self.k, x + self.pad, top))
            x += self.glyph_width(ch) - self.overlap
        return " ".join(ds)

    def draw(self, s, text, x0=0.0, yc=0.0, centre=False):
        """Elements of one line of text; its letters' middle at yc, starting at x0 (or centred)."""
        x = x0 - self.text_width(text) / 2 if centre else x0
        return self._layers(s, text, x, yc - self.cap / 2)

    def draw_at_top(self, s, text, x0=0.0, y0=0.0):
        """A text whose outline's top left corner lies at (x0, y0)."""
        return self._layers(s, text, x0, y0 + self.pad)

    def _layers(self, s, text, x, top):
        # the extrusion and the shine are the skeleton moved, not transformed: librsvg counts the
        # user-space origin into the ink of an unfilled stroke, which a transform would move
        d = self.skeleton(text, x, top)
        colour = s.linear([(0, self.top), (1, self.bottom)], 0, top - self.stroke / 2, 0,
                          top + self.cap + self.stroke / 2)
        common = dict(fill="none", stroke_linecap="round", stroke_linejoin="round")
        out = []
        if self.depth > 0:
            out.append(path(self.skeleton(text, x, top + self.depth), stroke=self.extrude,
                            stroke_width=self.stroke + 2 * self.ow, **common))
        out.append(path(d, stroke=self.ink, stroke_width=self.stroke + 2 * self.ow, **common))
        out.append(path(d, stroke=colour, stroke_width=self.stroke, **common))
        if self.shine:
            out.append(path(self.skeleton(text, x - self.stroke * 0.12, top - self.stroke * 0.18), stroke="#ffffff",
                            stroke_width=max(1.0, self.stroke * 0.22), stroke_opacity=self.shine, **common))
        return out
