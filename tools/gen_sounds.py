#!/usr/bin/python3
"""Synthesises the game's sound effects and its three music loops.

Writes assets/sounds/<SoundClass>.wav (22050 Hz mono, 16 bit) for every sound class the game
registers, and assets/music/Track_1..3.ogg (44100 Hz stereo Vorbis; WAV when oggenc is missing).
Loops (the elevator hum, the soft saw, the music) are sample-exact: every voice repeats within the
loop, notes that ring past the end continue at its start, and the loop begins on a zero crossing.
Development tool: needs python3-numpy, and vorbis-tools for OGG. Deterministic (fixed seeds)."""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
SR = 22050
MSR = 44100
RNG = np.random.default_rng(7)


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


def tone(freq, dur, kind="sine", sr=SR, harmonics=None):
    n = int(round(dur * sr))
    f = np.broadcast_to(np.asarray(freq, dtype=float), (n,)) if np.ndim(freq) == 0 else np.asarray(freq)[:n]
    ph = phase_of(f, sr)
    if kind == "sine":
        return np.sin(ph)
    if kind == "tri":
        return 2 / np.pi * np.arcsin(np.sin(ph))
    if kind == "square":
        return sum(np.sin(ph * k) / k for k in (1, 3, 5, 7, 9)) * 4 / np.pi
    if kind == "saw":
        return sum(np.sin(ph * k) / k * (-1) ** (k + 1) for k in range(1, 9)) * 2 / np.pi
    if kind == "partials":
        return sum(a * np.sin(ph * k) for k, a in harmonics)
    raise ValueError(kind)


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


def bell(freq, dur, sr=SR, bright=1.0):
    """A struck bell: inharmonic partials that fade at different rates."""
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    out = np.zeros(n)
    for ratio, amp, rate in ((1, 1, 4), (2.01, 0.5 * bright, 7), (3.02, 0.25 * bright, 10), (4.2, 0.15 * bright, 16)):
        out += amp * np.sin(2 * np.pi * freq * ratio * i) * np.exp(-rate * i / dur)
    return out * np.clip(i / 0.002, 0, 1) * np.clip((dur - i) / 0.004, 0, 1)


def place(buf, x, at, sr=SR, wrap=False):
    """Adds x into buf starting at `at` seconds (wrapping past the end when asked)."""
    s = int(round(at * sr))
    if wrap:
        idx = (np.arange(len(x)) + s) % len(buf)
        np.add.at(buf, idx, x)
    else:
        e = min(len(buf), s + len(x))
        if e > s:
            buf[s:e] += x[:e - s]
    return buf


def add(*xs):
    """Sum of sounds of different lengths, as long as the longest."""
    out = np.zeros(max(len(x) for x in xs))
    for x in xs:
        out[:len(x)] += x
    return out


def seq(parts, dur, sr=SR):
    buf = np.zeros(int(round(dur * sr)))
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
    x = tone(f, dur, "tri") * 0.7 + tone(f * 2, dur, "sine") * 0.2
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
            x += amp * np.sin(ph * k) / k ** 0.3
        pieces.append(x * env(n, 0.02, curve=1.6))
    return np.concatenate(pieces)


def fx_chime(notes, step, dur, bright=1.0):
    return seq([(i * step, bell(note_hz(n), dur, bright=bright) * (0.9 ** i)) for i, n in enumerate(notes)],
               step * (len(notes) - 1) + dur)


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


def fx_thump(freq=90, dur=0.2):
    f = sweep(freq * 2, freq, dur)
    return tone(f, dur) * env(int(round(dur * SR)), 0.002, curve=6)


def fx_click(dur=0.03, cutoff=3000):
    n = int(round(dur * SR))
    return highpass(noise(n), cutoff) * env(n, 0.0005, curve=8)


def fx_rumble(dur=0.7, cutoff=250):
    n = int(round(dur * SR))
    x = lowpass(noise(n), cutoff) * 3
    x += 0.4 * tone(sweep(70, 55, dur), dur)
    shape = np.minimum(1, np.arange(n) / (0.05 * SR)) * np.exp(-2.2 * np.arange(n) / n)
    return x * shape


def fx_sparkle(count, dur, lo=1800, hi=4200, seed=3):
    r = np.random.default_rng(seed)
    parts = []
    for _ in range(count):
        at = r.uniform(0, dur * 0.7)
        parts.append((at, bell(r.uniform(lo, hi), 0.25, bright=0.6) * r.uniform(0.3, 0.7)))
    return seq(parts, dur)


def loop_elevator():
    dur = 1.0
    t = t_axis(dur)
    hum = 0.5 * np.sin(2 * np.pi * 55 * t) + 0.3 * np.sin(2 * np.pi * 110 * t) + 0.12 * tone(165, dur, "square")
    hum *= 1 + 0.15 * np.sin(2 * np.pi * 4 * t)
    x = hum * 0.5
    tick = fx_click(0.02, 2000) * 0.5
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
    fx["Bays"] = add(fx_chime(["C6", "E6", "G6", "C7"], 0.07, 0.5), fx_sparkle(8, 0.75, seed=11))
    fx["BlowUp"] = add(fx_whoosh(False, 0.3) * 0.6, fx_thump(120, 0.25) * 0.9)
    fx["Button"] = seq([(0, fx_click(0.02) * 0.7), (0.01, fx_thump(110, 0.14))], 0.16)
    fx["CatchStar"] = fx_chime(["E6", "B6"], 0.06, 0.35)
    fx["CloudHide"] = fx_whoosh(False)
    fx["CloudShow"] = fx_whoosh(True)
    fx["CheckPoint"] = fx_chime(["G5", "C6", "E6", "G6"], 0.09, 0.55)
    creak = tone(sweep(220, 420, 0.35), 0.35, "saw") * env(ns(0.35), 0.05, curve=2) * 0.35
    fx["Chest"] = seq([(0, creak), (0.33, fx_thump(95, 0.2))], 0.55)
    fx["Door"] = fx_rumble(0.7)
    fx["Elevator"] = loop_elevator()
    fx["ElevatorStop"] = seq([(0, fx_thump(70, 0.25)), (0.02, bell(660, 0.2, bright=0.3) * 0.3)], 0.3)
    err = tone(196, 0.15, "square") * env(ns(0.15), 0.005, curve=2)
    err2 = tone(147, 0.2, "square") * env(ns(0.2), 0.005, curve=2)
    fx["Error"] = seq([(0, err * 0.5), (0.15, err2 * 0.5)], 0.36)
    rise = tone(sweep(300, 1200, 0.8), 0.8, "tri") * env(ns(0.8), 0.3, curve=2) * 0.4
    fx["ExitDoor"] = seq([(0, fx_rumble(0.6, 200) * 0.6), (0.1, rise), (0.35, fx_chime(["C6", "E6", "G6"], 0.08, 0.6) * 0.6)],
                         1.05)
    fx["Jump_1"] = fx_jump(280, 620, 0.2)
    fx["Jump_2"] = fx_jump(330, 740, 0.18)
    fx["Jump_3"] = fx_jump(250, 560, 0.23)
    n = ns(0.32)
    f = sweep(900, 420, 0.32) * (1 + 0.05 * np.sin(2 * np.pi * 18 * np.arange(n) / SR))
    fx["HeroDamage"] = tone(f, 0.32, "tri") * env(n, 0.005, curve=3) * 0.8
    n = ns(0.6)
    f = sweep(700, 120, 0.6) * (1 + 0.08 * np.sin(2 * np.pi * 9 * np.arange(n) / SR))
    fx["HeroDie"] = seq([(0, tone(f, 0.6, "square") * env(n, 0.005, curve=2.5) * 0.35),
                         (0.55, fx_whoosh(False, 0.25) * 0.5)], 0.85)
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
    fx["GameOver"] = seq(parts, 0.96 + 0.8)
    fx["KeyCollect"] = seq([(0, bell(1568, 0.3) * 0.6), (0.07, bell(2093, 0.35) * 0.6), (0.03, fx_click(0.02) * 0.4)], 0.42)
    fx["KeyUse"] = seq([(0, fx_click(0.025, 1500)), (0.12, fx_click(0.03, 1200) * 0.9), (0.12, fx_thump(200, 0.1) * 0.5)],
                       0.3)
    fx["LastStar"] = fx_chime(["C6", "E6", "G6", "B6", "E7"], 0.06, 0.45)
    fx["Lever"] = seq([(0, fx_click(0.02, 1800)), (0.05, fx_click(0.02, 1800) * 0.8), (0.09, fx_thump(150, 0.15))], 0.26)
    fx["Lock"] = seq([(0, fx_click(0.03, 900)), (0.09, fx_click(0.03, 900) * 0.8), (0, fx_thump(180, 0.08) * 0.4)], 0.25)
    fx["MenuButton"] = seq([(0, tone(sweep(900, 1300, 0.07), 0.07) * env(ns(0.07), 0.002, curve=5) * 0.6)], 0.08)
    fx["OpenLock"] = seq([(0, fx_click(0.03, 1200)), (0.06, fx_chime(["G5", "D6", "G6"], 0.06, 0.4) * 0.7)], 0.55)
    buzz_up = tone(sweep(110, 220, 0.45), 0.45, "saw") * env(ns(0.45), 0.04, curve=1.5) * 0.35
    buzz_dn = tone(sweep(220, 110, 0.45), 0.45, "saw") * env(ns(0.45), 0.04, curve=1.5) * 0.35
    fx["PlatfromOpen"] = seq([(0, buzz_up), (0.42, fx_thump(120, 0.12) * 0.7)], 0.55)
    fx["PlatfromClose"] = seq([(0, buzz_dn), (0.42, fx_thump(90, 0.12) * 0.7)], 0.55)
    fx["PortalSparkle"] = fx_sparkle(14, 0.9, seed=5)
    fx["SndSawSoft"] = loop_saw()
    n = ns(0.4)
    grind = tone(330 * (1 + 0.04 * np.sin(2 * np.pi * 30 * np.arange(n) / SR)), 0.4, "saw")
    fx["SawHard"] = (np.clip(grind * 2, -1, 1) * 0.4 + highpass(noise(n), 1500) * 0.4) * env(n, 0.005, curve=3)
    n = ns(0.45)
    f = 300 * (1 + 0.25 * np.sin(2 * np.pi * 14 * np.arange(n) / SR) * np.exp(-4 * np.arange(n) / n)) * sweep(0.8, 1.4, 0.45)
    fx["Spring"] = tone(f, 0.45, "tri") * env(n, 0.003, curve=3.5) * 0.8
    fx["ShowStar"] = seq([(0, bell(1318, 0.5) * 0.7), (0.05, fx_sparkle(6, 0.45, seed=8) * 0.8)], 0.55)
    n = ns(0.18)
    fx["Spit"] = (lowpass(noise(n), 1800) * 2 + tone(sweep(500, 200, 0.18), 0.18) * 0.6) * env(n, 0.003, curve=4)
    n = ns(0.25)
    fx["SpitEffect"] = (lowpass(noise(n), 900) * 2.5 + tone(sweep(260, 90, 0.25), 0.25) * 0.5) * env(n, 0.002, curve=5)
    fan = []
    for i, nm in enumerate(["C5", "E5", "G5", "C6"]):
        d = 0.16 if i < 3 else 1.1
        nn = ns(d)
        fan.append((i * 0.14, tone(note_hz(nm), d, "square") * env(nn, 0.005, curve=2 if i < 3 else 1.5) * 0.3))
    for nm in ("C5", "E5", "G5"):
        fan.append((0.42, bell(note_hz(nm), 1.2, bright=0.5) * 0.35))
    fx["Victory"] = seq(fan, 0.42 + 1.2)
    return fx


LOOPS = {"Elevator", "SndSawSoft"}


# ------------------------------------------------------------------ the music

def inst_lead(freq, dur, sr=MSR):
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    f = freq * (1 + 0.004 * np.sin(2 * np.pi * 5.5 * i))
    ph = phase_of(f, sr)
    x = np.sin(ph) + 0.3 * np.sin(2 * ph) + 0.15 * np.sin(3 * ph) + 0.05 * np.sin(5 * ph)
    return x * env(n, 0.01, sr=sr, curve=2.2)


def inst_marimba(freq, dur, sr=MSR):
    n = int(round(dur * sr))
    i = np.arange(n) / sr
    x = np.sin(2 * np.pi * freq * i) * np.exp(-5 * i) + 0.35 * np.sin(2 * np.pi * freq * 3.98 * i) * np.exp(-18 * i)
    return x * np.clip(i / 0.002, 0, 1) * np.clip((dur - i) / 0.01, 0, 1)


def inst_bass(freq, dur, sr=MSR):
    n = int(round(dur * sr))
    ph = phase_of(np.full(n, freq), sr)
    x = 2 / np.pi * np.arcsin(np.sin(ph)) * 0.8 + 0.3 * np.sin(ph)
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
}


def render_track(bpm, progression, melody, lead, drums, swing=0.0, pad_level=0.25, lead_level=0.5):
    """One loop: a chord per bar (pad + bass), a melody of (beat, note, beats), a drum pattern.
    Everything that rings past the end comes back in at the start."""
    beat = 60.0 / bpm
    bars = len(progression)
    total = bars * 4 * beat
    n = int(round(total * MSR))
    L, R = np.zeros(n), np.zeros(n)

    def put(x, at, pan=0.0, level=1.0):
        gl, gr = level * math.cos((pan + 1) * math.pi / 4), level * math.sin((pan + 1) * math.pi / 4)
        place(L, x * gl, at, MSR, wrap=True)
        place(R, x * gr, at, MSR, wrap=True)

    for b, name in enumerate(progression):
        root, chord = CHORDS[name]
        t0 = b * 4 * beat
        put(inst_pad([note_hz(c) for c in chord], 4 * beat + 0.3, MSR), t0, 0.0, pad_level)
        for k, step in enumerate((0, 1.5, 2, 3)):
            put(inst_bass(note_hz(root) * (2 if k == 2 else 1), beat * 0.9), t0 + step * beat, -0.1, 0.45)
        for k in range(8):
            at = t0 + k * beat / 2 + (swing * beat / 2 if k % 2 else 0)
            if "h" in drums:
                put(hat(), at, 0.35, 0.3 if k % 2 else 0.45)
        if "k" in drums:
            for step in (0, 2, 2.5) if "x" in drums else (0, 2):
                put(kick(), t0 + step * beat, 0, 0.8)
        if "s" in drums:
            for step in (1, 3):
                put(snare(), t0 + step * beat, 0.1, 0.55)
    for at, nm, beats in melody:
        x = lead(note_hz(nm), beats * beat + 0.25)
        put(x, at * beat, 0.2, lead_level)
        put(x * 0.3, at * beat + beat * 0.75, -0.4, lead_level)       # a soft echo on the other side
    mix = np.stack([L, R], axis=1)
    mix /= np.max(np.abs(mix)) / 0.7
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
    return render_track(100, prog, mel, inst_lead, "kh", swing=0.12)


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
    return render_track(120, prog, mel, inst_lead, "khsx")


def track_3():
    # levels 16 to 30: tropical, marimba over a laid-back groove, 105 bpm, 16 bars (36.6 s)
    prog = ["F", "Dm", "Bb", "C7"] * 4
    mel = []
    figure = {"F": ["C5", "F5", "A5", "F5"], "Dm": ["A4", "D5", "F5", "D5"], "Bb": ["A#4", "D5", "F5", "D5"],
              "C7": ["C5", "E5", "G5", "A#5"]}
    for bar, ch in enumerate(prog):
        notes = figure[ch]
        for k in range(8):
            if bar % 4 == 3 and k >= 6:
                continue
            mel.append((bar * 4 + k * 0.5, notes[k % 4] if k % 2 == 0 else notes[(k + 1) % 4], 0.5))
        if bar % 2 == 1:
            mel.append((bar * 4 + 3, "C6" if ch != "Dm" else "A5", 1))
    return render_track(105, prog, mel, inst_marimba, "khs", swing=0.18, pad_level=0.3, lead_level=0.55)


# ------------------------------------------------------------------ writing

def to_pcm(x, peak=0.89):
    m = np.max(np.abs(x))
    if m > 0:
        x = x / m * peak
    return np.clip(np.round(x * 32767), -32767, 32767).astype("<i2")


def write_wav(path, data, sr, channels):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data.tobytes())


def seamless(x):
    """Rotates a periodic loop so that it starts (and ends) on a zero crossing."""
    i = np.where((x[:-1] <= 0) & (x[1:] > 0))[0]
    if len(i):
        k = i[np.argmin(np.abs(x[i]) + np.abs(x[i + 1]))] + 1
        x = np.roll(x, -k)
    return x


def main():
    sounds = os.path.join(ROOT, "sounds")
    music = os.path.join(ROOT, "music")
    os.makedirs(sounds, exist_ok=True)
    os.makedirs(music, exist_ok=True)
    for name, x in effects().items():
        if name in LOOPS:
            x = seamless(x)
        write_wav(os.path.join(sounds, name + ".wav"), to_pcm(x, 0.5 if name in LOOPS else 0.89), SR, 1)
    oggenc = shutil.which("oggenc")
    for i, make in enumerate((track_1, track_2, track_3), start=1):
        data = to_pcm(make(), peak=0.8)
        base = os.path.join(music, f"Track_{i}")
        if oggenc:
            with tempfile.TemporaryDirectory() as tmp:
                wav = os.path.join(tmp, "t.wav")
                write_wav(wav, data, MSR, 2)
                subprocess.run([oggenc, "-Q", "-q", "3", "--serial", str(1000 + i), "-o", base + ".ogg", wav],
                               check=True)
        else:
            write_wav(base + ".wav", data, MSR, 2)
    print("sounds written")


if __name__ == "__main__":
    main()
