"""A new player's round by the keyboard alone, as a player without a pointer would take it:
the title, a category, a won match and back to the title; and through Settings."""
import harness

FRUIT = {"US": [("Fruit", "fruit", ["apple"]), ("City", "city", ["new york"])]}
SETTLE = "wait 40\n"
STEP = "wait 45\n"  # a screen's fade and then some


def save(**fields):
    data = {"languageSelected": "US", "language": "US", "privacyPolicy": True, "version": "",
            "idCategory": 1}
    data.update(fields)
    return data


class KeyboardJourney(harness.GameTest):
    def play(self, script):
        self.box.fixture_resources(FRUIT)
        self.box.write_save(save())
        run = self.box.run(script, start_scene="gameTitle", extra=("--offline", "--accessibility"))
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def test_title_category_a_won_match_and_back_to_the_title(self):
        script = (SETTLE + "key enter\n" + STEP        # Play, focused as the title opens
                  + SETTLE + "key enter\n" + STEP      # the category page's own Play
                  + SETTLE + "".join("key %s\nwait 5\n" % k for k in "aple")
                  + "wait 200\nkey enter\n" + STEP     # the result's continue
                  + "wait 200\nkey enter\n" + STEP     # the category cleared: continue
                  + SETTLE + "key back\n" + STEP)    # back from the categories
        run = self.play(script)
        self.assertEqual(run.scenes(), ["gameTitle", "gameCategory", "gamePlay", "gameFinish",
                                        "gameClearCategory", "gameCategory", "gameTitle"])
        finish = [t for t in run.of_type("scene") if t["name"] == "gameFinish"]
        self.assertTrue(finish[0]["params"]["win"])
        told = [t["text"] for t in run.of_type("a11y") if t["kind"] == "assertive"]
        self.assertIn("You won! The word is APPLE.", told)

    def test_through_settings_and_back(self):
        # Play, Mini game, Settings: two steps down the title's order.
        script = (SETTLE + "key tab\nwait 2\nkey tab\nwait 2\nkey tab\nwait 2\nkey enter\n"
                  + STEP + SETTLE + "key back\n" + STEP)
        run = self.play(script)
        self.assertEqual(run.scenes()[-2:], ["gameSettings", "gameTitle"], run.scenes())
        focus = [t["text"] for t in run.of_type("a11y") if t["kind"] == "focus"]
        title = harness.translation("US")["gameTitle"]
        self.assertEqual(focus[:3], [title["jogar"], title["minigame"], title["settings"]])


if __name__ == "__main__":
    harness.main()
