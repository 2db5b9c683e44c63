"""Every picture, sound and font the game names is shipped, and the set stays small."""
import os
import re

import harness

CHARACTERS = ["prisioneiro", "caipira", "super", "astronauta", "palhaco", "panda", "terno"]
SOUNDS = ["button", "applause", "buyItem", "buzz", "coin", "useItem", "zap", "itemClock", "key",
          "click", "bubbles", "boost", "hitSubmarine", "soundStartGame", "soundGameOver",
          "soundAcerto", "soundErro", "SynthChime2", "notification"]
MUSIC = ["titleScreen", "arcade_puzzler", "wheredidmychickengo", "levelComplete",
         "The-8-Bit-Digger", "minGame01"]


def folder_size(path):
    total = 0
    for root, _, files in os.walk(path):
        total += sum(os.path.getsize(os.path.join(root, f)) for f in files)
    return total


class Assets(harness.GameTest):
    def data(self, *parts):
        return os.path.join(harness.SOURCE, "data", *parts)

    def test_every_literal_path_in_the_code_exists(self):
        missing = []
        pattern = re.compile(r'"(data/(?:graphic|audio|font)/[^"]+\.(?:png|mp3|ttf))"')
        for root, _, files in os.walk(os.path.join(harness.SOURCE, "src")):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8") as f:
                    for path in pattern.findall(f.read()):
                        if not os.path.exists(os.path.join(harness.SOURCE, path)):
                            missing.append(f"{name}: {path}")
        self.assertEqual(missing, [])

    def test_characters_sounds_music_and_font(self):
        expected = [self.data("graphic", "hi", "person", c, f)
                    for c in CHARACTERS for f in ("salvo.png", "morreu.png", "personagem.png", "title.png")]
        expected += [self.data("graphic", "hi", "shop", f"person_0{i}.png") for i in range(1, 8)]
        expected += [self.data("audio", "sounds", s + ".mp3") for s in SOUNDS]
        expected += [self.data("audio", "musics", m + ".mp3") for m in MUSIC]
        expected += [self.data("font", "YanoneKaffeesatz-Bold.ttf"), self.data("font", "OFL.txt")]
        self.assertEqual([p for p in expected if not os.path.exists(p)], [])

    def test_sizes(self):
        self.assertLess(folder_size(self.data("graphic")), 15 * 1024 * 1024)
        self.assertLess(folder_size(self.data("audio")), 8 * 1024 * 1024)

    def test_a_run_loads_every_picture_it_asks_for(self):
        run = self.box.run("wait 60\n", start_scene="gameCategory")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertNotRegex(run.stderr, r"missing (picture|font)|cannot (load|open|convert)")


if __name__ == "__main__":
    harness.main()
