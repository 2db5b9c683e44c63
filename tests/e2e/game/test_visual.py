"""How screens are drawn, through the binary's screenshots: screen changes and the board."""
import os

import harness

FRAME_MS = 1000 / 60


def player(**fields):
    save = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "language": "BR",
            "idCategory": 1}
    save.update(fields)
    return save


class ScreenChanges(harness.GameTest):
    def test_a_fade_shows_the_arriving_screen_as_one_picture(self):
        # Back from a match: the category screen fades in over 400 ms (24 frames), in the
        # second half of the fade. Three quarters in, it shows at half opacity over black,
        # so every point of it, plate or hill, is its resting colour times the same share.
        mid = os.path.join(self.box.root, "mid.png")
        rest = os.path.join(self.box.root, "rest.png")
        self.box.write_save(player())
        run = self.box.run("wait 30\nkey back\nwait 18\nshot %s\nwait 60\nshot %s\n" % (mid, rest),
                           start_scene="gamePlay", extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.scenes(), ["gamePlay", "gameCategory"])
        _, _, at_mid = harness.read_png(mid)
        _, _, at_rest = harness.read_png(rest)
        # The top bar, the sign's planks and gauge, the grass, the buttons: not the drifting
        # clouds or the blinking arrows.
        points = [(320, 20), (150, 300), (320, 520), (480, 560), (320, 440), (90, 820),
                  (220, 752), (420, 752), (560, 900)]
        shares = []
        for x, y in points:
            m, r = at_mid(x, y), at_rest(x, y)
            for channel in range(3):
                if r[channel] >= 60:
                    shares.append((m[channel] / r[channel], (x, y), channel))
        self.assertGreater(len(shares), 15)
        low, high = min(s[0] for s in shares), max(s[0] for s in shares)
        self.assertGreater(low, 0.3, shares)
        self.assertLess(high - low, 0.06, shares)


if __name__ == "__main__":
    harness.main()
