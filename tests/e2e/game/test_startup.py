"""Start-up, the save file, the version test and the splash's routing, through the binary."""
import json
import os

import harness
import test_front2

SPLASH_AND_ROUTE = "wait 260\n"  # the splash routes 4 s after it is built


def seasoned_save(**fields):
    """A save of a player who chose a language and accepted the policy."""
    save = {"languageSelected": "BR", "privacyPolicy": True, "version": ""}
    save.update(fields)
    return save


class FreshAndSecondStart(harness.GameTest):
    def test_first_run_writes_defaults_and_counts_the_start(self):
        run = self.box.run(SPLASH_AND_ROUTE)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.scenes()[:2], ["gameSplash", "gameLanguageSelector"])
        self.assertIn(("START GAME", "", ""), run.events())
        save = run.save()
        self.assertEqual(save["version"], "")
        self.assertIn(save["gameExibitionBannerShow"], (2, 3, 4))
        self.assertEqual(save["gameExibitionBannerCounter"], 0)
        self.assertEqual(save["countRating"], 1)
        self.assertTrue(save["linkToRating"].startswith("https://"))
        self.assertEqual(save["music"], 200)
        self.assertEqual(len(save["translate"]), 5)
        self.assertTrue(os.path.exists(os.path.join(self.box.documents, "SpecialKeys.json")))

    def test_second_start_keeps_version_and_counts_again(self):
        self.box.run("wait 5\n")
        first = self.box.run("wait 5\n").save()
        self.assertEqual(first["countRating"], 2)
        self.assertEqual(first["version"], "")

    def test_unrestored_fields_come_back_to_defaults(self):
        self.box.write_save(seasoned_save(sequenceWin=7, maxLife=9, money=321,
                                          zarnBanner={"count": 2, "scene": "gamePlay"}))
        save = self.box.run("wait 5\n").save()
        self.assertEqual(save["sequenceWin"], 0)
        self.assertEqual(save["maxLife"], 5)
        self.assertEqual(save["money"], 321)
        self.assertEqual(save["zarnBanner"]["count"], 2)
        self.assertEqual(save["zarnBanner"]["scene"], "")


class DamagedAndNewerSaves(harness.GameTest):
    def test_unreadable_save_is_kept_aside(self):
        path = os.path.join(self.box.documents, "GameData.json")
        with open(path, "w") as f:
            f.write("{ not json")
        run = self.box.run("wait 5\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        aside = [n for n in os.listdir(self.box.documents) if n.startswith("GameData.json.")]
        self.assertEqual(len(aside), 1, os.listdir(self.box.documents))
        with open(os.path.join(self.box.documents, aside[0])) as f:
            self.assertEqual(f.read(), "{ not json")
        self.assertEqual(run.save()["money"], 200)

    def test_newer_version_stops_and_touches_nothing(self):
        self.box.write_save(seasoned_save(version="3.10", money=5))
        path = os.path.join(self.box.documents, "GameData.json")
        before = open(path, "rb").read()
        run = self.box.run("wait 5\nanswer 1\nwait 5\n", platform="android")
        self.assertNotEqual(run.returncode, 0)
        self.assertIn("Error incorret version\n Old version V3.10\n Current version V3.8",
                      run.stderr)
        self.assertEqual(open(path, "rb").read(), before)
        self.assertNotIn("gameSplash", run.scenes())

    def test_older_version_is_brought_up(self):
        self.box.write_save(seasoned_save(version="3.7"))
        save = self.box.run("wait 5\n", platform="android").save()
        self.assertEqual(save["version"], "3.8")


class SplashRouting(harness.GameTest):
    ROWS = [
        ("no language", {"languageSelected": ""}, "gameLanguageSelector"),
        ("policy not accepted", {"privacyPolicy": False}, "gamePrivacityPolice"),
        ("rating due", {"countRating": 4, "maxCountRating": 5}, "goToRating"),
        ("rating already given", {"countRating": 4, "gameRated": True}, "gameTitle"),
        ("rating past its start", {"countRating": 5, "maxCountRating": 5}, "gameTitle"),
        ("otherwise", {}, "gameTitle"),
    ]

    def test_each_row(self):
        for name, fields, expected in self.ROWS:
            with self.subTest(name):
                box = harness.Sandbox()
                try:
                    box.write_save(seasoned_save(**fields))
                    run = box.run(SPLASH_AND_ROUTE)
                    self.assertEqual(run.scenes()[:2], ["gameSplash", expected])
                    route = [t for t in run.trace if t["type"] in ("scene", "error")][1]
                    self.assertGreaterEqual(route["frame"], 239)
                finally:
                    box.cleanup()

    def test_launch_from_a_notification(self):
        self.box.write_save(seasoned_save())
        payload = json.dumps({"action": "getCoins", "value": 500})
        # Start-up marks the save before the splash decides (the reward screen clears it).
        early = self.box.run("wait 5\n", extra=["--launch-notification", payload])
        self.assertTrue(early.save()["hasNotification"])
        run = self.box.run(SPLASH_AND_ROUTE, extra=["--launch-notification", payload])
        self.assertEqual(run.scenes()[:2], ["gameSplash", "gameShowNotification"])
        # The flag is never carried to the next start.
        self.assertFalse(self.box.run("wait 5\n").save()["hasNotification"])

    def test_first_run_screen_wins_over_a_notification(self):
        run = self.box.run(SPLASH_AND_ROUTE, extra=["--launch-notification", '{"action":"2words","value":2}'])
        self.assertEqual(run.scenes()[:2], ["gameSplash", "gameLanguageSelector"])


class PhoneReminders(harness.GameTest):
    def notifications(self, run):
        return [(n["payload"]["action"], n["fireAt"]) for n in run.of_type("notification")]

    def test_full_lives_plan_two_reminders(self):
        self.box.write_save(seasoned_save())
        run = self.box.run("wait 5\n", platform="android")
        self.assertEqual(len(run.of_type("notificationsCancelled")), 1)
        # 2026-03-02 12:00 UTC plus one and three days.
        self.assertEqual(self.notifications(run), [("2words", "2026-03-03T12:00:00Z"),
                                                   ("getCoins", "2026-03-05T12:00:00Z")])

    def test_a_missing_life_adds_the_lives_reminder(self):
        self.box.write_save(seasoned_save(life=3, timerRecover=harness.EPOCH - 60))
        run = self.box.run("wait 5\n", platform="android")
        self.assertEqual(self.notifications(run)[0], ("restoreLifes", "2026-03-02T20:00:00Z"))

    def test_desktop_plans_nothing(self):
        run = self.box.run("wait 5\n")
        self.assertEqual(run.of_type("notification"), [])

    def test_reminders_switched_off(self):
        self.box.write_save(seasoned_save(notificationIsActive=False))
        run = self.box.run("wait 5\n", platform="ios")
        self.assertEqual(run.of_type("notification") + run.of_type("notificationsCancelled"), [])


class PhoneAdNetworks(harness.GameTest):
    def test_networks_start_with_the_child_directed_settings(self):
        # (platform, video game id, banner unit, test switch sent with the banner request)
        cases = [("android", "3951023", "ca-app-pub-5577001123456789/1000000001", {"testMode": False}),
                 ("ios", "3951022", "ca-app-pub-5577001123456789/2000000002", {})]
        for platform, game_id, unit, switch in cases:
            with self.subTest(platform):
                run = self.box.run("wait 5\n", platform=platform)
                # Each network's own lines, in order; the two networks answer independently.
                ads = {}
                for t in run.of_type("ad"):
                    if t["outcome"] in ("init", "load", "consent"):
                        ads.setdefault(t.pop("kind"), []).append(
                            {k: v for k, v in t.items() if k not in ("type", "frame", "position")})
                self.assertEqual(ads["videoNetwork"], [
                    {"outcome": "init", "gameId": game_id, "testMode": False, "privacyMode": "mixed"},
                    {"outcome": "consent", "hasUserConsent": True}])
                self.assertEqual(ads["banner"], [
                    {"outcome": "init", "testMode": False, "videoAdVolume": 0.1},
                    {"outcome": "load", "adUnitId": unit, "childSafe": True,
                     "designedForFamilies": True, "hasUserConsent": False, **switch}])


class SplashStartWork(harness.GameTest):
    def test_start_event_comes_before_the_reminders_and_the_life_check(self):
        # Two whole intervals have gone by, so the life check brings lives back and saves.
        self.box.write_save(seasoned_save(life=3, timerRecover=harness.EPOCH - 2 * 720))
        run = self.box.run("wait 5\n", platform="android")
        lines = run.trace[[t["type"] for t in run.trace].index("scene"):]
        kinds = [("event", t["category"]) if t["type"] == "event" else (t["type"],) for t in lines]
        start = kinds.index(("event", "START GAME"))
        replan = kinds.index(("notificationsCancelled",))
        self.assertLess(start, replan)
        self.assertIn(("save",), kinds[replan:])  # the life check's, after the reminders
        self.assertEqual(run.save()["life"], 5)


class StartScene(harness.GameTest):
    def test_start_scene_skips_the_splash_but_does_its_work(self):
        run = self.box.run("wait 5\n", start_scene="gameCategory")
        self.assertEqual(run.scenes()[0], "gameCategory")
        self.assertTrue(os.path.exists(os.path.join(self.box.documents, "SpecialKeys.json")))



class AccessibilityAtStart(harness.GameTest):
    def test_the_options_file_sets_the_look_before_the_first_screen(self):
        shot = os.path.join(self.box.root, "title.png")
        script = "wait 60\nlayout\nshot %s\n" % shot
        beside = {}
        for chosen in (False, True):
            if chosen:
                with open(os.path.join(self.box.documents, "accessibility.json"), "w") as f:
                    json.dump({"highContrast": True, "reducedMotion": True}, f)
            self.box.write_save(seasoned_save())
            run = self.box.run(script, start_scene="gameTitle", extra=("--accessibility",))
            with self.subTest(chosen=chosen):
                self.assertEqual([l["on"] for l in run.of_type("highContrast")],
                                 [True] if chosen else [])
                self.assertEqual([l["on"] for l in run.of_type("reducedMotion")],
                                 [True] if chosen else [])
                line = run.of_type("layout")[0]
                i = next(i for i, t in enumerate(line["texts"]) if t.startswith("Tolvane Works"))
                x0, y0, x1, y1 = line["placed"][i]["ink"]
                width, height, pixel = test_front2.read_png(shot)
                beside[chosen] = pixel(int(x0) - 4, int((y0 + y1) / 2))[:3]
        # The meadow beside the maker's line, then the dark plate under it.
        self.assertGreater(beside[False][1], 120, beside)
        self.assertLess(max(beside[True]), 60, beside)

if __name__ == "__main__":
    harness.main()
