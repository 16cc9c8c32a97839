#!/usr/bin/python3
"""Synthesises the game's sound effects and its three music loops.

Writes assets/sounds/<SoundClass>.wav (22050 Hz mono, 16 bit) for every sound class the game
registers, and assets/music/Track_1..3.ogg (44100 Hz stereo Vorbis; WAV when oggenc is missing).

The mix, measured as tools/sound_levels.py measures it (integrated loudness with K-weighting and
gating, true peak by 4x oversampling): one-shot effects at -20 LUFS (those under 0.4 s measured
padded with silence to 0.4 s), the two looping effects at -22 LUFS, the music at -22 LUFS; a
true-peak limiter keeps the effects at -3 dBTP or lower and the music at -6 dBTP or lower, so an
effect over the music stays clear of full scale.

Every tone is band-limited: each harmonic fades out before the Nyquist frequency at its
instantaneous pitch. No part of a sound is ever cut off: a sequence is as long as its longest part
and placing a part where it does not fit is an error. One-shots start on a zero sample within a
few milliseconds of their first sound and end in a short fade to zero.
Loops (the elevator hum, the soft saw, the music) are sample-exact: every voice repeats within the
loop, notes that ring past the end continue at its start, DC is removed, and the loop begins on a
zero crossing. Development tool: needs python3-numpy, and vorbis-tools for OGG. Deterministic
(fixed seeds). Prints the loudness, true peak and limiting of every file it writes."""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sound_levels as levels  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SR = 22050
MSR = 44100
RNG = np.random.default_rng(7)

EFFECT_LUFS, LOOP_LUFS, MUSIC_LUFS = -20.0, -22.0, -22.0
EFFECT_CEILING, MUSIC_CEILING = -3.5, -7.0     # dBTP the limiter aims at, below the limits
SHORT = 0.4                                    # effects shorter than this are measured padded to it
FADE_OUT = 0.010                               # the shortest fade to zero that ends a one-shot
                                               # (5 % of its length, up to 40 ms)
MAX_LIMIT = 3.0                                # the most the limiter may take off a peak, dB


# ------------------------------------------------------------------ building blocks

def ns(dur, sr=SR):
    """Samples in `dur` seconds."""
    return int(round(dur * sr))


def t_axis(dur, sr=SR):
    return np.arange(int(round(dur * sr))) / sr


def phase_of(freq, sr=SR):
    """Phase (radians) of a tone whose frequency may change per sample."""
    return 2 * np.pi * np.cumsum(freq) / sr


def env(n, attack=0.005, decay=None, sr=SR, curve=5.0):
    """Attack then an exponential fall to silence at the end (or after `decay` seconds)."""
    i = np.arange(n) / sr
    a = np.clip(i / max(attack, 1e-4), 0, 1)
    length = decay if decay else n / sr
    d = np.exp(-curve * i / length)
    tail = np.clip((n / sr - i) / 0.004, 0, 1)     # a 4 ms fade so nothing ends with a step
    return a * d * tail


def nyquist_gain(freq, sr=SR):
    """1 for frequencies up to 0.8 of Nyquist, falling to 0 at 0.95: what keeps a partial from
    folding back."""
    nyq = sr / 2
    return np.clip((0.95 * nyq - np.abs(freq)) / (0.15 * nyq), 0, 1)


def harmonic_sum(ph, freq, partials, sr=SR):
    """Sum of amp * sin(k * ph) over (k, amp), each partial faded by its own frequency k * freq."""
    freq = np.broadcast_to(np.asarray(freq, dtype=float), ph.shape)
    out = np.zeros(len(ph))
    for k, amp in partials:
        g = nyquist_gain(k * freq, sr)
        if g.any():
            out += amp * g * np.sin(k * ph)
    return out


# Fourier series of the basic waves (the square and the saw keep their few soft harmonics).
TRI = [(k, 8 / np.pi ** 2 * (-1) ** ((k - 1) // 2) / k ** 2) for k in range(1, 40, 2)]
SQUARE = [(k, 4 / np.pi / k) for k in (1, 3, 5, 7, 9)]
SAW = [(k, 2 / np.pi * (-1) ** (k + 1) / k) for k in range(1, 9)]


def bright_saw(count):
    """A saw with `count` harmonics (still faded before Nyquist)."""
    return [(k, 2 / np.pi * (-1) ** (k + 1) / k) for k in range(1, count + 1)]


def tone(freq, dur, kind="sine", sr=SR, harmonics=None):
    n = int(round(dur * sr))
    f = np.full(n, float(freq)) if np.ndim(freq) == 0 else np.asarray(freq, dtype=float)[:n]
    ph = phase_of(f, sr)
    if kind == "sine":
        return np.sin(ph) * nyquist_gain(f, sr)
    series = {"tri": TRI, "square": SQUARE, "saw": SAW, "partials": harmonics}[kind]
    return harmonic_sum(ph, f, series, sr)


def sweep(f0, f1, dur, sr=SR, shape="exp"):
    n = int(round(dur * sr))
    x = np.linspace(0, 1, n)
    if shape == "exp":
        return f0 * (f1 / f0) ** x
    return f0 + (f1 - f0) * x


def noise(n):
    return RNG.uniform(-1, 1, n)


def lowpass(x, cutoff, sr=SR):
    a = math.exp(-2 * math.pi * cutoff / sr)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def highpass(x, cutoff, sr=SR):
    return x - lowpass(x, cutoff, sr)


def bandpass(x, lo, hi, sr=SR):
    return lowpass(highpass(x, lo, sr), hi, sr)


def bell(freq, dur, sr=SR, bright=1.0):
    """A struck bell: inharmonic partials that fade at different rates."""
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    out = np.zeros(n)
    for ratio, amp, rate in ((1, 1, 4), (2.01, 0.5 * bright, 7), (3.02, 0.25 * bright, 10), (4.2, 0.15 * bright, 16)):
        out += amp * nyquist_gain(freq * ratio, sr) * np.sin(2 * np.pi * freq * ratio * i) * np.exp(-rate * i / dur)
    return out * np.clip(i / 0.002, 0, 1) * np.clip((dur - i) / 0.004, 0, 1)


def metal(freq, dur, ratios=(1, 2.76, 5.4, 8.93), sr=SR):
    """A small struck metal part (a latch, a bolt): short inharmonic partials, higher ones shorter."""
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    out = np.zeros(n)
    for j, r in enumerate(ratios):
        out += nyquist_gain(freq * r, sr) * np.sin(2 * np.pi * freq * r * i) * np.exp(-(6 + 5 * j) * i / dur) / (1 + j)
    return out * np.clip(i / 0.001, 0, 1) * np.clip((dur - i) / 0.004, 0, 1)


def place(buf, x, at, sr=SR, wrap=False):
    """Adds x into buf starting at `at` seconds: wrapping past the end when asked, otherwise it must
    fit (a part is never cut off)."""
    s = int(round(at * sr))
    if wrap:
        idx = (np.arange(len(x)) + s) % len(buf)
        np.add.at(buf, idx, x)
        return buf
    if s < 0 or s + len(x) > len(buf):
        raise ValueError(f"a part of {len(x) / sr:.3f} s at {at:.3f} s does not fit in {len(buf) / sr:.3f} s")
    buf[s:s + len(x)] += x
    return buf


def add(*xs):
    """Sum of sounds of different lengths, as long as the longest."""
    out = np.zeros(max(len(x) for x in xs))
    for x in xs:
        out[:len(x)] += x
    return out


def seq(parts, dur=None, sr=SR):
    """Parts (start in seconds, sound) mixed into one sound as long as its longest part, or `dur`
    seconds when given (which must hold every part)."""
    need = max(int(round(at * sr)) + len(x) for at, x in parts)
    buf = np.zeros(need if dur is None else int(round(dur * sr)))
    for at, x in parts:
        place(buf, x, at, sr)
    return buf


def note_hz(name):
    """'A4' -> 440 Hz; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return 440.0 * 2 ** ((base + (int(rest) - 4) * 12) / 12)


# ------------------------------------------------------------------ the effects

def fx_jump(f0, f1, dur):
    f = sweep(f0, f1, dur)
    x = tone(f, dur, "tri") * 0.7 + tone(f * 2, dur, "sine") * 0.3
    return x * env(len(x), 0.004, curve=4)


def fx_happy(notes, vowel):
    """A short cheer: a voiced glide through a few pitches with vowel formants."""
    formants = {"a": ((800, 1.0), (1200, 0.6), (2500, 0.25)), "e": ((500, 1.0), (1800, 0.7), (2600, 0.3)),
                "o": ((500, 1.0), (850, 0.7), (2500, 0.15)), "i": ((350, 1.0), (2300, 0.7), (3000, 0.3))}[vowel]
    pieces = []
    for f0, f1, d in notes:
        n = int(round(d * SR))
        f = sweep(f0, f1, d) * (1 + 0.012 * np.sin(2 * np.pi * 6 * np.arange(n) / SR))
        ph = phase_of(f)
        x = np.zeros(n)
        for k in range(1, 24):
            fk = f * k
            amp = sum(a / (1 + ((fk - fc) / 120.0) ** 2) for fc, a in formants)
            x += amp * nyquist_gain(fk) * np.sin(ph * k) / k ** 0.3
        pieces.append(x * env(n, 0.02, curve=1.6))
    return np.concatenate(pieces)


def fx_chime(notes, step, dur, bright=1.0):
    return seq([(i * step, bell(note_hz(n), dur, bright=bright) * (0.9 ** i)) for i, n in enumerate(notes)])


def fx_whoosh(up, dur=0.45):
    n = int(round(dur * SR))
    x = noise(n)
    f = np.linspace(600, 2400, n) if up else np.linspace(2400, 500, n)
    y = np.empty(n)
    acc = 0.0
    for i in range(n):
        a = math.exp(-2 * math.pi * f[i] / SR)
        acc = (1 - a) * x[i] + a * acc
        y[i] = acc
    shape = np.sin(np.pi * np.arange(n) / n) ** 1.5
    return highpass(y, 200) * shape * 2.5


def fx_click(dur=0.03, cutoff=3000):
    n = int(round(dur * SR))
    return highpass(noise(n), cutoff) * env(n, 0.0005, curve=8)


def fx_thump(freq=90, dur=0.2, bright=1.0):
    """A soft knock: a falling sine body, a few quickly fading harmonics and a short click on top,
    so that a small speaker that cannot give the body still gives the knock."""
    n = ns(dur)
    f = sweep(freq * 2, freq, dur)
    ph = phase_of(f)
    i = np.arange(n) / SR
    body = np.sin(ph) * env(n, 0.002, curve=6)
    over = harmonic_sum(ph, f, ((2, 0.8), (3, 0.6), (4, 0.4), (5, 0.25), (7, 0.12))) * np.exp(-i / 0.035)
    over *= np.clip(i / 0.001, 0, 1) * np.clip((dur - i) / 0.004, 0, 1)
    click = np.zeros(n)
    click[:ns(0.012)] = fx_click(0.012, 1800)
    return body + bright * (0.8 * over + 0.35 * click)


def fx_rumble(dur=0.7, cutoff=250, grit=0.5):
    """Stone moving on stone: low noise and a falling hum under a band of grinding grit, swelling in
    and fading out to nothing by its end."""
    n = ns(dur)
    x = lowpass(noise(n), cutoff) * 3
    x += 0.4 * tone(sweep(70, 55, dur), dur, "partials", harmonics=((1, 1), (2, 0.5), (3, 0.35), (4, 0.25), (6, 0.15)))
    x += grit * bandpass(noise(n), 500, 1600) * 2.2 * (1 + 0.6 * np.sin(2 * np.pi * 13 * np.arange(n) / SR))
    i = np.arange(n) / n
    shape = np.minimum(1, np.arange(n) / (0.05 * SR)) * np.exp(-2.2 * i) * np.cos(np.pi / 2 * i ** 3)
    return x * shape


def fx_sparkle(count, dur, lo=1800, hi=4200, seed=3):
    """Glints at random moments within `dur` (the first at once), each ringing for 0.25 s."""
    r = np.random.default_rng(seed)
    parts = []
    for k in range(count):
        at = 0.0 if k == 0 else r.uniform(0, dur * 0.7)
        parts.append((at, bell(r.uniform(lo, hi), 0.25, bright=0.6) * r.uniform(0.3, 0.7)))
    return seq(parts)


def fx_coin(hz_lo, hz_hi, dur=0.32):
    """A coin: a short low ping that jumps to a ringing high one, with a bright square-ish timbre."""
    a = tone(hz_lo, 0.07, "partials", harmonics=((1, 1), (3, 0.3), (5, 0.15))) * env(ns(0.07), 0.001, curve=2)
    nb = ns(dur)
    b = tone(hz_hi, dur, "partials", harmonics=((1, 1), (3, 0.3), (5, 0.15), (2.0, 0.2))) * env(nb, 0.001, curve=4)
    return seq([(0, a * 0.8), (0.06, b)])


def loop_elevator():
    """A motor hum with its harmonics, a gear whine and a tick on every quarter second. Every
    frequency is a whole number of hertz, so the second repeats exactly."""
    dur = 1.0
    t = t_axis(dur)
    hum = sum(a * np.sin(2 * np.pi * 55 * k * t + k) for k, a in
              ((1, 0.35), (2, 0.3), (3, 0.25), (4, 0.25), (5, 0.2), (6, 0.25), (8, 0.22), (10, 0.18), (12, 0.12),
               (16, 0.08)))
    hum *= 1 + 0.15 * np.sin(2 * np.pi * 4 * t)
    whine = 0.15 * np.sin(2 * np.pi * 880 * t) * (1 + 0.5 * np.sin(2 * np.pi * 2 * t))
    x = (hum + whine) * 0.5
    tick = add(fx_click(0.02, 2000) * 0.5, metal(1600, 0.03) * 0.1)
    for k in range(4):
        place(x, tick, k * 0.25, wrap=True)
    return x


def loop_saw():
    dur = 1.0
    t = t_axis(dur)
    whirr = tone(220, dur, "saw") * (0.6 + 0.4 * np.sin(2 * np.pi * 20 * t))
    base = noise(1050)                      # 21 repeats fill the second exactly
    grit = np.tile(base, 22)
    grit = lowpass(grit, 3000)[1050:]       # filtered with one period run in, so it repeats exactly
    return whirr * 0.45 + grit * 0.5


def effects():
    fx = {}
    # a chest gives out coins: a falling cascade of coin pings with a glitter on top (the last star
    # is a rising bell scale)
    coins = seq([(0.0, fx_coin(1319, 1760)), (0.09, fx_coin(1175, 1568) * 0.85), (0.18, fx_coin(988, 1319) * 0.75)])
    fx["Bays"] = add(coins, fx_sparkle(6, 0.5, 3000, 5000, seed=11) * 0.6)
    fx["BlowUp"] = add(fx_whoosh(False, 0.3) * 0.6, fx_thump(120, 0.25) * 0.9)
    press = tone(sweep(520, 380, 0.14), 0.14, "partials", harmonics=((1, 1), (2, 0.4), (3, 0.2))) * env(ns(0.14), 0.002, curve=3)
    fx["Button"] = seq([(0, fx_click(0.02) * 0.3), (0.01, fx_thump(110, 0.14) * 0.7), (0.004, press * 0.8)])
    fx["CatchStar"] = fx_chime(["E6", "B6"], 0.06, 0.35)
    fx["CloudHide"] = fx_whoosh(False)
    fx["CloudShow"] = fx_whoosh(True)
    # reaching a checkpoint: a rising arpeggio that lands on a held, shimmering top note
    arp = [(i * 0.08, tone(note_hz(nm), 0.22, "partials", harmonics=((1, 1), (2, 0.35), (3, 0.2), (4, 0.1)))
            * env(ns(0.22), 0.003, curve=3) * 0.55) for i, nm in enumerate(["G5", "C6", "E6"])]
    top = ns(0.6)
    shimmer = (1 + 0.35 * np.sin(2 * np.pi * 9 * np.arange(top) / SR))
    arp.append((0.24, tone(note_hz("G6"), 0.6, "partials", harmonics=((1, 1), (2, 0.3), (3, 0.12)))
                * shimmer * env(top, 0.01, curve=2.5) * 0.5))
    arp.append((0.24, bell(note_hz("G5"), 0.6, bright=0.4) * 0.25))
    fx["CheckPoint"] = seq(arp)
    creak = tone(sweep(220, 420, 0.35), 0.35, "saw") * env(ns(0.35), 0.05, curve=2) * 0.35
    fx["Chest"] = seq([(0, creak), (0.33, fx_thump(95, 0.2) * 0.6), (0.33, metal(700, 0.16) * 0.3)])
    fx["Door"] = fx_rumble(0.7)
    fx["Elevator"] = loop_elevator()
    fx["ElevatorStop"] = seq([(0, fx_thump(70, 0.25) * 0.8), (0.02, bell(660, 0.3, bright=0.5) * 0.5),
                              (0.0, metal(1100, 0.15) * 0.4)])
    buzz = ((1, 1), (2, 0.6), (3, 0.7), (4, 0.5), (5, 0.55), (6, 0.35), (7, 0.3), (9, 0.15), (11, 0.08))
    err = tone(196, 0.15, "partials", harmonics=buzz) * env(ns(0.15), 0.005, curve=2)
    err2 = tone(147, 0.2, "partials", harmonics=buzz) * env(ns(0.2), 0.005, curve=2)
    fx["Error"] = seq([(0, err * 0.5), (0.15, err2 * 0.5)])
    rise = tone(sweep(300, 1200, 0.8), 0.8, "tri") * env(ns(0.8), 0.3, curve=2) * 0.4
    fx["ExitDoor"] = seq([(0, fx_rumble(0.6, 200) * 0.6), (0.1, rise), (0.35, fx_chime(["C6", "E6", "G6"], 0.08, 0.6) * 0.6)])
    fx["Jump_1"] = fx_jump(280, 620, 0.2)
    fx["Jump_2"] = fx_jump(330, 740, 0.18)
    fx["Jump_3"] = fx_jump(250, 560, 0.23)
    n = ns(0.32)
    f = sweep(900, 420, 0.32) * (1 + 0.05 * np.sin(2 * np.pi * 18 * np.arange(n) / SR))
    fx["HeroDamage"] = tone(f, 0.32, "tri") * env(n, 0.005, curve=3) * 0.8
    n = ns(0.6)
    f = sweep(700, 120, 0.6) * (1 + 0.08 * np.sin(2 * np.pi * 9 * np.arange(n) / SR))
    fx["HeroDie"] = seq([(0, tone(f, 0.6, "square") * env(n, 0.005, curve=2.5) * 0.35),
                         (0.55, fx_whoosh(False, 0.25) * 0.5)])
    fx["HappyShout_1"] = fx_happy([(420, 560, 0.12), (560, 700, 0.3)], "a")
    fx["HappyShout_2"] = fx_happy([(500, 640, 0.16), (640, 560, 0.26)], "e")
    fx["HappyShout_3"] = fx_happy([(380, 520, 0.1), (520, 760, 0.32)], "i")
    fx["HappyShout_4"] = fx_happy([(460, 460, 0.1), (600, 600, 0.1), (700, 820, 0.25)], "o")
    sad = ["G4", "F#4", "F4", "E4"]
    parts = []
    for i, nm in enumerate(sad):
        d = 0.32 if i < 3 else 0.8
        nn = ns(d)
        ff = note_hz(nm) * (1 + (0.01 * np.sin(2 * np.pi * 5 * np.arange(nn) / SR) if i == 3 else 0))
        parts.append((i * 0.32, tone(ff, d, "square") * env(nn, 0.01, curve=1.5 if i == 3 else 2.5) * 0.35))
    fx["GameOver"] = seq(parts)
    fx["KeyCollect"] = seq([(0, bell(1568, 0.3) * 0.6), (0.07, bell(2093, 0.35) * 0.6), (0.03, fx_click(0.02) * 0.4)])
    # a key turning in a lock: two clicks, each with the ring of the metal it moves
    fx["KeyUse"] = seq([(0, fx_click(0.025, 1500) * 0.5), (0, metal(1250, 0.16) * 0.7), (0.12, fx_click(0.03, 1200) * 0.45),
                        (0.12, fx_thump(200, 0.1) * 0.5), (0.12, metal(940, 0.22) * 0.7)])
    # the last star: a bell scale up to a high note that swells and rings out over a held chord
    last = [(i * 0.06, bell(note_hz(nm), 0.35) * 0.8 ** i) for i, nm in enumerate(["C6", "E6", "G6", "B6"])]
    nh = ns(0.7)
    swell = np.sin(np.pi / 2 * np.clip(np.arange(nh) / (0.08 * SR), 0, 1)) * env(nh, 0.001, curve=3)
    last.append((0.24, tone(note_hz("E7"), 0.7, "partials", harmonics=((1, 1), (1.5, 0.25), (2, 0.2)))
                 * (1 + 0.3 * np.sin(2 * np.pi * 7 * np.arange(nh) / SR)) * swell * 0.35))
    for nm in ("C5", "E5", "G5", "B5"):
        last.append((0.24, tone(note_hz(nm), 0.7, "partials", harmonics=((1, 1), (2, 0.25))) * env(nh, 0.08, curve=3) * 0.12))
    fx["LastStar"] = seq(last)
    fx["Lever"] = seq([(0, fx_click(0.02, 1800) * 0.4), (0, metal(1400, 0.08) * 0.6), (0.05, fx_click(0.02, 1800) * 0.3),
                       (0.05, metal(1250, 0.06) * 0.4), (0.09, fx_thump(150, 0.15) * 0.6), (0.09, metal(820, 0.18) * 0.5),
                       (0.09, tone(sweep(360, 320, 0.16), 0.16, "partials", harmonics=((1, 1), (2, 0.5), (3, 0.3)))
                        * env(ns(0.16), 0.002, curve=3.5) * 0.6)])
    # locked: a rattle of the bolt against its catch, twice
    ring = tone(620, 0.13, "partials", harmonics=((1, 1), (2, 0.4), (3.1, 0.25))) * env(ns(0.13), 0.002, curve=3.5)
    clack = seq([(0, fx_click(0.03, 900) * 0.2), (0, metal(1150, 0.14, ratios=(1, 2.4, 3.9, 6.3)) * 0.5),
                 (0, ring * 0.8), (0, fx_thump(180, 0.08) * 0.25)])
    fx["Lock"] = seq([(0, clack), (0.09, clack * 0.8)])
    blip = ns(0.11)
    fx["MenuButton"] = tone(sweep(900, 1300, 0.11), 0.11, "partials", harmonics=((1, 1), (2, 0.25), (3, 0.1))) \
        * env(blip, 0.002, curve=3) * 0.6
    # a key opening a lock: the bolt slides back with a ratchet, the shackle springs open with a
    # metallic clunk, and a falling pair of plucked notes (a checkpoint rises: this one falls)
    ratchet = seq([(k * 0.028, add(fx_click(0.015, 2500) * 0.3, metal(1900 + 150 * k, 0.03) * 0.5)) for k in range(4)])
    pluck_a = tone(note_hz("D6"), 0.2, "partials", harmonics=((1, 1), (2, 0.5), (3, 0.3), (5, 0.15))) * env(ns(0.2), 0.001, curve=6)
    pluck_b = tone(note_hz("A5"), 0.3, "partials", harmonics=((1, 1), (2, 0.5), (3, 0.3), (5, 0.15))) * env(ns(0.3), 0.001, curve=6)
    fx["OpenLock"] = seq([(0, ratchet), (0.12, fx_thump(160, 0.12) * 0.7), (0.12, metal(780, 0.25) * 0.8),
                          (0.2, pluck_a * 0.45), (0.29, pluck_b * 0.45)])
    motor = bright_saw(30)
    buzz_up = tone(sweep(220, 440, 0.45), 0.45, "partials", harmonics=motor) * env(ns(0.45), 0.04, curve=1.5) * 0.35
    buzz_dn = tone(sweep(440, 220, 0.45), 0.45, "partials", harmonics=motor) * env(ns(0.45), 0.04, curve=1.5) * 0.35
    fx["PlatfromOpen"] = seq([(0, buzz_up), (0.42, fx_thump(120, 0.12) * 0.45)])
    fx["PlatfromClose"] = seq([(0, buzz_dn), (0.42, fx_thump(90, 0.12) * 0.45)])
    fx["PortalSparkle"] = fx_sparkle(14, 0.9, seed=5)
    fx["SndSawSoft"] = loop_saw()
    n = ns(0.4)
    grind = tone(330 * (1 + 0.04 * np.sin(2 * np.pi * 30 * np.arange(n) / SR)), 0.4, "partials", harmonics=bright_saw(30))
    fx["SawHard"] = (grind * 0.6 + highpass(noise(n), 1500) * 0.4) * env(n, 0.005, curve=3)
    n = ns(0.45)
    f = 300 * (1 + 0.25 * np.sin(2 * np.pi * 14 * np.arange(n) / SR) * np.exp(-4 * np.arange(n) / n)) * sweep(0.8, 1.4, 0.45)
    fx["Spring"] = tone(f, 0.45, "partials", harmonics=TRI + [(2, 0.5), (3, 0.3), (4, 0.2)]) * env(n, 0.003, curve=3.5) * 0.8
    fx["ShowStar"] = seq([(0, bell(1318, 0.5) * 0.7), (0.05, fx_sparkle(6, 0.45, seed=8) * 0.8)])
    n = ns(0.18)
    fx["Spit"] = (lowpass(noise(n), 1800) * 1.4 + tone(sweep(500, 200, 0.18), 0.18) * 0.9) * env(n, 0.003, curve=4)
    n = ns(0.25)
    fx["SpitEffect"] = (lowpass(noise(n), 900) * 1.8 + tone(sweep(260, 90, 0.25), 0.25, "partials",
                                                            harmonics=((1, 1), (2, 0.5), (3, 0.3))) * 0.7) * env(n, 0.002, curve=5)
    fan = []
    for i, nm in enumerate(["C5", "E5", "G5", "C6"]):
        d = 0.16 if i < 3 else 1.1
        nn = ns(d)
        fan.append((i * 0.14, tone(note_hz(nm), d, "square") * env(nn, 0.005, curve=2 if i < 3 else 1.5) * 0.3))
    for nm in ("C5", "E5", "G5"):
        fan.append((0.42, bell(note_hz(nm), 1.2, bright=0.5) * 0.35))
    fx["Victory"] = seq(fan)
    return fx


LOOPS = {"Elevator", "SndSawSoft"}


# ------------------------------------------------------------------ the music

def inst_lead(freq, dur, sr=MSR):
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    f = freq * (1 + 0.004 * np.sin(2 * np.pi * 5.5 * i))
    ph = phase_of(f, sr)
    x = harmonic_sum(ph, f, ((1, 1), (2, 0.3), (3, 0.15), (5, 0.05)), sr)
    return x * env(n, 0.01, sr=sr, curve=2.2)


def inst_marimba(freq, dur, sr=MSR):
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    x = np.sin(2 * np.pi * freq * i) * np.exp(-5 * i) + 0.35 * np.sin(2 * np.pi * freq * 3.98 * i) * np.exp(-18 * i)
    return x * np.clip(i / 0.002, 0, 1) * np.clip((dur - i) / 0.01, 0, 1)


def inst_bass(freq, dur, sr=MSR):
    n = int(round(dur * sr))
    f = np.full(n, freq)
    ph = phase_of(f, sr)
    x = harmonic_sum(ph, f, TRI, sr) * 0.8 + 0.3 * np.sin(ph)
    return x * env(n, 0.005, sr=sr, curve=2.5)


def inst_pad(freqs, dur, sr=MSR):
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    x = np.zeros(n)
    for f in freqs:
        for k, a in ((1, 1), (2, 0.3), (3, 0.12)):
            x += a * np.sin(2 * np.pi * f * k * i + k)
    shape = np.clip(i / 0.25, 0, 1) * np.clip((dur - i) / 0.3, 0, 1)
    return x * shape / len(freqs)


def kick(sr=MSR):
    d = 0.18
    n = int(d * sr)
    f = 45 + 90 * np.exp(-np.arange(n) / (0.03 * sr))
    return np.sin(phase_of(f, sr)) * env(n, 0.001, sr=sr, curve=4)


def snare(sr=MSR):
    d = 0.16
    n = int(d * sr)
    r = np.random.default_rng(21)
    nz = r.uniform(-1, 1, n)
    nz = nz - np.concatenate(([0], nz[:-1])) * 0.7
    return (nz * 0.6 + 0.3 * np.sin(2 * np.pi * 190 * np.arange(n) / sr)) * env(n, 0.001, sr=sr, curve=6)


def hat(sr=MSR):
    d = 0.05
    n = int(d * sr)
    r = np.random.default_rng(22)
    nz = r.uniform(-1, 1, n)
    nz = nz - np.concatenate(([0], nz[:-1]))
    return nz * 0.3 * env(n, 0.0005, sr=sr, curve=7)


CHORDS = {
    "C": ("C3", ["C4", "E4", "G4"]), "Am": ("A2", ["A3", "C4", "E4"]), "F": ("F2", ["F3", "A3", "C4"]),
    "G": ("G2", ["G3", "B3", "D4"]), "Em": ("E2", ["E3", "G3", "B3"]), "D": ("D3", ["D4", "F#4", "A4"]),
    "Dm": ("D3", ["D4", "F4", "A4"]), "Bb": ("A#2", ["A#3", "D4", "F4"]), "C7": ("C3", ["C4", "E4", "A#4"]),
    "Gm": ("G2", ["G3", "A#3", "D4"]), "A7": ("A2", ["A3", "C#4", "G4"]),
}


def render_track(bpm, progression, voices, drums, swing=0.0, pad_level=0.25):
    """One loop: a chord per bar (pad + bass), melodic voices, a drum pattern per bar.
    voices: [(melody of (beat, note, beats), instrument, level)]; drums: one pattern for every bar or
    a list with one per bar, of "k" kick, "x" extra kick, "s" snare, "h" hats, "f" a snare fill.
    Everything that rings past the end comes back in at the start. The mix is balanced about the
    centre: what is panned to one side has a partner on the other."""
    beat = 60.0 / bpm
    bars = len(progression)
    total = bars * 4 * beat
    n = int(round(total * MSR))
    L, R = np.zeros(n), np.zeros(n)
    patterns = drums if isinstance(drums, list) else [drums] * bars

    def put(x, at, pan=0.0, level=1.0):
        gl, gr = level * math.cos((pan + 1) * math.pi / 4), level * math.sin((pan + 1) * math.pi / 4)
        place(L, x * gl, at, MSR, wrap=True)
        place(R, x * gr, at, MSR, wrap=True)

    for b, name in enumerate(progression):
        root, chord = CHORDS[name]
        t0 = b * 4 * beat
        pad = [note_hz(c) for c in chord]
        for j, f in enumerate(pad):     # the chord's voices spread left, centre, right
            put(inst_pad([f], 4 * beat + 0.3, MSR), t0, (j - 1) * 0.3, pad_level / len(pad))
        for k, step in enumerate((0, 1.5, 2, 3)):
            put(inst_bass(note_hz(root) * (2 if k == 2 else 1), beat * 0.9), t0 + step * beat, 0.0, 0.45)
        drum = patterns[b]
        for k in range(8):
            at = t0 + k * beat / 2 + (swing * beat / 2 if k % 2 else 0)
            if "h" in drum:
                put(hat(), at, 0.35 if k % 2 else -0.35, 0.3 if k % 2 else 0.45)
        if "k" in drum:
            for step in (0, 2, 2.5) if "x" in drum else (0, 2):
                put(kick(), t0 + step * beat, 0, 0.8)
        if "s" in drum:
            for step in (1, 3):
                put(snare(), t0 + step * beat, 0, 0.55)
        if "f" in drum:
            for j, step in enumerate((3.25, 3.5, 3.75)):
                put(snare(), t0 + step * beat, (-0.2, 0.2, 0.0)[j], 0.3 + 0.08 * j)
    for melody, inst, level in voices:
        for k, (at, nm, beats) in enumerate(melody):
            x = inst(note_hz(nm), beats * beat + 0.25)
            put(x, at * beat, 0.0, level)
            # a soft echo, on alternate sides
            put(x * 0.3, at * beat + beat * 0.75, -0.4 if k % 2 == 0 else 0.4, level)
    mix = np.stack([L, R], axis=1)
    mix -= mix.mean(axis=0)
    # start the loop on a quiet sample near the downbeat so both ends sit at a zero crossing
    win = int(0.003 * MSR)
    cand = np.concatenate((np.arange(0, win), np.arange(n - win, n)))
    best = cand[np.argmin(np.abs(mix[cand, 0]) + np.abs(mix[cand, 1]))]
    return np.roll(mix, -best, axis=0)


def melody_from(bars_of_notes):
    """[(bar, [(beat_in_bar, note, beats), ...]), ...] -> flat list in beats."""
    out = []
    for bar, notes in bars_of_notes:
        out += [(bar * 4 + b, nm, d) for b, nm, d in notes]
    return out


def track_1():
    # the menu: relaxed and sunny, 100 bpm, 16 bars (38.4 s)
    prog = ["C", "Am", "F", "G"] * 4
    phrase_a = [(0, "E5", 1), (1, "G5", 1), (2, "C6", 1.5), (3.5, "B5", 0.5)]
    phrase_b = [(0, "A5", 1), (1, "E5", 1), (2, "C5", 2)]
    phrase_c = [(0, "F5", 1), (1, "A5", 1), (2, "C6", 1), (3, "A5", 1)]
    phrase_d = [(0, "G5", 1.5), (1.5, "F5", 0.5), (2, "D5", 1), (3, "B4", 1)]
    mel = []
    for rep in range(4):
        if rep == 1:
            continue
        mel += melody_from([(rep * 4, phrase_a), (rep * 4 + 1, phrase_b), (rep * 4 + 2, phrase_c),
                            (rep * 4 + 3, phrase_d)])
    mel += melody_from([(4, [(0, "C5", 1), (2, "E5", 1), (3, "G5", 1)]), (5, [(0, "A5", 2), (2, "G5", 2)]),
                        (6, [(0, "A5", 1), (1, "C6", 1), (2, "F5", 2)]), (7, [(0, "G5", 3)])])
    return render_track(100, prog, [(mel, inst_lead, 0.5)], "kh", swing=0.12)


def track_2():
    # levels 1 to 15: brisk and adventurous, 120 bpm, 16 bars (32 s)
    prog = ["G", "Em", "C", "D"] * 2 + ["C", "D", "Bb", "D"] + ["G", "Em", "C", "D"]
    a = [(0, "D5", 0.5), (0.5, "G5", 0.5), (1, "B5", 1), (2, "A5", 0.5), (2.5, "G5", 0.5), (3, "B5", 1)]
    b = [(0, "E5", 0.5), (0.5, "G5", 0.5), (1, "B5", 1.5), (3, "A5", 1)]
    c = [(0, "C6", 1), (1, "B5", 0.5), (1.5, "A5", 0.5), (2, "G5", 1), (3, "E5", 1)]
    d = [(0, "F#5", 1), (1, "A5", 1), (2, "D6", 2)]
    e = [(0, "E5", 1), (1, "G5", 1), (2, "C6", 2)]
    f = [(0, "D6", 1), (1, "C6", 1), (2, "A5", 2)]
    bb = [(0, "D5", 1), (1, "F5", 1), (2, "A#5", 2)]
    dd = [(0, "A5", 1), (1, "F#5", 1), (2, "D5", 1), (3, "F#5", 1)]
    mel = melody_from([(0, a), (1, b), (2, c), (3, d), (4, a), (5, b), (6, c), (7, [(0, "D6", 3)]),
                       (8, e), (9, f), (10, bb), (11, dd), (12, a), (13, b), (14, c), (15, [(0, "G5", 2), (2, "D5", 2)])])
    return render_track(120, prog, [(mel, inst_lead, 0.5)], "khsx")


def track_3():
    # levels 16 to 30: tropical, marimba over a laid-back groove, 105 bpm, 16 bars (36.6 s):
    # the marimba cell twice, a bridge with other chords, a sung lead and a half-time groove, and
    # the cell again with a fill back into the top
    cell = ["F", "Dm", "Bb", "C7"]
    bridge = ["Gm", "C7", "Am", "Dm"]
    prog = cell * 2 + bridge + cell
    figure = {"F": ["C5", "F5", "A5", "F5"], "Dm": ["A4", "D5", "F5", "D5"], "Bb": ["A#4", "D5", "F5", "D5"],
              "C7": ["C5", "E5", "G5", "A#5"], "Gm": ["A#4", "D5", "G5", "D5"], "Am": ["A4", "C5", "E5", "C5"]}
    marimba = []
    for bar, ch in enumerate(prog):
        notes = figure[ch]
        if 8 <= bar < 12:
            # the bridge: the marimba thins to off-beat chord tones under the lead
            marimba += [(bar * 4 + k + 0.5, notes[(k + 1) % 4], 0.5) for k in range(4)]
            continue
        for k in range(8):
            if bar % 4 == 3 and k >= 6:
                continue
            marimba.append((bar * 4 + k * 0.5, notes[k % 4] if k % 2 == 0 else notes[(k + 1) % 4], 0.5))
        if bar % 2 == 1:
            high = "C6" if ch != "Dm" else "A5"
            if bar >= 12:
                high = {"C6": "D6", "A5": "F5"}[high]    # the last time round the answer changes
            marimba.append((bar * 4 + 3, high, 1))
    lead = melody_from([(8, [(0, "D5", 1.5), (1.5, "A#4", 0.5), (2, "D5", 1), (3, "G5", 1)]),
                        (9, [(0, "E5", 2), (2, "G5", 1), (3, "A#5", 1)]),
                        (10, [(0, "A5", 1.5), (1.5, "G5", 0.5), (2, "E5", 1), (3, "C5", 1)]),
                        (11, [(0, "D5", 2.5), (2.5, "E5", 0.5), (3, "F5", 1)])])
    drums = ["khs"] * 4 + ["khsx"] * 4 + ["ks", "ks", "ks", "khsf"] + ["khs"] * 3 + ["khsf"]
    return render_track(105, prog, [(marimba, inst_marimba, 0.55), (lead, inst_lead, 0.4)], drums,
                        swing=0.18, pad_level=0.3)


# ------------------------------------------------------------------ the mix

def limit(x, ceiling_db, sr, circular=False, release=0.05):
    """A look-ahead peak limiter on the true peak: the gain falls smoothly over about 3 ms before a
    peak that would pass the ceiling and recovers over `release` seconds. Returns (signal, the
    largest gain reduction in dB). A circular signal (a loop) is limited as it repeats."""
    c = 10 ** (ceiling_db / 20)
    stereo = x.ndim == 2
    y = x if stereo else x[:, None]
    n = len(y)
    edge = 64                                   # what the oversampling filter sees past either end
    ext = np.concatenate((y[-edge:], y, y[:edge])) if circular else y
    up = levels.oversample(ext)
    pad = (len(up) // 4 - len(ext)) // 2
    peak = np.abs(up[pad * 4:(pad + len(ext)) * 4]).max(axis=1).reshape(len(ext), 4).max(axis=1)
    peak = np.maximum(peak, np.abs(ext).max(axis=1))
    if circular:
        peak = peak[edge:edge + n]
    need = np.minimum(1.0, c / np.maximum(peak, 1e-12))
    if need.min() >= 1.0:
        return x, 0.0
    if circular:
        need = np.concatenate((need, need, need))
    w = ns(0.003, sr) | 1
    h = w // 2
    padded = np.concatenate((np.ones(h), need, np.ones(h)))
    held = np.lib.stride_tricks.sliding_window_view(padded, w).min(axis=1)
    cs = np.concatenate(([0.0], np.cumsum(np.pad(held, h, mode="edge"))))
    smooth = (cs[w:] - cs[:-w]) / w             # every sample's gain is at most its `need`
    a = math.exp(-1 / (release * sr))
    gain = np.empty(len(smooth))
    g = 1.0
    for i, s in enumerate(smooth):
        g = min(s, 1 - (1 - g) * a)
        gain[i] = g
    if circular:
        gain = gain[n:2 * n]
    out = y * gain[:, None]
    return (out if stereo else out[:, 0]), -20 * math.log10(gain.min())


def normalise(x, sr, target, ceiling, pad_to=0.0, circular=False, tolerance=1.5):
    """Gain, and limiting where the true peak would pass `ceiling`, that brings x to `target` LUFS
    (x measured padded with silence to `pad_to` seconds). The limiter takes at most MAX_LIMIT dB
    off a peak; a sound that would need more settles lower, at most `tolerance` LU under the
    target, and one that cannot reach that is an error: it needs more body, not more gain.
    Returns (signal, the limiter's largest reduction in dB)."""
    def lufs(y):
        short = ns(pad_to, sr) - len(y)
        if short > 0:
            y = np.concatenate((y, np.zeros((short,) + y.shape[1:])))
        return levels.loudness(y, sr)

    def reach(goal):
        gain_db = goal - lufs(x)
        for _ in range(12):
            y, reduction = limit(x * 10 ** (gain_db / 20), ceiling, sr, circular)
            miss = goal - lufs(y)
            if abs(miss) < 0.05:
                break
            gain_db += miss
        return y, reduction

    goal = target
    while True:
        y, reduction = reach(goal)
        if reduction <= MAX_LIMIT:
            return y, reduction
        goal -= 0.25
        if goal < target - tolerance:
            raise ValueError(f"needs {reduction:.1f} dB of limiting at {goal + 0.25:.2f} LUFS: give it more body")


def shape_one_shot(x):
    """Trims what is silent at either end (a start below -50 dB under the peak, an end below -80 dB),
    starts on a zero sample and ends in a short fade to zero (10 to 40 ms)."""
    peak = np.max(np.abs(x))
    start = max(0, np.nonzero(np.abs(x) > peak * 10 ** (-50 / 20))[0][0] - ns(0.002))
    loud = np.nonzero(np.abs(x) > peak * 1e-4)[0]
    x = x[start:loud[-1] + 1].copy()
    rise = np.nonzero(np.abs(x) > peak * 10 ** (-50 / 20))[0][0]
    if rise:
        x[:rise] *= 0.5 * (1 - np.cos(np.pi * np.arange(rise) / rise))
    fade = min(ns(min(max(FADE_OUT, 0.05 * len(x) / SR), 4 * FADE_OUT)), len(x) // 4)
    x[-fade:] *= 0.5 * (1 + np.cos(np.pi * np.arange(1, fade + 1) / fade))
    return np.concatenate(([0.0], x))


def seamless(x):
    """Rotates a periodic loop so that it starts (and ends) on a zero crossing."""
    i = np.where((x[:-1] <= 0) & (x[1:] > 0))[0]
    if len(i):
        k = i[np.argmin(np.abs(x[i]) + np.abs(x[i + 1]))] + 1
        x = np.roll(x, -k)
    return x


# ------------------------------------------------------------------ writing

def to_pcm(x):
    return np.clip(np.round(x * 32767), -32767, 32767).astype("<i2")


def write_wav(path, data, sr, channels):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())


def report(name, x, sr, reduction, pad_to=0.0):
    short = ns(pad_to, sr) - len(x)
    padded = np.concatenate((x, np.zeros((short,) + x.shape[1:]))) if short > 0 else x
    print(f"{name:<16}{len(x) / sr:6.2f} s {levels.loudness(padded, sr):7.1f} LUFS {levels.true_peak(x):6.1f} dBTP"
          f"  limited {reduction:4.1f} dB")


def write_track(base, mix, oggenc, serial):
    """Encodes a track and measures what the decoder gives back; the gain is corrected until the
    decoded track is on target too (encoding moves loudness and peaks a little)."""
    y, reduction = normalise(mix, MSR, MUSIC_LUFS, MUSIC_CEILING, circular=True)
    if not oggenc:
        write_wav(base + ".wav", to_pcm(y), MSR, 2)
        return y, reduction
    for _ in range(3):
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "t.wav")
            write_wav(wav, to_pcm(y), MSR, 2)
            subprocess.run([oggenc, "-Q", "-q", "3", "--serial", str(serial), "-o", base + ".ogg", wav], check=True)
        decoded, _ = levels.read_ogg(base + ".ogg")
        miss = MUSIC_LUFS - levels.loudness(decoded, MSR)
        over = levels.true_peak(decoded) - (MUSIC_CEILING + 0.5)
        if abs(miss) < 0.2 and over <= 0:
            return decoded, reduction
        y = y * 10 ** ((miss - max(over, 0)) / 20)
    return decoded, reduction


def main():
    sounds = os.path.join(ROOT, "sounds")
    music = os.path.join(ROOT, "music")
    os.makedirs(sounds, exist_ok=True)
    os.makedirs(music, exist_ok=True)
    for name, x in effects().items():
        if name in LOOPS:
            x = seamless(x - x.mean())
            y, reduction = normalise(x, SR, LOOP_LUFS, EFFECT_CEILING, circular=True)
            y = seamless(y)
            report(name, y, SR, reduction)
        else:
            try:
                y, reduction = normalise(shape_one_shot(x), SR, EFFECT_LUFS, EFFECT_CEILING, pad_to=SHORT)
            except ValueError as e:
                sys.exit(f"{name}: {e}")
            report(name, y, SR, reduction, SHORT)
        write_wav(os.path.join(sounds, name + ".wav"), to_pcm(y), SR, 1)
    oggenc = shutil.which("oggenc")
    for i, make in enumerate((track_1, track_2, track_3), start=1):
        y, reduction = write_track(os.path.join(music, f"Track_{i}"), make(), oggenc, 1000 + i)
        report(f"Track_{i}", y, MSR, reduction)
    print("sounds written")


if __name__ == "__main__":
    main()
