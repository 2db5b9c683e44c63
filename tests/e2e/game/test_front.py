"""The first start, the title screen, the settings and the language selector, through the binary."""
import json
import os

import harness

EPOCH = harness.EPOCH

SPLASH_FRAMES = 240 + 70  # four seconds of logo, then the fade
SETTLED = "wait 30\n"

# Screen points of the controls.
TITLE_BUTTONS = [  # (point, event label, next scene)
    ("535 500", "BTCategory", "gameCategory"),
    ("535 590", "BTMiniGame", "gameMiniPuzzleOpen"),
    ("535 680", "BTSetup", "gameSettings"),
    ("535 838", "BTMyWords", "gameCategory"),
]
SELECTOR_PLATES = {"BR": "320 210", "ES": "320 345", "FR": "320 480", "IT": "320 615",
                   "US": "320 750"}
SETTINGS_PLATES = {"BR": "110 210", "ES": "325 210", "FR": "530 210", "IT": "200 400",
                   "US": "450 400"}
SOUND = "220 630"
MUSIC = "420 630"
NOTIFY_BOX = "100 755"
NOTIFY_LABEL = "250 755"
PERSON = "320 860"
BACK = "50 50"


def texts(code, section):
    path = os.path.join(harness.SOURCE, "data", "json", "translate", code + ".json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)[section]


def player(**fields):
    save = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "language": "BR",
            "timerRecover": EPOCH}
    save.update(fields)
    return save


def clicks(run, scene):
    return [label for cat, action, label in run.events() if cat == scene and action == "Click"]


def scenes_after_start(run, first):
    names = run.scenes()
    return names[names.index(first) + 1:]


class FrontTest(harness.GameTest):
    def play(self, script, start_scene, save=None, **kw):
        self.box.write_save(save if save is not None else player())
        run = self.box.run(script + "wait 3\n", start_scene=start_scene, **kw)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run


class FirstStart(FrontTest):
    def test_splash_leads_to_the_selector_whose_choice_leads_to_the_privacy_screen(self):
        # No save file: a new installation.
        run = self.box.run("wait %d\n" % SPLASH_FRAMES + "key back\nwait 10\n"
                           "tap %s\nwait 10\n" % SELECTOR_PLATES["US"])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.scenes()[:3], ["gameSplash", "gameLanguageSelector",
                                            "gamePrivacityPolice"])
        # The back key neither left the selector nor ended the app.
        quits = run.of_type("quit")
        self.assertTrue(all(q["frame"] > SPLASH_FRAMES + 15 for q in quits))
        save = run.save()
        self.assertEqual((save["language"], save["languageSelected"]), ("US", "US"))
        self.assertIn(("gameLanguageSelector", "Click", "BTLanguage"), run.events())

    def test_every_plate_sets_its_language(self):
        for code, point in SELECTOR_PLATES.items():
            with self.subTest(code=code):
                run = self.play(SETTLED + "tap %s\ntap %s\nwait 5\n" % (point, point),
                                "gameLanguageSelector", save=player(languageSelected=""))
                save = run.save()
                self.assertEqual((save["language"], save["languageSelected"]), (code, code))
                # A second tap during the fade does not choose again.
                self.assertEqual(clicks(run, "gameLanguageSelector"), ["BTLanguage"])
                self.assertEqual(scenes_after_start(run, "gameLanguageSelector"),
                                 ["gamePrivacityPolice"])


class TitleScreen(FrontTest):
    def test_entry_reports_the_view_and_plays_the_title_music(self):
        run = self.play(SETTLED, "gameTitle")
        self.assertEqual([s["name"] for s in run.of_type("screen")], ["gameTitle"])
        music = run.of_type("music")
        self.assertEqual((music[-1]["file"], music[-1]["loop"]), ("titleScreen.mp3", True))

    def test_each_button_acts_at_the_press_and_leaves_once(self):
        for point, label, nxt in TITLE_BUTTONS:
            with self.subTest(label=label):
                # Held without release, then pressed again during the fade.
                run = self.play(SETTLED + "press {0}\nwait 5\nrelease {0}\npress {0}\nwait 2\n"
                                "release {0}\nwait 5\n".format(point), "gameTitle")
                self.assertEqual(clicks(run, "gameTitle"), [label])
                self.assertEqual(scenes_after_start(run, "gameTitle")[:1], [nxt])
                start = run.of_type("screen")[0]["frame"]
                asked = [t for t in run.trace if t["type"] in ("scene", "error")][-1]
                self.assertLess(asked["frame"], start + 35)  # before the release
                self.assertIn("button", [t["id"] for t in run.of_type("sound")])

    def test_back_key_quits_at_once(self):
        run = self.play(SETTLED + "key back\nwait 120\n", "gameTitle")
        quits = run.of_type("quit")
        self.assertEqual(len(quits), 1)
        self.assertLessEqual(quits[0]["frame"], 35)
        self.assertEqual(scenes_after_start(run, "gameTitle"), [])

    def test_test_buttons_are_hidden_in_the_shipped_build(self):
        run = self.play(SETTLED + "tap 95 100\ntap 235 100\ntap 375 100\ntap 515 100\nwait 5\n",
                        "gameTitle")
        self.assertEqual(run.of_type("ad"), [])
        self.assertEqual(run.of_type("notificationsCancelled"), [])
        self.assertEqual(scenes_after_start(run, "gameTitle"), [])

    def test_ios_run_past_every_tracking_request_is_clean(self):
        run = self.play("wait 1000\n", "gameTitle", platform="ios")
        self.assertEqual([t for t in run.trace if t["type"] == "error"], [])


class Settings(FrontTest):
    def test_fresh_switches_read_as_on_and_each_touch_flips_and_saves(self):
        cases = [  # (point, field, labels of three touches)
            (SOUND, "sound", ["BTSound-OFF", "BTSound-ON", "BTSound-OFF"]),
            (MUSIC, "music", ["BTMusic-OFF", "BTMusic-ON", "BTMusic-OFF"]),
        ]
        for point, field, labels in cases:
            with self.subTest(field=field):
                run = self.play(SETTLED + ("tap %s\nwait 3\n" % point) * 3, "gameSettings")
                self.assertEqual(clicks(run, "gameSettings"), labels)
                self.assertIs(run.save()[field], False)
                self.assertEqual(len(run.of_type("save")) - 1, 3)  # one at start-up

    def test_stored_false_reads_as_off(self):
        run = self.play(SETTLED + "tap %s\nwait 3\n" % SOUND, "gameSettings",
                        save=player(sound=False, music=False))
        self.assertEqual(clicks(run, "gameSettings"), ["BTSound-ON"])
        save = run.save()
        self.assertIs(save["sound"], True)
        self.assertIs(save["music"], False)

    def test_notifications_off_asks_first_and_on_does_not(self):
        t = texts("BR", "gameSettings")
        run = self.play(SETTLED + "tap %s\nwait 5\nanswer 2\nwait 5\n" % NOTIFY_BOX
                        + "tap %s\nwait 5\n" % NOTIFY_LABEL, "gameSettings")
        alerts = run.of_type("alert")
        self.assertEqual(len(alerts), 1)  # the label does not react
        self.assertEqual((alerts[0]["title"], alerts[0]["message"], alerts[0]["buttons"]),
                         ("", t["txtCancelAlert"], ["OK", t["txtBtCancel"]]))
        self.assertIs(run.save()["notificationIsActive"], True)

        run = self.play(SETTLED + "tap %s\nwait 5\nanswer 1\nwait 5\n" % NOTIFY_BOX,
                        "gameSettings")
        self.assertIs(run.save()["notificationIsActive"], False)

        run = self.play(SETTLED + "tap %s\nwait 5\n" % NOTIFY_BOX, "gameSettings",
                        save=player(notificationIsActive=False))
        self.assertEqual(run.of_type("alert"), [])
        self.assertIs(run.save()["notificationIsActive"], True)

    def test_language_plate_changes_the_language_and_returns_to_the_title(self):
        for code in ("ES", "BR"):
            with self.subTest(code=code):
                run = self.play(SETTLED + "tap %s\nwait 80\n" % SETTINGS_PLATES[code],
                                "gameSettings")
                save = run.save()
                self.assertEqual((save["language"], save["languageSelected"]), (code, code))
                self.assertEqual(clicks(run, "gameSettings"), ["BTChangeLanguage - " + code])
                self.assertEqual(scenes_after_start(run, "gameSettings"), ["gameTitle"])

    def test_ways_out(self):
        cases = [  # (script, next scene, params)
            ("tap %s\n" % BACK, "gameTitle", {}),
            ("key back\n", "gameTitle", {}),
            ("tap %s\n" % PERSON, "gameShopPerson", {"returnScreen": "gameSettings"}),
        ]
        for script, nxt, params in cases:
            with self.subTest(script=script):
                run = self.play(SETTLED + script + "wait 5\n", "gameSettings")
                self.assertEqual(scenes_after_start(run, "gameSettings"), [nxt])
                asked = [t for t in run.trace if t["type"] in ("scene", "error")][-1]
                if asked["type"] == "scene":
                    self.assertEqual(asked["params"], params)
        self.assertEqual(clicks(run, "gameSettings"), ["BTPersonShop-CONFIG"])



def placed(run):
    """[(text, (x, y), size, (r, g, b), fit box or None)] of the screen's layout line."""
    line = run.of_type("layout")[-1]
    return [(t, tuple(p["at"]), p["size"], tuple(p["color"]), p.get("fit"))
            for t, p in zip(line["texts"], line["placed"])]


BLACK, WHITE = (0, 0, 0), (255, 255, 255)
YELLOW, BROWN = (244, 214, 78), (111, 101, 73)


class Placement(FrontTest):
    def test_title_credit_and_version(self):
        for code in ("BR", "ES", "US"):
            with self.subTest(language=code):
                run = self.play("wait 60\nlayout\n", "gameTitle",
                                player(language=code, languageSelected=code))
                shown = [(at, size, color) for t, at, size, color, _ in placed(run)
                         if t == "Tolvane Works 2026" or t.startswith("V")]
                # Each over its black copy: the credit 2 px right and down, the version 3
                # right and 5 down.
                self.assertEqual(shown, [((322, 922), 60, BLACK), ((320, 920), 60, WHITE),
                                         ((590, 290), 30, BLACK), ((587, 285), 30, WHITE)])

    def test_settings_heading_plates_caption_and_notification_label(self):
        plates = {"Português": 110, "Español": 325, "Français": 530, "Italiano": 200,
                  "English": 450}
        for code in ("BR", "ES", "US"):
            with self.subTest(language=code):
                words = harness.translation(code)["gameSettings"]
                run = self.play(SETTLED + "layout\n", "gameSettings",
                                player(language=code, languageSelected=code))
                shown = placed(run)

                def of(text):
                    return [(at, size, color) for t, at, size, color, _ in shown if t == text]

                # Black over a yellow copy 3 px right and 5 px up.
                self.assertEqual(of(words["titulo"]), [((323, 45), 60, YELLOW),
                                                       ((320, 50), 60, BLACK)])
                self.assertEqual(of(words["person"]), [((323, 855), 45, YELLOW),
                                                       ((320, 860), 45, BLACK)])
                # 30 px right of and 26 px above the box's centre (100, 755).
                self.assertEqual(of(words["txtCancelNotification"]), [((130, 729), 45, BROWN)])
                # Plates 40 % of the 520 px picture wide, each caption 40 px under its centre.
                for caption, x in plates.items():
                    boxes = [(at, size, fit) for t, at, size, _, fit in shown
                             if t == caption and fit]
                    self.assertEqual(len(boxes), 1, caption)
                    at, size, fit = boxes[0]
                    self.assertEqual((at[0], size), (x, 45), caption)
                    self.assertEqual(((fit[0] + fit[2]) / 2, fit[2] - fit[0]), (x, 208), caption)


if __name__ == "__main__":
    harness.main()
