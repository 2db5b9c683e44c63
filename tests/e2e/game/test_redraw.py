"""Frames are drawn only where they changed: a tour of the screens, shot every few frames,
must give the same pictures as the same run with every frame drawn whole.

A shot is the picture last drawn, so a change the redraw missed shows up as a stale shot
here. The runs are deterministic (seed, virtual clock), so the PNG files are compared byte for
byte: headless, and in a window on the software renderer (under Xvfb), where a shot is the
picture the window was composed in.
"""
import json
import os
import shutil
import subprocess

import harness

SAVE = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "language": "BR",
        "timerRecover": harness.EPOCH, "countRating": 0, "gameRated": True}

# Start-up through the splash, its fade and the title with its clouds; then the category
# screen (page slide by arrow, a drag, a match started from the sign and left), a match with a
# few keys, an item's sparkle, the help panel sliding off and the back key's fade, the settings
# (a still screen changed only by taps) and the statistics screen; an alert opening and closing
# over the drifting clouds of the category screen.
TOURS = {
    "front": (None, ["wait 330"]),
    "category": ("gameCategory", [
        "wait 30", "tap 598 420", "wait 40", "drag 500 300 200 300 12", "wait 40",
        "tap 200 300", "wait 20", "answer 2", "wait 20", "tap 42 420", "wait 40",
        "tap 200 300", "wait 60"]),
    "match": ("gamePlay", [
        "wait 30", "key a", "wait 8", "key e", "wait 8", "key o", "wait 8", "tap 572 362",
        "wait 20", "key z", "wait 30", "tap 448 248", "wait 20", "tap 448 248", "wait 20",
        "key back", "wait 40"], {"idCategory": 1}),
    # A still screen: only the taps change it (sound and music off and on, the reminder box).
    "menus": ("gameSettings", ["wait 60", "tap 220 630", "wait 9", "tap 420 630", "wait 9",
                               "tap 220 630", "wait 9", "tap 100 755", "wait 9", "answer 2",
                               "wait 9", "key back", "wait 60"]),
    "status": ("gameStatus", ["wait 80"]),
    # No lives: the sign asks to go to the shop; "Cancelar" closes the alert.
    "alert": ("gameCategory", ["wait 30", "tap 200 300", "wait 30", "answer 2", "wait 30",
                               "tap 200 300", "wait 12", "answer 2", "wait 20"], {"life": 0}),
}
WHOLE = 640 * 960

SHOT_EVERY = 4  # frames


def script_with_shots(commands, folder):
    """Splits each wait into steps of SHOT_EVERY frames with a shot after each step."""
    lines, n = [], 0

    def shot():
        nonlocal n
        lines.append("shot %s" % os.path.join(folder, "%04d.png" % n))
        n += 1

    for c in commands:
        if c.startswith("wait "):
            left = int(c.split()[1])
            while left > 0:
                step = min(SHOT_EVERY, left)
                lines.append("wait %d" % step)
                left -= step
                shot()
        else:
            lines.append(c)
            shot()
    return "\n".join(lines) + "\n"


class PartialRedrawLooksTheSame(harness.GameTest):
    window = False

    def run_tour(self, start, commands, save, folder, full):
        self.box.write_save(dict(SAVE, **save))
        env = self.box.env()
        if full:
            env["QUENDO_FULL_REDRAW"] = "1"
        script = script_with_shots(commands, folder)
        if not self.window:
            run = self.box.run(script, start_scene=start, extra=("--offline",), env=env,
                               frame_times=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            trace = run.of_type("frameTime")
        else:
            trace = self.window_run(script, start, env)
        shots = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                shots[name] = f.read()
        return shots, [t["drawnPixels"] for t in trace]

    def window_run(self, script, start, env):
        script_path = os.path.join(self.box.root, "window.txt")
        trace_path = os.path.join(self.box.root, "window.jsonl")
        with open(script_path, "w") as f:
            f.write(script)
        runtime = os.path.join(self.box.root, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="dummy", SDL_RENDER_DRIVER="software")
        env.pop("SDL_VIDEODRIVER", None)
        args = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", harness.BINARY, "--window",
                "--offline", "--frame-times", "--seed", "1", "--clock", str(harness.EPOCH),
                "--script=" + script_path, "--trace=" + trace_path,
                "--documents=" + self.box.documents, "--temp=" + self.box.temp]
        if start:
            args += ["--start-scene", start]
        proc = subprocess.run(args, env=env, capture_output=True, text=True, timeout=300)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        with open(trace_path) as f:
            lines = [json.loads(l) for l in f]
        windows = [l for l in lines if l["type"] == "window"]
        # Composed at 1:1 and scaled: the window is smaller than the logical screen.
        self.assertTrue(windows and windows[0]["pixelHeight"] < 960, windows)
        return [l for l in lines if l["type"] == "frameTime"]

    def test_every_shot_matches_the_full_redraw(self):
        if self.window and (harness.BROWSER or not shutil.which("xvfb-run")):
            self.skipTest("needs xvfb-run and the desktop build")
        pictures = set()
        partial = 0
        for tour, (start, commands, *save) in TOURS.items():
            with self.subTest(tour=tour):
                base = os.path.join(self.box.root, tour)
                skipped, drawn = self.run_tour(start, commands, save[0] if save else {},
                                               os.path.join(base, "skipped"), False)
                full, whole = self.run_tour(start, commands, save[0] if save else {},
                                            os.path.join(base, "full"), True)
                self.assertEqual(sorted(skipped), sorted(full))
                self.assertGreater(len(full), 10)
                differ = [n for n in full if skipped[n] != full[n]]
                self.assertEqual(differ, [], "shots that differ from the full redraw")
                self.assertTrue(all(p == WHOLE for p in whole[1:]), "the reference draws whole")
                partial += sum(1 for p in drawn if 0 < p < WHOLE)
                pictures |= set(full.values())
        # The tours must show things moving, and drawn in part, or they prove nothing.
        self.assertGreater(len(pictures), 50)
        self.assertGreater(partial, 200)


class PartialRedrawInAWindowLooksTheSame(PartialRedrawLooksTheSame):
    window = True


if __name__ == "__main__":
    harness.main()
