"""The match result, the level-up screen, the category-cleared screen and the house banner,
driven through real matches of a tiny fixture category."""
import json
import os
import struct
import threading
import zlib

import harness

# Category 1 has two words made of the same letters, so "a" then "b" wins whichever is
# drawn and one word is left; category 2 has a single word.
CATEGORIES = {"US": [("Pairs", "pairs", ["AB", "BA"]), ("Single", "single", ["EF"])]}
WIN_PAIRS = "key a\nkey b\n"
WIN_SINGLE = "key e\nkey f\n"
SIX_MISSES = "".join("key %s\n" % k for k in "cdghij")
GUARD = "wait 40\n"        # the match takes keys after 20 frames, the fade ends at 24
TO_RESULT = "wait 200\n"   # 2 s closing pause and the 400 ms fade
TO_BUTTON = "wait 50\n"    # the continue button shows 700 ms after entry
BUTTON = "tap 320 770\n"
DUE_HOUSE_BANNER = {"gameExibitionBannerShow": 2, "gameExibitionBannerCounter": 2,
                    "zarnBanner": {"count": 1, "exhibitionCount": 1}}


def player(**fields):
    # timerRecover now: no life comes back during the run.
    save = {"languageSelected": "US", "language": "US", "privacyPolicy": True, "version": "",
            "idCategory": 1, "timerRecover": harness.EPOCH}
    save.update(fields)
    return save


def reward(erro, timer):
    return max(5, (40 - 7 * erro) * int(timer / 10 + 0.5))


def after(run, scene):
    """Trace lines of the first visit of `scene`, up to the next scene asked for."""
    for i, t in enumerate(run.trace):
        if t["type"] == "scene" and t["name"] == scene:
            rest = run.trace[i + 1:]
            end = next((j for j, u in enumerate(rest) if u["type"] == "scene"), len(rest))
            return [t] + rest[:end]
    return []


def interstitials(lines):
    return [t for t in lines if t["type"] == "ad" and t["kind"] == "interstitial"]


def events_of(lines):
    return [(t["category"], t["action"], t["label"]) for t in lines if t["type"] == "event"]


def png(width, height):
    """A small gradient picture, built here."""
    rows = b"".join(b"\x00" + b"".join(bytes((x * 255 // width, y * 255 // height, 160))
                                       for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


PICTURE = png(480, 640)
# Claims 100000 x 100000 pixels: decoding it would need tens of gigabytes.
BOMB = PICTURE[:16] + struct.pack(">II", 100000, 100000) + PICTURE[24:]


class BannerServer(harness.LoopbackServer):
    """The maker's banner server on loopback: a record reply and a picture reply."""

    def __init__(self, record, picture=PICTURE):
        self.record = record
        self.picture = picture
        self.paths = []
        super().__init__(self.reply)
        # Never outlives a hung test.
        self.stopper = threading.Timer(300, self.httpd.shutdown)
        self.stopper.daemon = True
        self.stopper.start()

    def reply(self, path):
        self.paths.append(path)
        if "showBanner=" in path:
            body, status = (self.picture, 200) if self.picture else (b"", 404)
        else:
            body, status = (self.record, 200) if self.record is not None else (b"", 500)
        # The browser build reads the maker's server only with CORS headers.
        return status, {"Access-Control-Allow-Origin": "*"}, body

    def stop(self):
        self.stopper.cancel()
        super().stop()

    def picture_requests(self):
        return [p for p in self.paths if "showBanner=" in p]

    def record_requests(self):
        return [p for p in self.paths if "appID=" in p]


RECORD = json.dumps({"bannerID": 42, "name": "wordsnake", "nameAPP": "Word Snake",
                     "storeLink": "https://play.example.com/store/apps/details?id=wordsnake"}).encode()


class ResultTest(harness.GameTest):
    def setUp(self):
        super().setUp()
        self.box.fixture_resources(CATEGORIES)

    def play(self, script, save, **kw):
        self.box.write_save(save)
        kw.setdefault("extra", ("--online",))
        run = self.box.run(script, start_scene="gamePlay", **kw)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run


class WonMatch(ResultTest):
    def test_win_is_booked_on_entry_and_continues_with_a_new_match(self):
        shot = os.path.join(self.box.root, "won.png")
        run = self.play(GUARD + "key z\nwait 700\n" + WIN_PAIRS + TO_RESULT +
                        "shot %s\n" % shot + TO_BUTTON + BUTTON + "wait 40\n", player())
        finish = after(run, "gameFinish")
        params = finish[0]["params"]
        self.assertTrue(params["win"])
        self.assertEqual(params["erro"], 1)
        self.assertGreater(params["timer"], 40)
        prize = reward(1, params["timer"])
        self.assertEqual(events_of(finish)[:2], [("gameFinish", "GameFinish", "Win"),
                                                 ("gameFinish", "GameFinish - Prize", str(prize))])
        save = run.save()
        us = save["linguagem"]["US"]
        self.assertEqual(save["money"], 200 + prize)
        solved = params["idSelect"] - 1
        self.assertEqual(run.marks("US", 0)[solved], 1)
        self.assertEqual(run.marks("US", 0)[1 - solved], 0)
        self.assertEqual(us["statistic"][0], {"acertos": 1, "erros": 0})
        self.assertEqual(us["level"], {"id": 0, "count": 1, "destino": 5})
        self.assertEqual(save["sequenceWin"], 1)
        self.assertEqual(save["life"], 5)
        # The jingle once, not looping; applause on entry, the coin with the button.
        music = [t for t in finish if t["type"] == "music"]
        self.assertEqual([(m["file"], m["loop"]) for m in music][:1], [("levelComplete.mp3", False)])
        sounds = [t["id"] for t in finish if t["type"] == "sound"]
        self.assertEqual(sounds[:3], ["applause", "coin", "button"])
        self.assertEqual(events_of(finish)[2:4], [("gameFinish", "Click", "BTPlay"),
                                                  ("gameFinish", "ADS", "INTERSTITIAL")])
        self.assertEqual(run.scenes()[-1], "gamePlay")
        self.assertTrue(os.path.exists(shot))

    def test_last_word_with_lives_leads_to_the_cleared_category(self):
        run = self.play(GUARD + WIN_SINGLE + TO_RESULT + TO_BUTTON + BUTTON + "wait 40\n",
                        player(idCategory=2))
        finish = after(run, "gameFinish")
        self.assertNotIn(("gameFinish", "Click", "BTPlay"), events_of(finish))
        self.assertIn(("gameFinish", "ADS", "INTERSTITIAL"), events_of(finish))
        self.assertEqual(run.scenes()[-1], "gameClearCategory")


class LostMatch(ResultTest):
    def test_losing_the_last_life_plans_reminders_and_goes_to_the_categories(self):
        # Back at once: the key works before the button has appeared.
        run = self.play(GUARD + SIX_MISSES + "wait 165\nkey back\nwait 40\n", player(life=1),
                        platform="android")
        finish = after(run, "gameFinish")
        self.assertFalse(finish[0]["params"]["win"])
        self.assertEqual(finish[0]["params"]["erro"], 6)
        save = run.save()
        self.assertEqual(save["life"], 0)
        self.assertEqual(save["linguagem"]["US"]["statistic"][0], {"acertos": 0, "erros": 1})
        self.assertEqual(run.marks("US", 0), [0, 0])
        self.assertEqual(save["money"], 200)
        self.assertEqual(save["sequenceWin"], 0)
        kinds = [t["type"] for t in finish]
        self.assertIn("notificationsCancelled", kinds)
        planned = [t["payload"]["action"] for t in finish if t["type"] == "notification"]
        self.assertEqual(planned, ["restoreLifes", "2words", "getCoins"])
        self.assertEqual(events_of(finish), [
            ("gameFinish", "GameFinish", "Loose"),
            ("gameFinish", "Click", "BTPlay - END LIVES"),
            ("gameFinish", "ADS", "INTERSTITIAL")])
        self.assertNotIn("music", kinds)  # no jingle for a loss
        # Before the button's 700 ms, so before its buzz.
        click = [t for t in finish if t["type"] == "event" and t["action"] == "Click"][0]
        self.assertLess(click["frame"] - finish[0]["frame"], 42)
        self.assertNotIn("buzz", [t.get("id") for t in finish if t["frame"] <= click["frame"]])
        self.assertEqual(run.scenes()[-1], "gameCategory")

    def test_a_loss_with_lives_left_plays_on_after_the_buzz(self):
        run = self.play(GUARD + SIX_MISSES + TO_RESULT + TO_BUTTON + BUTTON + "wait 40\n",
                        player(life=3))
        finish = after(run, "gameFinish")
        self.assertEqual(run.save()["life"], 2)
        self.assertEqual([t["id"] for t in finish if t["type"] == "sound"][:2], ["buzz", "button"])
        self.assertIn(("gameFinish", "Click", "BTPlay"), events_of(finish))
        self.assertEqual(run.scenes()[-1], "gamePlay")
        # Off the phones nothing is scheduled.
        self.assertFalse([t for t in finish if t["type"] == "notification"])


class LevelUp(ResultTest):
    def level_save(self, **fields):
        save = player(**fields)
        save["linguagem"] = {"US": {"level": {"id": 0, "count": 4, "destino": 5}}}
        return save

    def test_fifth_win_raises_the_level_without_an_ad(self):
        shot = os.path.join(self.box.root, "level.png")
        run = self.play(GUARD + WIN_PAIRS + TO_RESULT + "key back\nwait 40\n" +
                        "shot %s\n" % shot + "wait 50\n" + BUTTON + "wait 40\n",
                        self.level_save(**DUE_HOUSE_BANNER))
        self.assertEqual(run.scenes()[-3:], ["gameFinish", "gameLevelUpgrade", "gamePlay"])
        self.assertEqual(run.save()["linguagem"]["US"]["level"], {"id": 1, "count": 0, "destino": 5})
        finish = after(run, "gameFinish")
        self.assertNotIn(("gameFinish", "ADS", "INTERSTITIAL"), events_of(finish))
        self.assertFalse(interstitials(finish))
        level = after(run, "gameLevelUpgrade")
        self.assertEqual(events_of(level)[:2], [("gameLevelUpgrade", "LEVEL UP", "1"),
                                                ("gameLevelUpgrade", "Click", "BTPlay")])
        self.assertEqual([(t["file"], t["loop"]) for t in level if t["type"] == "music"][:1],
                         [("levelComplete.mp3", False)])
        self.assertIn("save", [t["type"] for t in level])
        self.assertTrue(os.path.exists(shot))

    def test_level_up_with_the_last_word_opens_the_cleared_category(self):
        run = self.play(GUARD + WIN_SINGLE + TO_RESULT + "key back\nwait 40\nkey back\nwait 40\n",
                        self.level_save(idCategory=2))
        self.assertEqual(run.scenes()[-3:], ["gameFinish", "gameLevelUpgrade", "gameClearCategory"])


class ClearedCategory(ResultTest):
    def cleared(self, trophies):
        save = player(idCategory=2, money=50)
        save["linguagem"] = {"US": {"check": [[0, 0], [1]], "textTrofeu": [0, trophies]}}
        return save

    def test_prize_is_paid_on_continue_after_the_ready_pause(self):
        shot = os.path.join(self.box.root, "cleared.png")
        self.box.write_save(self.cleared(3))
        # The first back comes inside the 800 ms pause and does nothing.
        run = self.box.run("wait 10\nkey back\nwait 60\nshot %s\nkey back\nwait 40\n" % shot,
                           start_scene="gameClearCategory")
        self.assertEqual(run.returncode, 0, run.stderr)
        save = run.save()
        self.assertEqual(save["money"], 250)
        self.assertEqual(save["linguagem"]["US"]["textTrofeu"], [0, 4])
        self.assertEqual(save["linguagem"]["US"]["check"][1], [1])
        self.assertEqual([e for e in run.events() if e[0] == "gameClearCategory"],
                         [("gameClearCategory", "CategoryFinish", "single")])
        self.assertEqual(run.scenes()[-2:], ["gameClearCategory", "gameCategory"])
        self.assertTrue(os.path.exists(shot))

    def test_hundred_trophies_stay_at_a_hundred(self):
        self.box.write_save(self.cleared(100))
        run = self.box.run("wait 60\n" + BUTTON + "wait 40\n", start_scene="gameClearCategory")
        save = run.save()
        self.assertEqual(save["money"], 250)
        self.assertEqual(save["linguagem"]["US"]["textTrofeu"], [0, 100])

    def test_leaving_the_app_on_the_screen_pays_nothing(self):
        self.box.write_save(self.cleared(0))
        run = self.box.run("wait 120\n", start_scene="gameClearCategory")
        self.assertEqual(run.save()["money"], 50)
        self.assertEqual(run.save()["linguagem"]["US"]["textTrofeu"], [0, 0])


class Offline(ResultTest):
    def test_offline_continue_skips_the_ad_opportunity(self):
        run = self.play(GUARD + WIN_PAIRS + TO_RESULT + TO_BUTTON + BUTTON + "wait 40\n",
                        player(**DUE_HOUSE_BANNER), extra=("--offline",))
        finish = after(run, "gameFinish")
        self.assertIn(("gameFinish", "ADS", "INTERSTITIAL"), events_of(finish))
        self.assertFalse(interstitials(finish))
        self.assertEqual(run.scenes()[-2:], ["gameFinish", "gamePlay"])


class HouseBanner(ResultTest):
    """A won match whose continue is the house banner's turn, against a loopback server."""

    def serve(self, record, picture=PICTURE):
        self.server = BannerServer(record, picture)
        self.addCleanup(self.server.stop)
        return self.server

    def to_banner(self, then):
        # The record request leaves at start-up; the match gives its reply time to arrive.
        return self.play(GUARD + WIN_PAIRS + TO_RESULT + TO_BUTTON + BUTTON + then,
                         player(**DUE_HOUSE_BANNER),
                         extra=("--online", "--server", self.server.url))

    def test_countdown_then_close_returns_to_the_stored_scene(self):
        self.serve(RECORD)
        during = os.path.join(self.box.root, "banner-countdown.png")
        closed = os.path.join(self.box.root, "banner-close.png")
        # Close and back during the countdown do nothing; after it the close control works.
        run = self.to_banner("wait 120\nshot %s\ntap 590 50\nwait 30\nkey back\nwait 300\n"
                             "shot %s\ntap 590 50\nwait 40\n" % (during, closed))
        self.assertEqual(run.scenes()[-3:], ["gameFinish", "showBannerZarn", "gamePlay"])
        self.assertEqual(run.save()["zarnBanner"]["scene"], "gamePlay")
        banner = after(run, "showBannerZarn")
        self.assertIn({"type": "screen", "name": "Zarn BANNER"},
                      [{"type": t["type"], "name": t.get("name")} for t in banner if t["type"] == "screen"])
        self.assertIn("save", [t["type"] for t in banner])
        self.assertIn("click", [t.get("id") for t in banner if t["type"] == "sound"])
        self.assertEqual(self.server.picture_requests(), ["/banner/zarnBanner.php?showBanner=42"])
        self.assertTrue(self.server.record_requests()[0].endswith("appID=com.quendo.hangman&lng=US"))
        self.assertEqual(len(self.server.record_requests()), 2)  # the next record is asked for
        self.assertTrue(os.path.exists(os.path.join(self.box.temp, "wordsnake.png")))
        self.assertFalse([t for t in banner if t["type"] == "url"])
        self.assertTrue(os.path.exists(during) and os.path.exists(closed))

    def test_download_opens_the_store_during_the_countdown(self):
        self.serve(RECORD)
        # The first tap comes inside the 26-frame touch guard and is ignored.
        run = self.to_banner("wait 12\ntap 310 900\nwait 80\ntap 310 900\nwait 40\n")
        banner = after(run, "showBannerZarn")
        urls = [t for t in banner if t["type"] == "url"]
        self.assertEqual([t["address"] for t in urls],
                         ["https://play.example.com/store/apps/details?id=wordsnake"])
        self.assertGreater(urls[0]["frame"] - banner[0]["frame"], 80)
        self.assertEqual(run.scenes()[-2:], ["showBannerZarn", "gamePlay"])
        self.assertEqual(len(self.server.record_requests()), 2)

    def test_failed_picture_returns_at_once(self):
        self.serve(RECORD, picture=None)
        run = self.to_banner("wait 90\n")
        self.assertEqual(run.scenes()[-2:], ["showBannerZarn", "gamePlay"])
        self.assertEqual(len(self.server.picture_requests()), 1)
        self.assertFalse(interstitials(after(run, "showBannerZarn")))

    def test_no_record_forces_an_interstitial_and_returns(self):
        for reply in (None, b"", b"<html>busy</html>", b'{"name": "x"}', b"[1, 2]"):
            with self.subTest(reply=reply):
                self.serve(reply)
                run = self.to_banner("wait 30\n")
                self.assertEqual(run.scenes()[-2:], ["showBannerZarn", "gamePlay"])
                ads = interstitials(after(run, "showBannerZarn"))
                self.assertEqual([a["outcome"] for a in ads], ["forcedSimulated"])
                self.assertFalse(self.server.picture_requests())

    def test_hostile_reply_neither_escapes_nor_crashes(self):
        odd = json.dumps({"bannerID": "7", "name": "../../escaped", "nameAPP": 12,
                          "storeLink": "file:///etc/passwd"}).encode()
        self.serve(odd)
        run = self.to_banner("wait 90\ntap 310 900\nwait 40\n")
        self.assertEqual(run.scenes()[-2:], ["showBannerZarn", "gamePlay"])
        self.assertTrue(os.path.exists(os.path.join(self.box.temp, "escaped.png")))
        self.assertFalse(os.path.exists(os.path.join(self.box.root, "escaped.png")))
        self.assertFalse([t for t in run.trace if t["type"] == "url"])  # refused scheme

    def test_picture_claiming_a_huge_size_is_refused(self):
        self.serve(RECORD, picture=BOMB)
        run = self.to_banner("wait 90\n")
        self.assertEqual(run.scenes()[-2:], ["showBannerZarn", "gamePlay"])


if __name__ == "__main__":
    harness.main()
