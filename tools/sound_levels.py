#!/usr/bin/python3
"""Measures the game's sound files and checks them against their mix targets.

For every sound listed in tests/tools/sounds.txt it reports the integrated loudness (ITU-R BS.1770:
K-weighting, 400 ms blocks with 75 % overlap, absolute gate at -70 LUFS and relative gate 10 LU
below), the true peak (4x oversampling), the sample peak, leading and trailing silence, DC offset,
the share of energy above 300 Hz and the left/right balance of stereo files. Files shorter than
0.4 s are measured padded with silence to 0.4 s. Mono files are measured as one channel.

Targets: one-shot effects -20 LUFS +-2 and at most -3 dBTP, with at most 5 ms of silence before
and 20 ms of digital silence after; looping effects -22 LUFS +-2 and at most -3 dBTP; music
-22 LUFS +-1 and at most -6 dBTP; every file with at least a quarter of its energy above 300 Hz.
Exits 1 when a file is out of range.
Development tool: needs python3-numpy, and oggdec (vorbis-tools) for the music.
Usage: tools/sound_levels.py [NAME ...]"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
ASSETS = os.path.join(ROOT, "assets")
LIST = os.path.join(ROOT, "tests", "tools", "sounds.txt")

# (target LUFS, tolerance LU, most dBTP) per kind of sound
TARGETS = {"effect": (-20.0, 2.0, -3.0), "loop": (-22.0, 2.0, -3.0), "music": (-22.0, 1.0, -6.0)}
SILENCE = 10 ** (-60 / 20)  # below -60 dBFS counts as silence at the start
LEAST_HIGH = 0.25           # share of the energy above 300 Hz, so that a phone speaker gives it


# ------------------------------------------------------------------ reading

def read_wav(path):
    """(samples as float frames x channels in -1..1, rate)."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(path + ": not 16-bit PCM")
        ch, sr = w.getnchannels(), w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, ch).astype(float) / 32768.0, sr


def read_ogg(path):
    oggdec = shutil.which("oggdec")
    if not oggdec:
        raise RuntimeError("oggdec (vorbis-tools) is needed to measure " + os.path.basename(path))
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "d.wav")
        subprocess.run([oggdec, "-Q", "-o", out, path], check=True)
        return read_wav(out)


def read_any(path):
    return read_ogg(path) if path.endswith(".ogg") else read_wav(path)


# ------------------------------------------------------------------ measures

def _biquad_response(b, a, n):
    """Frequency response of a biquad on the bins of an n-point real FFT."""
    z = np.exp(-1j * np.pi * np.arange(n // 2 + 1) / (n // 2))
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weighting(sr):
    """The two K-weighting stages (high shelf, then high pass) for a sample rate, as (b, a) pairs."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / sr)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / sr)
    a0 = 1 + k / q + k * k
    high = ([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, high


def k_weight(x, sr):
    """K-weighted copy of x (frames x channels). The filters run in the frequency domain over a
    padding long enough for their impulse responses to die out, which gives the causal result."""
    n = 1 << int(math.ceil(math.log2(len(x) + sr)))
    spec = np.fft.rfft(x, n, axis=0)
    for b, a in k_weighting(sr):
        spec *= _biquad_response(b, a, n)[:, None]
    return np.fft.irfft(spec, n, axis=0)[:len(x)]


def block_powers(x, sr):
    """Channel-summed mean square of each 400 ms block (100 ms step) of the K-weighted signal."""
    y = k_weight(x, sr)
    size, step = int(round(0.4 * sr)), int(round(0.1 * sr))
    if len(y) < size:
        y = np.concatenate((y, np.zeros((size - len(y), y.shape[1]))))
    csum = np.concatenate((np.zeros((1, y.shape[1])), np.cumsum(y * y, axis=0)))
    starts = np.arange(0, len(y) - size + 1, step)
    return ((csum[starts + size] - csum[starts]) / size).sum(axis=1)


def loudness(x, sr):
    """Integrated loudness in LUFS (-inf for silence)."""
    x = np.asarray(x, dtype=float)
    if x.ndim == 1:
        x = x[:, None]
    z = block_powers(x, sr)
    z = z[-0.691 + 10 * np.log10(np.maximum(z, 1e-30)) > -70]
    if not len(z):
        return -math.inf
    rel = -0.691 + 10 * math.log10(z.mean()) - 10
    z = z[-0.691 + 10 * np.log10(z) > rel]
    return -0.691 + 10 * math.log10(z.mean())


def _interpolator(factor=4, taps_per_phase=12):
    """Windowed-sinc polyphase filter for `factor` times oversampling."""
    n = factor * taps_per_phase
    t = (np.arange(n) - (n - 1) / 2) / factor
    h = np.sinc(t) * np.kaiser(n, 8.0)
    return h * factor / h.sum()


def oversample(x, factor=4):
    """x (frames x channels) at `factor` times the rate (edges padded with silence)."""
    x = np.asarray(x, dtype=float)
    if x.ndim == 1:
        x = x[:, None]
    h = _interpolator(factor)
    pad = len(h)
    up = np.zeros(((len(x) + 2 * pad) * factor, x.shape[1]))
    up[pad * factor:(pad + len(x)) * factor:factor] = x
    return np.stack([np.convolve(up[:, c], h, mode="same") for c in range(x.shape[1])], axis=1)


def true_peak(x):
    """True peak in dBTP: the peak of the 4x oversampled signal."""
    p = np.max(np.abs(oversample(x)))
    return 20 * math.log10(p) if p > 0 else -math.inf


def high_share(x, sr, cutoff=300.0):
    """Share of the signal's energy above `cutoff` Hz (0..1)."""
    x = np.asarray(x, dtype=float)
    if x.ndim == 2:
        x = x.mean(axis=1)
    spec = np.abs(np.fft.rfft(x)) ** 2
    f = np.fft.rfftfreq(len(x), 1 / sr)
    total = spec.sum()
    return float(spec[f >= cutoff].sum() / total) if total > 0 else 0.0


def balance(x, sr):
    """Left minus right K-weighted energy in dB (0 for mono)."""
    x = np.asarray(x, dtype=float)
    if x.ndim == 1 or x.shape[1] < 2:
        return 0.0
    y = k_weight(x, sr)
    e = (y * y).sum(axis=0)
    return 10 * math.log10(max(e[0], 1e-30) / max(e[1], 1e-30))


def edges(x, sr):
    """(leading silence ms, trailing digital silence ms)."""
    m = np.max(np.abs(np.asarray(x).reshape(len(x), -1)), axis=1)
    loud = np.nonzero(m >= SILENCE)[0]
    lead = loud[0] if len(loud) else len(m)
    nz = np.nonzero(m > 0)[0]
    trail = len(m) - 1 - nz[-1] if len(nz) else len(m)
    return 1000.0 * lead / sr, 1000.0 * trail / sr


# ------------------------------------------------------------------ the report

def listed():
    """[(name, path relative to assets without extension, kind)] from the sound list."""
    out = []
    with open(LIST) as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            kind = "music" if words[0].startswith("music/") else ("loop" if "loop" in words[1:] else "effect")
            out.append((os.path.basename(words[0]), words[0], kind))
    return out


def measure(path, kind):
    x, sr = read_any(path)
    lufs = loudness(x, sr)
    tp = true_peak(x)
    lead, trail = edges(x, sr)
    target, tol, most = TARGETS[kind]
    problems = []
    if not abs(lufs - target) <= tol:
        problems.append("loudness")
    if tp > most:
        problems.append("true peak")
    if kind == "effect" and (lead > 5 or trail > 20):
        problems.append("edges")
    high = high_share(x, sr)
    if high < LEAST_HIGH:
        problems.append("little above 300 Hz")
    return {"seconds": len(x) / sr, "lufs": lufs, "tp": tp, "peak": 20 * math.log10(max(np.max(np.abs(x)), 1e-9)),
            "lead": lead, "trail": trail, "dc": float(np.abs(x.mean(axis=0)).max()), "high": high,
            "balance": balance(x, sr), "problems": problems}


def main(names):
    rows = [r for r in listed() if not names or r[0] in names]
    print(f"{'file':<22}{'kind':<7}{'sec':>6}{'LUFS':>8}{'dBTP':>7}{'dBFS':>7}{'lead':>6}{'trail':>6}"
          f"{'DC':>8}{'>300Hz':>7}{'L-R':>6}  range")
    bad = 0
    for name, rel, kind in rows:
        base = os.path.join(ASSETS, rel)
        path = base + ".wav" if os.path.exists(base + ".wav") else base + ".ogg"
        m = measure(path, kind)
        target, tol, most = TARGETS[kind]
        verdict = "ok" if not m["problems"] else "OUT: " + ", ".join(m["problems"])
        bad += bool(m["problems"])
        print(f"{os.path.basename(path):<22}{kind:<7}{m['seconds']:6.2f}{m['lufs']:8.1f}{m['tp']:7.1f}{m['peak']:7.1f}"
              f"{m['lead']:6.0f}{m['trail']:6.0f}{m['dc']:8.5f}{100 * m['high']:6.0f}%{m['balance']:6.2f}  "
              f"{verdict} ({target:g}+-{tol:g} LUFS, <={most:g} dBTP)")
    print(f"{len(rows) - bad} of {len(rows)} in range")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
