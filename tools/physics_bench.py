#!/usr/bin/python3
"""Runs the physics benchmark and prints the layer-to-bare ratio of every scene (target: at most 1.3).
Wall time by default; --callgrind counts the instructions of the steps alone under valgrind, which is
steadier on a shared machine. Usage: tools/physics_bench.py [--build build/release] [--callgrind]
[--repetitions 3] [--runs 3]"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

SCENES = [(50, 10), (200, 10), (800, 10), (50, 50), (200, 50), (800, 50)]


def wall_times(binary, repetitions, runs):
    """The best time of each scene over several whole runs, so that load on a shared machine that
    comes and goes touches the bare and the layer scenes alike."""
    best = {}
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as tmp:  # stdout also carries the solver's banner
            path = os.path.join(tmp, "bench.json")
            subprocess.run([binary, f"--benchmark_out={path}", "--benchmark_out_format=json",
                            f"--benchmark_repetitions={repetitions}", "--benchmark_filter=^(BareStep|LayerStep)/"],
                           check=True, capture_output=True, text=True)
            with open(path) as f:
                report = json.load(f)
        for b in report["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = re.sub(r"/iterations:\d+$", "", b["name"])
            best[name] = min(best.get(name, float("inf")), b["cpu_time"])
    return best


def instructions(binary, name):
    toggle = "cpSpaceStep" if name.startswith("BareStep") else "physics::Space::step(double)"
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", f"--toggle-collect={toggle}",
                        binary, f"--benchmark_filter=^{re.escape(name)}/iterations"],
                       check=True, capture_output=True, text=True)
        with open(out) as f:
            for line in f:
                if line.startswith("totals:") or line.startswith("summary:"):
                    return int(line.split()[1])
    raise RuntimeError(f"no totals for {name}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "release"))
    ap.add_argument("--callgrind", action="store_true")
    ap.add_argument("--repetitions", type=int, default=3)
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()
    binary = os.path.join(a.build, "bin", "physics_bench")
    if a.callgrind:
        cost = {}
        for bodies, listeners in SCENES:
            for name in (f"BareStep/{bodies}", f"LayerStep/{bodies}/{listeners}"):
                if name not in cost:
                    cost[name] = instructions(binary, name)
        unit = "instructions"
    else:
        cost = wall_times(binary, a.repetitions, a.runs)
        unit = "us/step (best of runs)"
    print(f"{'scene':<24}{'bare':>16}{'layer':>16}{'ratio':>8}   ({unit})")
    worst = 0.0
    for bodies, listeners in SCENES:
        bare, layer = cost[f"BareStep/{bodies}"], cost[f"LayerStep/{bodies}/{listeners}"]
        ratio = layer / bare
        worst = max(worst, ratio)
        print(f"{f'{bodies} bodies, {listeners} listeners':<24}{bare:>16.6g}{layer:>16.6g}{ratio:>8.3f}")
    print(f"worst ratio {worst:.3f} (target 1.3)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
