"""The category browser and the statistics screen, through the binary with tiny categories."""
import harness

EPOCH = harness.EPOCH
PAGE = 640

# Four categories; by default only the first is open.
CATEGORIES = {"BR": [
    ("animais", "animais", ["gato", "rato", "boi"]),
    ("frutas", "frutas", ["uva", "kiwi"]),
    ("legumes", "legumes", ["nabo", "alho"]),
    ("cores", "cores", ["azul", "rosa"]),
]}
SIZES = [3, 2, 2, 2]

# Screen points of the controls.
SIGN = "200 300"         # on the sign, clear of the padlock and the pictures on it
PADLOCK = "320 445"
FORWARD = "598 466"
BACKWARD = "42 466"
BACK = "48 48"
LIVES = "325 48"
KEY = "500 48"
SHOP = "420 752"
STATS = "220 752"
STAR = "215 880"

SETTLED = "wait 30\n"  # past the 21-frame tap guard
# Leaving saves; a run that just ends does not (the game is gone when the engine quits).
LEAVE = "tap %s\nwait 5\n" % STATS


def record(block=None, check=None, trophies=None, statistic=None, level=None):
    block = block if block is not None else [False, True, True, True]
    return {"BR": {
        "block": block,
        "check": check or [[0] * n for n in SIZES],
        "textTrofeu": trophies or [0] * len(SIZES),
        "statistic": statistic or [{"acertos": 0, "erros": 0} for _ in SIZES],
        "level": level or {"id": 0, "count": 0, "destino": 5},
    }}


def player(**fields):
    save = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "language": "BR",
            "timerRecover": EPOCH}
    lang = fields.pop("linguagem", None)
    save["linguagem"] = lang or record()
    save.update(fields)
    return save


def clicks(run):
    return [label for cat, action, label in run.events() if cat == "gameCategory" and action == "Click"]


def sounds(run):
    return [t["id"] for t in run.of_type("sound")]


class CategoryTest(harness.GameTest):
    def setUp(self):
        super().setUp()
        self.box.fixture_resources(CATEGORIES)

    def play(self, script, save=None, **kw):
        self.box.write_save(save or player())
        run = self.box.run(script + "wait 3\n", start_scene="gameCategory", **kw)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def last_alert(self, run):
        alerts = run.of_type("alert")
        self.assertTrue(alerts, "no alert opened")
        return alerts[-1]


class OpeningTheScreen(CategoryTest):
    def test_entry_hides_the_banner_plays_the_music_and_books_the_page(self):
        run = self.play("wait 5\n" + LEAVE, player(selectX=-PAGE))
        self.assertIn({"kind": "banner", "outcome": "hiddenSimulated", "position": ""},
                      [{k: t[k] for k in ("kind", "outcome", "position")} for t in run.of_type("ad")])
        self.assertIn(("arcade_puzzler.mp3", True), [(t["file"], t["loop"]) for t in run.of_type("music")])
        save = run.save()
        self.assertEqual(save["idCategory"], 2)
        self.assertEqual(save["selectX"], -PAGE)

    def test_taps_wait_21_frames_but_statistics_work_at_once(self):
        # The release of a tap lands one frame after its press.
        early = self.play("wait 20\ntap %s\n" % SIGN)
        self.assertNotIn("gamePlay", early.scenes())
        on_time = self.play("wait 21\ntap %s\n" % SIGN)
        self.assertIn("gamePlay", on_time.scenes())
        for control in (BACK, SHOP, LIVES, KEY):
            with self.subTest(control=control):
                run = self.play("wait 5\ntap %s\n" % control)
                self.assertEqual(run.scenes(), ["gameCategory"])
        stats = self.play("wait 1\ntap %s\n" % STATS)
        self.assertEqual(stats.scenes()[-1], "gameStatus")

    def test_back_key_and_back_button_go_to_the_title(self):
        key = self.play("key back\n")
        self.assertEqual(key.scenes()[-1], "gameTitle")
        self.assertEqual(clicks(key), ["BTTitle"])
        self.assertNotIn("button", sounds(key))
        button = self.play(SETTLED + "tap %s\n" % BACK)
        self.assertEqual(button.scenes()[-1], "gameTitle")
        self.assertEqual(clicks(button), ["BTTitle"])
        self.assertIn("button", sounds(button))


class PlayingAndShop(CategoryTest):
    def test_tap_on_an_open_sign_starts_a_match(self):
        run = self.play(SETTLED + "tap %s\n" % SIGN, player(selected="gato"))
        self.assertEqual(run.scenes()[-1], "gamePlay")
        self.assertEqual(clicks(run), ["BTPlay - animais"])
        self.assertIn("button", sounds(run))
        save = run.save()
        self.assertEqual(save["selected"], "")
        self.assertEqual(save["idCategory"], 1)

    def test_enter_taps_the_sign_on_screen(self):
        run = self.play(SETTLED + "key enter\n")
        self.assertEqual(clicks(run), ["BTPlay - animais"])
        self.assertEqual(run.scenes()[-1], "gamePlay")

    def test_shop_and_statistics_controls(self):
        for control, label, scene in ((LIVES, "BTShopping", "gameShop"),
                                      (KEY, "BTShopping", "gameShop"),
                                      (SHOP, "BTShopping", "gameShop"),
                                      (STATS, "BTStatistic", "gameStatus"),
                                      (STAR, "BTStatistic", "gameStatus")):
            with self.subTest(control=control):
                run = self.play(SETTLED + "tap %s\n" % control)
                self.assertEqual(run.scenes()[-1], scene)
                self.assertEqual(clicks(run), [label])
                self.assertIn("button", sounds(run))
                self.assertTrue(run.of_type("save"))

    def test_a_drag_that_ends_on_the_sign_plays_nothing(self):
        run = self.play(SETTLED + "drag 300 300 200 300 20\nwait 40\n" + LEAVE)
        self.assertNotIn("gamePlay", run.scenes())
        self.assertEqual(run.save()["idCategory"], 1)  # a slow 100 px drag stays on page 1


class Padlocks(CategoryTest):
    def test_padlock_opens_the_category_for_one_key(self):
        run = self.play(SETTLED + "tap %s\nwait 5\ntap %s\nwait 25\ntap %s\n" % (PADLOCK, SIGN, SIGN),
                        player(selectX=-PAGE, cadeado=2))
        save = run.save()
        self.assertEqual(save["cadeado"], 1)
        self.assertEqual(save["linguagem"]["BR"]["block"], [False, False, True, True])
        self.assertIn("zap", sounds(run))
        # The sign right after the padlock waits for the guard; the next tap plays.
        self.assertEqual(clicks(run), ["BTOpenCategory - frutas", "BTPlay - frutas"])
        self.assertEqual(run.scenes()[-1], "gamePlay")

    def test_opening_the_last_padlock(self):
        run = self.play(SETTLED + "tap %s\n" % PADLOCK, player(selectX=-PAGE, cadeado=1))
        self.assertEqual(run.save()["cadeado"], 0)
        self.assertFalse(run.save()["linguagem"]["BR"]["block"][1])

    def test_pressing_a_padlock_with_none_left_asks_to_shop(self):
        for answer, scene in ((1, "gameShop"), (2, None)):
            with self.subTest(answer=answer):
                run = self.play(SETTLED + "press %s\nwait 2\nrelease %s\nwait 2\nanswer %d\nwait 3\n"
                                % (PADLOCK, PADLOCK, answer), player(selectX=-PAGE, cadeado=0))
                alert = self.last_alert(run)
                self.assertEqual(alert["title"], "Atenção")
                self.assertEqual(alert["message"],
                                 "Você não tem mais chaves. Quer ir à loja pegar uma?")
                self.assertEqual(alert["buttons"], ["OK", "Cancelar"])  # the translated pair
                self.assertEqual(len(run.of_type("alert")), 1)
                self.assertEqual(clicks(run), ["BTOpenCategory - No Money"])
                self.assertEqual(run.scenes()[-1], scene or "gameCategory")
                self.assertTrue(run.save()["linguagem"]["BR"]["block"][1])


class SignAlerts(CategoryTest):
    def alert_run(self, save, answer):
        return self.play(SETTLED + "tap %s\nwait 2\nanswer %d\nwait 3\n" % (SIGN, answer), save)

    def test_every_alert_of_the_sign(self):
        full = [[1] * n for n in SIZES]
        cases = [
            # (what, save, message key, buttons, click, scene after answer 1)
            ("locked, no keys", player(selectX=-PAGE, cadeado=0), "1", ["OK", "CANCELAR"],
             ["BTOpenCategory - NO KEYS"], "gameShop"),
            ("locked, keys held", player(selectX=-PAGE, cadeado=3), "2", ["OK"], [], None),
            ("no lives", player(life=0), "3", ["OK", "CANCELAR"], ["BTPlay - NO LIVES"], "gameShop"),
            ("complete without lives", player(life=0, linguagem=record(check=full)), "3",
             ["OK", "CANCELAR"], ["BTPlay - NO LIVES"], "gameShop"),
            ("complete", player(linguagem=record(check=full)), "4", ["OK", "CANCELAR"],
             ["BTResetCategory - animais"], None),
        ]
        texts = {
            "1": "Você não tem mais chaves. Quer ir à loja pegar uma?",
            "2": "Esta categoria está trancada. Toque no cadeado para abri-la com uma chave.",
            "3": "Suas vidas acabaram! Quer ir à loja pegar mais?",
            "4": "Você descobriu todas as palavras desta categoria! Reiniciar e jogar de novo?",
        }
        for what, save, key, buttons, click, scene in cases:
            with self.subTest(what):
                run = self.alert_run(save, 1)
                alert = self.last_alert(run)
                self.assertEqual(alert["title"], "Atenção")
                self.assertEqual(alert["message"], texts[key])
                self.assertEqual(alert["buttons"], buttons)
                self.assertEqual(clicks(run), click)
                self.assertEqual(run.scenes()[-1], scene or "gameCategory")
                cancelled = self.alert_run(save, len(buttons))
                self.assertEqual(cancelled.scenes(), ["gameCategory"])
                self.assertNotIn("BTResetCategory - animais", clicks(cancelled))

    def test_only_the_padlock_alert_translates_its_buttons(self):
        # The padlock's alert takes the language's labels; the sign's keep "OK" and
        # "CANCELAR" in every language. ES and US page to their own (locked) second page.
        script = (SETTLED + "key right\nwait 90\npress %s\nwait 2\nrelease %s\nwait 2\n"
                  "answer 2\nwait 25\ntap %s\nwait 2\nanswer 2\n" % (PADLOCK, PADLOCK, SIGN))
        for code in ("BR", "ES", "US"):
            with self.subTest(language=code):
                texts = harness.translation(code)["gameCategory"]
                run = self.play(script, player(language=code, languageSelected=code, cadeado=0))
                self.assertEqual([a["buttons"] for a in run.of_type("alert")],
                                 [[texts["bt_Ok"], texts["bt_Cancel"]], ["OK", "CANCELAR"]])

    def test_reset_clears_the_marks_keeps_trophies_and_lets_play(self):
        lang = record(check=[[1, 2, 1], [0, 0], [0, 0], [0, 0]], trophies=[2, 0, 0, 0],
                      statistic=[{"acertos": 4, "erros": 1}] + [{"acertos": 0, "erros": 0}] * 3)
        run = self.play(SETTLED + "tap %s\nwait 2\nanswer 1\nwait 30\ntap %s\n" % (SIGN, SIGN),
                        player(linguagem=lang))
        br = run.save()["linguagem"]["BR"]
        self.assertEqual(run.marks("BR", 0), [0, 0, 0])
        self.assertEqual(br["textTrofeu"][0], 2)
        self.assertEqual(br["statistic"][0], {"acertos": 4, "erros": 1})
        self.assertEqual(clicks(run), ["BTResetCategory - animais", "BTPlay - animais"])
        self.assertEqual(run.scenes()[-1], "gamePlay")


class Paging(CategoryTest):
    def page_after(self, script, save=None):
        run = self.play(SETTLED + script + "wait 90\n" + LEAVE, save or player())
        return run.save()["idCategory"], run.save()["selectX"], run

    def test_drags_and_flicks(self):
        cases = [
            ("slow drag of a page", "drag 500 420 100 420 30\n", 2),
            ("slow short drag", "drag 400 420 300 420 30\n", 1),
            ("quarter page", "drag 400 420 240 420 30\n", 2),
            # The four content categories and then My words.
            ("flick past the end", "drag 600 420 0 420 5\n", 5),
            ("drag right on page 1", "drag 100 420 500 420 30\n", 1),
        ]
        for what, script, page in cases:
            with self.subTest(what):
                got, select_x, _ = self.page_after(script)
                self.assertEqual(got, page)
                # A glide to a later page rests short of it by under a divisor.
                self.assertLessEqual(abs(select_x + (page - 1) * PAGE), 10)

    def test_tap_keeps_the_page(self):
        got, select_x, _ = self.page_after("tap 600 700\n", player(selectX=-2 * PAGE))
        self.assertEqual((got, select_x), (3, -2 * PAGE))

    def test_arrows_and_keys_glide_a_page(self):
        # Glides to a later page rest short of it, and the leaving tap snaps 1 px a frame.
        for what, script, save, page, x in (
                ("forward arrow", "tap %s\n" % FORWARD, player(), 2, -630),
                ("right key", "key right\n", player(), 2, -630),
                ("back arrow", "tap %s\n" % BACKWARD, player(selectX=-PAGE), 1, 0),
                ("left key", "key left\n", player(selectX=-PAGE), 1, 0),
                ("no back arrow on page 1", "key left\n", player(), 1, 0),
                ("no forward arrow on the last page", "key right\n", player(selectX=-4 * PAGE), 5,
                 -4 * PAGE)):
            with self.subTest(what):
                self.assertEqual(self.page_after(script, save)[:2], (page, x))

    def test_key_presses_during_a_glide_each_turn_a_page_and_the_ends_hold(self):
        # Five pages: the four content categories and My words.
        during = "key right\nwait 10\n"
        for what, script, save, page in (
                ("three presses within one glide", during * 3, player(), 4),
                ("thirty presses 45 frames apart", "key right\nwait 45\n" * 30, player(), 5),
                ("back from the last page, Left stops at page 1", "key left\nwait 5\n" * 6,
                 player(selectX=-4 * PAGE), 1),
                ("a press back turns a glide round", during * 3 + "key left\n", player(), 3)):
            with self.subTest(what):
                got, select_x, _ = self.page_after(script + "wait 60\n", save)
                self.assertEqual(got, page)
                self.assertLessEqual(abs(select_x + (page - 1) * PAGE), 11)

    def test_arrow_glide_rests_where_easy_leaves_it(self):
        # easy(.., 12) towards a later page rests 11 short, and the pager takes that place;
        # leaving by a match books it as the glide left it: no tap reaches the pager.
        lang = record(block=[False] * 4)
        run = self.play(SETTLED + "key right\nwait 90\nkey enter\nwait 5\n", player(linguagem=lang))
        self.assertEqual(clicks(run), ["BTPlay - frutas"])
        self.assertEqual(run.save()["selectX"], -629)
        self.assertEqual(run.save()["idCategory"], 2)

    def test_two_arrow_taps_need_the_guard_between_them(self):
        # The counter stands still while the first glide runs (about 56 frames).
        got, _, _ = self.page_after("tap %s\nwait 90\ntap %s\n" % (FORWARD, FORWARD))
        self.assertEqual(got, 3)
        got, _, _ = self.page_after("tap %s\nwait 5\ntap %s\n" % (FORWARD, FORWARD))
        self.assertEqual(got, 2)

    def test_page_survives_the_statistics_screen_and_the_music_goes_on(self):
        run = self.play(SETTLED + "key right\nwait 80\ntap %s\nwait 40\ntap %s\nwait 40\n"
                        % (STATS, BACK))
        self.assertEqual(run.scenes(), ["gameCategory", "gameStatus", "gameCategory"])
        self.assertIn(("gameStatus", "Click", "BTCategory"), run.events())
        self.assertEqual(run.save()["idCategory"], 2)
        self.assertEqual(len([t for t in run.of_type("music") if t["file"] == "arcade_puzzler.mp3"]), 1)


class Lives(CategoryTest):
    def test_a_life_coming_back_replans_the_reminders(self):
        # 0 lives, 5 seconds before the next one comes back.
        save = player(life=0, timerRecover=EPOCH - 720 + 5)
        self.box.write_save(save)
        run = self.box.run("wait 360\n", start_scene="gameCategory", platform="android")
        self.assertEqual(run.returncode, 0, run.stderr)
        later = [t for t in run.trace if t["frame"] > 200]
        planned = [t for t in later if t["type"] == "notification"]
        self.assertEqual([t["payload"]["action"] for t in planned], ["restoreLifes", "2words", "getCoins"])
        self.assertTrue(any(t["type"] == "notificationsCancelled" for t in later))
        self.assertEqual(planned[0]["text"],
                         "Suas vidas estão cheias de novo! Volte e descubra a próxima palavra.")
        saved = run.save()
        self.assertEqual(saved["life"], 1)
        self.assertGreater(saved["timerRecover"], EPOCH)
        # The check's console lines, whatever the debug switch says.
        self.assertIn("---------------[ recover timer ]---------------\nlife(s) 1/5\n\n"
                      "===================[ gameCategory init notification ]"
                      "=======================\n", run.stdout)

    def test_full_lives_are_not_saved_every_frame(self):
        run = self.play("wait 60\n")
        self.assertEqual(len(run.of_type("save")), 1)  # the start-up's only


class Statistics(CategoryTest):
    def test_statistics_screen_reloads_the_file_and_goes_back(self):
        # Start-up moves timerRecover in memory only; the reload brings the file's back.
        save = player(timerRecover=1000, idCategory=2)
        self.box.write_save(save)
        run = self.box.run("wait 30\nkey back\nwait 10\n", start_scene="gameStatus")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.scenes(), ["gameStatus", "gameCategory"])
        self.assertEqual(run.events()[-1], ("gameStatus", "Click", "BTCategory"))
        self.assertNotIn("button", sounds(run))
        self.assertEqual(run.save()["timerRecover"], 1000)

    def test_back_button_saves_and_clicks(self):
        self.box.write_save(player())
        run = self.box.run("wait 5\ntap %s\nwait 10\n" % BACK, start_scene="gameStatus")
        self.assertEqual(run.scenes(), ["gameStatus", "gameCategory"])
        self.assertIn("button", sounds(run))
        self.assertIn(("gameStatus", "Click", "BTCategory"), run.events())


if __name__ == "__main__":
    harness.main()
