"""The mini game through the binary: a whole race, the lobby's prize, abandoning, leaving."""
import os

import harness

LOBBY = "gameMiniPuzzleOpen"
RACE = "gameMiniPuzzle"
BACK_BUTTON = (52, 46)
PLAY_BUTTON = (320, 876)

PAST_GUARD = "wait 25\n"  # keys count after 20 frames
NEXT_WORD = "wait 165\n"  # 2600 ms and a little
LOSE_WORD = "".join(f"key {c}\n" for c in "cdefgh") + NEXT_WORD

# One word only, so every draw is known; the empty list must never be drawn from.
WORDS = {code: [("Letras", "letras", ["ab"]), ("Vazia", "vazia", [])] for code in ("BR", "ES", "US")}


def green(rgb):
    r, g, b = rgb
    return g > 150 and r < 130 and b < 110


def save(**fields):
    data = {"languageSelected": "BR", "privacyPolicy": True, "version": ""}
    data.update(fields)
    return data


class MiniGameTest(harness.GameTest):
    def start(self, script, scene, online=False, **fields):
        if self.box.resources is None:
            self.box.fixture_resources(WORDS)
        self.box.write_save(save(**fields))
        return self.go(script, scene, online)

    def go(self, script, scene, online=False):
        run = self.box.run(script, start_scene=scene,
                           extra=("--online",) if online else ("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def sounds(self, run, sound_id):
        return [t["frame"] for t in run.of_type("sound") if t["id"] == sound_id]


class WholeRace(MiniGameTest):
    def test_race_to_its_end_records_distance_and_pays_coins(self):
        # One solved word (2 + 2 + 10 km, 2 coins), four words lost by letters, one timed out.
        script = (PAST_GUARD + "key a\nkey b\n" + NEXT_WORD + LOSE_WORD * 4 +
                  "wait 3560\n" + NEXT_WORD + "wait 30\n")
        run = self.start(script, RACE, kmPercorrido=10, kmPercorridoUltimoJogo=3, money=100)
        self.assertEqual(run.scenes(), [RACE, LOBBY])
        data = run.save()
        self.assertEqual((data["kmPercorrido"], data["kmPercorridoUltimoJogo"]), (14, 14))
        self.assertEqual(data["money"], 102)
        self.assertEqual(data["selected"], "Letras")
        self.assertEqual(data["lastCheckPoint"], 0)  # 14 km reach no checkpoint
        events = run.events()
        self.assertIn((RACE, "MiniGame-01 : NEW RECORD", "14"), events)
        self.assertIn(("gameMiniPuzzleClose", "KMs", "14"), events)
        self.assertNotIn((RACE, "ADS", "INTERSTITIAL"), events)  # offline: no ad turn
        self.assertEqual(len(self.sounds(run, "soundAcerto")), 1)
        self.assertEqual(len(self.sounds(run, "soundErro")), 5)
        music = [(m["file"], m["loop"]) for m in run.of_type("music")]
        self.assertEqual(music, [("minGame01.mp3", True), ("The-8-Bit-Digger.mp3", True)])
        self.assertIn({"kind": "banner", "position": "top"},
                      [{"kind": a["kind"], "position": a["position"]} for a in run.of_type("ad")])

    def test_untouched_words_time_out_59_seconds_after_they_appear(self):
        # The first word appears on frame 0 with 59 in the circle; the next follows 2600 ms
        # (156 frames) after the first times out.
        run = self.start("wait 7300\n", RACE)
        self.assertEqual(self.sounds(run, "soundErro"), [3540, 3540 + 156 + 3540])

    def test_a_shorter_run_keeps_the_best_and_online_the_end_offers_an_ad(self):
        run = self.start(PAST_GUARD + LOSE_WORD * 5 + "wait 30\n", RACE, online=True,
                         kmPercorrido=250, kmPercorridoUltimoJogo=40, lastCheckPoint=2)
        data = run.save()
        self.assertEqual((data["kmPercorrido"], data["kmPercorridoUltimoJogo"]), (250, 0))
        events = run.events()
        self.assertFalse([e for e in events if e[1] == "MiniGame-01 : NEW RECORD"])
        self.assertIn(("gameMiniPuzzleClose", "KMs", "0"), events)
        self.assertIn((RACE, "ADS", "INTERSTITIAL"), events)
        self.assertIn(run.scenes()[1], (LOBBY, "showBannerZarn"))

    def test_keys_of_the_first_twenty_frames_are_ignored(self):
        run = self.start("wait 2\nkey a\nkey b\nwait 200\n", RACE)
        self.assertEqual(self.sounds(run, "key"), [])
        self.assertEqual(run.save()["money"], 200)


class Abandon(MiniGameTest):
    def test_the_question_keeps_its_fixed_buttons_in_every_language(self):
        for code in ("BR", "ES", "US"):
            with self.subTest(language=code):
                run = self.start(PAST_GUARD + "key back\nwait 5\n", RACE, language=code,
                                 languageSelected=code)
                alerts = run.of_type("alert")
                self.assertEqual([(a["title"], a["buttons"]) for a in alerts],
                                 [(harness.translation(code)[RACE]["alerta"], ["OK", "CANCELAR"])])

    def test_cancel_resumes_and_ok_leaves_without_recording(self):
        script = (PAST_GUARD + "key a\nkey back\nwait 5\nanswer 2\nwait 5\n"
                  "key b\nwait 5\nkey back\nwait 5\nanswer 1\nwait 40\n")
        run = self.start(script, RACE, kmPercorrido=40, kmPercorridoUltimoJogo=30, money=100)
        alerts = run.of_type("alert")
        self.assertEqual(len(alerts), 2)
        self.assertEqual(alerts[0]["buttons"], ["OK", "CANCELAR"])
        self.assertEqual(alerts[0]["title"], "Sair da corrida?")
        self.assertEqual(run.scenes(), [RACE, LOBBY])
        self.assertIn((RACE, "MiniGame-01", "ABANDONED"), run.events())
        # The word solved between the two confirmations keeps its coins; no distance is kept.
        data = run.save()
        self.assertEqual(data["money"], 102)
        self.assertEqual((data["kmPercorrido"], data["kmPercorridoUltimoJogo"]), (40, 30))
        self.assertFalse([e for e in run.events() if e[0] == "gameMiniPuzzleClose"])


class Lobby(MiniGameTest):
    def test_checkpoint_prize_is_paid_once(self):
        run = self.start("wait 10\nanswer 1\nwait 10\n", LOBBY, kmPercorrido=350, money=200)
        alerts = run.of_type("alert")
        self.assertEqual(len(alerts), 1)
        self.assertEqual((alerts[0]["title"], alerts[0]["buttons"]), ("", ["OK"]))
        self.assertIn("150", alerts[0]["message"])
        self.assertNotIn("<@PRIZE>", alerts[0]["message"])
        self.assertEqual(len(self.sounds(run, "coin")), 1)  # at the answer
        data = run.save()
        self.assertEqual((data["money"], data["lastCheckPoint"]), (350, 3))

        again = self.go("wait 20\n", LOBBY)
        self.assertEqual(again.of_type("alert"), [])
        self.assertEqual(again.save()["money"], 350)

    def test_new_player_gets_no_prize(self):
        run = self.start("wait 20\n", LOBBY)
        self.assertEqual(run.of_type("alert"), [])
        self.assertEqual(run.save()["lastCheckPoint"], 0)
        self.assertEqual([m["file"] for m in run.of_type("music")], ["The-8-Bit-Digger.mp3"])

    def test_the_bar_is_green_up_to_the_last_green_flag(self):
        # The line starts 235 left of the bar's centre, one length per flag reached.
        left, y = 320 - 235, 650
        for km, length in ((60, 0), (350, 125), (999, 400), (1000, 470)):
            with self.subTest(km=km):
                shot = os.path.join(self.box.root, "lobby-%d.png" % km)
                self.start("wait 20\nshot %s\nwait 2\n" % shot, LOBBY, kmPercorrido=km,
                           lastCheckPoint=km // 100)  # no prize alert over the bar
                _, _, pixel = harness.read_png(shot)
                if length:
                    self.assertTrue(green(pixel(left + 4, y)))
                    self.assertTrue(green(pixel(left + length - 4, y)))
                self.assertFalse(green(pixel(left + length + 6, y)))

    def test_controls_lead_to_the_title_or_the_race(self):
        cases = [
            (f"wait 10\ntap {BACK_BUTTON[0]} {BACK_BUTTON[1]}\nwait 40\n", "gameTitle",
             (LOBBY, "Click", "BTTitle")),
            ("wait 10\nkey back\nwait 40\n", "gameTitle", (LOBBY, "Click", "BTTitle")),
            (f"wait 10\ntap {PLAY_BUTTON[0]} {PLAY_BUTTON[1]}\nwait 40\n", RACE,
             (LOBBY, "Play MiniGame", "01")),
        ]
        for script, scene, event in cases:
            with self.subTest(scene=scene, script=script):
                run = self.start(script, LOBBY)
                self.assertEqual(run.scenes()[:2], [LOBBY, scene])
                self.assertIn(event, run.events())
                self.assertTrue(self.sounds(run, "button"))


if __name__ == "__main__":
    harness.main()
