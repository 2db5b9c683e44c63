"""What start-up learns from the word lists (their lengths, their letters) is kept between
starts in ContentSummary.json; a start with changed content must learn it again."""
import json
import os
import time

import harness

CATEGORIES = {"BR": [("Animais", "animais", ["gato", "rato"]), ("Frutas", "frutas", ["uva"])]}


class ContentSummary(harness.GameTest):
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
        self.assertTrue(os.path.exists(os.path.join(self.box.documents, "ContentSummary.json")))
        self.assertEqual(first.save()["linguagem"]["BR"]["maxWords"], [2, 1])
        letters = self.special()

        # The same content again: the same counts and letters, from the summary.
        again = self.start()
        self.assertEqual(again.save()["linguagem"]["BR"]["maxWords"], [2, 1])
        self.assertEqual(self.special(), letters)
        # (It is the summary that is read: a count written into it shows.)
        summary_path = os.path.join(self.box.documents, "ContentSummary.json")
        with open(summary_path, encoding="utf-8") as f:
            summary = json.load(f)
        summary["wordCounts"]["BR"] = [2, 4]
        with open(summary_path, "w", encoding="utf-8") as f:
            json.dump(summary, f)
        self.assertEqual(self.start().save()["linguagem"]["BR"]["maxWords"], [2, 4])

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

    def test_a_damaged_summary_is_ignored_and_written_anew(self):
        self.box.fixture_resources(CATEGORIES)
        self.start()
        with open(os.path.join(self.box.documents, "ContentSummary.json"), "w") as f:
            f.write('{"stamp": 3, "wordCounts": [')
        run = self.start()
        self.assertEqual(run.save()["linguagem"]["BR"]["maxWords"], [2, 1])
        with open(os.path.join(self.box.documents, "ContentSummary.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f)["wordCounts"]["BR"], [2, 1])


if __name__ == "__main__":
    harness.main()
