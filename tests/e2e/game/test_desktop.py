"""A player's desktop: the default save folder, broken installs, no display or sound device,
full screen and the command line, through the real binary with a temporary HOME."""
import json
import os
import shutil
import subprocess

import harness

# A player with progress that a wrong merge would lose: a solved word, statistics and an
# unlocked category in BR.
PROGRESS = {"languageSelected": "BR", "privacyPolicy": True, "version": "", "money": 321,
            "linguagem": {"BR": {"block": [False, False], "textTrofeu": [1, 0],
                                 "statistic": [{"acertos": 3, "erros": 1}],
                                 "check": [[1, 0, 1]],
                                 "level": {"id": 2, "count": 1, "destino": 5}}}}


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f)


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class DefaultSaveFolder(harness.GameTest):
    def share(self, *parts):
        return os.path.join(self.box.home, ".local", "share", *parts)

    def test_the_save_lives_under_the_games_name(self):
        xdg = os.path.join(self.box.root, "xdg-data")
        cases = [
            ("no XDG_DATA_HOME", {}, self.share("quendo-hangman")),
            ("absolute XDG_DATA_HOME", {"XDG_DATA_HOME": xdg}, os.path.join(xdg, "quendo-hangman")),
            ("relative XDG_DATA_HOME is ignored", {"XDG_DATA_HOME": "rel/data"},
             self.share("quendo-hangman")),
        ]
        for name, env, folder in cases:
            with self.subTest(name):
                run = self.box.run("wait 5\n", documents=False, env=self.box.env(**env))
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertTrue(os.path.isfile(os.path.join(folder, "GameData.json")), folder)
                self.assertTrue(os.path.isfile(os.path.join(folder, "SpecialKeys.json")))
                self.assertFalse(os.path.exists(self.share("engine-app")))
                self.assertFalse(os.path.exists(os.path.join(self.box.root, "rel")))
                shutil.rmtree(folder)

    def test_an_engine_app_save_moves_over_once(self):
        old = self.share("engine-app")
        write_json(os.path.join(old, "GameData.json"), PROGRESS)
        write_json(os.path.join(old, "SpecialKeys.json"), {"old": True})
        run = self.box.run("wait 5\n", documents=False)
        self.assertEqual(run.returncode, 0, run.stderr)
        save = run.save()
        self.assertEqual(save["money"], 321)
        self.assertEqual(save["linguagem"]["BR"]["check"][0][:3], [1, 0, 1])
        self.assertFalse(os.path.exists(os.path.join(old, "GameData.json")))
        self.assertTrue(os.path.isfile(self.share("quendo-hangman", "SpecialKeys.json")))

        # Once a save of the game's own exists, an engine-app one is left alone.
        write_json(os.path.join(old, "GameData.json"), dict(PROGRESS, money=5))
        again = self.box.run("wait 5\n", documents=False)
        self.assertEqual(again.save()["money"], 321)
        self.assertEqual(load_json(os.path.join(old, "GameData.json"))["money"], 5)

    def test_an_explicit_documents_folder_moves_nothing(self):
        old = self.share("engine-app")
        write_json(os.path.join(old, "GameData.json"), PROGRESS)
        run = self.box.run("wait 5\n")
        self.assertEqual(run.save()["money"], 200)
        self.assertTrue(os.path.isfile(os.path.join(old, "GameData.json")))


def linked_resources(root):
    """A resource folder of links to every shipped file, so a case can break one file."""
    real = os.path.join(harness.SOURCE, "data")
    res = os.path.join(root, "resources")
    for folder, _, files in os.walk(real):
        rel = os.path.relpath(folder, real)
        os.makedirs(os.path.join(res, "data", rel), exist_ok=True)
        for name in files:
            os.symlink(os.path.join(folder, name), os.path.join(res, "data", rel, name))
    return res


def replace(res, rel, content):
    path = os.path.join(res, rel)
    os.remove(path)
    if content is not None:
        with open(path, "wb") as f:
            f.write(content)


BR_INDEX = "data/json/categorias/BR/categorias.json"


class BrokenInstall(harness.GameTest):
    """Content that cannot be read stops the game before it writes anything."""

    CASES = [
        ("missing index", BR_INDEX, None),
        ("truncated index", BR_INDEX, b'{"categories": [{"name": "Animais", "fi'),
        ("index of the wrong type", BR_INDEX, b'{"categories": {"name": "x"}}'),
        ("index as a bare list", BR_INDEX, b'[{"name": "Animais", "file": "animais"}]'),
        ("index entry without a file", BR_INDEX, b'{"categories": [{"name": "Animais"}]}'),
        ("index not in UTF-8", BR_INDEX, b'{"categories": [{"name": "Anim\xe1is", "file": "x"}]}'),
        ("empty index", BR_INDEX, b'{"categories": []}'),
        ("missing translation table", "data/json/translate/ES.json", None),
        ("damaged translation table", "data/json/translate/IT.json", b'{"gamePlay": '),
        ("missing game font", "data/font/YanoneKaffeesatz-Bold.ttf", None),
        ("missing alert font", "data/font/DejaVuSans.ttf", None),
        ("empty bold font", "data/font/DejaVuSans-Bold.ttf", b""),
        ("missing policy text", "data/privacy/FR.txt", None),
    ]

    def check_stopped(self, run, save_path, before, named):
        self.assertEqual(run.returncode, 1, run.stderr)
        self.assertIn(named, run.stderr)
        self.assertIn("cannot start", run.stderr)
        self.assertEqual(read_bytes(save_path), before, "the save is byte-identical")
        folder = os.path.dirname(save_path)
        self.assertEqual(sorted(os.listdir(folder)), ["GameData.json"], "nothing else written")
        self.assertEqual(run.of_type("save"), [])
        self.assertEqual(run.of_type("scene"), [])

    def test_each_broken_file_stops_with_its_name(self):
        for name, rel, content in self.CASES:
            with self.subTest(name):
                box = harness.Sandbox()
                try:
                    res = linked_resources(box.root)
                    replace(res, rel, content)
                    box.resources = res
                    # As an installed copy would: the default save folder under HOME.
                    save_path = os.path.join(box.default_documents(), "GameData.json")
                    write_json(save_path, PROGRESS)
                    before = read_bytes(save_path)
                    run = box.run("wait 5\n", documents=False)
                    self.check_stopped(run, save_path, before, rel)
                    # Mended, the next start has every solved word still.
                    if os.path.lexists(os.path.join(res, rel)):
                        os.remove(os.path.join(res, rel))
                    os.symlink(os.path.join(harness.SOURCE, rel), os.path.join(res, rel))
                    mended = box.run("wait 5\n", documents=False)
                    self.assertEqual(mended.returncode, 0, mended.stderr)
                    self.assertEqual(mended.save()["linguagem"]["BR"]["check"][0][:3], [1, 0, 1])
                finally:
                    box.cleanup()

    def test_a_resource_folder_without_content(self):
        empty = os.path.join(self.box.root, "empty")
        os.makedirs(empty)
        self.box.resources = empty
        save_path = os.path.join(self.box.documents, "GameData.json")
        write_json(save_path, PROGRESS)
        before = read_bytes(save_path)
        run = self.box.run("wait 5\n")
        self.check_stopped(run, save_path, before, BR_INDEX)
        self.assertIn(empty, run.stderr)
        self.assertTrue(run.stderr.endswith("\n"))

    def test_in_a_window_an_alert_says_it(self):
        if not shutil.which("xvfb-run"):
            self.skipTest("needs xvfb-run")
        res = linked_resources(self.box.root)
        replace(res, BR_INDEX, None)
        save_path = os.path.join(self.box.documents, "GameData.json")
        write_json(save_path, PROGRESS)
        before = read_bytes(save_path)
        script, trace = os.path.join(self.box.root, "s.txt"), os.path.join(self.box.root, "t.jsonl")
        with open(script, "w") as f:
            f.write("wait 10\nanswer 1\nwait 5\n")
        runtime = os.path.join(self.box.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        proc = subprocess.run(
            ["xvfb-run", "-a", harness.BINARY, "--resources", res, "--documents",
             self.box.documents, "--temp", self.box.temp, "--script", script, "--trace", trace],
            env=self.box.env(SDL_VIDEODRIVER=None, SDL_AUDIODRIVER="dummy",
                             XDG_RUNTIME_DIR=runtime),
            capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 1, proc.stderr)
        with open(trace) as f:
            alerts = [json.loads(l) for l in f if '"alert"' in l]
        self.assertEqual(len(alerts), 1)
        self.assertIn(BR_INDEX, alerts[0]["message"])
        self.assertEqual(read_bytes(save_path), before)

    def test_a_readable_index_that_shrank_still_merges(self):
        res = linked_resources(self.box.root)
        index = load_json(os.path.join(harness.SOURCE, BR_INDEX))
        index["categories"] = index["categories"][:1]
        replace(res, BR_INDEX, json.dumps(index).encode())
        self.box.resources = res
        self.box.write_save(dict(PROGRESS, linguagem={"BR": dict(
            PROGRESS["linguagem"]["BR"], check=[[1, 0, 1], [1, 1]])}))
        run = self.box.run("wait 5\n")
        self.assertEqual(run.returncode, 0, run.stderr)
        br = run.save()["linguagem"]["BR"]
        self.assertEqual(len(br["check"]), 1)
        self.assertEqual(br["check"][0][:3], [1, 0, 1])


class NoDisplayNoSound(harness.GameTest):
    def window_env(self, **overrides):
        runtime = os.path.join(self.box.root, "runtime")
        os.makedirs(runtime, exist_ok=True)
        os.chmod(runtime, 0o700)
        return self.box.env(XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER=None, **overrides)

    def test_no_display_is_one_line_and_exit_1(self):
        cases = [
            ("no DISPLAY", dict(DISPLAY=None, WAYLAND_DISPLAY=None, SDL_VIDEODRIVER=None)),
            ("only the dummy driver", dict(DISPLAY=None, WAYLAND_DISPLAY=None,
                                          SDL_VIDEODRIVER="dummy")),
        ]
        for name, env in cases:
            with self.subTest(name):
                proc = subprocess.run([harness.BINARY, "--documents", self.box.documents,
                                       "--temp", self.box.temp],
                                      env=self.window_env(**env), capture_output=True, text=True,
                                      timeout=30)
                self.assertEqual(proc.returncode, 1, proc.stderr)
                lines = proc.stderr.splitlines()
                self.assertEqual(len(lines), 1, proc.stderr)
                self.assertIn("no display", lines[0])
                self.assertIn("--headless", lines[0])
                self.assertFalse(os.path.exists(os.path.join(self.box.documents, "GameData.json")))

    def test_no_sound_device_is_one_line(self):
        if not shutil.which("xvfb-run"):
            self.skipTest("needs xvfb-run")
        proc = subprocess.run(["xvfb-run", "-a", harness.BINARY, "--frames=20", "--documents",
                               self.box.documents, "--temp", self.box.temp, "--offline"],
                              env=self.window_env(SDL_VIDEODRIVER=None), capture_output=True,
                              text=True, timeout=60)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertNotIn("ALSA lib", proc.stderr)
        sound = [l for l in proc.stderr.splitlines() if "sound" in l or "audio" in l]
        self.assertLessEqual(len(sound), 1, proc.stderr)


class WindowAndCommandLine(harness.GameTest):
    def window_run(self, *options, script="wait 5\n", documents=True, **env):
        script_path = os.path.join(self.box.root, "window.txt")
        trace_path = os.path.join(self.box.root, "window.jsonl")
        with open(script_path, "w") as f:
            f.write(script)
        if os.path.exists(trace_path):
            os.remove(trace_path)
        runtime = os.path.join(self.box.root, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        proc = subprocess.run(
            ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", harness.BINARY, "--offline",
             "--script=" + script_path, "--trace=" + trace_path, "--temp=" + self.box.temp]
            + (["--documents=" + self.box.documents] if documents else []) + list(options),
            env=self.box.env(SDL_VIDEODRIVER=None, SDL_AUDIODRIVER="dummy",
                             XDG_RUNTIME_DIR=runtime, **env),
            capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        with open(trace_path) as f:
            return [json.loads(l) for l in f if '"window"' in l]

    def stored(self):
        return load_json(os.path.join(self.box.documents, "window.json"))

    def test_full_screen_is_remembered_between_runs(self):
        if not shutil.which("xvfb-run"):
            self.skipTest("needs xvfb-run")
        first = self.window_run(script="wait 5\nkey f11\nwait 5\n")
        self.assertEqual([w["fullscreen"] for w in first], [False, True])
        self.assertEqual((first[1]["width"], first[1]["height"]), (1280, 1024))
        # The picture is drawn at the renderer's own pixels (larger on a HiDPI screen).
        self.assertEqual((first[1]["pixelWidth"], first[1]["pixelHeight"]), (1280, 1024))
        self.assertEqual(self.stored(), {"fullscreen": True})
        self.assertNotIn("fullscreen", json.dumps(load_json(
            os.path.join(self.box.documents, "GameData.json"))))
        self.assertEqual([w["fullscreen"] for w in self.window_run()], [True])
        self.assertEqual([w["fullscreen"] for w in self.window_run("--window")], [False])
        self.assertEqual(self.stored(), {"fullscreen": False})
        self.assertEqual([w["fullscreen"] for w in self.window_run()], [False])
        self.assertEqual([w["fullscreen"] for w in self.window_run("--fullscreen")], [True])

    def test_the_setting_lives_in_the_config_folder_and_moves_there_once(self):
        if not shutil.which("xvfb-run"):
            self.skipTest("needs xvfb-run")
        custom = os.path.join(self.box.root, "config-home")
        for config_home, folder in ((None, os.path.join(self.box.home, ".config")),
                                    (custom, custom)):
            with self.subTest(XDG_CONFIG_HOME=config_home):
                # Where earlier builds kept it: beside the save.
                old = os.path.join(self.box.default_documents(), "window.json")
                new = os.path.join(folder, "quendo-hangman", "window.json")
                write_json(old, {"fullscreen": True})
                windows = self.window_run(script="wait 5\nkey f11\nwait 5\n", documents=False,
                                          XDG_CONFIG_HOME=config_home)
                self.assertEqual([w["fullscreen"] for w in windows], [True, False])
                self.assertFalse(os.path.exists(old))
                self.assertEqual(load_json(new), {"fullscreen": False})
                os.remove(new)

    def test_option_equals_value_and_error_lines(self):
        run = self.box.run("", frames=None, extra=["--frames=3", "--seed=9", "--platform=android"])
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.trace[-1]["frame"], 2)
        for bad in (["--frames=x"], ["--headless=yes"], ["--nothing"], ["--script"]):
            with self.subTest(bad[0]):
                proc = subprocess.run([harness.BINARY] + bad, capture_output=True, text=True,
                                      env=self.box.env(), timeout=30)
                self.assertEqual(proc.returncode, 2)
                self.assertTrue(proc.stderr.endswith("\n"), repr(proc.stderr))
                self.assertEqual(len(proc.stderr.splitlines()), 1, proc.stderr)


if __name__ == "__main__":
    harness.main()
