"""Two players from the title: the secret word, the hand-over, the round and the score."""
import json
import os

import harness

TITLE_BUTTON = (535, 770)
BIG_BUTTON = (320, 760)  # Start, I'm ready, Next round
OK = (565, 662)
NEXT_CLUE = (535, 470)
PLATE = [(175, 380), (465, 380)]
PAST_GUARD = "wait 25\n"


def typed(word):
    return "".join("key %s\n" % c for c in word)


def tap(point):
    return "tap %d %d\nwait 60\n" % point


class TwoPlayersTest(harness.GameTest):
    def setUp(self):
        super().setUp()
        self.box.write_save({"languageSelected": "US", "language": "US", "privacyPolicy": True,
                             "version": ""})

    def play(self, script):
        run = self.box.run("wait 30\n" + script, start_scene="gameTitle", extra=("--offline",))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def save_bytes(self):
        if not os.path.exists(os.path.join(self.box.documents, "GameData.json")):
            return b""
        with open(os.path.join(self.box.documents, "GameData.json"), "rb") as f:
            return f.read()

    def scores(self, run):
        return [(t["score"], t["chooser"]) for t in run.of_type("twoPlayersScore")]


class Rounds(TwoPlayersTest):
    def test_a_round_each_way_with_the_score_and_nothing_of_the_save_touched(self):
        # What the start-up alone writes from this save, for comparison.
        stored = self.save_bytes()
        self.play("")
        before = self.save_bytes()
        with open(os.path.join(self.box.documents, "GameData.json"), "wb") as f:
            f.write(stored)
        script = (tap(TITLE_BUTTON) + tap(BIG_BUTTON) +
                  # Player 1 hides "zebra" with the first category as the clue.
                  typed("zebra") + "tap %d %d\nwait 5\n" % NEXT_CLUE + tap(OK) +
                  tap(BIG_BUTTON) + PAST_GUARD + typed("zebra") + "wait 200\n" +
                  # Player 2 hides "ovo"; player 1 misses six times.
                  tap(BIG_BUTTON) + typed("ovo") + tap(OK) + tap(BIG_BUTTON) + PAST_GUARD +
                  typed("qwtyui") + "wait 220\n")
        run = self.play(script)
        plays = [t for t in run.of_type("scene") if t["name"] == "gamePlay"]
        self.assertEqual([p["params"] for p in plays], [{"duel": True}] * 2)
        results = [t["params"] for t in run.of_type("scene")
                   if t["name"] == "gameTwoPlayers" and t["params"].get("stage") == "result"]
        self.assertEqual([(r["win"], r["erro"]) for r in results], [(True, 0), (False, 6)])
        # Found: the guesser scores; missed: the one who chose the word does.
        self.assertEqual(self.scores(run), [([0, 1], 1), ([0, 2], 0)])
        self.assertEqual([e for e in run.events() if e[0] == "gameTitle"],
                         [("gameTitle", "Click", "BTTwoPlayers")])
        # No coins, lives, items, statistics or saves of the single-player game.
        self.assertEqual(run.of_type("save"), [t for t in run.of_type("save") if t["frame"] < 5])
        self.assertEqual(self.save_bytes(), before)
        self.assertNotIn("gameFinish", run.scenes())

    def test_a_refused_secret_word_stays_on_the_screen(self):
        run = self.play(tap(TITLE_BUTTON) + tap(BIG_BUTTON) + "key x\n" + tap(OK))
        self.assertEqual([(t["ok"], t["reason"]) for t in run.of_type("secretWord")],
                         [(False, "curta")])
        self.assertEqual(run.scenes()[-1], "gameTwoPlayersWord")


class Leaving(TwoPlayersTest):
    def test_back_asks_first_at_every_step(self):
        steps = [("lobby", ""), ("word", tap(BIG_BUTTON)), ("name", tap(PLATE[1])),
                 ("hand-over", tap(BIG_BUTTON) + typed("ovo") + tap(OK)),
                 ("match", tap(BIG_BUTTON) + typed("ovo") + tap(OK) + tap(BIG_BUTTON))]
        for what, to_step in steps:
            with self.subTest(what):
                stay = self.play(tap(TITLE_BUTTON) + to_step + "key back\nwait 5\nanswer 2\nwait 30\n")
                alerts = stay.of_type("alert")
                self.assertEqual(len(alerts), 1)
                self.assertEqual(alerts[0]["buttons"], ["Leave", "Stay"])
                self.assertNotEqual(stay.scenes()[-1], "gameTitle")
                leave = self.play(tap(TITLE_BUTTON) + to_step + "key back\nwait 5\nanswer 1\nwait 30\n")
                self.assertEqual(leave.scenes()[-1], "gameTitle")


class Names(TwoPlayersTest):
    def test_names_are_remembered_and_the_score_starts_again(self):
        run = self.play(tap(TITLE_BUTTON) + tap(PLATE[0]) + typed("ana") + tap(OK))
        self.assertEqual(run.scenes()[-2:], ["gameTwoPlayersWord", "gameTwoPlayers"])
        with open(os.path.join(self.box.documents, "two-players.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f), {"names": ["ANA", ""]})
        # The field opens with the name, so OK keeps it.
        self.play(tap(TITLE_BUTTON) + tap(PLATE[0]) + tap(OK))
        with open(os.path.join(self.box.documents, "two-players.json"), encoding="utf-8") as f:
            self.assertEqual(json.load(f), {"names": ["ANA", ""]})
        # Next time they meet the name is there; a round later the score shows it.
        again = self.play(tap(TITLE_BUTTON) + tap(BIG_BUTTON) + typed("ovo") + tap(OK) +
                          tap(BIG_BUTTON) + PAST_GUARD + typed("ov") + "wait 200\n")
        self.assertEqual(self.scores(again), [([0, 1], 1)])


if __name__ == "__main__":
    harness.main()
