"""The player's own words: the list file read at start, the editor, and matches on it."""
import json
import os

import harness

ADD = (565, 662)  # the editor's OK key, right of the erase key
ERASE = (450, 662)
FIRST_DELETE = (560, 318)
PAST_GUARD = "wait 25\n"

# Two content categories, so My words is category 3 in BR.
OVO = {"BR": [("Ovo", "ovo", ["ovo"]), ("Duas", "duas", ["voo", "ovo"])]}
MY_WORDS = 3


def save(**fields):
    data = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "idCategory": 1}
    data.update(fields)
    return data


def without_tables(save_bytes):
    """The save's bytes with the value of "translate" cut out."""
    text = save_bytes.decode("utf-8")
    key = '"translate":'
    start = text.index(key) + len(key)
    _, end = json.JSONDecoder().raw_decode(text, start)
    return (text[:start] + text[end:]).encode("utf-8")


def typed(word):
    return "".join("key %s\n" % c for c in word)


class MyWordsTest(harness.GameTest):
    def write_list(self, data, code="BR"):
        path = os.path.join(self.box.documents, "my-words-%s.txt" % code)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))

    def read_list(self, code="BR"):
        with open(os.path.join(self.box.documents, "my-words-%s.txt" % code), encoding="utf-8") as f:
            return f.read()

    def progress(self, code="BR"):
        path = os.path.join(self.box.documents, "my-words-%s.progress.json" % code)
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def editor(self, script, **fields):
        self.box.write_save(save(**fields))
        run = self.box.run("wait 30\n" + script + "wait 5\n", start_scene="gameMyWords",
                           extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def added(self, run):
        return [(t["word"], t["ok"], t["reason"]) for t in run.of_type("myWord")]


class Import(MyWordsTest):
    def test_good_lines_are_kept_and_bad_ones_reported_by_line(self):
        # Real content: its fold knows ã and é, so "PAO" repeats "Pão".
        original = (b"\xef\xbb\xbfP\xc3\xa3o\r\n\r\ncaf\xc3\xa9 com leite\nx\nPAO\n"
                    b"uma palavra comprida demais\nr2d2\n\xff\xfe\n  bola  \nstra\xc3\x9fe\n")
        self.write_list(original)
        run = self.editor(typed("sol") + "tap %d %d\n" % ADD)
        logged = [l for l in run.stderr.splitlines()
                  if l.startswith("my words:") and " skipped" in l]
        self.assertEqual([l.split(" skipped")[0] for l in logged],
                         ["my words: my-words-BR.txt line %d" % n for n in (4, 5, 6, 7, 8, 10)])
        for line, reason in ((4, "fewer than 2 letters"), (5, "already in the list"),
                             (6, "longer than 20 characters"), (7, "not a letter"),
                             (8, "not UTF-8 text"), (10, "folds to no key")):
            self.assertIn(reason, logged[[4, 5, 6, 7, 8, 10].index(line)])
        # The first change writes the list back: the good lines in order, tidied, and the
        # new word.
        self.assertEqual(self.read_list(), "Pão\ncafé com leite\nbola\nSOL\n")
        self.assertEqual(self.added(run), [("SOL", True, "")])
        # The lines passed over stay the player's: the file as written went aside first.
        with open(os.path.join(self.box.documents, "my-words-BR.txt.damaged"), "rb") as f:
            self.assertEqual(f.read(), original)

    def test_an_unreadable_or_missing_list_is_never_fatal(self):
        self.write_list(b"\x00\x01\x02" * 1000)
        run = self.editor("")
        self.assertIn("not UTF-8 text", run.stderr)
        with open(os.path.join(self.box.documents, "my-words-BR.txt.damaged"), "rb") as f:
            self.assertEqual(f.read(), b"\x00\x01\x02" * 1000)
        self.assertFalse(os.path.exists(os.path.join(self.box.documents, "my-words-US.txt")))


class ImportNote(MyWordsTest):
    def test_the_editor_names_the_words_left_out_of_the_file_and_shows_the_list_in_capitals(self):
        # Too short, not text (named by its line), digits, too long: three are named.
        listed = b"gato\nx\n\xff\xfe\nr2d2\numa palavra comprida demais\nLua\n"
        for code in ("BR", "ES", "FR", "IT", "US"):
            with self.subTest(language=code):
                self.write_list(listed, code)
                run = self.editor("layout\n", language=code, languageSelected=code)
                texts = run.of_type("layout")[-1]["texts"]
                words = harness.translation(code)["gameMyWords"]
                named = ", ".join([words["palavra"].replace("<@WORD>", "x"),
                                   words["linha"].replace("<@LINE>", "3"),
                                   words["palavra"].replace("<@WORD>", "r2d2")])
                note = (words["importada"].replace("<@FILE>", "my-words-%s.txt" % code)
                        .replace("<@WORDS>", named + ", \u2026"))
                self.assertIn(note, texts)
                self.assertIn("GATO", texts)
                self.assertIn("LUA", texts)
                self.assertNotIn("gato", texts)


class Editor(MyWordsTest):
    def test_refuses_a_duplicate_and_a_word_past_twenty_characters(self):
        self.write_list("gato\n")
        run = self.editor(typed("gato") + "tap %d %d\n" % ADD + "wait 5\n" +
                          "tap %d %d\n" % ERASE * 4 + typed("a" * 21) + "tap %d %d\n" % ADD)
        self.assertEqual(self.added(run), [("GATO", False, "repetida"), ("A" * 20, True, "")])
        self.assertIn("buzz", [t["id"] for t in run.of_type("sound")])
        self.assertEqual(self.read_list(), "gato\n" + "A" * 20 + "\n")

    def test_delete_takes_the_word_and_its_mark(self):
        self.write_list("gato\nbola\n")
        with open(os.path.join(self.box.documents, "my-words-BR.progress.json"), "w") as f:
            json.dump({"solved": ["GATO", "BOLA"], "acertos": 2, "erros": 1, "textTrofeu": 0}, f)
        self.editor("tap %d %d\n" % FIRST_DELETE)
        self.assertEqual(self.read_list(), "bola\n")
        self.assertEqual(self.progress(), {"solved": ["BOLA"], "acertos": 2, "erros": 1,
                                           "textTrofeu": 0})


class Matches(MyWordsTest):
    def match(self, script):
        self.box.fixture_resources(OVO)
        self.write_list("ovo\n")
        self.box.write_save(save(idCategory=MY_WORDS))
        run = self.box.run(script, start_scene="gamePlay", extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        finish = [t for t in run.of_type("scene") if t["name"] == "gameFinish"]
        self.assertEqual(len(finish), 1, run.scenes())
        return run, finish[0]["params"]

    def test_a_won_match_books_coins_and_level_here_and_the_word_in_its_own_file(self):
        run, params = self.match("wait 200\nkey o\nkey v\nwait 200\n")
        self.assertEqual(params, {"win": True, "erro": 0, "word": "OVO", "idCategory": MY_WORDS,
                                  "idSelect": 1, "timer": 57})
        data = run.save()
        self.assertEqual(data["money"], 200 + 240)  # no miss, 57 s: 40 x 6
        self.assertEqual(data["linguagem"]["BR"]["level"]["count"], 1)
        # The content's categories are as they were: no third entry anywhere.
        br = data["linguagem"]["BR"]
        self.assertEqual(len(br["check"]), 2)
        self.assertFalse(any(any(marks) for marks in br["check"]))
        self.assertEqual([len(br[k]) for k in ("block", "statistic", "textTrofeu")], [2, 2, 2])
        self.assertEqual(self.progress(), {"solved": ["OVO"], "acertos": 1, "erros": 0,
                                           "textTrofeu": 0})

    def test_a_lost_match_costs_a_life_and_books_the_loss_in_its_own_file(self):
        run, params = self.match(PAST_GUARD + typed("abcdef") + "wait 200\n")
        self.assertEqual((params["win"], params["erro"], params["idCategory"]), (False, 6, MY_WORDS))
        data = run.save()
        self.assertEqual(data["life"], 4)
        self.assertEqual(data["linguagem"]["BR"]["statistic"],
                         [{"acertos": 0, "erros": 0}, {"acertos": 0, "erros": 0}])
        self.assertEqual(self.progress(), {"solved": [], "acertos": 0, "erros": 1,
                                           "textTrofeu": 0})

    def test_the_last_word_clears_the_list_for_a_trophy_of_its_own(self):
        run, _ = self.match("wait 30\nkey o\nkey v\nwait 200\ntap 320 800\nwait 150\n"
                               "tap 320 800\nwait 100\n")
        self.assertIn("gameClearCategory", run.scenes())
        self.assertIn(("gameClearCategory", "CategoryFinish", "myWords"), run.events())
        self.assertEqual(self.progress()["textTrofeu"], 1)
        self.assertEqual(run.save()["linguagem"]["BR"]["textTrofeu"], [0, 0])


class OldSave(MyWordsTest):
    FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")

    def test_a_save_from_before_loads_and_plays_on_byte_for_byte(self):
        # Both files were written by the build before My words: the first by a start-up,
        # the second by this same run of title, categories, a won match, the cleared
        # category and back. My words lists lying in the folder change nothing of it.
        self.box.fixture_resources(OVO)
        with open(os.path.join(self.FIXTURES, "save-before-my-words.json"), "rb") as f:
            before = f.read()
        with open(os.path.join(self.box.documents, "GameData.json"), "wb") as f:
            f.write(before)
        self.write_list("gato\nbola\n")
        script = ("wait 30\ntap 535 500\nwait 60\ntap 320 420\nwait 60\nkey o\nkey v\n"
                  "wait 200\ntap 320 800\nwait 150\ntap 320 800\nwait 100\nkey back\nwait 60\n")
        run = self.box.run(script, start_scene="gameTitle", extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.scenes(), ["gameTitle", "gameCategory", "gamePlay", "gameFinish",
                                        "gameClearCategory", "gameCategory", "gameTitle"])
        with open(os.path.join(self.FIXTURES, "save-before-my-words-after-flow.json"), "rb") as f:
            expected = f.read()
        with open(os.path.join(self.box.documents, "GameData.json"), "rb") as f:
            written = f.read()
        # The record carries the shipped translation tables, which grew the new screens'
        # texts (all but those only a screen reader hears); every other byte is the old
        # build's.
        self.assertEqual(without_tables(written), without_tables(expected))
        with open(os.path.join(harness.SOURCE, "data", "json", "translate", "US.json"),
                  encoding="utf-8") as f:
            shipped = {k: v for k, v in json.load(f).items() if not k.startswith("a11y")}
            self.assertEqual(json.loads(written)["translate"]["US"], shipped)
        self.assertEqual(self.read_list(), "gato\nbola\n")
        self.assertIsNone(self.progress())


class CategoryPage(MyWordsTest):
    def run_category(self, script, **fields):
        self.box.fixture_resources(OVO)
        self.box.write_save(save(**fields))
        run = self.box.run("wait 30\n" + script + "wait 30\n", start_scene="gameCategory",
                           extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def test_comes_after_the_content_and_opens_the_editor_while_empty(self):
        run = self.run_category("key right\nwait 90\nkey right\nwait 90\nkey enter\n")
        self.assertEqual(run.scenes()[-1], "gameMyWords")
        self.assertIn(("gameCategory", "Click", "BTMyWords"), run.events())

    def test_the_title_button_opens_the_my_words_page(self):
        self.box.fixture_resources(OVO)
        self.box.write_save(save())
        run = self.box.run("wait 30\ntap 535 838\nwait 60\ntap 220 752\nwait 5\n",
                           start_scene="gameTitle", extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(("gameTitle", "Click", "BTMyWords"), run.events())
        self.assertEqual(run.scenes(), ["gameTitle", "gameCategory", "gameStatus"])
        self.assertEqual((run.save()["idCategory"], run.save()["selectX"]),
                         (MY_WORDS, -(MY_WORDS - 1) * 640))

    def test_with_words_the_sign_plays_them(self):
        self.write_list("ovo\n")
        run = self.run_category("key right\nwait 90\nkey right\nwait 90\nkey enter\n")
        self.assertEqual(run.scenes()[-1], "gamePlay")
        self.assertIn(("gameCategory", "Click", "BTPlay - myWords"), run.events())


if __name__ == "__main__":
    harness.main()
