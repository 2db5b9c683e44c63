"""The accessibility panel and the title by keys and gamepad: the title's focus order, the
panel's switches written to accessibility.json, an alert answered with the pad, Speak where
there is a speaker, and a still title under reduced motion."""
import json
import os

import harness

SETTLED = "wait 40\n"
PANEL = "gameAccessibility"
OPTIONS = ("reducedMotion", "highContrast", "keyMarks", "speak")
ACCESS_BUTTON = "342 300"
# The panel's rows, top to bottom, with Speak offered and without.
ROWS_SPEAK = {"reducedMotion": 320, "highContrast": 460, "keyMarks": 600, "speak": 740}
ROWS = {"reducedMotion": 390, "highContrast": 530, "keyMarks": 670}


def player(code="US", **fields):
    save = {"languageSelected": code, "language": code, "privacyPolicy": True, "version": "",
            "timerRecover": harness.EPOCH}
    save.update(fields)
    return save


def told(run, kind=None):
    lines = [(t["kind"], t["text"]) for t in run.of_type("a11y")]
    return [text for k, text in lines if k == kind] if kind else lines


class PanelTest(harness.GameTest):
    def play(self, script, start_scene="gameTitle", code="US", options=None, env=None, **kw):
        self.box.write_save(player(code))
        if options is not None:
            self.write_options(options)
        run = self.box.run(script + "wait 3\n", start_scene=start_scene,
                           extra=("--accessibility",), env=self.box.env(**(env or {})), **kw)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run

    def write_options(self, options):
        with open(os.path.join(self.box.documents, "accessibility.json"), "w") as f:
            json.dump(options, f)

    def options(self):
        path = os.path.join(self.box.documents, "accessibility.json")
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return json.load(f)

    def test_keys_alone_walk_the_title_open_the_panel_flip_a_switch_and_come_back(self):
        for code in ("US", "FR"):
            with self.subTest(code=code):
                title = harness.translation(code)["gameTitle"]
                t = harness.translation(code)[PANEL]
                caption = harness.translation(code)
                walk = "key down\nwait 2\n" + "key down\nwait 2\n" * 2 + "key tab\nwait 2\n" \
                    + "key down\nwait 2\n" * 2
                run = self.play(SETTLED + walk + "key enter\nwait 60\n"
                                + "key down\nwait 2\nkey space\nwait 3\n"
                                + "key back\nwait 60\n", code=code)
                focus = told(run, "focus")
                order = [title["jogar"], title["minigame"], title["settings"],
                         caption["gameTwoPlayers"]["botao"], caption["gameMyWords"]["titulo"],
                         t["botao"]]
                self.assertEqual(focus[:6], order)
                self.assertEqual(told(run, "screen")[:3], ["Quendo Hangman", t["titulo"],
                                                          "Quendo Hangman"])
                # On the panel: the first switch, then the second, flipped on by Space.
                self.assertEqual(focus[6:9], [t["movimento"] + ", " + t["desligado"],
                                              t["contraste"] + ", " + t["desligado"],
                                              t["contraste"] + ", " + t["ligado"]])
                self.assertEqual(run.scenes()[-2:], [PANEL, "gameTitle"])
                self.assertEqual(self.options(), {"reducedMotion": False, "highContrast": True,
                                                  "keyMarks": False, "speak": False})
                clicks = [e for e in run.events() if e[0] == PANEL]
                self.assertEqual(clicks, [(PANEL, "Click", "BTHighContrast-ON")])
                os.remove(os.path.join(self.box.documents, "accessibility.json"))

    def test_a_tap_flips_each_switch_and_writes_it(self):
        script = SETTLED
        for name, y in ROWS.items():
            script += "tap 320 %d\nwait 3\n" % y
        run = self.play(script + "tap 320 %d\nwait 3\n" % ROWS["keyMarks"], start_scene=PANEL)
        self.assertEqual(self.options(), {"reducedMotion": True, "highContrast": True,
                                          "keyMarks": False, "speak": False})
        # Reduced motion applies at once.
        self.assertEqual(run.of_type("reducedMotion")[0]["on"], True)

    def test_back_escape_and_the_pads_b_return_to_the_title(self):
        for script in ("tap 48 48\n", "key back\n", "pad attach\nwait 2\npad b\n"):
            with self.subTest(script=script.strip()):
                run = self.play(SETTLED + script + "wait 60\n", start_scene=PANEL)
                self.assertEqual(run.scenes()[-1], "gameTitle")
                self.assertIsNone(self.options())  # nothing changed, nothing written

    def test_a_gamepad_walks_the_title_and_flips_a_switch(self):
        run = self.play("pad attach\n" + SETTLED + "pad down\nwait 3\n" * 6 + "pad a\nwait 60\n"
                        + "pad a\nwait 3\npad b\nwait 60\n")
        t = harness.translation("US")[PANEL]
        self.assertEqual(told(run, "focus")[5], t["botao"])
        self.assertEqual(run.scenes()[-2:], [PANEL, "gameTitle"])
        self.assertEqual(self.options()["reducedMotion"], True)

    def test_a_gamepad_answers_an_alert(self):
        # The settings' notifications box asks first; the pad shows the ring, moves it to
        # Cancel and presses it, and the alert gives the focus back.
        t = harness.translation("US")["gameSettings"]
        run = self.play("pad attach\n" + SETTLED + "tap 100 755\nwait 5\n"
                        + "pad down\nwait 3\npad down\nwait 3\npad a\nwait 5\n",
                        start_scene="gameSettings")
        self.assertIn(("assertive", t["txtCancelAlert"]), told(run))
        focus = told(run, "focus")
        self.assertEqual(focus[focus.index("OK") + 1], t["txtBtCancel"])
        self.assertIs(run.save()["notificationIsActive"], True)
        # OK the other way.
        run = self.play("pad attach\n" + SETTLED + "tap 100 755\nwait 5\npad a\nwait 5\n",
                        start_scene="gameSettings")
        self.assertIs(run.save()["notificationIsActive"], False)

    def test_speak_is_offered_only_where_there_is_a_speaker_and_says_the_news(self):
        t = harness.translation("US")[PANEL]
        run = self.play(SETTLED + "layout\n", start_scene=PANEL)
        shown = run.of_type("layout")[0]["texts"]
        self.assertNotIn(t["fala"], shown)
        self.assertIn(t["marcas"], shown)
        self.assertEqual(run.of_type("speech"), [])

        run = self.play(SETTLED + "layout\ntap 320 %d\nwait 3\nkey down\nwait 3\nkey down\nwait 3\n"
                        % ROWS_SPEAK["speak"], start_scene=PANEL,
                        env={"QUENDO_SPEECH": "trace"})
        self.assertIn(t["fala"], run.of_type("layout")[0]["texts"])
        self.assertEqual(self.options()["speak"], True)
        # Nothing before Speak is on; then the focus as it moves.
        said = [s.get("say") for s in run.of_type("speech")]
        self.assertEqual(said, [t["fala"] + ", " + t["ligado"], t["voltar"]])

        # Stored on: the title's name and focus are said from the start, in its language.
        run = self.play(SETTLED + "key back\nwait 10\n", code="BR",
                        options={"speak": True}, env={"QUENDO_SPEECH": "trace"})
        said = [{k: v for k, v in s.items() if k not in ("type", "frame")}
                for s in run.of_type("speech")]
        self.assertEqual(said[:4], [{"language": "pt-BR"}, {"cancel": True},
                                    {"say": "Quendo Hangman"},
                                    {"say": harness.translation("BR")["gameTitle"]["jogar"]}])

    def test_reduced_motion_title_draws_nothing_once_settled(self):
        # Past 10 s: the figure blinks at least once in that time, and stays still for it.
        script = SETTLED + "wait 20\n" + "wait 620\n"
        still = self.play(script, options={"reducedMotion": True}, frame_times=True)
        drawn = [t["drawnPixels"] for t in still.of_type("frameTime")]
        settled = 60
        self.assertGreater(sum(drawn[:settled]), 0)  # the screen was drawn
        self.assertEqual([p for p in drawn[settled:] if p], [])
        # Clouds and the figure move otherwise.
        self.write_options({})
        moving = self.play(script, frame_times=True)
        drawn = [t["drawnPixels"] for t in moving.of_type("frameTime")]
        self.assertEqual([p for p in drawn[settled:] if not p], [])


if __name__ == "__main__":
    harness.main()
