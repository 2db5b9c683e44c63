"""The privacy policy, the rating prompt and the notification reward, through the binary."""
import http.server
import json
import os
import threading

import harness

EPOCH = harness.EPOCH

SPLASH_FRAMES = 240 + 70  # four seconds of logo, then the fade
BUTTONS_FRAMES = 140      # the privacy controls appear after 2.2 s
CONFIRM = "320 900"
BACK_BUTTON = "40 90"
PAGE_POINT = (320, 700)   # inside the web view, below the page's few lines
PAGE_TEXT = "Your progress stays on this phone."


def player(**fields):
    save = {"languageSelected": "US", "privacyPolicy": True, "version": "", "language": "US",
            "timerRecover": EPOCH}
    save.update(fields)
    return save


read_png = harness.read_png


SHIPPED_ROWS = range(560, 780)  # lower part of the page, blank under the served page's lines


def dark_pixels(path, rows):
    """Text pixels (dark on the page's white) in the page's rows."""
    _, _, pixel = read_png(path)
    return sum(1 for y in rows for x in range(80, 560, 2) if sum(pixel(x, y)) < 200)


class PolicyServer:
    """The maker's server on 127.0.0.1: serves one policy page per language, notes each path."""

    def __init__(self, page=None, hold=None):
        """page: the policy page's bytes (default a short page, b"" an empty one, False a 404);
        hold: an event the reply waits for."""
        paths = self.paths = []
        if page is None:
            page = ("<html><body><h1>Policy</h1><p>%s</p></body></html>" % PAGE_TEXT).encode()

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                paths.append(self.path)
                if hold is not None:
                    hold.wait(30)
                if self.path.startswith("/privacy/privacyPolice-") and page is not False:
                    body = page
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                else:
                    body = b"not here"
                    self.send_response(404)
                try:
                    # The browser build reads the maker's server only with CORS headers.
                    self.send_header("Access-Control-Allow-Origin", "*")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the game went first

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.timeout = 5
        self.url = "http://127.0.0.1:%d" % self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(5)


class Front2Test(harness.GameTest):
    def play(self, script, start_scene=None, save=None, **kw):
        self.box.write_save(save if save is not None else player())
        run = self.box.run(script + "wait 3\n", start_scene=start_scene, **kw)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def after(self, run, first):
        names = run.scenes()
        return names[names.index(first) + 1:]


class PrivacyOnline(Front2Test):
    def setUp(self):
        super().setUp()
        self.server = PolicyServer()
        self.online = ["--server", self.server.url, "--online"]

    def tearDown(self):
        self.server.stop()
        super().tearDown()

    def test_page_then_accept_leads_to_the_title(self):
        shots = os.path.join(self.box.root, "loading.png"), os.path.join(self.box.root, "page.png")
        script = ("wait 60\nshot %s\nwait %d\nshot %s\ntap %s\nwait 10\n"
                  % (shots[0], BUTTONS_FRAMES - 60, shots[1], CONFIRM))
        run = self.play(script, "gamePrivacityPolice", player(privacyPolicy=False, language="FR"),
                        extra=self.online)
        self.assertIn("/privacy/privacyPolice-FR.html", self.server.paths)
        # The view stays hidden (the black box shows) for 2 s, then the page lies on white.
        _, _, loading = read_png(shots[0])
        _, _, page = read_png(shots[1])
        self.assertLess(sum(loading(*PAGE_POINT)), 60)
        self.assertGreater(sum(page(*PAGE_POINT)), 700)
        self.assertLess(dark_pixels(shots[1], SHIPPED_ROWS), 20, "the maker's page, not the shipped one")
        self.assertTrue(run.save()["privacyPolicy"])
        self.assertEqual(self.after(run, "gamePrivacityPolice")[:1], ["gameTitle"])
        self.assertIn("button", [s["id"] for s in run.of_type("sound")])

    def test_leaving_without_the_policy_runs_the_splash_again(self):
        # Hardware back at once, and the back button of an earlier acceptance after withdrawal.
        cases = [
            ("back key", player(privacyPolicy=False), "wait 30\nkey back\n"),
            ("confirm withdraws", player(privacyPolicy=True), "wait %d\ntap %s\n" % (BUTTONS_FRAMES, CONFIRM)),
        ]
        for name, save, script in cases:
            with self.subTest(name):
                run = self.play(script + "wait %d\n" % SPLASH_FRAMES, "gamePrivacityPolice", save,
                                extra=self.online)
                self.assertFalse(run.save()["privacyPolicy"])
                self.assertEqual(self.after(run, "gamePrivacityPolice")[:2],
                                 ["gameSplash", "gamePrivacityPolice"])

    def test_back_button_with_the_policy_accepted_goes_to_the_title(self):
        run = self.play("wait %d\ntap %s\nwait 10\n" % (BUTTONS_FRAMES, BACK_BUTTON),
                        "gamePrivacityPolice", player(privacyPolicy=True), extra=self.online)
        self.assertTrue(run.save()["privacyPolicy"])
        self.assertEqual(self.after(run, "gamePrivacityPolice")[:1], ["gameTitle"])

    def test_controls_wait_hidden(self):
        # Before 2.2 s neither button reacts.
        run = self.play("wait 60\ntap %s\ntap %s\nwait 10\n" % (CONFIRM, BACK_BUTTON),
                        "gamePrivacityPolice", player(privacyPolicy=False), extra=self.online)
        self.assertFalse(run.save()["privacyPolicy"])
        self.assertEqual(self.after(run, "gamePrivacityPolice"), [])


class PrivacyOffline(Front2Test):
    def test_only_back_shows_and_it_ends_the_app(self):
        shot = os.path.join(self.box.root, "offline.png")
        script = "wait %d\nshot %s\ntap %s\nwait 5\ntap %s\nwait 10\n" % (
            BUTTONS_FRAMES, shot, CONFIRM, BACK_BUTTON)
        run = self.play(script, "gamePrivacityPolice", player(privacyPolicy=False),
                        extra=["--offline"])
        # The confirm button stays hidden: the policy cannot be accepted offline.
        self.assertFalse(run.save()["privacyPolicy"])
        self.assertEqual(self.after(run, "gamePrivacityPolice"), [])
        quits = run.of_type("quit")
        self.assertTrue(quits)
        self.assertLess(quits[0]["frame"], BUTTONS_FRAMES + 30)
        # The policy shipped with the game fills the page, below the reason it cannot be
        # accepted.
        self.assertGreater(dark_pixels(shot, SHIPPED_ROWS), 500)

    def test_back_key_while_loading_ends_the_app(self):
        run = self.play("wait 30\nkey back\nwait 10\n", "gamePrivacityPolice",
                        player(privacyPolicy=False), extra=["--offline"])
        self.assertTrue(run.of_type("quit"))
        self.assertEqual(self.after(run, "gamePrivacityPolice"), [])

    def test_the_whole_policy_can_be_read_with_keys_and_wheel(self):
        # The shipped policy is longer than the box: a desktop player without a touch screen
        # scrolls it to its last line and back.
        with open(os.path.join(harness.SOURCE, "data", "privacy", "US.txt"),
                  encoding="utf-8") as f:
            last = f.read().split()[-1]
        steps = ["", "key end", "key home", "key pagedown", "key wheeldown", "key up"]
        # A layout line is taken as its frame ends, after any key given in that frame.
        script = "wait %d\n" % BUTTONS_FRAMES + "".join(
            "%s\nwait 2\nlayout\nwait 1\n" % s if s else "layout\nwait 1\n" for s in steps)
        run = self.play(script, "gamePrivacityPolice", player(privacyPolicy=False),
                        extra=["--offline"])
        shown = [line["texts"] for line in run.of_type("layout")]
        self.assertEqual(len(shown), len(steps))
        # The page reuses its lines' texts, so what shows is compared as a set.
        top, end, home, page, wheel, up = (set(s) for s in shown)
        self.assertFalse(any(t.endswith(last) for t in top), top)
        self.assertTrue(any(t.endswith(last) for t in end), end)
        self.assertEqual(home, top)
        self.assertNotEqual(page, top)
        self.assertNotEqual(wheel, page)
        self.assertNotEqual(up, wheel)
        self.assertEqual(run.save()["privacyPolicy"], False)


class PrivacyFallback(Front2Test):
    """A page that cannot be had gives way to the policy shipped with the game."""

    def test_failed_or_empty_pages_show_the_shipped_policy(self):
        cases = [("404", False), ("empty page", b""),
                 ("page with no words", b"<html><body> <p>&nbsp;</p> </body></html>"),
                 ("server down", None)]
        for name, page in cases:
            with self.subTest(name):
                self.box.cleanup()
                self.box = harness.Sandbox()
                server = None
                if page is None:
                    url = "http://127.0.0.1:9"  # discard port: nothing listens
                else:
                    server = PolicyServer(page)
                    url = server.url
                try:
                    shot = os.path.join(self.box.root, "shipped.png")
                    script = "wait %d\nshot %s\ntap %s\nwait 10\n" % (BUTTONS_FRAMES, shot, CONFIRM)
                    run = self.play(script, "gamePrivacityPolice", player(privacyPolicy=False),
                                    extra=["--server", url, "--online"])
                    self.assertGreater(dark_pixels(shot, SHIPPED_ROWS), 500)
                    self.assertTrue(run.save()["privacyPolicy"])
                finally:
                    if server:
                        server.stop()

    def test_no_agreeing_before_the_page_is_there(self):
        hold = threading.Event()
        server = PolicyServer(hold=hold)
        try:
            shot = os.path.join(self.box.root, "waiting.png")
            script = "wait %d\nshot %s\ntap %s\nwait 30\ntap %s\nwait 10\n" % (
                BUTTONS_FRAMES + 5, shot, CONFIRM, CONFIRM)
            run = self.play(script, "gamePrivacityPolice", player(privacyPolicy=False),
                            extra=["--server", server.url, "--online"])
            self.assertFalse(run.save()["privacyPolicy"])
            self.assertEqual(self.after(run, "gamePrivacityPolice"), [])
            # No empty white box either: the black box and its loading text stay.
            _, _, pixel = read_png(shot)
            self.assertLess(sum(pixel(*PAGE_POINT)), 60)
        finally:
            hold.set()
            server.stop()


class RatingPrompt(Front2Test):
    def test_answers(self):
        # (name, script, rated, countRating, maxCountRating, event label or None, store opened)
        cases = [
            ("rate button", "tap 320 660\n", True, 0, 5, "RATED", True),
            ("first star", "tap 118 506\n", True, 0, 5, "RATED", True),
            ("last star", "tap 518 506\n", True, 0, 5, "RATED", True),
            ("later", "tap 320 800\n", False, 0, 6, "Desisted", False),
            ("back key", "key back\n", False, 5, 5, None, False),  # no counter changes
        ]
        for name, tap, rated, count, most, label, opened in cases:
            with self.subTest(name):
                # Start-up counts this start: 4 becomes 5, the prompt's own start.
                save = player(countRating=4, maxCountRating=5)
                run = self.play("wait 30\n" + tap + "wait 40\n", "goToRating", save)
                data = run.save()
                self.assertEqual((data["gameRated"], data["countRating"], data["maxCountRating"]),
                                 (rated, count, most))
                clicks = [e for e in run.events() if e[0] == "goToRating"]
                self.assertEqual(clicks, [("goToRating", "Click", label)] if label else [])
                urls = [u["address"] for u in run.of_type("url")]
                self.assertEqual(urls, [data["linkToRating"]] if opened else [])
                self.assertEqual(self.after(run, "goToRating")[:1], ["gameTitle"])
                if opened:  # saved before the store page opens
                    url_frame = run.of_type("url")[0]["frame"]
                    self.assertTrue(any(s["frame"] <= url_frame for s in run.of_type("save")
                                        if s["frame"] >= 30))

    def test_fifth_start_routes_to_the_prompt(self):
        run = self.play("wait %d\n" % SPLASH_FRAMES, save=player(countRating=4, maxCountRating=5))
        self.assertEqual(run.scenes()[:2], ["gameSplash", "goToRating"])


class NotificationReward(Front2Test):
    def launch(self, payload, script="wait 90\n", **fields):
        save = player(**{"money": 100, "allWord": 3, "life": 5, **fields})
        return self.play("wait %d\n" % SPLASH_FRAMES + script, save=save,
                         extra=["--launch-notification", json.dumps(payload)])

    def test_each_payload(self):
        # (payload, event label or None, money, allWord[, stock in the save])
        most = 2 ** 31 - 1
        cases = [
            ({"action": "restoreLifes"}, "restoreLifes", 100, 3),
            ({"action": "2words", "value": 2}, "2words", 100, 5),
            ({"action": "getCoins", "value": 500}, "3Days", 600, 3),
            ({"action": "nothing"}, None, 100, 3),
            ({"action": "getCoins", "value": "lots"}, "3Days", 100, 3),
            ({"action": "getCoins", "value": -50}, "3Days", 100, 3),
            ({"value": 500}, None, 100, 3),
            # The gift is capped; the stock it joins is not, and the sum stops at the limit.
            ({"action": "getCoins", "value": 500}, "3Days", 2000500, 3, {"money": 2000000}),
            ({"action": "getCoins", "value": 5000000}, "3Days", 1000100, 3),
            ({"action": "2words", "value": 2}, "2words", 100, 1500002, {"allWord": 1500000}),
            ({"action": "2words", "value": 900000}, "2words", 100, most, {"allWord": most - 5}),
        ]
        for payload, label, money, words, *stock in cases:
            with self.subTest(json.dumps(payload), stock=stock):
                run = self.launch(payload, **(stock[0] if stock else {}))
                self.assertEqual(run.scenes()[:2], ["gameSplash", "gameShowNotification"])
                data = run.save()
                self.assertEqual((data["money"], data["allWord"]), (money, words))
                if label:
                    self.assertFalse(data["hasNotification"])
                rewards = [e for e in run.events() if e[:2] == ("gameShowNotification", "Notification")]
                self.assertEqual(rewards, [("gameShowNotification", "Notification", label)] if label else [])
                if label is None:  # no reward: straight on to the title
                    self.assertEqual(self.after(run, "gameShowNotification")[:1], ["gameTitle"])
                    self.assertIn(("gameShowNotification", "close", ""), run.events())
                else:
                    self.assertEqual(self.after(run, "gameShowNotification"), [])

    def test_touching_the_sign_leaves_and_grants_once(self):
        run = self.launch({"action": "getCoins", "value": 500}, "wait 90\ntap 320 420\nwait 60\n")
        self.assertEqual(self.after(run, "gameShowNotification")[:1], ["gameTitle"])
        self.assertEqual(run.save()["money"], 600)
        self.assertIn(("gameShowNotification", "close", ""), run.events())
        # The payload lived for that run only; the next plain start grants nothing.
        again = self.box.run("wait %d\n" % SPLASH_FRAMES)
        self.assertEqual(again.save()["money"], 600)
        self.assertEqual(again.scenes()[:2], ["gameSplash", "gameTitle"])

    def test_back_key_leaves(self):
        run = self.launch({"action": "2words", "value": 2}, "wait 90\nkey back\nwait 60\n")
        self.assertEqual(self.after(run, "gameShowNotification")[:1], ["gameTitle"])
        self.assertEqual(run.save()["allWord"], 5)


if __name__ == "__main__":
    harness.main()
