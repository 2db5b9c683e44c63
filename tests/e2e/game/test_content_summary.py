"""What start-up learns from the word lists (their lengths, their letters) is kept between
starts in the cache, ContentSummary.json; a start with changed content must learn it again,
and no summary, however wrong, changes what the save holds."""
import json
import os
import time

import harness

CATEGORIES = {"BR": [("Animais", "animais", ["gato", "rato"]), ("Frutas", "frutas", ["uva"])]}


class ContentSummary(harness.GameTest):
    def summary_path(self):
        # Under --documents the cache is the folder's cache/, so a test run stays in its box.
        return os.path.join(self.box.documents, "cache", "ContentSummary.json")

    def special(self):
        with open(os.path.join(self.box.documents, "SpecialKeys.json"), encoding="utf-8") as f:
            return json.load(f)

    def start(self):
        run = self.box.run("wait 2\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def test_a_changed_word_list_is_read_again(self):
        res = self.box.fixture_resources(CATEGORIES)
        first = self.start()
        self.assertTrue(os.path.exists(self.summary_path()))
        self.assertFalse(os.path.exists(os.path.join(self.box.documents, "ContentSummary.json")))
        self.assertEqual(first.save()["linguagem"]["BR"]["maxWords"], [2, 1])
        letters = self.special()

        # The same content again: the same counts and letters.
        again = self.start()
        self.assertEqual(again.save()["linguagem"]["BR"]["maxWords"], [2, 1])
        self.assertEqual(self.special(), letters)

        # A list that grew, with a letter no other word has: both are seen at the next start.
        path = os.path.join(res, "data", "json", "categorias", "BR", "frutas.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(["uva", "kiwi", "\u00e5bacaxi"], f, ensure_ascii=False)
        later = time.time() + 5
        os.utime(path, (later, later))
        changed = self.start()
        self.assertEqual(changed.save()["linguagem"]["BR"]["maxWords"], [2, 3])
        self.assertNotEqual(self.special(), letters)
        self.assertIn("\u00e5", json.dumps(self.special(), ensure_ascii=False))

    def test_an_edited_summary_is_passed_over_and_written_anew(self):
        self.box.fixture_resources(CATEGORIES)
        self.start()
        with open(self.summary_path(), encoding="utf-8") as f:
            summary = json.load(f)
        summary["wordCounts"]["BR"] = [2, 4]
        with open(self.summary_path(), "w", encoding="utf-8") as f:
            json.dump(summary, f)
        self.assertEqual(self.start().save()["linguagem"]["BR"]["maxWords"], [2, 1])
        with open(self.summary_path(), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["wordCounts"]["BR"], [2, 1])

    def test_the_summary_of_an_older_build_leaves_the_documents(self):
        self.box.fixture_resources(CATEGORIES)
        old = os.path.join(self.box.documents, "ContentSummary.json")
        with open(old, "w") as f:
            f.write('{"stamp": "x", "wordCounts": {}, "letters": []}')
        run = self.start()
        self.assertFalse(os.path.exists(old))
        self.assertEqual(run.save()["linguagem"]["BR"]["maxWords"], [2, 1])
        self.assertTrue(os.path.exists(self.summary_path()))

    def test_without_documents_the_cache_is_the_users(self):
        self.box.fixture_resources(CATEGORIES)
        cache = os.path.join(self.box.root, "xdg-cache")
        run = self.box.run("wait 2\n", documents=False, env=self.box.env(XDG_CACHE_HOME=cache))
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(os.path.exists(os.path.join(cache, "quendo-hangman",
                                                    "ContentSummary.json")))
        self.assertFalse(os.path.exists(os.path.join(run.documents, "ContentSummary.json")))


if __name__ == "__main__":
    harness.main()
