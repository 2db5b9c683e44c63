"""The match played without touches and heard without looking: arrows, Enter and a gamepad
over the on-screen keyboard, what a screen reader is told, the key marks and reduced motion."""
import json
import os

import harness

# "apple" is the only word: every run knows it.
FRUIT = {"US": [("Fruit", "fruit", ["apple"]), ("City", "city", ["new york"])]}
GUARD = "wait 25\n"  # keys count after 20 frames

# Key centres (row r, key j of k): x = 352 - 31 k + 62 j, y = 749 + 80 r.
KEY_A = (73, 829)
KEY_Z = (135, 909)
MARK = (22, -31)  # a badge's centre from its key's


def save(**fields):
    data = {"languageSelected": "US", "language": "US", "privacyPolicy": True, "version": "",
            "idCategory": 1}
    data.update(fields)
    return data


class AccessTest(harness.GameTest):
    def start(self, script, options=None, categories=FRUIT, **fields):
        if self.box.resources is None:
            self.box.fixture_resources(categories)
        self.box.write_save(save(**fields))
        path = os.path.join(self.box.documents, "accessibility.json")
        if options is not None:
            with open(path, "w", encoding="utf-8") as f:
                json.dump(options, f)
        elif os.path.exists(path):
            os.remove(path)
        run = self.box.run(script, start_scene="gamePlay",
                           extra=("--offline", "--accessibility"))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    @staticmethod
    def told(run, kinds=("polite", "assertive")):
        return [(t["kind"], t["text"]) for t in run.of_type("a11y") if t["kind"] in kinds]

    @staticmethod
    def focus(run):
        return [t["text"] for t in run.of_type("a11y") if t["kind"] == "focus"]

    def shot(self, name):
        return os.path.join(self.box.root, name + ".png")


class KeysAndPad(AccessTest):
    def test_arrows_and_enter_alone_play_a_match_to_its_end(self):
        # The first arrow shows the ring on Q; up and down go to the nearest key of the next
        # row (the left one of two as near), right walks a row, a spent key is passed over.
        script = (GUARD + "key right\n"
                  + "key down\nkey enter\n"                     # A, right; on to S
                  + "key down\nkey enter\n"                     # Z below S, wrong; on to X
                  + "key up\nkey up\nkey enter\n"              # D above X, E above D: right
                  + "key right\n" * 6 + "key enter\n"           # R to P along the row: right
                  + "pad attach\nwait 2\n" + "pad right\nwait 2\n" * 7  # S to L by the d-pad
                  + "pad a\nwait 200\n"                         # L by A: the word is complete
                  + "key enter\nwait 10\n")                     # the result's continue
        run = self.start(script)
        finish = [t for t in run.of_type("scene") if t["name"] == "gameFinish"]
        self.assertEqual(len(finish), 1, run.scenes())
        self.assertEqual((finish[0]["params"]["win"], finish[0]["params"]["erro"]), (True, 1))
        self.assertEqual(run.scenes()[-1], "gameClearCategory", "Enter continues")
        self.assertEqual(len([s for s in run.of_type("sound") if s["id"] == "key"]), 5)
        self.assertEqual(self.focus(run)[:7], ["Q", "A", "S", "Z", "X", "D", "E"])
        # Up to the result's lines; the category-cleared board after it says its own.
        self.assertEqual(self.told(run)[:9], [
            ("polite", "Category: Fruit"),
            ("polite", "5 letters: blank, blank, blank, blank, blank"),
            ("polite", "A is in the word. 5 letters: A, blank, blank, blank, blank"),
            ("polite", "Z is not in the word, 5 misses left. 5 letters: A, blank, blank, blank, blank"),
            ("polite", "E is in the word. 5 letters: A, blank, blank, blank, E"),
            ("polite", "P is in the word. 5 letters: A, P, P, blank, E"),
            ("polite", "L is in the word. 5 letters: A, P, P, L, E"),
            ("assertive", "You won! The word is APPLE."),
            ("polite", "Well done! Wrong letters: 1 of 6. You earned 198 coins!"),
        ])
        screens = [t["text"] for t in run.of_type("a11y") if t["kind"] == "screen"]
        self.assertEqual(screens[:2], ["Match", "Result"])

    def test_the_pad_presses_the_focused_key_never_a_letter_of_its_own(self):
        # A is "enter" and B is "back": A on Q guesses Q, not A; B before any guess leaves
        # only once nothing was guessed, so it stays here.
        run = self.start("pad attach\n" + GUARD + "pad a\nwait 3\npad b\nwait 30\n")
        self.assertEqual(self.told(run)[2][1],
                         "Q is not in the word, 5 misses left. 5 letters: blank, blank, blank, "
                         "blank, blank")
        self.assertEqual(run.scenes(), ["gamePlay"])
        run = self.start("pad attach\n" + GUARD + "pad b\nwait 30\n")
        self.assertEqual(run.scenes()[:2], ["gamePlay", "gameCategory"])

    def test_start_opens_and_closes_the_hints(self):
        run = self.start("pad attach\n" + GUARD + "pad start\nwait 130\npad start\nwait 3\n"
                         "key a\nwait 2\n")
        self.assertEqual(len([s for s in run.of_type("sound") if s["id"] == "itemClock"]), 2)
        hints = harness.translation("US")["gamePlay"]
        self.assertIn(("polite", "%s. %s %s %s" % (hints["titulo"], hints["letra"],
                                                   hints["palavra"], hints["tempo"])),
                      self.told(run))
        # The panel takes the focus on its close button and gives it back to the key.
        self.assertEqual(self.focus(run), ["Q", "Close", "Q"])
        self.assertIn(("polite", "A is in the word. 5 letters: A, blank, blank, blank, blank"),
                      self.told(run))

    def test_the_letter_hint_takes_its_slot_from_the_arrows(self):
        # Up from Q: back, then the items from the bottom one up.
        script = (GUARD + "key up\n" * 5 + "key enter\nwait 2\nkey right\nkey enter\nwait 2\n")
        run = self.start(script)
        self.assertEqual(self.focus(run)[-4:],
                         ["Reveal a letter", "Square 1", "Square 2", "Reveal a letter"])
        self.assertEqual(self.told(run)[-2:], [
            ("polite", "Choose a square to reveal its letter."),
            ("polite", "P is in the word. 5 letters: blank, P, P, blank, blank")])

    def test_spaces_the_clock_and_a_time_out_are_said(self):
        run = self.start(GUARD + "key n\nwait 3700\n", idCategory=2)
        told = self.told(run)
        self.assertEqual(told[1], ("polite", "7 letters: blank, blank, blank, space, blank, "
                                             "blank, blank, blank"))
        self.assertEqual(told[2], ("polite", "N is in the word. 7 letters: N, blank, blank, space, "
                                             "blank, blank, blank, blank"))
        self.assertEqual([t for k, t in told if t.endswith("seconds left")],
                         ["50 seconds left", "40 seconds left", "30 seconds left",
                          "20 seconds left", "10 seconds left"])
        self.assertIn(("assertive", "Time is up. The word was NEW YORK."), told)

    def test_a_lost_match_says_the_word_in_every_language(self):
        for code in ("BR", "ES", "FR", "IT", "US"):
            with self.subTest(code):
                box = harness.Sandbox()
                self.addCleanup(box.cleanup)
                box.fixture_resources({code: [("W", "w", ["ab"])]})
                box.write_save(save(languageSelected=code, language=code))
                run = box.run(GUARD + "".join("key %s\n" % k for k in "cdefgh") + "wait 5\n",
                              start_scene="gamePlay", extra=("--offline", "--accessibility"))
                texts = harness.translation(code)["gamePlay"]["voz"]
                told = self.told(run)
                self.assertEqual(told[-1], ("assertive",
                                            texts["perdeu"].replace("<@WORD>", "AB")))
                blank = texts["vazio"]
                self.assertEqual(told[-3][1], texts["erro1"].replace("<@LETTER>", "G") + " "
                                 + texts["letras"].replace("<@N>", "2") + ": %s, %s" % (blank, blank))
                # The last miss leaves the word to the result.
                self.assertEqual(told[-2][1], texts["erro0"].replace("<@LETTER>", "H"))
                self.assertEqual(told[1][1], texts["letras"].replace("<@N>", "2")
                                 + ": %s, %s" % (blank, blank))


class KeyMarks(AccessTest):
    def test_marks_sit_on_the_right_and_wrong_keys_only_with_the_option(self):
        script = GUARD + "key a\nkey z\nwait 5\nshot %s\n"
        self.start(script % self.shot("off"))
        self.start(script % self.shot("on"), options={"keyMarks": True})
        self.start(script % self.shot("none"), options={})
        w, h, off = harness.read_png(self.shot("off"))
        _, _, on = harness.read_png(self.shot("on"))
        _, _, none = harness.read_png(self.shot("none"))
        badges = [(x + MARK[0], y + MARK[1]) for x, y in (KEY_A, KEY_Z)]

        def inside(x, y):
            return any(abs(x - bx) <= 13 and abs(y - by) <= 13 for bx, by in badges)

        changed, outside = 0, []
        for y in range(680, h):
            for x in range(w):
                if on(x, y) != off(x, y):
                    changed += 1
                    if not inside(x, y):
                        outside.append((x, y))
                self.assertEqual(none(x, y), off(x, y), "options left off look as no file")
        self.assertGreater(changed, 300)
        self.assertEqual(outside[:5], [], "only the two badges differ")

        def count(centre, test):
            cx, cy = centre
            return sum(1 for y in range(cy - 10, cy + 11) for x in range(cx - 10, cx + 11)
                       if test(on(x, y)))

        def green(p):
            return p[1] > 110 and p[1] > p[0] + 50 and p[1] > p[2] + 50

        def red(p):
            return p[0] > 150 and p[0] > p[1] + 90 and p[0] > p[2] + 80

        def white(p):
            return min(p) > 225

        tick, cross = badges
        self.assertGreater(count(tick, green), 100)
        self.assertEqual(count(tick, red), 0)
        self.assertGreater(count(cross, red), 100)
        self.assertGreater(count(tick, white), 15)
        self.assertGreater(count(cross, white), 15)


class ReducedMotion(AccessTest):
    def pair(self, options, script):
        """Two shots of one run, taken where `script` puts them."""
        self.start(script.format(a=self.shot("a"), b=self.shot("b")), options=options)
        _, _, a = harness.read_png(self.shot("a"))
        _, _, b = harness.read_png(self.shot("b"))
        return a, b

    def differing(self, a, b, box):
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if a(x, y) != b(x, y))

    def test_a_miss_leaves_the_figure_still(self):
        # Two shots a third of a second apart after a miss, inside one second of the clock.
        script = GUARD + "key z\nwait 5\nshot {a}\nwait 20\nshot {b}\n"
        figure = (100, 200, 380, 600)
        a, b = self.pair(None, script)
        self.assertGreater(self.differing(a, b, figure), 50, "the figure sways by default")
        a, b = self.pair({"reducedMotion": True}, script)
        self.assertEqual(self.differing(a, b, (0, 0, 640, 960)), 0)

    def test_the_end_beats_stand_still_and_keep_their_time(self):
        win = GUARD + "key z\nkey a\nkey p\nkey l\nkey e\nwait 40\nshot {a}\nwait 20\nshot {b}\n"
        a, b = self.pair(None, win)
        self.assertGreater(self.differing(a, b, (0, 200, 640, 720)), 50, "bursts by default")
        a, b = self.pair({"reducedMotion": True}, win)
        self.assertEqual(self.differing(a, b, (0, 0, 640, 960)), 0)
        run = self.start(GUARD + "key z\nkey a\nkey p\nkey l\nkey e\nwait 130\n",
                         options={"reducedMotion": True})
        finish = [t for t in run.of_type("scene") if t["name"] == "gameFinish"]
        sound = [t for t in run.of_type("sound") if t["id"] == "key"][-1]
        self.assertEqual(finish[0]["frame"] - sound["frame"], 120, "the pause is the rules'")

        # The clock of a time-out rings by default, not with reduced motion.
        clock = (500, 190, 620, 310)
        timeout = GUARD + "key z\nwait 3580\nshot {a}\nwait 4\nshot {b}\n"
        a, b = self.pair(None, timeout)
        self.assertGreater(self.differing(a, b, clock), 10)
        a, b = self.pair({"reducedMotion": True}, timeout)
        self.assertEqual(self.differing(a, b, clock), 0)


if __name__ == "__main__":
    harness.main()
