"""The menu screens by keys alone, as a screen reader hears them: each screen's name, its
focus order walked with Tab (and wrapping), and Enter on one button doing what a tap does."""
import collections
import json
import os
import shutil

import harness

EPOCH = harness.EPOCH
# The letter keys in the order Tab walks them: the keyboard's rows, left to right.
KEYS = list("QWERTYUIOPASDFGHJKLZXCVBNM")
PERSONS = {"US": ["Prisoner", "Farmer", "Superhero", "Astronaut", "Clown", "Panda", "Businessman"]}
SHOTS = os.environ.get("QH_A11Y_SHOTS")  # a folder to keep the ring's pictures in


def player(code="US", **fields):
    save = {"languageSelected": code, "privacyPolicy": True, "version": "", "language": code,
            "timerRecover": EPOCH}
    save.update(fields)
    return save


def spoken(t, key, **fill):
    text = t["a11yScreens"][key]
    for name, value in fill.items():
        text = text.replace("<@%s>" % name, str(value))
    return text


def settings_labels(t, code):
    s = t["gameSettings"]
    plates = [("BR", "Português"), ("ES", "Español"), ("FR", "Français"), ("IT", "Italiano"),
              ("US", "English")]
    return ([spoken(t, "voltar")] +
            [c + (", " + t["gameShopPerson"]["selecionado"] if k == code else "")
             for k, c in plates] +
            [spoken(t, "ligado", NAME=spoken(t, "som")), spoken(t, "ligado", NAME=spoken(t, "musica")),
             spoken(t, "desmarcado", NAME=s["txtCancelNotification"]), s["person"]])


def shop_labels(t):
    s = t["gameShop"]
    prices, stock = [100, 300, 600, 50, 2000], [1, 1, 2, 1, 5]
    return ([spoken(t, "voltar")] +
            ["%s, %s, %s %d" % (s["help"][str(r)], spoken(t, "moedas", N=prices[r - 1]), s["box"],
                                stock[r - 1]) for r in range(1, 6)] +
            [s["customizar"]])


def typing_keys(t, ok):
    return [spoken(t, "hifen"), spoken(t, "espaco"), spoken(t, "apagarLetra"), ok] + KEYS


Case = collections.namedtuple(
    "Case", "scene code save labels press check before settle extra", defaults=("", 40, ()))

# check(test, run, t): what the press did.
CASES = [
    Case("gameSettings", "US", {}, lambda t: settings_labels(t, "US"), 9,
         lambda test, run, t: test.assertEqual(run.scenes()[-1], "gameShopPerson")),
    Case("gameSettings", "BR", {}, lambda t: settings_labels(t, "BR"), 2,
         lambda test, run, t: test.assertEqual(run.save()["languageSelected"], "ES")),
    Case("gameCategory", "ES", {},
         lambda t: [spoken(t, "jogar", NAME="Animales"), spoken(t, "voltar"),
                    spoken(t, "vidas", N=5), spoken(t, "chaves", N=2),
                    spoken(t, "categoriaSeguinte"), spoken(t, "estatisticas"), spoken(t, "loja")], 0,
         lambda test, run, t: test.assertEqual(run.scenes()[-1], "gamePlay")),
    Case("gameShop", "FR", {"money": 1000, "oneWord": 1, "allWord": 1, "cadeado": 2, "timer": 1},
         shop_labels, 1,
         lambda test, run, t: (test.assertEqual((run.save()["oneWord"], run.save()["money"]),
                                                (2, 900)),
                               test.assertIn(("polite", spoken(t, "comprado", N=2)), run.told()))),
    Case("gameShopPerson", "US", {"money": 1000},
         lambda t: [spoken(t, "voltar"), "Prisoner, " + t["gameShopPerson"]["selecionado"]] +
         ["%s, %s" % (n, spoken(t, "moedas", N=p))
          for n, p in zip(PERSONS["US"][1:], [400, 700, 900, 1200, 1300, 1500])], 2,
         lambda test, run, t: (test.assertEqual(run.save()["money"], 600),
                               test.assertIn(("polite", spoken(t, "personagemComprado", NAME="Farmer")),
                                             run.told()))),
    Case("gameStatus", "IT", {}, lambda t: [spoken(t, "voltar")], 0,
         lambda test, run, t: test.assertEqual(run.scenes()[-1], "gameCategory")),
    # Letters typed into the field, then Add pressed by the ring.
    Case("gameMyWords", "US", {},
         lambda t: [t["gameMyWords"]["digite"]] + typing_keys(t, t["gameMyWords"]["adicionar"]) +
         [spoken(t, "voltar")], 4,
         lambda test, run, t: test.assertEqual(
             [(w["word"], w["ok"]) for w in run.of_type("myWord")], [("CAT", True)]),
         before="key c\nwait 1\nkey a\nwait 1\nkey t\nwait 1\n"),
    Case("gameTwoPlayers", "US", {},
         lambda t: [t["gameTwoPlayers"]["comecar"]] +
         [spoken(t, "nome", NAME=t["gameTwoPlayers"]["jogador"][n]) for n in "12"] +
         [spoken(t, "voltar")], 0,
         lambda test, run, t: test.assertEqual(run.scenes()[-1], "gameTwoPlayersWord")),
    Case("gameTwoPlayersWord", "US", {},
         lambda t: [t["gameTwoPlayers"]["segredo"].replace("<@NAME>", "Player 1"),
                    spoken(t, "dicaAnterior"), spoken(t, "dicaSeguinte")] + typing_keys(t, "OK") +
         [spoken(t, "voltar")], 2,
         lambda test, run, t: test.assertIn(("polite", spoken(t, "dica", NAME="Animals")),
                                            run.told())),
    Case("gameMiniPuzzleOpen", "US", {},
         lambda t: [t["gameMiniPuzzleOpen"]["playButton"], spoken(t, "voltar")], 0,
         lambda test, run, t: test.assertEqual(run.scenes()[-1], "gameMiniPuzzle")),
    Case("gameMiniPuzzle", "US", {}, lambda t: KEYS + [spoken(t, "voltar")], 26,
         lambda test, run, t: test.assertEqual(run.of_type("alert")[-1]["title"],
                                               t["gameMiniPuzzle"]["alerta"])),
    Case("gameLanguageSelector", "BR", {"languageSelected": ""},
         lambda t: ["Português", "Español", "Français", "Italiano", "English"], 4,
         lambda test, run, t: (test.assertEqual(run.save()["languageSelected"], "US"),
                               test.assertEqual(run.scenes()[-1], "gamePrivacityPolice"))),
    # Offline there is nothing to agree to: back closes the game, as a tap does.
    Case("gamePrivacityPolice", "IT", {}, lambda t: [spoken(t, "voltar")], 0,
         lambda test, run, t: test.assertTrue(run.of_type("quit")), settle=150,
         extra=("--offline",)),
    Case("goToRating", "US", {"maxCountRating": 3}, lambda t: ["RATE", "LATER"], 1,
         lambda test, run, t: (test.assertEqual(run.save()["maxCountRating"], 4),
                               test.assertEqual(run.scenes()[-1], "gameTitle"))),
    # No category chosen: the way on is the categories, as after a tap.
    Case("gameLevelUpgrade", "BR", {}, lambda t: [spoken(t, "continuar")], 0,
         lambda test, run, t: test.assertEqual(run.scenes()[-1], "gameCategory"), settle=70),
    Case("gameShowNotification", "ES", {"money": 100}, lambda t: ["OK"], 0,
         lambda test, run, t: (test.assertEqual(run.save()["money"], 600),
                               test.assertIn(("polite", t["gameShowNotification"]["coins"] + "  500"),
                                             run.told()),
                               test.assertEqual(run.scenes()[-1], "gameTitle")),
         extra=("--launch-notification", json.dumps({"action": "getCoins", "value": 500}))),
    Case("gameClearCategory", "US", {"money": 10, "idCategory": 1},
         lambda t: [spoken(t, "continuar")], 0,
         lambda test, run, t: (test.assertEqual(run.save()["money"], 210),
                               test.assertEqual(run.scenes()[-1], "gameCategory")), settle=70),
]


def told(run):
    return [(t["kind"], t["text"]) for t in run.of_type("a11y")]


harness.Run.told = told


class FocusOrders(harness.GameTest):
    def test_each_screen_is_named_and_walked_and_pressed(self):
        for case in CASES:
            with self.subTest(scene=case.scene, code=case.code):
                t = harness.translation(case.code)
                labels = case.labels(t)
                self.box.write_save(player(case.code, **case.save))
                # The first Tab shows the ring, the others walk it round and back to the
                # first button; then on to the one pressed.
                script = "wait %d\n%s" % (case.settle, case.before)
                script += "key tab\nwait 2\n" * (len(labels) + 1 + case.press)
                script += "key enter\nwait 60\n"
                run = self.box.run(script, start_scene=case.scene,
                                   extra=["--accessibility", *case.extra])
                self.assertEqual(run.returncode, 0, run.stderr)
                heard = told(run)
                self.assertEqual(heard[0][0], "screen")
                self.assertEqual(heard[0][1], self.screen_name(case, t))
                # What was heard on this screen, up to the next one.
                ends = [i for i, (kind, _) in enumerate(heard) if kind == "screen"][1:]
                here = heard[:ends[0]] if ends else heard
                walked = [text for kind, text in here if kind == "focus"]
                expected = labels + labels[:case.press + 1]
                expected = [x for i, x in enumerate(expected) if i == 0 or x != expected[i - 1]]
                # An alert the press opens takes the focus after.
                self.assertEqual(walked[:len(expected)], expected)
                case.check(self, run, t)

    def screen_name(self, case, t):
        return {
            "gameSettings": lambda: t["gameSettings"]["titulo"],
            "gameCategory": lambda: t["gameCategory"]["titulo"],
            "gameShop": lambda: t["gameShop"]["titulo"],
            "gameShopPerson": lambda: t["gameShopPerson"]["titulo"],
            "gameStatus": lambda: t["gameStatus"]["titulo"]["1"],
            "gameMyWords": lambda: t["gameMyWords"]["titulo"],
            "gameTwoPlayers": lambda: t["gameTwoPlayers"]["titulo"],
            "gameTwoPlayersWord": lambda: t["gameTwoPlayers"]["segredo"].replace("<@NAME>",
                                                                              "Player 1"),
            "gameMiniPuzzleOpen": lambda: t["gameMiniPuzzleOpen"]["titulo"],
            "gameMiniPuzzle": lambda: t["gameMiniPuzzleOpen"]["titulo"],
            "gameLanguageSelector": lambda: "Idioma / Language / Langue / Lingua",
            "gamePrivacityPolice": lambda: "INFORMATIVA SULLA PRIVACY",
            "goToRating": lambda: "RATE OUR GAME!",
            "gameClearCategory": lambda: t["gameClearCategory"]["mensagem"]["1"],
            "gameLevelUpgrade": lambda: t["gameLevelUpgrade"]["mensagem"]["1"],
            "gameShowNotification": lambda: t["gameShowNotification"]["title"],
        }[case.scene]()


class SettingsByKeys(harness.GameTest):
    def test_space_switches_the_music_off_into_the_save_and_escape_leaves(self):
        self.box.write_save(player())
        shots = os.path.join(self.box.root, "shots")
        os.makedirs(shots)
        # Tab shows the ring on Back; Down goes to the plates, Down again to the sound
        # button below them, Right to the music.
        script = ("wait 40\nshot %s/untouched.png\nkey tab\nwait 2\nkey down\nwait 2\n"
                  "key down\nwait 2\nkey down\nwait 2\nkey right\nwait 2\nshot %s/music.png\n"
                  "key space\nwait 3\nshot %s/off.png\nkey back\nwait 40\n") % (shots, shots, shots)
        run = self.box.run(script, start_scene="gameSettings", extra=["--accessibility"])
        self.assertEqual(run.returncode, 0, run.stderr)
        t = harness.translation("US")
        music = spoken(t, "musica")
        walked = [text for kind, text in told(run) if kind == "focus"]
        off = spoken(t, "desligado", NAME=music)
        self.assertIn(off, walked)
        at = walked.index(off)
        self.assertEqual(walked[at - 1:at + 1], [spoken(t, "ligado", NAME=music), off])
        self.assertIs(run.save()["music"], False)
        self.assertEqual(run.scenes(), ["gameSettings", "gameTitle"])
        # The ring: none before a key, gold around the music button once there.
        before = harness.read_png(os.path.join(shots, "untouched.png"))
        ring = harness.read_png(os.path.join(shots, "music.png"))
        self.assertEqual(ring_pixels(before, 420, 630), 0)
        self.assertGreater(ring_pixels(ring, 420, 630), 40)
        self.assertEqual(ring_pixels(ring, 220, 630), 0, "the ring is on one button only")
        if SHOTS:
            for name in ("untouched", "music", "off"):
                shutil.copy(os.path.join(shots, name + ".png"), SHOTS)


class CategoryByKeys(harness.GameTest):
    def test_the_arrows_page_without_a_ring_and_enter_opens_a_padlock(self):
        self.box.write_save(player())
        run = self.box.run("wait 40\nkey right\nwait 90\nkey down\nwait 3\nkey enter\nwait 30\n",
                           start_scene="gameCategory", extra=["--accessibility"])
        self.assertEqual(run.returncode, 0, run.stderr)
        t = harness.translation("US")
        # Paged by the arrow the reader hears the page; Down brings the ring to the padlock,
        # Enter opens it with a key and the ring stays on the page's play button.
        self.assertEqual(told(run)[1:], [
            ("focus", spoken(t, "jogar", NAME="Animals")), ("polite", "Fruits"),
            ("focus", spoken(t, "abrir", NAME="Fruits")),
            ("polite", spoken(t, "desbloqueada", NAME="Fruits")),
            ("focus", spoken(t, "jogar", NAME="Fruits"))])
        self.assertEqual(run.save()["cadeado"], 1)
        self.assertEqual(run.scenes(), ["gameCategory"])


def ring_pixels(image, cx, cy, reach=70):
    """Pixels of the ring's gold in a box around (cx, cy)."""
    _, _, pixel = image
    gold = (255, 206, 58)
    return sum(1 for y in range(cy - reach, cy + reach, 2) for x in range(cx - reach, cx + reach, 2)
               if all(abs(a - b) <= 10 for a, b in zip(pixel(x, y), gold)))


class ReducedMotion(harness.GameTest):
    def test_the_category_arrows_stay_still(self):
        # Two frames apart the arrows' blink shows; asked for less motion they stay as drawn.
        for reduced, differ in ((False, True), (True, False)):
            with self.subTest(reduced=reduced):
                self.box.write_save(player())
                with open(os.path.join(self.box.documents, "accessibility.json"), "w") as f:
                    json.dump({"reducedMotion": reduced}, f)
                shots = os.path.join(self.box.root, "rm")
                os.makedirs(shots, exist_ok=True)
                run = self.box.run("wait 40\nshot %s/a.png\nwait 45\nshot %s/b.png\n" % (shots, shots),
                                   start_scene="gameCategory")
                self.assertEqual(run.returncode, 0, run.stderr)
                a = harness.read_png(os.path.join(shots, "a.png"))[2]
                b = harness.read_png(os.path.join(shots, "b.png"))[2]
                arrow = [(x, y) for x in range(600 - 30, 600 + 30, 3) for y in range(436, 496, 3)]
                self.assertEqual(any(a(x, y) != b(x, y) for x, y in arrow), differ)


if __name__ == "__main__":
    harness.main()
