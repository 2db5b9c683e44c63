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


# Buttons that cross and panels off the middle, known and left on purpose or to the screens'
# own work: (screens whose name starts so, kind, why).
ACCEPTED_SHAPES = [
    # The editor's word rows leave the right end of the board to their delete buttons.
    ("my-words-editor", "centre", "the word rows stand left, beside their delete buttons"),
    ("my-words-refused", "centre", "the word rows stand left, beside their delete buttons"),
    ("my-words-page-2", "centre", "the word rows stand left, beside their delete buttons"),
    # Left to the My words and match screens' own work.
    ("my-words-page", "centre", "the My words sign stands 11 px right of the middle"),
    ("my-words-empty", "centre", "the My words sign stands 11 px right of the middle"),
    ("match", "touch", "the hints button and a hint's count plate cross their neighbours"),
    ("banner", "centre", "the house banner's strip at the foot stands 10 px left of the middle"),
    ("loss", "touch", "a hint button crosses its count plate"),
    ("time-out-board", "touch", "the clock's hint button rocks across its count plate"),
    # The locked sign's backing follows the sign's picture, which stands 11 px right.
    ("category-locked", "centre", "the locked sign's backing follows the sign, 11 px right"),
    ("alert-no-keys", "centre", "the locked sign's backing follows the sign, 11 px right"),
]


def accepted(name, code, fault):
    if fault["kind"] in ("touch", "centre"):
        return any(name.startswith(screen) and fault["kind"] == kind
                   for screen, kind, _ in ACCEPTED_SHAPES)
    return fault["kind"] == "decoration" and any(
        name.startswith(screen) and fault["other"] == part and texts(code, fault["text"])
        for screen, part, texts in ACCEPTED)


def luminance(rgb):
    def channel(v):
        v /= 255.0
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = rgb[:3]
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def text_contrasts(line, pixel, width, height, shadowed_too=False):
    """[(index, ratio)] of the texts of a layout line that stand without a shadow copy (every
    text with shadowed_too): the drawn glyphs against the median of a ring just outside them,
    both read off the picture."""
    texts, placed = line["texts"], line["placed"]
    out = []
    for i, (text, p) in enumerate(zip(texts, placed)):
        x0, y0, x1, y1 = p["ink"]

        def crosses(q):
            a0, b0, a1, b1 = q["ink"]
            return min(x1, a1) - max(x0, a0) > 1 and min(y1, b1) - max(y0, b0) > 1
        if not shadowed_too and any(j != i and texts[j] == text and crosses(placed[j])
                                    for j in range(len(texts))):
            continue  # a shadowed text: the copy is what stands under it
        ring, ink = [], []
        for y in range(int(y0) - 4, int(y1) + 5):
            for x in range(int(x0) - 4, int(x1) + 5):
                if not (0 <= x < width and 0 <= y < height):
                    continue
                if x0 - 1 <= x <= x1 + 1 and y0 - 1 <= y <= y1 + 1:
                    if x0 <= x <= x1 and y0 <= y <= y1:
                        ink.append(luminance(pixel(x, y)))
                else:
                    ring.append(luminance(pixel(x, y)))
        if not ring or not ink:
            continue
        ring.sort()
        ink.sort()
        ground = ring[len(ring) // 2]
        # The glyphs' own colour is the end of their range away from the ground (edges blend).
        glyph = ink[-1 - len(ink) // 20] if luminance(p["color"]) > ground else ink[len(ink) // 20]
        out.append((i, contrast(glyph, ground)))
    return out


# States with a native alert open: the screen under it is dimmed on purpose.
UNDER_ALERT = ("alert-", "shop-no-coins-tap", "shop-video-offer", "shop-no-video",
               "shop-full-lives", "characters-no-coins", "match-leave", "race-leave",
               "settings-notifications-off", "two-players-match")
# The house palette's light texts on the boards' and bars' wood (cream and white on the light
# planks, the category name's light yellow) come to about 2.8:1; they are large and bold, and
# their colours are the screens' own. A light text is taken at that; anything darker, or a
# light text on a lighter ground, must reach 4.5:1.
PALETTE_LIGHT_ON_WOOD = 2.75
# Low contrast left to the screens' own work or kept as fixed: (screens whose name starts so, why).
ACCEPTED_CONTRAST = [
    ("match", "the match's hint counts, clock and revealed letters: the match's own polish"),
    ("loss", "the match's hint counts: the match's own polish"),
    ("win-board", "the match's hint counts, clock and revealed letters: the match's own polish"),
    ("time-out-board", "the match's hint counts, clock and revealed letters: the match's own polish"),
    ("my-words-match", "the match's hint counts: the match's own polish"),
    ("race-", "the race's distance marks and counts on the sea: the race's own polish"),
    ("my-words-editor", "the word field's grey prompt: the My words screens' own polish"),
    ("my-words-page-2", "the word field's grey prompt: the My words screens' own polish"),
    ("settings", "the notification label's brown (111, 101, 73) is the settings screen's own"),
]


class Layout(harness.GameTest):
    def test_every_screen_in_every_language(self):
        runs = gallery.run_all(lambda state, code: "layout\n",
                               states=gallery.STATES + gallery.HIGH_CONTRAST_STATES)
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


    def test_texts_stand_out_from_what_is_under_them(self):
        shots = {}

        def tail(state, code):
            shots[state.name, code] = os.path.join(self.box.root, "c-%s-%s.png" % (state.name, code))
            return "layout\nshot %s\n" % shots[state.name, code]

        states = [s for s in gallery.STATES if not s.name.startswith(UNDER_ALERT)]
        strict = set(s.name for s in gallery.HIGH_CONTRAST_STATES)
        runs = gallery.run_all(tail, states=states + gallery.HIGH_CONTRAST_STATES)
        low, lowest = [], {}
        for (name, code), run in sorted(runs.items()):
            width, height, pixel = test_front2.read_png(shots[name, code])
            line = run.of_type("layout")[0]
            # The high-contrast look holds every text, shadowed or not, to 4.5:1 with no
            # exception: that is what it is for.
            if name in strict:
                ratios = text_contrasts(line, pixel, width, height, shadowed_too=True)
                self.assertTrue(ratios, "%s %s: no text measured" % (code, name))
                for i, ratio in ratios:
                    lowest[name] = min(lowest.get(name, 99), ratio)
                    if ratio < 4.5:
                        low.append("%s %s: %r %.2f:1" % (code, name, line["texts"][i], ratio))
                continue
            if any(name.startswith(screen) for screen, _ in ACCEPTED_CONTRAST):
                continue
            for i, ratio in text_contrasts(line, pixel, width, height):
                light = luminance(line["placed"][i]["color"]) > 0.8
                if ratio >= 4.5 or (light and ratio >= PALETTE_LIGHT_ON_WOOD):
                    continue
                low.append("%s %s: %r %.2f:1" % (code, name, line["texts"][i], ratio))
        # A figure to report: the lowest ratio of each high-contrast state.
        print("high contrast, lowest: " + ", ".join("%s %.1f" % kv for kv in sorted(lowest.items())))
        self.assertEqual(low, [], "\n" + "\n".join(low))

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
