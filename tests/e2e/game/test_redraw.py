"""Frames in which nothing changed are not drawn again: a tour of the screens, shot every few
frames, must give the same pictures as the same run with every frame drawn whole.

A shot is the picture last drawn, so a change the display tree failed to report shows up as
a stale shot here. The runs are deterministic (seed, virtual clock), so the PNG files are
compared byte for byte.
"""
import os

import harness

SAVE = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "language": "BR",
        "timerRecover": harness.EPOCH, "countRating": 0, "gameRated": True}

# Start-up through the splash, its fade and the title with its clouds; then the category
# screen (page slide by arrow, a drag, an alert on a locked sign), a match with a few keys,
# an item and the back key, the settings (a still screen changed only by taps) and the
# statistics screen.
TOURS = {
    "front": (None, ["wait 330"]),
    "category": ("gameCategory", [
        "wait 30", "tap 598 420", "wait 40", "drag 500 300 200 300 12", "wait 40",
        "tap 200 300", "wait 20", "answer 2", "wait 20", "tap 42 420", "wait 40",
        "tap 200 300", "wait 60"]),
    "match": ("gamePlay", [
        "wait 30", "key a", "wait 8", "key e", "wait 8", "key o", "wait 8", "tap 572 362",
        "wait 20", "key z", "wait 30", "key back", "wait 40"]),
    # A still screen: only the taps change it (sound and music off and on, the reminder box).
    "menus": ("gameSettings", ["wait 60", "tap 220 630", "wait 9", "tap 420 630", "wait 9",
                               "tap 220 630", "wait 9", "tap 100 755", "wait 9", "answer 2",
                               "wait 9", "key back", "wait 60"]),
    "status": ("gameStatus", ["wait 80"]),
}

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


class SkippedFramesLookTheSame(harness.GameTest):
    def run_tour(self, start, commands, folder, full):
        self.box.write_save(SAVE)
        if full:
            os.environ["QUENDO_FULL_REDRAW"] = "1"
        try:
            run = self.box.run(script_with_shots(commands, folder), start_scene=start,
                               extra=("--offline",))
        finally:
            os.environ.pop("QUENDO_FULL_REDRAW", None)
        self.assertEqual(run.returncode, 0, run.stderr)
        shots = {}
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                shots[name] = f.read()
        return shots

    def test_every_shot_matches_the_full_redraw(self):
        pictures = set()
        for tour, (start, commands) in TOURS.items():
            with self.subTest(tour=tour):
                skipped = self.run_tour(start, commands,
                                        os.path.join(self.box.root, tour, "skipped"), False)
                full = self.run_tour(start, commands,
                                     os.path.join(self.box.root, tour, "full"), True)
                self.assertEqual(sorted(skipped), sorted(full))
                self.assertGreater(len(full), 10)
                differ = [n for n in full if skipped[n] != full[n]]
                self.assertEqual(differ, [], "shots that differ from the full redraw")
                pictures |= set(full.values())
        # The tours must show things moving, or they prove nothing.
        self.assertGreater(len(pictures), 50)


if __name__ == "__main__":
    harness.main()
