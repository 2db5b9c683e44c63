"""The hangman match through the binary: outcomes handed to the result, items, back, keys."""
import os

import harness

# Screen places of the match (logical coordinates).
ITEM_LETTER = (572, 362)
ITEM_WORD = (572, 460)
ITEM_CLOCK = (572, 558)
HELP = (448, 248)
BACK_BUTTON = (52, 46)
KEY_O = (538, 749)  # key 9 of the first row: 352 - 310 + 62 * 8
FIRST_OF_THREE_SLOTS = (257, 660)  # 320 - 94.5 + 31.5

PAST_GUARD = "wait 25\n"  # keys count after 20 frames
CLOSE_WIN = 120  # 2000 ms
CLOSE_LONG = 150  # 2500 ms

OVO = {"BR": [("Ovo", "ovo", ["ovo"]), ("Duas", "duas", ["voo", "ovo"])]}


def save(**fields):
    data = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "idCategory": 1}
    data.update(fields)
    return data


class MatchTest(harness.GameTest):
    def start(self, script, categories=OVO, **fields):
        if self.box.resources is None:
            self.box.fixture_resources(categories)
        self.box.write_save(save(**fields))
        run = self.box.run(script, start_scene="gamePlay", extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def finish(self, run):
        lines = [t for t in run.of_type("scene") if t["name"] == "gameFinish"]
        self.assertEqual(len(lines), 1, run.scenes())
        return lines[0]

    def sounds(self, run, sound_id):
        return [t["frame"] for t in run.of_type("sound") if t["id"] == sound_id]


class Outcomes(MatchTest):
    def test_won_match_hands_its_outcome_after_two_seconds(self):
        # Three ticks go by before the guesses: 57 s remain.
        run = self.start("wait 200\nkey o\nkey v\nwait 140\n")
        line = self.finish(run)
        self.assertEqual(line["params"], {"win": True, "erro": 0, "word": "OVO", "idCategory": 1,
                                          "idSelect": 1, "timer": 57})
        self.assertEqual(line["frame"] - self.sounds(run, "key")[-1], CLOSE_WIN)
        music = run.of_type("music")
        self.assertEqual((music[0]["file"], music[0]["loop"]), ("wheredidmychickengo.mp3", True))
        self.assertIn({"kind": "banner", "position": "top"},
                      [{"kind": a["kind"], "position": a["position"]} for a in run.of_type("ad")])

    def test_six_wrong_letters_lose_after_two_and_a_half_seconds(self):
        run = self.start(PAST_GUARD + "".join(f"key {c}\n" for c in "abcdef") + "wait 170\n")
        line = self.finish(run)
        self.assertEqual((line["params"]["win"], line["params"]["erro"]), (False, 6))
        self.assertEqual(line["params"]["timer"], 0)  # before the first tick
        self.assertEqual(len(self.sounds(run, "key")), 6)
        self.assertEqual(line["frame"] - self.sounds(run, "key")[-1], CLOSE_LONG)

    def test_time_out_loses_with_nothing_left(self):
        run = self.start(PAST_GUARD + "key o\nwait 3800\n")
        line = self.finish(run)
        self.assertEqual(line["params"], {"win": False, "erro": 6, "word": "OVO", "idCategory": 1,
                                          "idSelect": 1, "timer": 0})
        # Built on frame 0: the 60th one-second tick falls on frame 3600, then the long pause.
        self.assertEqual(line["frame"], 3600 + CLOSE_LONG)

    def test_draw_takes_the_unsolved_word_and_a_solved_category_leaves(self):
        solved_first = {"linguagem": {"BR": {"check": [[0], [1, 0]]}}}
        run = self.start(PAST_GUARD + "key o\nkey v\nwait 130\n", idCategory=2, **solved_first)
        self.assertEqual(self.finish(run)["params"]["idSelect"], 2)

        # Nothing left to draw: the match does not hang, it goes back to the categories.
        run = self.start("wait 30\n", linguagem={"BR": {"check": [[1], [0, 0]]}})
        self.assertEqual(run.scenes()[:2], ["gamePlay", "gameCategory"])


class Items(MatchTest):
    def test_reveal_word_wins_after_the_long_pause_and_is_spent(self):
        run = self.start(PAST_GUARD + "key x\nkey y\ntap %d %d\nwait 170\n" % ITEM_WORD)
        line = self.finish(run)
        self.assertEqual((line["params"]["win"], line["params"]["erro"]), (True, 2))
        self.assertEqual(line["frame"] - self.sounds(run, "useItem")[0], CLOSE_LONG)
        self.assertEqual(run.save()["allWord"], 1)  # the result saves the spent item

    def test_reveal_letter_waits_for_a_slot(self):
        script = (PAST_GUARD + "tap %d %d\n" % ITEM_LETTER + "key v\n"  # keys wait for the slot
                  + "tap %d %d\n" % FIRST_OF_THREE_SLOTS + "key v\nwait 130\n")
        run = self.start(script)
        self.assertEqual(len(self.sounds(run, "key")), 1)
        line = self.finish(run)
        self.assertEqual((line["params"]["win"], line["params"]["erro"]), (True, 0))
        self.assertEqual(run.save()["oneWord"], 9)

    def test_ten_more_seconds_adds_to_the_clock_and_holds_keys_briefly(self):
        # Three ticks (57 s left), the item, a key within the guard, one more tick: 66 s.
        script = ("wait 200\ntap %d %d\n" % ITEM_CLOCK + "key o\n"
                  + "wait 60\nkey o\nkey v\nwait 130\n")
        run = self.start(script)
        self.assertEqual(len(self.sounds(run, "key")), 2)
        line = self.finish(run)
        self.assertEqual(line["params"]["timer"], 66)
        self.assertEqual(run.save()["timer"], 0)

    def test_items_with_no_count_do_nothing(self):
        run = self.start(PAST_GUARD + "tap %d %d\nwait 200\n" % ITEM_WORD, allWord=0)
        self.assertEqual(self.sounds(run, "useItem"), [])
        self.assertNotIn("gameFinish", run.scenes())


class LongWords(MatchTest):
    def test_a_slot_of_the_second_row_takes_the_letter_choice(self):
        # 15 letters: rows of 8 and 7 slots 44.1 wide; O is the last of the lower row.
        words = {"BR": [("Longa", "longa", ["abcdefghijklmno"])]}
        script = (PAST_GUARD + "tap %d %d\n" % ITEM_LETTER + "tap 452 679\n"
                  + "".join("key %s\n" % c for c in "abcdefghijklmn") + "wait 130\n")
        run = self.start(script, categories=words)
        self.assertEqual(len(self.sounds(run, "key")), 14)
        line = self.finish(run)
        self.assertEqual((line["params"]["win"], line["params"]["erro"]), (True, 0))

    def test_a_space_is_an_empty_gap(self):
        # "ab ab" puts its space at x 320; "abab" has the gap between two cards there, so
        # the same frame of both shows the bare ground at that point.
        pixels = []
        for word in ("ab ab", "abab"):
            box = harness.Sandbox()
            self.addCleanup(box.cleanup)
            box.fixture_resources({"BR": [("W", "w", [word])]})
            box.write_save(save())
            shot = os.path.join(box.root, "shot.png")
            run = box.run("wait 30\nshot %s\n" % shot, start_scene="gamePlay", extra=("--offline",))
            self.assertEqual(run.returncode, 0, run.stderr)
            pixels.append(harness.read_png(shot)[2](320, 650))
        self.assertEqual(pixels[0], pixels[1])


class LeavingByBack(MatchTest):
    def test_back_before_a_guess_goes_to_the_categories(self):
        for how in ("key back\n", "tap %d %d\n" % BACK_BUTTON):
            run = self.start(PAST_GUARD + how + "wait 30\n")
            self.assertEqual(run.scenes()[:2], ["gamePlay", "gameCategory"], how)
            self.assertTrue(self.sounds(run, "button"), how)
            self.assertTrue(run.of_type("musicStopped") or run.of_type("music")[-1]["file"]
                            != "wheredidmychickengo.mp3", how)

    def test_back_after_a_guess_or_with_the_panel_open_stays(self):
        for how in ("key o\nkey back\n", "tap %d %d\nwait 20\nkey back\n" % HELP,
                    "tap %d %d\ntap %d %d\n" % (KEY_O + BACK_BUTTON)):
            run = self.start(PAST_GUARD + how + "wait 30\n")
            self.assertEqual(run.scenes(), ["gamePlay"], how)

    def test_back_during_the_closing_pause_of_an_untouched_time_out(self):
        run = self.start("wait 3640\nkey back\nwait 30\n")
        self.assertEqual(run.scenes()[:2], ["gamePlay", "gameCategory"])
        self.assertEqual(run.save().get("life", 5), 5)


class Keys(MatchTest):
    def test_letter_keys_act_like_touches_and_wait_for_the_guard(self):
        run = self.start("wait 5\nkey o\n" + PAST_GUARD + "tap %d %d\nkey o\nkey v\nwait 130\n" % KEY_O)
        # The early key did nothing; the touched O and the typed O are one guess.
        self.assertEqual(len(self.sounds(run, "key")), 2)
        self.assertEqual(self.finish(run)["params"]["erro"], 0)


    def test_taps_between_keys_play_nothing(self):
        # Row 2 holds G at x 321 and H at 383; their faces are 56 wide, so 349-355 is a gap.
        # Row 1 (y 749) and row 2 (y 829) are 74 high, leaving 786-792 between them.
        gaps = [("between G and H", 352, 829), ("between T and G", 321, 789),
                ("left of A", 42, 829)]
        for what, x, y in gaps:
            with self.subTest(what):
                run = self.start(PAST_GUARD + "tap %d %d\nwait 5\n" % (x, y))
                self.assertEqual(self.sounds(run, "key"), [])
        run = self.start(PAST_GUARD + "tap 356 829\nwait 5\ntap 348 829\nwait 5\n")
        self.assertEqual(len(self.sounds(run, "key")), 2, "the faces' edges still play H and G")


class ClosingBeat(MatchTest):
    """The board's own beat inside the closing pause, whose length stays the rules'."""

    BEAT_AT = 30  # frames into the pause

    def beat(self, keys):
        shot = os.path.join(self.box.root, "beat.png")
        run = self.start(PAST_GUARD + keys + "wait %d\nshot %s\nwait 160\n" % (self.BEAT_AT, shot))
        return run, harness.read_png(shot)

    @staticmethod
    def count(png, box, test):
        _, _, pixel = png
        x0, y0, x1, y1 = box
        return sum(1 for y in range(y0, y1, 2) for x in range(x0, x1, 2) if test(*pixel(x, y)))

    def test_a_win_lights_the_word_and_bursts_and_a_loss_shows_what_was_missed(self):
        won, won_png = self.beat("key o\nkey v\n")
        lost, lost_png = self.beat("key o\n" + "".join("key %s\n" % c for c in "abcdef"))
        self.assertEqual(self.finish(won)["frame"] - self.sounds(won, "key")[-1], CLOSE_WIN)
        self.assertEqual(self.finish(lost)["frame"] - self.sounds(lost, "key")[-1], CLOSE_LONG)

        gold = lambda r, g, b: r >= 235 and g >= 160 and b <= 120  # nothing dimmed is this bright
        above_word = (150, 500, 500, 615)
        self.assertGreater(self.count(won_png, above_word, gold), 20)
        self.assertEqual(self.count(lost_png, above_word, gold), 0)

        green = lambda r, g, b: g > r + 50 and g > b + 40
        red = lambda r, g, b: r > g + 90 and r > b + 90
        middle_slot, first_slot = (296, 625, 344, 695), (233, 625, 281, 695)  # V and O of OVO
        self.assertGreater(self.count(won_png, middle_slot, green), 10)
        self.assertEqual(self.count(won_png, middle_slot, red), 0)
        self.assertGreater(self.count(lost_png, middle_slot, red), 10)  # never found
        self.assertEqual(self.count(lost_png, first_slot, red), 0)  # found: plain ink


class Streak(MatchTest):
    def test_tenth_win_in_a_row_gives_a_life(self):
        words = ["ovo", "voo", "oov", "vvo", "ovv", "vov", "oovv", "vvoo", "ovov", "vovo", "ooov"]
        one_match = PAST_GUARD + "key o\nkey v\nwait 130\nwait 30\nkey back\nwait 40\n"
        # At level 30 twelve wins make a level, so no level-up screen comes between.
        run = self.start(one_match * 10, categories={"BR": [("Ov", "ov", words)]},
                         linguagem={"BR": {"level": {"id": 30, "count": 0, "destino": 12}}})
        wins = [t for t in run.of_type("scene") if t["name"] == "gameFinish"]
        self.assertEqual(len(wins), 10, run.scenes())
        self.assertTrue(all(w["params"]["win"] for w in wins))
        saved = run.save()
        self.assertEqual(saved["sequenceWin"], 0)
        self.assertEqual(saved["life"], 6)  # above the usual five


if __name__ == "__main__":
    harness.main()
