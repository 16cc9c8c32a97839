#!/usr/bin/python3
"""Replays a walkthrough twice through the program, headless, as CI does, and checks its end.

  replay_walkthrough.py --rollquest BIN --walkthrough WALK.txt --level N
  replay_walkthrough.py --rollquest BIN --walkthrough WALK.txt --level-file LEVEL.xml [--level N]
                        [--expect "completed" | "hero dead" | "reaches frame N"] [--state HEX]

Each run is `rollquest --headless --level N [--level-file LEVEL.xml] --walkthrough WALK.txt` with a
fresh store folder. Both runs must end as expected (default: completed, exit status 0) with the
same final state digest (and, with --state, that digest). The ends:
  completed        the level is completed (exit status 0);
  hero dead        the level is not completed and the hero died at least once;
  reaches frame N  the level is not completed, the hero never died, and the walkthrough was
                   played to its frame N at least.
Prints one line: "walkthrough replay: WALK.txt: level 1 completed in 0:07 (7 s), stars taken 5
of 5, ...; final state ...". Exits 0 when the replays pass, 1 when they do not, 2 on bad usage."""
import argparse
import os
import re
import subprocess
import sys
import tempfile


def play(args):
    """One run: (exit status, its report lines as a dict, the whole output)."""
    command = [args.rollquest, "--headless", "--level", str(args.level), "--walkthrough", args.walkthrough]
    if args.level_file:
        command += ["--level-file", args.level_file]
    with tempfile.TemporaryDirectory(prefix="rq-replay-") as data:
        env = dict(os.environ, ROLLQUEST_DATA_DIR=data, ROLLQUEST_SDK_URL="http://127.0.0.1:9/",
                   SDL_VIDEODRIVER=os.environ.get("SDL_VIDEODRIVER", "offscreen"),
                   SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
        env.pop("ROLLQUEST_SHELL_CONFIG_URL", None)
        run = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                             errors="replace")
    report = {}
    for line in run.stdout.splitlines():
        m = re.match(r"rollquest: (level \d+ (?:completed|not completed).*)$", line)
        if m:
            report["outcome"] = m.group(1)
        m = re.match(r"rollquest: walkthrough frames played (\d+), hero deaths (\d+)$", line)
        if m:
            report["frames"], report["deaths"] = int(m.group(1)), int(m.group(2))
        m = re.match(r"rollquest: final state ([0-9a-f]{16})$", line)
        if m:
            report["state"] = m.group(1)
    return run.returncode, report, run.stdout


def judge(expect, status, report):
    """What is wrong with one run, or None."""
    if "state" not in report or "frames" not in report:
        return "the run ended without a decided level (exit status %d)" % status
    if expect == "completed":
        return None if status == 0 else "the level was not completed"
    if status == 0:
        return "the level was completed"
    if expect == "hero dead":
        return None if report["deaths"] > 0 else "the hero never died"
    frame = int(expect.split()[-1])
    if report["deaths"] > 0:
        return "the hero died"
    if report["frames"] < frame:
        return "the walkthrough was played to frame %d only" % report["frames"]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rollquest", required=True)
    parser.add_argument("--walkthrough", required=True)
    parser.add_argument("--level", type=int, default=1)
    parser.add_argument("--level-file")
    parser.add_argument("--expect", default="completed")
    parser.add_argument("--state")
    args = parser.parse_args()
    expect = " ".join(args.expect.split())
    if not re.fullmatch(r"completed|hero dead|reaches frame \d+", expect):
        print("replay_walkthrough.py: unknown end %r (completed, hero dead, reaches frame N)" % args.expect)
        return 2
    if args.state and not re.fullmatch(r"[0-9a-f]{16}", args.state):
        print("replay_walkthrough.py: the final state is 16 hexadecimal digits, not %r" % args.state)
        return 2
    name = os.path.basename(args.walkthrough)
    runs = [play(args) for _ in range(2)]
    failures = []
    for i, (status, report, output) in enumerate(runs, 1):
        wrong = judge(expect, status, report)
        if wrong:
            failures.append("run %d: %s, not %s\n%s" % (i, wrong, expect, output))
    states = [report.get("state") for _, report, _ in runs]
    if states[0] != states[1]:
        failures.append("the two runs end in different states: %s and %s" % (states[0], states[1]))
    if args.state and states[0] != args.state:
        failures.append("the final state is %s, not %s" % (states[0], args.state))
    report = runs[0][1]
    summary = report.get("outcome", "no outcome")
    if "frames" in report:
        summary += "; %d walkthrough frames, hero deaths %d" % (report["frames"], report["deaths"])
    print("walkthrough replay: %s: %s; final state %s%s" % (
        name, summary, states[0], ", the same in both runs" if states[0] == states[1] else ""))
    for failure in failures:
        print("walkthrough replay: %s: %s" % (name, failure))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
