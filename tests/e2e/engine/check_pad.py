#!/usr/bin/env python3
"""engine_demo played with SDL's virtual gamepad, plugged in and out by the script: the
focus ring shows only once the pad is used, the d-pad and the stick move the focus in an
alert, A answers it and presses the screen's button, and the accessible layer is told."""
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_demo import pixel, read_png  # noqa: E402

SCRIPT = """\
wait 2
pad attach
wait 2
shot {out}/untouched.png
key a
wait 3
pad right
wait 3
shot {out}/shown.png
pad stick 1 0
wait 2
pad stick 0 0
wait 2
pad a
wait 4
pad detach
wait 2
pad attach
wait 2
shot {out}/back.png
pad a
wait 20
"""
GOLD = (255, 206, 58)


def near(colour, target, slack=6):
    return all(abs(a - b) <= slack for a, b in zip(colour, target))


def gold_pixels(image):
    width, height = image[:2]
    return sum(1 for y in range(0, height, 2) for x in range(0, width, 2)
               if near(pixel(image, x, y), GOLD))


def main():
    demo, out = sys.argv[1:3]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    script = os.path.join(out, "pad.script")
    with open(script, "w") as f:
        f.write(SCRIPT.format(out=out))
    trace = os.path.join(out, "trace.jsonl")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               HOME=os.path.join(out, "home"))
    run = subprocess.run([demo, "--headless", "--script", script, "--trace", trace,
                          "--accessibility", "--documents", os.path.join(out, "docs"),
                          "--temp", os.path.join(out, "tmp"), "--clock", "1700000000"],
                         env=env, capture_output=True, text=True, timeout=60)
    failures = []

    def expect(ok, message):
        if not ok:
            failures.append(message)

    expect(run.returncode == 0, "exit %d: %s" % (run.returncode, run.stderr))
    expect("found no virtual pad" not in run.stderr, "the pad attached: %s" % run.stderr)
    lines = [json.loads(l) for l in open(trace)]
    told = [(l["kind"], l["text"]) for l in lines if l["type"] == "a11y"]
    expect(told == [("screen", "first"), ("focus", "Go"), ("assertive", "Question. Go on?"),
                    ("focus", "Yes"), ("focus", "No"), ("focus", "Go"), ("screen", "second")],
           "the accessible layer: %s" % told)
    answers = [l["label"] for l in lines if l["type"] == "event" and l.get("action") == "answer"]
    expect(answers == ["2"], "A answers the focused button, after the stick moved it: %s" % answers)
    scenes = [l["name"] for l in lines if l["type"] == "scene"]
    expect(scenes == ["first", "second"], "A on the plugged-in-again pad presses Go: %s" % scenes)

    # The ring shows only once the pad is used, and on the button that has the focus.
    expect(gold_pixels(read_png(os.path.join(out, "untouched.png"))) == 0,
           "no ring before the pad is used")
    expect(gold_pixels(read_png(os.path.join(out, "shown.png"))) > 100, "a ring on the alert")
    back = read_png(os.path.join(out, "back.png"))
    expect(near(pixel(back, 427, 480), GOLD) and near(pixel(back, 320, 422), GOLD),
           "the ring around Go once the alert is gone: %s" % (pixel(back, 427, 480),))
    expect(pixel(back, 320, 480) == (0, 255, 0), "the button itself untouched")
    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
