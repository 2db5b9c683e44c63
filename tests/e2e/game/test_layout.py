"""No text leaves its box or the screen, and no two texts cross, on any screen of the
gallery, in any language, with the longest category names and words of the content."""
import json
import os
import re

import gallery
import harness
import test_front2

# The loader reads the French texts from IT.json and the Italian ones from FR.json.
TABLE = {"BR": "BR", "ES": "ES", "FR": "IT", "IT": "FR", "US": "US"}


def setting_label(code, text):
    return text == harness.translation(code)["gameSettings"]["txtCancelNotification"]


# Texts that stand over a part of the meadow picture where the screen puts them on purpose:
# (screens whose name starts so, the picture's part, which texts).
ACCEPTED = [
    # The title's version sits by the logo, in the sun's rays.
    ("title", "the sun", lambda code, text: text.startswith("V")),
    # The maker's line runs low across the meadow, through its flowers.
    ("title", "a flower", lambda code, text: text.startswith("Tolvane Works ")),
    # The notification label starts beside its box, over a flower.
    ("settings", "a flower", setting_label),
]


def accepted(name, code, fault):
    return fault["kind"] == "decoration" and any(
        name.startswith(screen) and fault["other"] == part and texts(code, fault["text"])
        for screen, part, texts in ACCEPTED)


class Layout(harness.GameTest):
    def test_every_screen_in_every_language(self):
        runs = gallery.run_all(lambda state, code: "layout\n")
        problems = []
        for (name, code), run in sorted(runs.items()):
            lines = run.of_type("layout")
            if run.returncode != 0 or len(lines) != 1:
                problems.append("%s %s: no layout line (exit %d) %s"
                                % (code, name, run.returncode, run.stderr.strip()[-200:]))
                continue
            if not lines[0]["texts"] and name != "splash":
                problems.append("%s %s: no text on screen" % (code, name))
            for f in lines[0]["faults"]:
                if accepted(name, code, f):
                    continue
                problems.append("%s %s: %s %r / %r at %s"
                                % (code, name, f["kind"], f["text"], f["other"], f["box"]))
        self.assertEqual(problems, [], "\n" + "\n".join(problems))


    def test_numbers_keep_their_units_on_the_line(self):
        # A no-break space ties a number to its unit ("100 km"), and French ties "!", "?",
        # ":" and ";" to the word before them.
        loose = re.compile(r"\d [^\W\d_]")
        french = re.compile(r" [!?:;]")
        for code, table in sorted(TABLE.items()):
            with open(os.path.join(harness.SOURCE, "data", "json", "translate",
                                   table + ".json"), encoding="utf-8") as f:
                texts = json.load(f)
            found = [t for t in strings(texts) if loose.search(t) or
                     (code == "FR" and french.search(t))]
            with self.subTest(language=code):
                self.assertEqual(found, [])

    def test_rating_screen_speaks_each_language(self):
        expected = {"BR": ("AVALIAR", "DEPOIS"), "ES": ("VALORAR", "MÁS TARDE"),
                    "FR": ("NOTER", "PLUS TARD"), "IT": ("VOTA", "PIÙ TARDI"),
                    "US": ("RATE", "LATER")}
        states = [s for s in gallery.STATES if s.name == "rating"]
        runs = gallery.run_all(lambda state, code: "layout\n", states=states)
        for (name, code), run in sorted(runs.items()):
            with self.subTest(language=code):
                self.assertEqual(run.of_type("layout")[0]["texts"][1:], list(expected[code]))

    def test_pictures(self):
        # (state, point, colour, why)
        cases = [
            ("privacy-offline", (320, 194), (0, 0, 0), "the black box covers the frame's inset"),
            ("privacy-offline", (320, 799), (0, 0, 0), "the black box covers the frame's inset"),
            ("lobby", (100, 650), (58, 42, 34), "60 km reach no flag: no green on the bar"),
            ("lobby-flags", (206, 650), (86, 178, 72), "three flags: green up to 85 + 125"),
            ("lobby-flags", (216, 650), (58, 42, 34), "three flags: green up to 85 + 125"),
        ]
        names = {c[0] for c in cases}
        shots = {n: os.path.join(self.box.root, n + ".png") for n in names}
        states = [s for s in gallery.STATES if s.name in names]
        gallery.run_all(lambda state, code: "shot %s\n" % shots[state.name], states=states,
                        languages=("US",))
        for name, point, colour, why in cases:
            with self.subTest(state=name, point=point):
                _, _, pixel = test_front2.read_png(shots[name])
                self.assertEqual(pixel(*point), colour, why)

    def test_reward_messages_keep_off_the_signs_rim(self):
        # The sign's dark rims run down x 96..118 and 520..544; a message wider than the
        # light panel paints its white letters over them (the rivets lie lower down).
        rims = [x for x in range(97, 118)] + [x for x in range(521, 544)]
        states = [s for s in gallery.STATES if s.name.startswith("reward-")]
        shots = {}

        def shot(state, code):
            shots[state.name, code] = os.path.join(self.box.root, "%s-%s.png" % (state.name, code))
            return "shot %s\n" % shots[state.name, code]

        gallery.run_all(shot, states=states)
        for (name, code), path in sorted(shots.items()):
            with self.subTest(state=name, language=code):
                _, _, pixel = test_front2.read_png(path)
                white = sum(1 for y in range(500, 620) for x in rims if min(pixel(x, y)) > 230)
                self.assertEqual(white, 0)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)


if __name__ == "__main__":
    harness.main()
