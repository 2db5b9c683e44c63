"""The item shop and the character shop, through the binary."""
import datetime
import json
import os

import harness

EPOCH = harness.EPOCH
PHONE = dict(platform="android", extra=["--ads", "loaded"])

# Screen points of the item shop: one icon per row, top to bottom.
ROWS = {1: "100 292", 2: "100 420", 3: "100 548", 4: "100 676", 5: "100 804"}
COUNTDOWN = "285 804"
BACK = "48 48"
CHARACTERS = "320 905"
# Character cards 1 to 7: three columns, rows of 3, 3 and 1.
CARDS = {i: "%d %d" % (158 + 162 * ((i - 1) % 3), 335 + 210 * ((i - 1) // 3)) for i in range(1, 8)}
SETTINGS_CHARACTERS = "320 860"

SETTLED = "wait 30\n"

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "data",
                       "json", "translate", "US.json"), encoding="utf-8") as f:
    TEXTS = json.load(f)
SHOP = TEXTS["gameShop"]
PERSON = TEXTS["gameShopPerson"]


def player(**fields):
    save = {"languageSelected": "US", "privacyPolicy": True, "version": "", "language": "US",
            "timerRecover": EPOCH}
    save.update(fields)
    return save


def taps(*points):
    return "".join("tap %s\nwait 3\n" % p for p in points)


class ShopTest(harness.GameTest):
    def play(self, script, save=None, start="gameShop", **kw):
        self.box.write_save(save if save is not None else player())
        run = self.box.run(SETTLED + script + "wait 3\n", start_scene=start, **kw)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def shop_events(self, run, category="gameShop"):
        return [(a, l) for c, a, l in run.events() if c == category]


class BuyingWithCoins(ShopTest):
    def test_each_row_takes_its_price_and_gives_its_item(self):
        # 100 + 300 + 600 + 50 + 2000: the last purchase leaves exactly 0 coins.
        save = player(money=3050, oneWord=1, allWord=1, cadeado=1, timer=1, life=2)
        run = self.play(taps(*ROWS.values()), save)
        after = run.save()
        self.assertEqual(
            [after[k] for k in ("oneWord", "allWord", "cadeado", "timer", "life", "money")],
            [2, 2, 2, 2, 5, 0])
        self.assertEqual(self.shop_events(run), [("BUY ITEM", label) for label in
                                                 ("ONE LETTER", "ALL WORD", "KEY", "TIME", "LIFE")])
        self.assertEqual([t["id"] for t in run.of_type("sound")].count("buyItem"), 5)
        self.assertFalse(run.of_type("alert"))

    def test_full_lives_refuse_a_refill_and_keep_the_coins(self):
        run = self.play(taps(ROWS[5]) + "answer 1\nwait 3\n", player(money=2000, life=5))
        alert = run.of_type("alert")[-1]
        self.assertEqual((alert["title"], alert["message"], alert["buttons"]),
                         ("", SHOP["erroNumMaxVidas"], [SHOP["bt_Ok"]]))
        self.assertEqual((run.save()["money"], run.save()["life"]), (2000, 5))
        self.assertFalse(self.shop_events(run))

    def test_full_lives_and_too_few_coins_ignore_the_tap(self):
        run = self.play(taps(ROWS[5]), player(money=1999, life=5))
        self.assertFalse(run.of_type("alert"))
        self.assertFalse(self.shop_events(run))
        self.assertEqual(run.save()["money"], 1999)


class ShortOfCoins(ShopTest):
    def test_each_row_offers_its_video_and_cancel_does_nothing(self):
        script = "".join("tap %s\nwait 3\nanswer 2\nwait 3\n" % p for p in ROWS.values())
        run = self.play(script, player(money=0, life=1), **PHONE)
        alerts = run.of_type("alert")
        self.assertEqual([a["message"] for a in alerts],
                         [SHOP["mensagem"][n] for n in ("2", "3", "4", "5", "6")])
        for a in alerts:
            self.assertEqual((a["title"], a["buttons"]),
                             (SHOP["alerta"], [SHOP["bt_Ok"], SHOP["bt_Cancel"]]))
        self.assertFalse(self.shop_events(run))
        self.assertFalse([t for t in run.of_type("ad") if t["kind"] == "rewardedVideo"])
        self.assertEqual(run.save()["oneWord"], 10)

    def test_no_lives_and_too_few_coins_show_the_countdown_that_offers_the_life_video(self):
        # The last life went 100 s ago: the next one is 11:20 away.
        save = player(money=1999, life=0, timerRecover=EPOCH - 100)
        run = self.play(taps(COUNTDOWN) + "answer 2\nwait 3\n", save, **PHONE)
        self.assertEqual(run.of_type("alert")[-1]["message"], SHOP["mensagem"]["6"])

    def test_a_life_coming_back_replans_the_reminders_and_says_so(self):
        # 0 lives, 2 seconds before the next one comes back.
        save = player(money=0, life=0, timerRecover=EPOCH - 720 + 2)
        run = self.play("wait 150\n", save, platform="android")
        self.assertEqual(run.save()["life"], 1)
        later = [t["type"] for t in run.trace if t["frame"] > 100]
        self.assertIn("notificationsCancelled", later)
        self.assertIn("---------------[ recover timer ]---------------\nlife(s) 1/5\n\n"
                      "===================[ gameShop init notification ]"
                      "=======================\n", run.stdout)

    def test_no_video_ready_asks_as_usual_and_the_request_does_nothing_visible(self):
        # The network has nothing loaded: OK still asks for the video, nothing shows and
        # nothing is granted, and the player may ask again.
        ask = taps(ROWS[2]) + "answer 1\nwait 3\n"
        run = self.play(ask + ask, player(money=0), platform="android", extra=["--ads", "empty"])
        self.assertEqual([(a["title"], a["message"], a["buttons"]) for a in run.of_type("alert")],
                         [(SHOP["alerta"], SHOP["mensagem"]["3"],
                           [SHOP["bt_Ok"], SHOP["bt_Cancel"]])] * 2)
        self.assertEqual(self.shop_events(run), [("ADS", "RVideo - ALL WORD")] * 2)
        self.assertEqual([t["outcome"] for t in run.of_type("ad") if t["kind"] == "rewardedVideo"],
                         ["notLoaded"] * 2)
        self.assertEqual(run.save()["allWord"], 2)

    def test_no_lives_and_enough_coins_buy_the_refill(self):
        run = self.play(taps(ROWS[5]), player(money=2000, life=0, timerRecover=EPOCH - 100))
        self.assertEqual((run.save()["life"], run.save()["money"]), (5, 0))


def at(minutes=0, hours=0, days=0):
    t = datetime.datetime.fromtimestamp(EPOCH, datetime.timezone.utc)
    return t + datetime.timedelta(minutes=minutes, hours=hours, days=days)


class RewardedVideos(ShopTest):
    # Row 2 (whole-word hints) by default; OK asks for the video.
    def watch(self, outcome, row=2, save=None):
        script = taps(ROWS[row]) + "answer 1\nwait 3\n"
        if outcome:
            script += "ad %s\nwait 3\n" % outcome
        return self.play(script, save or player(money=0), **PHONE)

    def test_completed_video_grants_its_row(self):
        # From the new player's stocks 10, 2, 2 and 1.
        cases = [(1, "oneWord", 13, "RVideo - ONE LETTER"),
                 (2, "allWord", 4, "RVideo - ALL WORD"),
                 (3, "cadeado", 3, "RVideo - KEY"),
                 (4, "timer", 4, "RVideo - TIME")]
        for row, field, after, label in cases:
            with self.subTest(row=row):
                run = self.watch("completed", row)
                self.assertEqual(run.save()[field], after)
                self.assertEqual(self.shop_events(run),
                                 [("ADS", label), ("ADS", "Rewarded - COMPLETE")])
                self.assertEqual(run.save()["money"], 0)

    def test_skipped_or_unfinished_video_grants_nothing(self):
        for outcome in ("skipped", None):
            with self.subTest(outcome=outcome):
                run = self.watch(outcome)
                self.assertEqual(run.save()["allWord"], 2)
                self.assertEqual(self.shop_events(run), [("ADS", "RVideo - ALL WORD")])

    def test_only_the_last_request_is_granted(self):
        script = taps(ROWS[1]) + "answer 1\nwait 3\n" + "ad skipped\nwait 3\n"
        script += taps(ROWS[4]) + "answer 1\nwait 3\nad completed\nwait 3\n"
        run = self.play(script, player(money=0), **PHONE)
        self.assertEqual((run.save()["oneWord"], run.save()["timer"]), (10, 4))

    def test_life_video_adds_a_life_and_replans_the_reminders(self):
        run = self.watch("completed", 5, player(money=0, life=1))
        self.assertEqual(run.save()["life"], 2)
        self.assertEqual(self.shop_events(run),
                         [("ADS", "RVideo - LIFE"), ("ADS", "Rewarded - COMPLETE")])
        # Reminders planned after the grant: cancel, then the three in order.
        kinds = [t["type"] for t in run.trace if t["type"] in ("notification",
                                                               "notificationsCancelled")]
        self.assertEqual(kinds[-4:], ["notificationsCancelled"] + ["notification"] * 3)
        planned = run.of_type("notification")[-3:]
        self.assertEqual([n["text"] for n in planned],
                         [SHOP["notifyLife"], SHOP["notifyAllWord"], SHOP["notify3days"]])
        self.assertEqual([n["payload"] for n in planned],
                         [{"action": "restoreLifes"}, {"action": "2words", "value": 2},
                          {"action": "getCoins", "value": 500}])
        fire = [datetime.datetime.fromisoformat(n["fireAt"].replace("Z", "+00:00"))
                for n in planned]
        # 3 lives missing at 12 minutes; the video came a few frames after the start.
        for got, want in zip(fire, (at(minutes=36), at(hours=8), at(days=3))):
            self.assertLess(abs((got - want).total_seconds()), 5)

    def test_life_video_beyond_full_lives_is_not_capped(self):
        # Asked for with 4 lives; the fifth comes back by waiting before the video ends.
        save = player(money=0, life=4, timerRecover=EPOCH - 12 * 60 + 20)
        script = taps(ROWS[5]) + "answer 1\nwait 1300\nad completed\nwait 3\n"
        run = self.play(script, save, **PHONE)
        self.assertEqual(run.save()["life"], 6)
        kinds = [t["type"] for t in run.trace if t["type"] in ("notification",
                                                               "notificationsCancelled")]
        self.assertEqual(kinds[-3:], ["notificationsCancelled"] + ["notification"] * 2)


class LeavingTheShop(ShopTest):
    def test_back_button_and_back_key_lead_to_the_categories(self):
        for way in ("tap %s\n" % BACK, "key back\n"):
            with self.subTest(way=way):
                run = self.play(way + "wait 3\n")
                self.assertEqual(run.scenes(), ["gameShop", "gameCategory"])
                self.assertEqual(self.shop_events(run), [("Click", "BTCategory")])

    def test_characters_plaque_opens_the_character_shop_returning_here(self):
        run = self.play(taps(CHARACTERS) + SETTLED + taps(BACK) + SETTLED + taps(BACK))
        self.assertEqual(run.scenes(), ["gameShop", "gameShopPerson", "gameShop", "gameCategory"])
        scenes = run.of_type("scene")
        self.assertEqual(scenes[1]["params"], {"returnScreen": "gameShop"})
        self.assertIn(("gameShopPerson", "Click", "BTgameShop"), run.events())
        self.assertIn(("gameShop", "Click", "BTPersonShop-Shopping"), run.events())

    def test_character_shop_opened_from_settings_returns_there(self):
        run = self.play(taps(SETTINGS_CHARACTERS) + SETTLED + "key back\nwait 3\n",
                        start="gameSettings")
        self.assertEqual(run.scenes(), ["gameSettings", "gameShopPerson", "gameSettings"])
        self.assertIn(("gameShopPerson", "Click", "BTgameSettings"), run.events())


class CharacterShop(ShopTest):
    def test_buy_then_select_the_last_character(self):
        run = self.play(taps(CARDS[7], CARDS[7]), player(money=1500), start="gameShopPerson")
        self.assertEqual((run.save()["customPerson"], run.save()["money"]), ("0111112", 0))
        self.assertEqual(self.shop_events(run, "gameShopPerson"),
                         [("BUY PERSON", "Terno"), ("BTChangePerson", "Terno")])
        self.assertEqual([t["id"] for t in run.of_type("sound")][-2:], ["buyItem", "button"])

    def test_tapping_the_selected_card_does_nothing(self):
        run = self.play(taps(CARDS[1]), player(money=0), start="gameShopPerson")
        self.assertFalse(self.shop_events(run, "gameShopPerson"))
        self.assertFalse(run.of_type("sound"))
        self.assertFalse(run.of_type("save")[1:])  # only start-up's

    def test_selecting_an_owned_character(self):
        run = self.play(taps(CARDS[3]), player(customPerson="2101110"), start="gameShopPerson")
        self.assertEqual(run.save()["customPerson"], "0121110")
        self.assertEqual(self.shop_events(run, "gameShopPerson"), [("BTChangePerson", "Super")])

    def test_too_few_coins_refuse_the_purchase(self):
        run = self.play(taps(CARDS[2]) + "answer 1\nwait 3\n", player(money=399),
                        start="gameShopPerson")
        alert = run.of_type("alert")[-1]
        self.assertEqual((alert["title"], alert["message"], alert["buttons"]),
                         (PERSON["alerta"], PERSON["mensagem"]["2"], ["OK"]))
        self.assertEqual(self.shop_events(run, "gameShopPerson"), [("BUY", "PERSON")])
        self.assertEqual((run.save()["customPerson"], run.save()["money"]), ("211111", 399))


if __name__ == "__main__":
    harness.main()
