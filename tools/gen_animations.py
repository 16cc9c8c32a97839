#!/usr/bin/python3
"""Writes the bone animation documents of the level objects into assets/animations/<name>.xml:
"spring", "spike", "spider", "spiderOnWeb" and "spitter" ("monsterWing" is kept as written).

The poses are worked out from the figures' geometry, so that the parts stay joined: legs are
placed by two-bone inverse kinematics from hip and foot (the pictures' knee and foot points are
those of tools/art/enemies.py), feet that stand on the ground stay on its line while the body
moves, planted feet slide back at most of the pace the figure walks or climbs (the rest is the
cartoon's stride: the legs cannot reach a full one), and the spring's four scissor arms
are worked out from the plate's height so that their ends stay on the base, on each other and
under the plate. Key lengths, rest poses and the other values the objects rely on are written as
given below. Needs only Python 3.
Usage: tools/gen_animations.py [--check] [NAME ...]
  --check   writes nothing; fails when a committed document differs from what would be written"""
import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "animations")

# ---------------------------------------------------------------- numbers and documents


def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


class Key:
    def __init__(self, l, x, y, r, sx=1.0, sy=1.0):
        self.l, self.x, self.y, self.r, self.sx, self.sy = l, x, y, r, sx, sy

    def values(self):
        return [self.x, self.y, self.r, self.sx, self.sy]

    def with_length(self, l):
        return Key(l, *self.values())


def blend(a, b, t, l=1):
    """The pose t of the way from key a to key b, as a key of length l."""
    return Key(l, *[p + (q - p) * t for p, q in zip(a.values(), b.values())])


def closing(keys, lengths):
    """Keys of the given lengths over the loop poses `keys` (one fewer than the lengths): the last
    key (length 1) is the pose one frame before the loop's first pose comes round again."""
    assert len(keys) == len(lengths) - 1 and lengths[-1] == 1
    out = [k.with_length(l) for k, l in zip(keys, lengths)]
    last_span = lengths[-2] + 1
    out.append(blend(keys[-1], keys[0], lengths[-2] / last_span, 1))
    return out


class Document:
    def __init__(self, name, bones):
        self.name = name
        self.bones = bones          # [(class, kind)], front to back
        self.states = []            # [(name, frames, [[Key]] per bone)]

    def state(self, name, frames, keys):
        assert len(keys) == len(self.bones), (self.name, name)
        for (cls, _), ks in zip(self.bones, keys):
            total = sum(k.l for k in ks)
            assert total == frames, (self.name, name, cls, total, frames)
        self.states.append((name, frames, keys))

    def xml(self):
        lines = ["<animation>"]
        for name, frames, keys in self.states:
            lines.append(f'  <state name="{name}" l="{frames}">')
            for (cls, kind), ks in zip(self.bones, keys):
                lines.append(f'    <{cls} type="{kind}">')
                for k in ks:
                    lines.append(f'      <key l="{k.l}" x="{num(k.x)}" y="{num(k.y)}" r="{num(k.r)}" '
                                 f'sx="{num(k.sx)}" sy="{num(k.sy)}"/>')
                lines.append(f"    </{cls}>")
            lines.append("  </state>")
        lines.append("</animation>")
        return "\n".join(lines) + "\n"

# ---------------------------------------------------------------- geometry


def rotate(p, deg):
    a = math.radians(deg)
    return (p[0] * math.cos(a) - p[1] * math.sin(a), p[0] * math.sin(a) + p[1] * math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def length(v):
    return math.hypot(v[0], v[1])


def near(angle, ref):
    """The angle, turned by whole turns to lie within half a turn of ref (the documents blend the
    raw numbers, so neighbouring keys must not differ by a turn)."""
    while angle - ref > 180:
        angle -= 360
    while angle - ref < -180:
        angle += 360
    return angle


def bone_angle(own, target):
    """The rotation that turns the bone's own vector `own` to point along `target`."""
    return math.degrees(math.atan2(target[1], target[0]) - math.atan2(own[1], own[0]))


# The knee of an upper leg and the foot of a lower leg, each in its picture's own space (the
# joint at the origin; tools/art/enemies.py draws them so).
KNEE = {"SpiderUpperLegR": (1.3, 14.5), "SpiderUpperLegL": (-1.3, 14.5),
        "SpitterUpperLegR": (1.3, 14.5), "SpitterLegUpperL": (-1.3, 14.5)}
FOOT = {"SpiderLowerLegR": (2, 33), "SpiderLowerLegL": (-2, 33), "SpiderLowerLegR_S": (-4, 30),
        "SpiderLowerLegL_S": (4, 30), "SpitterLowerLegR": (1, 19), "SpitterLowerLegL": (-1, 19)}


class Leg:
    """An upper and a lower leg bone; `upper` and `lower` are the bones' first poses (x, y, r)."""

    def __init__(self, upper_cls, lower_cls, upper, lower):
        self.upper_cls, self.lower_cls = upper_cls, lower_cls
        self.upper0, self.lower0 = upper, lower
        self.hip0 = (upper[0], upper[1])

    def foot_of(self, knee, r):
        return add(knee, rotate(FOOT[self.lower_cls], r))

    def foot0(self):
        return self.foot_of((self.lower0[0], self.lower0[1]), self.lower0[2])

    def solve(self, hip, foot, ref=None):
        """Upper and lower keys (Key pairs of length 1) that put the foot on `foot` from `hip`,
        bending the knee the way the first pose bends it; rotations kept near `ref` (the first
        pose's by default)."""
        ku, kl = KNEE[self.upper_cls], FOOT[self.lower_cls]
        lu, ll = length(ku), length(kl)
        ref_u, ref_l = ref if ref else (self.upper0[2], self.lower0[2])
        v = sub(foot, hip)
        d = length(v)
        # a foot out of reach is put on the nearest place the leg reaches, along the same line
        lo, hi = abs(lu - ll) + 1.0, lu + ll - 0.5
        if d > hi or d < lo:
            d = min(max(d, lo), hi)
            v = (v[0] / length(v) * d, v[1] / length(v) * d)
        a = (lu * lu - ll * ll + d * d) / (2 * d)
        h = math.sqrt(max(0.0, lu * lu - a * a))
        u = (v[0] / d, v[1] / d)
        base = add(hip, (u[0] * a, u[1] * a))
        best = None
        for side in (1, -1):
            knee = (base[0] - u[1] * h * side, base[1] + u[0] * h * side)
            r_u = near(bone_angle(ku, sub(knee, hip)), ref_u)
            r_l = near(bone_angle(kl, sub(foot, knee)), ref_l)
            cost = abs(r_u - ref_u) + abs(r_l - ref_l)
            if best is None or cost < best[0]:
                best = (cost, Key(1, hip[0], hip[1], r_u), Key(1, knee[0], knee[1], r_l))
        return best[1], best[2]


def pose_key(p, l=1):
    return Key(l, *p)


def body_transform(point, rest, pose):
    """Where a point fixed to a part at rest pose `rest` (x, y, r) goes when the part takes `pose`
    (x, y, r[, sx, sy]): the part's own offset is kept, turned and scaled with it."""
    sx, sy = (pose[3], pose[4]) if len(pose) > 3 else (1, 1)
    local = rotate(sub(point, rest[:2]), -rest[2])
    return add(pose[:2], rotate((local[0] * sx, local[1] * sy), pose[2]))

# ---------------------------------------------------------------- spring


def spring():
    bones = [("SpringBase", "Sprite"), ("SpringTop", "Sprite")] + [("SpringPusher", "Sprite")] * 4
    doc = Document("spring", bones)
    lengths = [4, 10, 5, 4, 4, 4, 4, 4, 4, 1]
    plate = [-29.5, -25.5, -46.5, -29.5, -37.5, -29.5, -34.5, -29.5, -31.5, -29.5]
    given = {  # the rest, pressed and thrown arms: (y, rotation) of the four arms
        -29.5: [(-16, 104), (-16, 76), (-24, 104), (-24, 76)],
        -25.5: [(-14, 100), (-14, 80), (-20, 100), (-20, 80)],
        -46.5: [(-20, 121), (-21, 61), (-37, 119), (-37, 59)],
    }
    half_arm = 16.5
    base_top, grip = -12.0, 1.5   # where the arms' lower ends rest on the base; upper ends below the plate's origin

    def arms(y):
        if y in given:
            return given[y]
        height = base_top - (y + grip)
        h = height / 4                      # half the height of one crossed pair
        phi = math.degrees(math.asin(h / half_arm))
        lower, upper = base_top - h, base_top - 3 * h
        return [(lower, 90 + phi), (lower, 90 - phi), (upper, 90 + phi), (upper, 90 - phi)]

    keys = [[Key(44, 0, -8, 0)], [Key(l, 0, y, 0) for l, y in zip(lengths, plate)]]
    for i in range(4):
        keys.append([Key(l, 0, arms(y)[i][0], arms(y)[i][1]) for l, y in zip(lengths, plate)])
    doc.state("base", 44, keys)
    return doc

# ---------------------------------------------------------------- spike


def spike():
    bones = [("SpikeThornR", "Sprite"), ("SpikeThornL", "Sprite"), ("SpikeThornR", "Sprite"), ("SpikeThornL", "Sprite"),
             ("SpikeThornL", "Sprite"), ("MonsterEaves", "MovieClip"), ("MonsterMounth", "Sprite"),
             ("SpikeUpperBody", "Sprite"), ("SpikeLowerBody", "Sprite")]
    doc = Document("spike", bones)
    # rest and raised poses (x, y, r, sx, sy): the body stretches up from its foot by a y scale of
    # 1.1, the thorns on it ride up and lean out a little, the face rises with it
    rest_raised = [
        ((25.3, 8, 93, 0.9, 0.9), (25.3, 5.8, 101, 0.9, 0.9)),
        ((-25.3, 8, -93, 0.9, 0.9), (-25.3, 5.8, -101, 0.9, 0.9)),
        ((18, -15, 45, 1, 1), (18.4, -19, 49, 1, 1)),
        ((0.85, -23.75, 0, 1, 1), (1, -28.25, 3, 1, 1)),
        ((-18, -15, -45, 1, 1), (-18.4, -19, -49, 1, 1)),
        ((0.7, -4, 0, 1, 1), (0.7, -8, 0, 1, 1)),
        ((1, 20.5, 0, 1, 1), (1, 19, 0, 1, 1)),
        ((0, 23, 0, 1, 1), (0, 23, 0, 1, 1.1)),
    ]
    keys = [[Key(24, *rest), Key(25, *raised), Key(1, *rest)] for rest, raised in rest_raised]
    keys.append([Key(50, 0, 23, 0)])
    doc.state("idle", 50, keys)
    return doc

# ---------------------------------------------------------------- spider

SPIDER_BONES = [  # the first pose of "run": class, kind, x, y, rotation
    ("SpiderLowerLegR", "Sprite", 27.75, 3.2, -14.54), ("SpiderUpperLegR", "Sprite", 22, 16.05, -151),
    ("SpiderLowerLegL", "Sprite", -21.1, 2.15, 13.22), ("SpiderUpperLegL", "Sprite", -16, 16.05, 154.4),
    ("SpiderLowerLegL", "Sprite", -37.25, 6.2, 35.35), ("SpiderUpperLegL", "Sprite", -24, 12.05, 108.28),
    ("MonsterEaves", "MovieClip", 2, -4, 0), ("SpiderBody", "MovieClip", 0, 0, 0),
    ("SpiderLowerLegL", "Sprite", -35.6, -2.3, 58.44), ("SpiderUpperLegL", "Sprite", -28, 10, 142.39),
    ("SpiderLowerLegR", "Sprite", 31.2, -0.9, -61), ("SpiderUpperLegR", "Sprite", 24, 12, -145),
    ("SpiderLowerLegR", "Sprite", 31.3, 4.35, -38.6), ("SpiderUpperLegR", "Sprite", 18, 10, -108)]

GROUND = 35.0                 # the spider's floor line (its body polygon's base)
WALK = 70.0 / 45.0            # px the spider walks per tick (70 px/s, one 1/45 s step a tick)


def legs_of(bones):
    """Legs as (lower index, upper index, Leg): a lower leg listed just before its upper leg."""
    out = []
    for i in range(0, len(bones) - 1):
        lo, up = bones[i], bones[i + 1]
        if lo[0] in FOOT and up[0] in KNEE:
            out.append((i, i + 1, Leg(up[0], lo[0], up[2:5], lo[2:5])))
    return out


def leg_loop(keys, lo, up, leg, first, hips, feet, lengths):
    """Writes the keys of a leg going round a loop: the first pose on frame 1, then at each later
    loop key the foot put on feet[j] from hips[j]; the closing key leads back to the first pose."""
    ups, lows = [first[up]], [first[lo]]
    for hip, foot in zip(hips[1:], feet[1:]):
        u, l_ = leg.solve(hip, foot)
        ups.append(u)
        lows.append(l_)
    keys[up] = closing(ups, lengths)
    keys[lo] = closing(lows, lengths)


def spider():
    bones = [(b[0], b[1]) for b in SPIDER_BONES]
    doc = Document("spider", bones)
    legs = legs_of(SPIDER_BONES)
    first = [pose_key(b[2:5]) for b in SPIDER_BONES]
    eyes, body = 6, 7

    # run: 60 frames, keys at frames 1, 15, 30, 45 and 60 (lengths 14, 15, 15, 15, 1). Each leg
    # goes round a loop of four keys: planted in front, halfway, at the back (sliding back as the
    # spider walks on), then lifted and swung forward. The legs' places in that loop at frame 1
    # are those of the first pose; they alternate so that both sides always stand on some feet.
    lengths = [14, 15, 15, 15, 1]
    spans = [14, 15, 15, 16]          # frames from each loop key to the next (the last through the closing key)
    bob = [0, -2, 0, -2]
    slide = 0.7                       # the feet slide back this part of the walk (the rest is the cartoon's stride)
    # phase: which key of the leg's loop (0 front, 1 middle, 2 back, 3 lifted) frame 1 shows
    # lift: the lifted foot's height; over: 0 lifted above the back place, 1 above the front place;
    # out: how far the lifted foot swings out to the side (+x right)
    plan = {0: (1, 12, 0.5, 7), 2: (1, 12, 0.5, -7), 4: (2, 14, 0.5, -4), 8: (3, 22, 0.0, 0), 10: (3, 22, 1.0, 0),
            12: (0, 14, 0.5, 4)}
    run = [None] * len(bones)
    run[body] = closing([Key(1, 0, dy, 0) for dy in bob], lengths)
    run[eyes] = closing([Key(1, 2, -4 + dy, 0) for dy in bob], lengths)
    for lo, up, leg in legs:
        phase, lift, over, out = plan[lo]
        f0 = leg.foot0()
        step = [WALK * slide * n for n in spans]
        i0 = (0 - phase) % 4                       # the key that shows the front place
        s1, s2 = step[i0], step[(i0 + 1) % 4]       # front to middle, middle to back
        front = {0: f0[0], 1: f0[0] + s1, 2: f0[0] + s1 + s2, 3: f0[0] + (1 - over) * (s1 + s2)}[phase]
        places = {0: (front, GROUND), 1: (front - s1, GROUND), 2: (front - s1 - s2, GROUND),
                  3: (front - (1 - over) * (s1 + s2) + out, GROUND - lift)}
        leg_loop(run, lo, up, leg, first, [add(leg.hip0, (0, dy)) for dy in bob],
                 [places[(phase + j) % 4] for j in range(4)], lengths)
    doc.state("run", 60, run)

    # stand: 40 frames, keys 19, 20, 1; all feet planted, the body rises 3 px and settles
    stand = [None] * len(bones)
    rise = [0, -3]
    stand[eyes] = closing([Key(1, 2, -4, 0), Key(1, 2, -7, 0)], [19, 20, 1])
    stand[body] = closing([Key(1, 0, 0, 0), Key(1, 0, -3, 0)], [19, 20, 1])
    for lo, up, leg in legs:
        home = STAND_FEET[lo]
        ks = [leg.solve(add(leg.hip0, (0, dy)), home) for dy in rise]
        stand[up] = closing([k[0] for k in ks], [19, 20, 1])
        stand[lo] = closing([k[1] for k in ks], [19, 20, 1])
    doc.state("stand", 40, stand)

    # dead: the body sinks to y 6, the eyes to (2, 2), the legs splay flat
    dead = [None] * len(bones)
    dead[eyes] = [Key(1, 2, 2, 0)]
    dead[body] = [Key(1, 0, 6, 0)]
    for lo, up, leg in legs:
        hip = add(leg.hip0, (0, 6))
        if lo == 0:
            # the first leg's lower part lies as drawn for the collapse; its upper part meets it
            lower = Key(1, 23.95, 6.35, -29.46)
            r_u = near(bone_angle(KNEE[leg.upper_cls], sub((lower.x, lower.y), hip)), leg.upper0[2])
            knee = rotate(KNEE[leg.upper_cls], r_u)
            dead[up], dead[lo] = [Key(1, lower.x - knee[0], lower.y - knee[1], r_u)], [lower]
            continue
        u, l_ = leg.solve(hip, DEAD_FEET[lo])
        dead[up], dead[lo] = [u], [l_]
    doc.state("dead", 1, dead)
    return doc


# where each leg's foot stands (by its lower leg's index) while the spider stands, and where it
# lies when the spider is dead
STAND_FEET = {0: (40, GROUND), 2: (-32, GROUND), 4: (-52, GROUND), 8: (-62, GROUND - 3), 10: (58, GROUND - 3),
              12: (50, GROUND)}
DEAD_FEET = {2: (-40, 37), 4: (-58, 36), 8: (-66, 30), 10: (66, 30), 12: (57, 36)}

# ---------------------------------------------------------------- spider on a web

WEB_BONES = [  # the first pose of "lift": class, kind, x, y, rotation (the spider hangs upside down)
    ("SpiderLowerLegR_S", "Sprite", -38.75, -12.6, 262), ("SpiderUpperLegR", "Sprite", -24.8, -6.2, 120),
    ("SpiderLowerLegR_S", "Sprite", -33.35, -17.75, 226.93), ("SpiderUpperLegR", "Sprite", -19.55, -13, 114),
    ("SpiderLowerLegL_S", "Sprite", 36.75, -13.05, 120.34), ("SpiderUpperLegL", "Sprite", 23.95, -5.9, 234.94),
    ("SpiderLowerLegL_S", "Sprite", 33.6, -19.55, 151), ("SpiderUpperLegL", "Sprite", 20.7, -12.65, 236),
    ("SpiderLowerLegL_S", "Sprite", 31.1, -20.5, 115.22), ("SpiderUpperLegL", "Sprite", 16.45, -18.4, 256.4),
    ("SpiderLowerLegR_S", "Sprite", -28.6, -19.75, 189), ("SpiderUpperLegR", "Sprite", -14.05, -17.4, 105),
    ("MonsterEaves", "MovieClip", 0, 11, 180), ("SpiderBody", "MovieClip", 0.1, 6.1, 185)]
CLIMB = 120.0 / 45.0          # px the hanging spider climbs per tick
HANG = (0.0, -22.0)           # the point the hanging spider swings about, where its legs hold the thread


def swing(point, degrees):
    return add(HANG, rotate(sub(point, HANG), degrees))


def spider_on_web():
    bones = [(b[0], b[1]) for b in WEB_BONES]
    doc = Document("spiderOnWeb", bones)
    legs = legs_of(WEB_BONES)
    first = [pose_key(b[2:5]) for b in WEB_BONES]
    eyes, body = 12, 13

    # lift: 40 frames. Eyes and body swing on the thread (keys 9, 20, 11); each leg goes round a
    # loop of four keys (9, 10, 10, 10 and the closing 1): it grips the thread high, pulls it down
    # past the body as the spider climbs, lets go low and reaches out and up for a new grip.
    body_turn = [185, 179.01, 191.5]
    eye_turn = [180, 174.01, 186.5]
    lift = [None] * len(bones)
    lift[body] = [Key(l, *swing((0.1, 6.1), r - 185), r) for l, r in zip([9, 20, 11], body_turn)]
    lift[eyes] = [Key(l, *swing((0, 11), r - 180), r) for l, r in zip([9, 20, 11], eye_turn)]

    def turn_at(frame):  # the body's swing (degrees off its first pose) on a frame, as the reader blends it
        marks = [(1, 185), (10, 179.01), (30, 191.5), (41, 185)]
        for (f0, a0), (f1, a1) in zip(marks, marks[1:]):
            if f0 <= frame <= f1:
                return a0 + (a1 - a0) * (frame - f0) / (f1 - f0) - 185
        return 0.0
    lengths = [9, 10, 10, 10, 1]
    spans = [9, 10, 10, 11]
    key_frames = [1, 10, 20, 30]
    pull = 0.5                        # the gripping feet pull this part of the climb (a cartoon's grip)
    # phase: which key of the leg's loop (0 high grip, 1 middle, 2 low grip, 3 reaching) frame 1
    # shows; grip: the x of the thread under the foot; out: how far a reaching foot swings out
    plan = {0: (2, -8.5, -14), 2: (0, -8.7, -14), 4: (1, 8.8, 14), 6: (3, 7, 12), 8: (0, 2.3, 14), 10: (3, -8, -12)}
    for lo, up, leg in legs:
        phase, grip, out = plan[lo]
        f0 = leg.foot0()
        step = [CLIMB * pull * n for n in spans]
        i0 = (0 - phase) % 4
        s1, s2 = step[i0], step[(i0 + 1) % 4]
        top = {0: f0[1], 1: f0[1] - s1, 2: f0[1] - s1 - s2, 3: f0[1] + 4}[phase]
        places = {0: (grip, top), 1: (grip, top + s1), 2: (grip, top + s1 + s2),
                  3: (grip + out, top + (s1 + s2) / 2 - 8)}
        leg_loop(lift, lo, up, leg, first, [swing(leg.hip0, turn_at(f)) for f in key_frames],
                 [places[(phase + j) % 4] for j in range(4)], lengths)
    doc.state("lift", 40, lift)

    # fall: 17 frames; eyes and body hold still while the legs flail, over two keys of 8
    fall = [None] * len(bones)
    fall[body] = [Key(17, 0.1, 6.1, 184.77)]
    fall[eyes] = [Key(17, 0, 11, 180)]
    for n, (lo, up, leg) in enumerate(legs):
        f0 = leg.foot0()
        side = -1 if f0[0] < 0 or leg.lower_cls.startswith("SpiderLowerLegR") else 1
        wide = (f0[0] + side * 12, f0[1] - 4)
        close = (f0[0] - side * 3, f0[1] + 6)
        a, b = (wide, close) if n % 2 == 0 else (close, wide)
        ka, kb = leg.solve(leg.hip0, a), leg.solve(leg.hip0, b)
        fall[up] = closing([ka[0], kb[0]], [8, 8, 1])
        fall[lo] = closing([ka[1], kb[1]], [8, 8, 1])
    doc.state("fall", 17, fall)

    # dead: the legs curl in, the body slumps
    dead = [None] * len(bones)
    dead[body] = [Key(1, 0.1, 6.1, 185, 0.93, 1)]
    dead[eyes] = [Key(1, 0, 11, 180)]
    for lo, up, leg in legs:
        f0 = leg.foot0()
        curl = add(leg.hip0, tuple(v * 0.6 for v in sub(f0, leg.hip0)))
        u, l_ = leg.solve(leg.hip0, curl)
        dead[up], dead[lo] = [u], [l_]
    doc.state("dead", 1, dead)
    return doc

# ---------------------------------------------------------------- spitter

SPITTER_BONES = [  # the first pose of "idle": class, kind, x, y, rotation
    ("SpitterLowerLegR", "Sprite", 24.9, 21.45, -30), ("SpitterUpperLegR", "Sprite", 11.5, 26.75, -107),
    ("SpitterEye", "MovieClip", -14.25, -5.15, 0), ("SpitterNoozle", "Sprite", -44.5, 9, 0),
    ("SpitterNose", "MovieClip", -25.35, 9.95, 0), ("SpitterLowerLegR", "Sprite", 32.5, 13.5, -30),
    ("SpitterUpperLegR", "Sprite", 20.2, 21.1, -116.54), ("SpitterBody", "MovieClip", 0, 8.05, 0),
    ("SpitterLowerLegL", "Sprite", -16.45, 19.3, 30), ("SpitterLowerLegL", "Sprite", -20.6, 13.7, 30),
    ("SpitterLegUpperL", "Sprite", -4, 28, 120), ("SpitterLegUpperL", "Sprite", -8, 22.25, 120)]
# the legs: (lower, upper) bone indexes
SPITTER_LEGS = [(0, 1), (5, 6), (8, 10), (9, 11)]
EYE, NOZZLE, NOSE, BODY = 2, 3, 4, 7


class Spitter:
    """The spitter's figure in one orientation: its rest pose and the poses made from it."""

    def __init__(self, rest):
        self.rest = rest                                     # Keys, one per bone
        self.legs = [(lo, up, Leg(SPITTER_BONES[up][0], SPITTER_BONES[lo][0], rest[up].values()[:3],
                                  rest[lo].values()[:3])) for lo, up in SPITTER_LEGS]
        self.feet = {lo: leg.foot0() for lo, up, leg in self.legs}

    def with_body(self, body, feet=None):
        """The rest pose with the body at `body` (x, y, r, sx, sy): the eye, the nose and the hips
        ride on it, and the legs keep their feet where they stand (or put them on `feet`)."""
        b0 = self.rest[BODY].values()[:3]
        out = list(self.rest)
        out[BODY] = Key(1, *body)
        turn = body[2] - b0[2]
        for i in (EYE, NOSE):
            p = body_transform((self.rest[i].x, self.rest[i].y), b0, body)
            out[i] = Key(1, p[0], p[1], self.rest[i].r + turn, self.rest[i].sx, self.rest[i].sy)
        for lo, up, leg in self.legs:
            hip = body_transform(leg.hip0, b0, body)
            foot = (feet or {}).get(lo, self.feet[lo])
            out[up], out[lo] = leg.solve(hip, foot)
        return out


def spitter_states(fig, upright, nozzle_keys, body_keys, nose_scale, still_back_legs):
    """idle, spit and dead for one orientation (upright: the vertical art, pointing up)."""
    rest = fig.rest
    # idle: the body breathes (two keys of 29 and 31 frames)
    b0 = rest[BODY]
    squash = (b0.x, b0.y + 1, b0.r, 0.97, 1.03) if upright else (b0.x, b0.y + 1, b0.r, 1.03, 0.97)
    breath = fig.with_body(squash)
    idle = [[k.with_length(29), breath[i].with_length(31)] for i, k in enumerate(rest)]
    # spit: lean back, thrust, settle (keys 13, 9, 21, 1); nozzle and nose with one key more
    poses = [fig.with_body(body) for body in body_keys]
    spit = [[rest[i].with_length(13), poses[0][i].with_length(9), poses[1][i].with_length(21),
             rest[i].with_length(1)] for i in range(len(rest))]
    spit[NOZZLE] = [Key(l, *v) for l, v in zip([13, 9, 10, 11, 1], nozzle_keys)]
    # the nose rides on the body, swells as the shot leaves and squashes after it
    settle = blend(Key(21, *body_keys[1]), rest[BODY], 10 / 21)
    after = fig.with_body(settle.values())[NOSE]
    n1, n2 = spit[NOSE][1], spit[NOSE][2]
    spit[NOSE] = [rest[NOSE].with_length(13), n1.with_length(9),
                  Key(10, n2.x, n2.y, n2.r, n2.sx * nose_scale[0][0], n2.sy * nose_scale[0][1]),
                  Key(11, after.x, after.y, after.r, after.sx * nose_scale[1][0], after.sy * nose_scale[1][1]),
                  rest[NOSE].with_length(1)]
    if not upright:
        # the front feet lift as it leans back and dig in as it thrusts; their knees stay put
        for lo, lift in ((8, 8), (9, 8)):
            k = rest[lo]
            spit[lo] = [k.with_length(13), Key(9, k.x, k.y, k.r + lift), Key(21, k.x, k.y, k.r - 2), k.with_length(1)]
    if still_back_legs:
        for i in (10, 11):
            idle[i] = [rest[i].with_length(60)]
            spit[i] = [rest[i].with_length(44)]
    return idle, spit


def spitter():
    bones = [(b[0], b[1]) for b in SPITTER_BONES]
    doc = Document("spitter", bones)
    rest = [pose_key(b[2:5]) for b in SPITTER_BONES]
    flat = Spitter(rest)

    # the vertical art: eye, nozzle, nose and body turned up about the body, the front legs 10 px
    # further out
    rest_v = list(rest)
    rest_v[BODY] = Key(1, -0.05, 8, 90)
    rest_v[EYE] = Key(1, 13.15, -6.25, 90)
    rest_v[NOZZLE] = Key(1, -0.75, -35.15, 89.46)
    nose = body_transform((rest[NOSE].x, rest[NOSE].y), rest[BODY].values()[:3], (-0.05, 8, 90))
    rest_v[NOSE] = Key(1, nose[0], nose[1], 90)
    for i in (8, 9, 10, 11):
        rest_v[i] = Key(1, rest[i].x - 10, rest[i].y, rest[i].r)
    upright = Spitter(rest_v)

    idle, spit = spitter_states(
        flat, False,
        nozzle_keys=[(-44.5, 9, 0, 1, 1), (-28.1, -0.6, 9.37, 1, 1.29), (-50.4, 7.1, -1.75, 1.27, 1.25),
                     (-46, 8, -0.8, 0.92, 0.63), (-44.5, 9, 0, 1, 1)],
        body_keys=[(6.2, 5.3, 9.37, 0.94, 1), (-5.35, 6.9, -1.56, 1, 0.94)],
        nose_scale=[(1.12, 1.18), (0.9, 0.82)], still_back_legs=True)
    idle_v, spit_v = spitter_states(
        upright, True,
        nozzle_keys=[(-0.75, -35.15, 89.46, 1, 1), (-0.45, -24.5, 92, 1, 1.29), (-0.9, -41.5, 88.2, 1.27, 1.25),
                     (-0.8, -36.6, 89.1, 0.92, 0.63), (-0.75, -35.15, 89.46, 1, 1)],
        body_keys=[(0.5, 10.5, 93, 0.9, 1.04), (-0.5, 6.2, 88.6, 1.06, 0.96)],
        nose_scale=[(1.12, 1.18), (0.9, 0.82)], still_back_legs=False)

    def dead_of(fig, body, nose, nozzle, eye, spread):
        b = fig.rest[BODY]
        feet = {lo: (f[0] + (spread if f[0] > 0 else -spread), f[1] + 1) for lo, f in fig.feet.items()}
        pose = fig.with_body((b.x, b.y + 2, b.r, *body), feet=feet)
        pose[NOSE], pose[NOZZLE], pose[EYE] = Key(1, *nose), Key(1, *nozzle), Key(1, *eye)
        return [[k] for k in pose]

    dead = dead_of(flat, (0.92, 1), nose=(-23.5, 12.5, 0, 0.62, 1), nozzle=(-34.75, 13, -8, 1, 0.9),
                   eye=(-13.5, -2.5, 0), spread=3)
    dead_v = dead_of(upright, (0.92, 1), nose=(-1.9, -13.5, 90, 0.62, 1), nozzle=(-3.5, -26.75, 98, 1, 0.9),
                     eye=(11.5, -3.5, 90), spread=3)
    doc.state("idle", 60, idle)
    doc.state("spit", 44, spit)
    doc.state("dead", 1, dead)
    doc.state("idleV", 60, idle_v)
    doc.state("spitV", 44, spit_v)
    doc.state("deadV", 1, dead_v)
    return doc

# ---------------------------------------------------------------- document list


def documents():
    return [spring(), spike(), spider(), spider_on_web(), spitter()]


def main(args):
    check = "--check" in args
    names = [a for a in args if not a.startswith("--")]
    docs = documents()
    if names:
        unknown = set(names) - {d.name for d in docs}
        if unknown:
            raise SystemExit(f"unknown documents: {' '.join(sorted(unknown))}")
        docs = [d for d in docs if d.name in names]
    stale = []
    for d in docs:
        path = os.path.join(OUT, d.name + ".xml")
        text = d.xml()
        if check:
            old = open(path).read() if os.path.exists(path) else ""
            if old != text:
                stale.append(d.name)
            continue
        with open(path, "w") as fh:
            fh.write(text)
    if stale:
        raise SystemExit(f"out of date: {' '.join(stale)} (run tools/gen_animations.py)")
    print(("checked" if check else "wrote") + f" {len(docs)} documents")


if __name__ == "__main__":
    main(sys.argv[1:])
