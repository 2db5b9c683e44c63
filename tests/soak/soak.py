#!/usr/bin/env python3
"""A long autoplay run: a seeded monkey taps, drags and presses keys over every screen for a
number of frames, while the game's resident memory is sampled. Meant for the sanitizer build
(make test-asan): a leak fails the run at exit, and memory must stay flat.

Half the frames go to one session from the splash with a player's save; the rest are shared
by sessions that open each screen in turn (--start-scene), so every screen is played. When the
monkey quits the game (back on the title, a quit alert answered), the next session takes the
frames that are left. Memory is judged on the longest session.
"""
import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

EPOCH = 1772452800
# Places that lead somewhere on the screens (buttons, pager arrows, shop rows, keys ...);
# the monkey favours them over random points.
HOT = [(535, 560), (535, 660), (535, 760), (535, 460), (320, 876), (320, 900), (48, 48),
       (598, 420), (42, 420), (200, 300), (320, 445), (420, 752), (220, 752), (215, 880),
       (100, 292), (100, 420), (100, 548), (100, 676), (100, 804), (320, 905), (220, 630),
       (420, 630), (100, 755), (320, 860), (572, 362), (572, 460), (572, 558), (320, 770),
       (590, 50), (310, 900), (538, 749), (320, 480)]
LETTERS = "abcdefghijklmnopqrstuvwxyz"
SCENES = ["gameTitle", "gameCategory", "gamePlay", "gameFinish", "gameLevelUpgrade",
          "gameClearCategory", "gameStatus", "gameShop", "gameShopPerson", "gameMiniPuzzleOpen",
          "gameMiniPuzzle", "gameSettings", "gameLanguageSelector", "gamePrivacityPolice",
          "goToRating", "gameShowNotification", "showBannerZarn"]
# A player with coins, padlocks and the first-run screens behind them.
SAVE = ('{"languageSelected": "US", "language": "US", "privacyPolicy": true, "money": 50000, '
        '"cadeado": 5, "idCategory": 1, "timerRecover": %d}' % EPOCH)


def monkey(rng, frames):
    """A script of about `frames` frames."""
    out, total = [], 0
    while total < frames:
        r = rng.random()
        if r < 0.45:
            x, y = rng.choice(HOT)
            out.append("tap %d %d" % (x + rng.randint(-8, 8), y + rng.randint(-8, 8)))
        elif r < 0.6:
            out.append("tap %d %d" % (rng.randint(0, 639), rng.randint(0, 959)))
        elif r < 0.75:
            out.append("key %s" % rng.choice(LETTERS))
        elif r < 0.82:
            out.append("key %s" % rng.choice(["left", "right", "enter"]))
        elif r < 0.86:
            out.append("key back")
        elif r < 0.9:
            x, y = rng.randint(40, 600), rng.randint(200, 800)
            out.append("drag %d %d %d %d %d" % (x, y, rng.randint(40, 600), y, rng.randint(5, 30)))
        elif r < 0.95:
            out.append("answer 2")
        elif r < 0.97:
            out.append("answer 1")
        else:
            out.append("ad %s" % rng.choice(["completed", "skipped", "displayed"]))
        wait = rng.choice([2, 5, 10, 30, 60, 150])
        out.append("wait %d" % wait)
        total += wait + 2
    return "\n".join(out) + "\n"


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def session(binary, root, frames, seed, platform, scene=None):
    script = os.path.join(root, "soak-%d.txt" % seed)
    with open(script, "w") as f:
        f.write(monkey(random.Random(seed), frames))
    trace = os.path.join(root, "trace-%d.jsonl" % seed)
    args = [binary, "--headless", "--script", script, "--frames", str(frames), "--trace", trace,
            "--documents", os.path.join(root, "documents"), "--temp", os.path.join(root, "temp"),
            "--seed", str(seed), "--clock", str(EPOCH), "--platform", platform]
    if scene:
        args += ["--start-scene", scene]
    env = dict(os.environ)
    # A small quarantine keeps the sanitizer's own memory from looking like growth.
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1")
    env["ASAN_OPTIONS"] += ":quarantine_size_mb=16"
    err = open(os.path.join(root, "stderr-%d.txt" % seed), "w")
    proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=err, env=env)
    samples = []
    while proc.poll() is None:
        kb = rss_kb(proc.pid)
        if kb:
            samples.append(kb)
        time.sleep(0.5)
    err.close()
    ran, scenes = 0, set()
    if os.path.exists(trace):
        import json
        with open(trace) as f:
            for line in f:
                t = json.loads(line)
                ran = max(ran, t.get("frame", 0))
                if t.get("type") == "scene":
                    scenes.add(t["name"])
    with open(os.path.join(root, "stderr-%d.txt" % seed)) as f:
        stderr = f.read()
    return proc.returncode, ran + 1, samples, scenes, stderr


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--binary", required=True)
    p.add_argument("--frames", type=int, default=100000)
    p.add_argument("--seed", type=int, default=7)
    p.add_argument("--platform", default="android")  # the phone rules: ads, reminders
    a = p.parse_args()
    root = tempfile.mkdtemp(prefix="qh-soak-")
    os.makedirs(os.path.join(root, "documents"))
    with open(os.path.join(root, "documents", "GameData.json"), "w") as f:
        f.write(SAVE)
    left, seed, sessions, seen = a.frames, a.seed, [], set()
    failed = []
    # The long session first, then one per screen.
    plan = [(None, a.frames // 2)] + [(s, max(1, a.frames // 2 // len(SCENES))) for s in SCENES]
    try:
        while left > 0:
            scene, share = plan.pop(0) if plan else (None, left)
            code, ran, samples, scenes, stderr = session(os.path.abspath(a.binary), root,
                                                         min(share, left), seed, a.platform, scene)
            seen |= scenes
            sessions.append((ran, samples))
            if code != 0 or "ERROR: " in stderr or "runtime error" in stderr:
                failed.append("session %d (seed %d) ended with %d:\n%s" % (len(sessions), seed, code,
                                                                        stderr[-3000:]))
                break
            left -= ran
            seed += 1
        ran, samples = max(sessions, key=lambda s: s[0])
        print("soak: %d frames in %d sessions; longest %d frames; screens seen: %d (%s)"
              % (a.frames - max(left, 0), len(sessions), ran, len(seen), ", ".join(sorted(seen))))
        if len(samples) >= 9:
            third = len(samples) // 3
            middle = sorted(samples[third:2 * third])[third // 2]
            last = sorted(samples[2 * third:])[(len(samples) - 2 * third) // 2]
            print("  resident memory (median kB): middle third %d, last third %d, peak %d"
                  % (middle, last, max(samples)))
            if last > middle * 1.10 + 16 * 1024:
                failed.append("memory grows: %d kB -> %d kB" % (middle, last))
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if failed:
        print("FAILED:\n" + "\n".join(failed))
        sys.exit(1)
    print("ok: no leak, no sanitizer report, flat memory")


if __name__ == "__main__":
    main()
