"""The files beside the save are as safe as the save: a cache that is missing, damaged, stale
or lying changes nothing of the record; hostile saved values, the player's own lists and
their progress, and hostile script inputs are each a table of cases run through the binary.
Every case looks at the exit status, the memory the run took and the files afterwards."""
import json
import os
import shutil
import stat
import sys

import harness

# 60 words in the first category, so a summary can claim fewer than a save has solved.
WORDS = ["p" + a + b for a in "aeiou" for b in "bcdfghjklmnp"][:60]
CATEGORIES = {"BR": [("Longa", "longa", WORDS), ("Curta", "curta", ["uva", "ma\u00e7\u00e3"])]}
SOLVED = [1] * 30 + [0] * 30
# Far above a start of the game (some 60 MB): the faults took gigabytes.
MAX_RSS_KB = 400_000
# Runs the game and reports its peak memory on the last line of stderr.
MEASURED = (sys.executable, "-c",
            "import resource, subprocess, sys\n"
            "r = subprocess.run(sys.argv[1:])\n"
            "sys.stderr.write('maxrss_kb=%d\\n' % "
            "resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n"
            "sys.exit(r.returncode if r.returncode >= 0 else 128 - r.returncode)\n")
# Root reads any file: the permission cases drop that power for their run.
AS_PLAYER = (("setpriv", "--inh-caps=-dac_override,-dac_read_search",
              "--bounding-set=-dac_override,-dac_read_search") if os.geteuid() == 0 else ())


def fnv1a(text):
    h = 14695981039346656037
    for byte in text.encode("utf-8"):
        h = ((h ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return h


def signed(summary):
    """The summary with a checksum that fits what it says (a careful liar's)."""
    body = {k: v for k, v in summary.items() if k != "checksum"}
    dump = json.dumps(body, sort_keys=True, separators=(",", ":"), ensure_ascii=False)
    return dict(body, checksum="%016x" % fnv1a("quendo-summary\n" + dump))


def save(**fields):
    data = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "idCategory": 1,
            "timerRecover": harness.EPOCH,
            "linguagem": {"BR": {"check": [SOLVED, [0, 0]], "block": [False, False]}}}
    data.update(fields)
    return data


class PlayerFiles(harness.GameTest):
    def path(self, *names):
        return os.path.join(self.box.documents, *names)

    def run_game(self, script="wait 2\n", wrapper=(), **kw):
        run = self.box.run(script, wrapper=tuple(wrapper) + MEASURED, timeout=120, **kw)
        lines = run.stderr.strip().splitlines()
        self.assertTrue(lines and lines[-1].startswith("maxrss_kb="), run.stderr[-2000:])
        self.assertLess(int(lines[-1].split("=")[1]), MAX_RSS_KB, "memory of the run")
        if os.environ.get("QH_FILES_REPORT"):
            case = self._subtest._subDescription() if self._subtest else ""
            print("%s %s: %s" % (self.id().split(".")[-1], case, lines[-1]))
        return run

    def read(self, *names):
        with open(self.path(*names), "rb") as f:
            return f.read()

    def fresh(self, stored):
        shutil.rmtree(self.box.documents)
        os.makedirs(self.box.documents)
        self.box.write_save(stored)


class Summaries(PlayerFiles):
    def summary(self):
        return self.path("cache", "ContentSummary.json")

    def test_no_summary_changes_the_record(self):
        self.box.fixture_resources(CATEGORIES)
        stored = save()
        # What a start without any summary gives, and the honest summary it leaves.
        self.fresh(stored)
        self.assertEqual(self.run_game().returncode, 0)
        baseline, letters = self.read("GameData.json"), self.read("SpecialKeys.json")
        with open(self.summary(), encoding="utf-8") as f:
            honest = json.load(f)
        self.assertEqual(honest["wordCounts"]["BR"], [60, 2])

        def counts(br):
            return signed(dict(honest, wordCounts=dict(honest["wordCounts"], BR=br)))

        text = json.dumps(honest)
        cases = {
            "honest": text,
            "damaged": text[: len(text) // 2],
            "stale": json.dumps(signed(dict(honest, stamp="0-0"))),
            "allBitsCount": json.dumps(dict(honest, wordCounts=dict(honest["wordCounts"],
                                                                     BR=[4294967295, 2]))),
            "hugeSignedCount": json.dumps(counts([2_000_000_000, 2])),
            "millionSignedCount": json.dumps(counts([1_000_000, 2])),
            # Signed and within what the file's bytes allow, but cutting the solved marks: the
            # list itself is read.
            "shortSignedCount": json.dumps(counts([3, 2])),
            "emptyLetters": json.dumps(dict(honest, letters=[])),
            "badLetters": json.dumps(signed(dict(honest, letters=[101, 0xD800]))),
            "notJson": "\x00" * 4096,
            "huge": '{"x": "' + "a" * (9 << 20) + '"}',
        }
        for name, body in cases.items():
            with self.subTest(summary=name):
                self.fresh(stored)
                os.makedirs(self.path("cache"))
                with open(self.summary(), "w", encoding="utf-8") as f:
                    f.write(body)
                run = self.run_game()
                self.assertEqual(run.returncode, 0, run.stderr[-2000:])
                self.assertEqual(self.read("GameData.json"), baseline)
                self.assertEqual(self.read("SpecialKeys.json"), letters)
                with open(self.summary(), encoding="utf-8") as f:
                    self.assertEqual(json.load(f)["wordCounts"]["BR"], [60, 2])
        for name, make in (("fifo", os.mkfifo), ("folder", os.makedirs)):
            with self.subTest(summary=name):
                self.fresh(stored)
                os.makedirs(self.path("cache"))
                make(self.summary())
                run = self.run_game()
                self.assertEqual(run.returncode, 0, run.stderr[-2000:])
                self.assertEqual(self.read("GameData.json"), baseline)


class SavedValues(PlayerFiles):
    def test_hostile_values_are_read_into_safe_ranges(self):
        with open(os.path.join(harness.SOURCE, "data", "json", "categorias", "BR",
                               "categorias.json"), encoding="utf-8") as f:
            # The last page is the player's own list, after the content's categories.
            last = -640 * len(json.load(f)["categories"])
        # (saved fields, the field to look at, what the next save holds)
        cases = [
            ({"selectX": 1e15}, "selectX", lambda v: v == 0),
            ({"selectX": -1e17}, "selectX", lambda v: v == last),
            ({"selectX": 1e308}, "selectX", lambda v: v == 0),
            ({"selectX": -1e308}, "selectX", lambda v: v == last),
            ({"kmPercorrido": 1e308}, "kmPercorrido", lambda v: v == 0),
            ({"timerRecover": 9e18}, "timerRecover", lambda v: v <= harness.EPOCH + 60),
            ({"screenTimeEnable": "x" * (10 << 20)}, "screenTimeEnable", lambda v: v is None),
            # Odd but harmless: kept as the merge keeps it.
            ({"money": -40}, "money", lambda v: v == -40),
            ({"life": 9}, "life", lambda v: v == 9),
        ]
        for fields, key, holds in cases:
            with self.subTest(fields=str(fields)[:60]):
                self.fresh(dict(save(), linguagem={"BR": {"check": [[0]]}}, **fields))
                # Into the category screen, open the sign by key and by tap, and back out.
                run = self.run_game("wait 30\nkey enter\nwait 30\ntap 320 420\nwait 30\n"
                                    "key back\nwait 40\n", start_scene="gameCategory")
                self.assertEqual(run.returncode, 0, run.stderr[-2000:])
                stored = run.save()
                self.assertTrue(holds(stored.get(key)), (key, str(stored.get(key))[:80]))
                self.assertLess(os.path.getsize(self.path("GameData.json")), 2_000_000)


ADD = (565, 662)  # the editor's OK key


def typed(word):
    return "".join("key %s\n" % c for c in word) + "tap %d %d\n" % ADD


class MyWordsFiles(PlayerFiles):
    def editor(self, script, wrapper=()):
        run = self.run_game("wait 30\n" + script + "wait 10\n", start_scene="gameMyWords",
                            extra=("--offline",), wrapper=wrapper)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        return run

    def added(self, run):
        return [(t["word"], t["ok"], t["reason"]) for t in run.of_type("myWord")]

    def test_a_list_that_cannot_be_read_whole_is_kept_and_never_written_over(self):
        lst = "my-words-BR.txt"
        # (name, bytes of the list, mode, the list afterwards)
        cases = [
            ("unreadable", b"gato\nbola\n", 0, "SOL\n"),
            ("utf16", "gato\nbola\n".encode("utf-16"), 0o644, "SOL\n"),
            ("nul", b"gato\x00\nbola\n", 0o644, "SOL\n"),
            ("oneHugeLine", b"a" * (10 << 20), 0o644, "SOL\n"),
            ("manyLines", b"gato\n" + b"ab\n" * (40 << 20), 0o644, "gato\nab\nSOL\n"),
            ("skippedLine", b"gato\nr2d2\n", 0o644, "gato\nSOL\n"),
        ]
        for name, data, mode, after in cases:
            with self.subTest(list=name):
                self.fresh(save())
                with open(self.path(lst), "wb") as f:
                    f.write(data)
                os.chmod(self.path(lst), mode)
                run = self.editor(typed("sol"), wrapper=AS_PLAYER)
                self.assertEqual(self.added(run), [("SOL", True, "")])
                with open(self.path(lst), encoding="utf-8") as f:
                    self.assertEqual(f.read(), after)
                os.chmod(self.path(lst + ".damaged"), 0o644)
                self.assertEqual(self.read(lst + ".damaged"), data, "the player's bytes")
                logged = [l for l in run.stderr.splitlines() if l.startswith("my words:")]
                self.assertLess(len(logged), 20, logged[:30])

    def test_a_list_with_cr_line_ends_is_read_as_lines(self):
        self.fresh(save())
        with open(self.path("my-words-BR.txt"), "wb") as f:
            f.write(b"gato\rbola\r")
        self.assertEqual(self.added(self.editor(typed("sol"))), [("SOL", True, "")])
        with open(self.path("my-words-BR.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "gato\nbola\nSOL\n")

    def test_damaged_progress_is_kept_and_the_list_goes_on(self):
        prog = "my-words-BR.progress.json"
        cases = [("truncated", b'{"solved": ["GATO"], "acer', 0o644),
                 ("deep", b"[" * 100000 + b"]" * 100000, 0o644),
                 ("unreadable", b'{"solved": ["GATO"]}', 0)]
        for name, data, mode in cases:
            with self.subTest(progress=name):
                self.fresh(save())
                with open(self.path("my-words-BR.txt"), "w") as f:
                    f.write("gato\n")
                with open(self.path(prog), "wb") as f:
                    f.write(data)
                os.chmod(self.path(prog), mode)
                self.editor(typed("sol"), wrapper=AS_PLAYER)
                os.chmod(self.path(prog + ".damaged"), 0o644)
                self.assertEqual(self.read(prog + ".damaged"), data)
                with open(self.path(prog), encoding="utf-8") as f:
                    self.assertEqual(json.load(f)["solved"], [])

    def test_a_folder_in_the_lists_place_refuses_the_edit(self):
        self.fresh(save())
        os.makedirs(self.path("my-words-BR.txt"))
        run = self.editor(typed("sol"))
        self.assertEqual(self.added(run), [("SOL", False, "gravar")])
        self.assertIn("buzz", [t["id"] for t in run.of_type("sound")])
        self.assertTrue(os.path.isdir(self.path("my-words-BR.txt")))

    def test_a_linked_list_is_written_through_its_link(self):
        self.fresh(save())
        target = os.path.join(self.box.root, "synced", "words.txt")
        os.makedirs(os.path.dirname(target))
        with open(target, "w") as f:
            f.write("gato\n")
        os.symlink(target, self.path("my-words-BR.txt"))
        # A write there killed before: its temporary goes at the next start.
        with open(target + ".tmp-k1LL3d", "w") as f:
            f.write("part")
        self.editor(typed("sol"))
        self.assertTrue(os.path.islink(self.path("my-words-BR.txt")))
        with open(target, encoding="utf-8") as f:
            self.assertEqual(f.read(), "gato\nSOL\n")
        self.assertEqual(os.listdir(os.path.dirname(target)), ["words.txt"])

    def test_orphan_temporaries_of_every_written_file_go_at_start(self):
        self.fresh(save())
        names = ["my-words-BR.txt.tmp-a1B2c3", "my-words-ES.progress.json.tmp-Zz0099",
                 "two-players.json.tmp-q9W8e7", "window.json.tmp-000000",
                 "GameData.json.tmp-abcdef"]
        for n in names:
            with open(self.path(n), "w") as f:
                f.write("part")
        keep = self.path("notes.tmp-long-name.txt")
        with open(keep, "w") as f:
            f.write("mine")
        run = self.run_game()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual([n for n in os.listdir(self.box.documents) if ".tmp-" in n],
                         ["notes.tmp-long-name.txt"])


class Scripts(PlayerFiles):
    def start(self, *args, timeout=30):
        import subprocess
        return subprocess.run([harness.BINARY, "--headless", "--documents", self.box.documents,
                               "--temp", self.box.temp] + list(args),
                              capture_output=True, text=True, timeout=timeout,
                              env=self.box.env())

    def test_scripts_that_are_no_text_file_stop_with_status_two(self):
        fifo = os.path.join(self.box.root, "fifo")
        os.mkfifo(fifo)
        big = os.path.join(self.box.root, "big.txt")
        with open(big, "w") as f:
            f.write("wait 1\n" * (3 << 20))
        for name, path, why in (("zero", "/dev/zero", "not a regular file"),
                                ("urandom", "/dev/urandom", "not a regular file"),
                                ("fifo", fifo, "not a regular file"),
                                ("missing", os.path.join(self.box.root, "none"), "No such file"),
                                ("tooLong", big, "longer than 16 MB")):
            with self.subTest(script=name):
                out = self.start("--script", path)
                self.assertEqual(out.returncode, 2, out.stderr)
                self.assertIn(why, out.stderr)
        self.assertFalse(os.path.exists(self.path("GameData.json")), "nothing ran")

    def test_points_that_are_no_place_are_script_errors(self):
        for line in ("tap nan inf", "tap 10 inf", "press -inf 3", "drag 0 0 nan 1 4"):
            with self.subTest(line=line):
                run = self.box.run("wait 1\n" + line + "\n", timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn("script line 2", run.stderr)

    def test_a_shot_or_trace_that_cannot_be_written_ends_the_run_with_two(self):
        # A folder that cannot be made: its parent is a file.
        blocked = os.path.join(self.box.root, "a-file")
        with open(blocked, "w") as f:
            f.write("x")
        shot = os.path.join(blocked, "shots", "a.png")
        run = self.box.run("wait 2\nshot %s\nwait 2\n" % shot, timeout=60)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertIn("cannot write " + shot, run.stderr)
        script = os.path.join(self.box.root, "s.txt")
        with open(script, "w") as f:
            f.write("wait 5\n")
        out = self.start("--script", script, "--trace", "/dev/full")
        self.assertEqual(out.returncode, 2, out.stderr)
        self.assertIn("cannot write the trace /dev/full", out.stderr)


if __name__ == "__main__":
    harness.main()
