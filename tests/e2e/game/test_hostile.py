"""What a file, a server or a script sends never breaks the game: damaged and odd saves,
hostile server replies (each frame timed), and out-of-range script counts."""
import http.server
import json
import os
import stat
import subprocess
import struct
import threading
import zlib

import harness
from test_front2 import read_png
from test_results import (BUTTON, CATEGORIES, DUE_HOUSE_BANNER, GUARD, PICTURE, TO_BUTTON,
                          TO_RESULT, WIN_PAIRS, BannerServer, after, player)

# No frame may take longer than this because of anything a server sends, in processor time
# of the game's thread. The faults it catches (work growing with the reply) cost seconds; the
# frame goal itself (50 ms, the largest picture's decode comes near it) is a figure of the
# measured run below (QH_FRAME_REPORT=1), not a bound a busy machine could miss.
FRAME_LIMIT_MS = 200
# Sanitizer builds run several times slower: their frame times say nothing.
SANITIZED = os.environ.get("QH_SANITIZED") == "1"


def solid_png(width, height):
    """The largest picture the banner accepts, one colour: small to send, big to decode."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    rows = (b"\x00" + b"\x30\x60\x90" * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def nested(depth):
    return "[" * depth + "1" + "]" * depth


class HostileTest(harness.GameTest):
    def assertFramesFast(self, run):
        times = run.frame_times()
        self.assertTrue(times, "the run traced no frame times")
        if SANITIZED:
            return
        # Frame 0 opens the window and loads the first pictures: start-up, not a reply.
        slow = [(i, round(ms, 1)) for i, ms in enumerate(times) if i > 0 and ms > FRAME_LIMIT_MS]
        self.assertFalse(slow, "frames over %d ms (frame, ms): %s" % (FRAME_LIMIT_MS, slow[:10]))
        if os.environ.get("QH_FRAME_REPORT"):
            print("%s: slowest frame %.1f ms of processor time" % (self.id(), max(times[1:])))


class Saves(HostileTest):
    def path(self, name="GameData.json"):
        return os.path.join(self.box.documents, name)

    def test_a_save_nested_too_deep_is_kept_aside_and_the_game_starts(self):
        # 100,000 levels: the copy and write-back once overflowed the stack at every start.
        text = json.dumps(player(money=77))[:-1] + ', "screenTimeEnable": ' + nested(100000) + "}"
        with open(self.path(), "w") as f:
            f.write(text)
        run = self.box.run("wait 30\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(self.path("GameData.json.damaged")) as f:
            self.assertEqual(f.read(), text)
        self.assertEqual(run.save()["money"], 200, "defaults: the damaged record is not merged")
        self.assertNotIn("screenTimeEnable", run.save())
        self.assertIn("kept as GameData.json.damaged", run.stderr)

    def test_a_fifo_in_place_of_the_save_does_not_block_the_start(self):
        os.mkfifo(self.path())
        run = self.box.run("wait 30\n", timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(stat.S_ISFIFO(os.stat(self.path("GameData.json.damaged")).st_mode))
        self.assertEqual(run.save()["money"], 200)

    def test_a_save_the_player_cannot_read_stops_the_start_untouched(self):
        self.box.write_save(player(money=1234))
        os.chmod(self.path(), 0)
        before = os.stat(self.path())
        # Root reads any file: drop that power for the run so the permissions count.
        wrapper = ()
        if os.geteuid() == 0:
            wrapper = ("setpriv", "--inh-caps=-dac_override,-dac_read_search",
                       "--bounding-set=-dac_override,-dac_read_search")
        run = self.box.run("wait 30\n", wrapper=wrapper)
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("permission denied", run.stderr)
        after_run = os.stat(self.path())
        self.assertEqual((after_run.st_ino, after_run.st_mtime_ns, after_run.st_mode),
                         (before.st_ino, before.st_mtime_ns, before.st_mode))
        self.assertEqual(sorted(os.listdir(self.box.documents)), ["GameData.json"])
        self.assertNotIn("save", [t["type"] for t in run.trace])
        os.chmod(self.path(), 0o644)
        self.assertEqual(run.save()["money"], 1234)

    def test_a_content_file_nested_too_deep_stops_the_start_untouched(self):
        res = self.box.fixture_resources(CATEGORIES)
        with open(os.path.join(res, "data", "json", "categorias", "US", "pairs.json"), "w") as f:
            f.write(nested(100000))
        self.box.write_save(player(money=555))
        run = self.box.run("wait 30\n")
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn("pairs.json: damaged", run.stderr)
        self.assertEqual(run.save()["money"], 555)

    def test_orphan_temporaries_of_killed_saves_go_at_the_next_start(self):
        self.box.write_save(player(money=321))
        for name in ("GameData.json.tmp-a1B2c3", "SpecialKeys.json.tmp-Zz0099"):
            with open(self.path(name), "w") as f:
                f.write('{"money": 1')
        run = self.box.run("wait 30\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertFalse([n for n in os.listdir(self.box.documents) if ".tmp-" in n])
        self.assertEqual(run.save()["money"], 321)

    def test_fields_of_a_known_shape_fall_back_when_they_do_not_fit(self):
        # A 5 MB ownership string was rewritten by every save of the run.
        self.box.write_save(player(customPerson="0" * 5_000_000, countRating=2**31 - 1,
                                   money=2**31 - 1))
        run = self.box.run("wait 30\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        save = run.save()
        self.assertEqual(save["customPerson"], "211111")
        self.assertLess(os.path.getsize(self.path()), 200_000)
        self.assertEqual(save["money"], 2**31 - 1)
        self.assertEqual(save["countRating"], 2**31 - 1, "the start's count stops at the limit")


class Scripts(HostileTest):
    def test_counts_past_the_limits_and_folders_are_script_errors(self):
        run = self.box.run("wait 1\ndrag 0 0 10 10 4611686018427387904\n", timeout=60)
        self.assertEqual(run.returncode, 2)
        self.assertIn("script line 2", run.stderr)
        self.assertIsNone(run.save(), "nothing ran, nothing was written")
        folder = os.path.join(self.box.root, "a-folder")
        os.makedirs(folder)
        out = subprocess.run([harness.BINARY, "--headless", "--script", folder, "--documents",
                              self.box.documents, "--temp", self.box.temp],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(out.returncode, 2, out.stderr)
        self.assertIn("is a folder", out.stderr)


class PageServer:
    """The maker's server on loopback, answering every policy page with one body."""

    def __init__(self, body):
        self.body = body

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(handler):
                handler.send_response(200)
                handler.send_header("Content-Type", "text/html")
                handler.send_header("Content-Length", str(len(self.body)))
                handler.end_headers()
                try:
                    handler.wfile.write(self.body)
                except (BrokenPipeError, ConnectionResetError):
                    pass  # the game stops reading at its size limit

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class HostilePages(HostileTest):
    """Privacy pages built to be slow, each run frame by frame against the limit."""

    PAGES = {
        # '&' searched for its ';' to the end of the page: quadratic.
        "ampersands": b"<p>" + b"&" * (1 << 20) + b";</p>",
        # One word of a megabyte: every prefix was measured with the font.
        "one_long_word": b"<p>" + b"W" * (1 << 20) + b"</p>",
        # Many different words and entities, past the 256 KB of text the view keeps.
        "many_words": b"".join(b"<p>word%d caf&eacute; &#%d; &amp;</p>" % (i, 0x4E00 + i % 4000)
                               for i in range(30000)),
        "nested_tags": b"<div>" * 100000 + b"deep" + b"</div>" * 100000,
    }

    def test_every_page_keeps_each_frame_short(self):
        for name, body in self.PAGES.items():
            with self.subTest(page=name):
                server = PageServer(body[: (1 << 20)])
                try:
                    self.box.write_save(player(privacyPolicy=False))
                    shot = os.path.join(os.environ.get("QH_SHOT_DIR", self.box.root), name + ".png")
                    run = self.box.run("wait 200\nshot %s\nwait 2\n" % shot,
                                       start_scene="gamePrivacityPolice",
                                       extra=("--online", "--server", server.url),
                                       frame_times=True, timeout=120)
                finally:
                    server.stop()
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertFramesFast(run)
                # The page arrived and shows: dark text on the view's white.
                _, _, pixel = read_png(shot)
                dark = sum(1 for y in range(220, 780, 4) for x in range(60, 580, 4)
                           if sum(pixel(x, y)) < 200)
                self.assertGreater(dark, 5, "no text on the page")


class HostileBanner(HostileTest):
    """House-banner replies built to be slow, shown after a won match."""

    def show(self, record, picture=PICTURE):
        server = BannerServer(record, picture)
        self.addCleanup(server.stop)
        self.box.fixture_resources(CATEGORIES)
        self.box.write_save(player(**DUE_HOUSE_BANNER))
        return self.box.run(GUARD + WIN_PAIRS + TO_RESULT + TO_BUTTON + BUTTON + "wait 150\n",
                            start_scene="gamePlay", frame_times=True,
                            extra=("--online", "--server", server.url)), server

    def test_a_long_app_name_is_cut_and_no_frame_freezes(self):
        record = json.dumps({"bannerID": 7, "name": "long", "nameAPP": "Word Snake " * 5800,
                             "storeLink": "https://play.example.com/x"}).encode()
        self.assertGreater(len(record), 60000)
        run, server = self.show(record)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("showBannerZarn", run.scenes())
        self.assertEqual(server.picture_requests(), ["/banner/zarnBanner.php?showBanner=7"])
        self.assertFramesFast(run)

    def test_the_largest_accepted_picture_keeps_each_frame_short(self):
        record = json.dumps({"bannerID": 8, "name": "big", "nameAPP": "Big",
                             "storeLink": "https://play.example.com/y"}).encode()
        run, server = self.show(record, solid_png(2048, 2048))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(server.picture_requests(), ["/banner/zarnBanner.php?showBanner=8"])
        self.assertTrue(os.path.exists(os.path.join(self.box.temp, "big.png")))
        self.assertFramesFast(run)

    def test_a_reply_nested_too_deep_is_no_record(self):
        run, server = self.show(('{"bannerID": 7, "x": %s}' % nested(20000)).encode())
        self.assertEqual(run.returncode, 0, run.stderr)
        # No record: the turn falls back to a network interstitial and the screen leaves.
        self.assertEqual(server.picture_requests(), [])
        self.assertFramesFast(run)


if __name__ == "__main__":
    harness.main()
