"""Installs the built game into a staging root and builds its .deb, then starts each
installed copy headless from its own tree, as a player would: a temporary HOME, no
--resources, no --documents, a working folder far from the source tree.

Checks what a packager relies on: every file where the desktop expects it, no path of the
build machine inside the installed binary, the data found beside the binary, the save
written under HOME, the .deb's dependencies, and the same title picture as the build tree.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

BUILD = SOURCE = BINARY = None
APP_ID = "io.github.quendo.Hangman"
EPOCH = 1772452800  # 2026-03-02 12:00 UTC, as the other end-to-end tests
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def project_version():
    out = subprocess.run([BINARY, "--version"], capture_output=True, text=True, check=True)
    return out.stdout.split()[-1]


class Player:
    """A temporary HOME and working folder for one installed copy."""

    def __init__(self, root):
        self.root = root
        self.home = os.path.join(root, "home")
        self.cwd = os.path.join(root, "cwd")
        os.makedirs(self.home)
        os.makedirs(self.cwd)

    def run(self, binary, script="", extra=(), frames=300):
        script_path = os.path.join(self.root, "script.txt")
        trace_path = os.path.join(self.root, "trace.jsonl")
        with open(script_path, "w") as f:
            f.write(script)
        if os.path.exists(trace_path):
            os.remove(trace_path)
        env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
        env["HOME"] = self.home
        proc = subprocess.run(
            [binary, "--headless", "--script", script_path, "--trace", trace_path,
             "--seed", "1", "--clock", str(EPOCH), "--frames", str(frames)] + list(extra),
            cwd=self.cwd, env=env, capture_output=True, text=True, timeout=300)
        trace = []
        if os.path.exists(trace_path):
            with open(trace_path) as f:
                trace = [json.loads(line) for line in f if line.strip()]
        return proc, trace

    def saves(self):
        return glob.glob(os.path.join(self.home, ".local", "share", "*", "GameData.json"))


class InstalledGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="qh-install-")
        # The build tree's own title picture, the reference for every installed copy.
        cls.reference = os.path.join(cls.root, "reference.png")
        player = Player(os.path.join(cls.root, "reference"))
        proc, _ = player.run(BINARY, "wait 60\nshot %s\n" % cls.reference,
                             ["--start-scene", "gameTitle"], frames=62)
        assert proc.returncode == 0, proc.stderr

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def check_tree(self, prefix):
        share = os.path.join(prefix, "share")
        expected = [
            os.path.join(prefix, "bin", "quendo-hangman"),
            os.path.join(share, "quendo-hangman", "data", "json", "level.json"),
            os.path.join(share, "quendo-hangman", "data", "graphic", "icon", "appIcon.png"),
            os.path.join(share, "applications", APP_ID + ".desktop"),
            os.path.join(share, "metainfo", APP_ID + ".metainfo.xml"),
            os.path.join(share, "icons", "hicolor", "scalable", "apps", APP_ID + ".svg"),
            os.path.join(share, "doc", "quendo-hangman", "LICENSE"),
            os.path.join(share, "doc", "quendo-hangman", "fonts", "OFL.txt"),
        ] + [os.path.join(share, "icons", "hicolor", "%dx%d" % (s, s), "apps", APP_ID + ".png")
             for s in ICON_SIZES]
        for path in expected:
            self.assertTrue(os.path.isfile(path), path)
        # Only the program in bin/: the build tree's marker file stays behind.
        self.assertEqual(os.listdir(os.path.join(prefix, "bin")), ["quendo-hangman"])
        for s in ICON_SIZES:
            png = os.path.join(share, "icons", "hicolor", "%dx%d" % (s, s), "apps", APP_ID + ".png")
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")),
                             (s, s), png)
        manuals = glob.glob(os.path.join(share, "man", "man6", "quendo-hangman.6*"))
        self.assertEqual(len(manuals), 1)
        text = subprocess.run(["zcat", "-f", manuals[0]], capture_output=True, text=True).stdout
        self.assertIn("\\-\\-headless", text)
        self.assertIn(project_version(), text)
        # Nothing of the build machine's paths: the data is found relative to the binary.
        with open(os.path.join(prefix, "bin", "quendo-hangman"), "rb") as f:
            blob = f.read()
        for path in {SOURCE, BUILD}:
            self.assertNotIn(path.encode(), blob, "installed binary names " + path)

    def check_runs(self, binary, name):
        player = Player(os.path.join(self.root, name))
        # First start: the splash, then the language choice a new player sees.
        proc, trace = player.run(binary)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        scenes = [t["name"] for t in trace if t["type"] == "scene"]
        self.assertEqual(scenes[:2], ["gameSplash", "gameLanguageSelector"], proc.stderr)
        self.assertFalse([t for t in trace if t["type"] == "error"])
        self.assertEqual(len(player.saves()), 1, "one save under the temporary HOME")
        # The title, drawn from the installed data exactly as from the source tree.
        shot = os.path.join(player.root, "title.png")
        proc, trace = player.run(binary, "wait 60\nshot %s\n" % shot, ["--start-scene", "gameTitle"],
                                 frames=62)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        self.assertIn("gameTitle", [t["name"] for t in trace if t["type"] == "scene"])
        # The silent mixer of a headless run opens the file, so this line proves the sound.
        self.assertIn("titleScreen.mp3", [t["file"] for t in trace if t["type"] == "music"])
        with open(shot, "rb") as a, open(self.reference, "rb") as b:
            self.assertTrue(a.read() == b.read(), "the installed title differs from the build's")

    def test_release_notes_name_this_version(self):
        # A version bump in CMakeLists.txt needs its NEWS entry and its metainfo release.
        version = project_version()
        with open(os.path.join(SOURCE, "NEWS")) as f:
            self.assertTrue(f.readline().startswith("Quendo Hangman %s " % version))
        meta = ET.parse(os.path.join(BUILD, "packaging", APP_ID + ".metainfo.xml")).getroot()
        self.assertEqual(meta.find("releases/release").get("version"), version)
        shots = [i.text for i in meta.iter("image")]
        for url in shots:
            name = url.rsplit("/", 1)[1]
            self.assertTrue(os.path.isfile(os.path.join(SOURCE, "packaging", "screenshots", name)), url)

    def test_staged_install(self):
        stage = os.path.join(self.root, "stage")
        env = dict(os.environ, DESTDIR=stage)
        proc = subprocess.run(["cmake", "--install", BUILD, "--prefix", "/usr"], env=env,
                              capture_output=True, text=True)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        prefix = os.path.join(stage, "usr")
        self.check_tree(prefix)
        self.check_runs(os.path.join(prefix, "bin", "quendo-hangman"), "staged")

    def test_deb_package(self):
        out = os.path.join(self.root, "deb")
        proc = subprocess.run(["cpack", "-G", "DEB", "-B", out, "--config",
                               os.path.join(BUILD, "CPackConfig.cmake")],
                              cwd=BUILD, capture_output=True, text=True)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        debs = glob.glob(os.path.join(out, "quendo-hangman_*.deb"))
        self.assertEqual(len(debs), 1, os.listdir(out))
        fields = subprocess.run(["dpkg-deb", "-f", debs[0], "Package", "Version", "Depends"],
                                capture_output=True, text=True, check=True).stdout
        self.assertIn("Version: " + project_version(), fields)
        depends = [d.strip().split()[0] for d in fields.split("Depends:", 1)[1].split(",")]
        # Sound and network: SDL, its mixer and libcurl, whether linked or opened at run time.
        for needed in ("libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                       "libsdl2-mixer-2.0-0", "libcurl4"):
            self.assertTrue(any(d.startswith(needed) for d in depends), (needed, depends))
        tree = os.path.join(self.root, "deb-tree")
        subprocess.run(["dpkg-deb", "-x", debs[0], tree], check=True)
        prefix = os.path.join(tree, "usr")
        self.check_tree(prefix)
        self.check_runs(os.path.join(prefix, "bin", "quendo-hangman"), "deb")


def main():
    global BUILD, SOURCE, BINARY
    argv = [sys.argv[0]]
    args = iter(sys.argv[1:])
    for a in args:
        if a == "--build":
            BUILD = os.path.abspath(next(args))
        elif a == "--source":
            SOURCE = os.path.abspath(next(args))
        elif a == "--binary":
            BINARY = os.path.abspath(next(args))
        else:
            argv.append(a)
    if not (BUILD and SOURCE and BINARY):
        sys.exit("usage: test_install.py --build DIR --source DIR --binary PATH")
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
