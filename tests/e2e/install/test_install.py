"""Installs the built game into a staging root and builds its .deb, then starts each
installed copy headless from its own tree, as a player would: a temporary HOME, no
--resources, no --documents, a working folder far from the source tree.

Checks what a packager relies on: every file where Debian's games keep theirs, no path of
the build machine inside the installed binary, the data found from the binary, the fonts
linked to the system's identical files, the save written under HOME, a start that prints
nothing, --help in the player's language, the .debs' dependencies, lintian's verdict, and
the same title picture as the build tree.
"""
import glob
import gzip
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
LANGUAGES = ("pt_BR", "es", "fr", "it")
# The fonts of data/font that Debian packages itself, by their own packages' paths.
SYSTEM_FONTS = {
    "DejaVuSans.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "DejaVuSans-Bold.ttf": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "YanoneKaffeesatz-Bold.ttf": "/usr/share/fonts/opentype/yanone-kaffeesatz/YanoneKaffeesatz-Bold.otf",
}
# What --help says in each language (its first line), and what follows the program's name
# in an error line.
HELP = {
    "C": ("Usage: quendo-hangman [options]", ": unknown option --nothing (try --help)"),
    "pt_BR": ("Uso: quendo-hangman [opções]", ": opção desconhecida --nothing (tente --help)"),
    "es": ("Modo de empleo: quendo-hangman [opciones]", ": opción desconocida --nothing (pruebe --help)"),
    "fr": ("Utilisation : quendo-hangman [options]", " : option inconnue --nothing (essaie --help)"),
    "it": ("Uso: quendo-hangman [opzioni]", ": opzione sconosciuta --nothing (prova --help)"),
}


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

    def check_tree(self, root):
        """root holds usr/ as the package or a staged install with --prefix /usr lays it out."""
        usr = os.path.join(root, "usr")
        share = os.path.join(usr, "share")
        data = os.path.join(share, "games", "quendo-hangman", "data")
        docs = [os.path.join(share, "doc", "quendo-hangman")]
        if os.path.isdir(os.path.join(share, "doc", "quendo-hangman-data")):
            docs.append(os.path.join(share, "doc", "quendo-hangman-data"))
        expected = [
            os.path.join(usr, "games", "quendo-hangman"),
            os.path.join(data, "json", "level.json"),
            os.path.join(data, "graphic", "icon", "appIcon.png"),
            os.path.join(share, "applications", APP_ID + ".desktop"),
            os.path.join(share, "metainfo", APP_ID + ".metainfo.xml"),
            os.path.join(share, "icons", "hicolor", "scalable", "apps", APP_ID + ".svg"),
        ] + [os.path.join(share, "icons", "hicolor", "%dx%d" % (s, s), "apps", APP_ID + ".png")
             for s in ICON_SIZES] + [
            os.path.join(share, "locale", lang, "LC_MESSAGES", "quendo-hangman.mo")
            for lang in LANGUAGES] + [
            os.path.join(d, name) for d in docs for name in ("copyright", "changelog.gz")]
        for path in expected:
            self.assertTrue(os.path.isfile(path), path)
        # Only the program in games/, nothing in bin/: the build tree's marker stays behind.
        self.assertEqual(os.listdir(os.path.join(usr, "games")), ["quendo-hangman"])
        self.assertFalse(os.path.exists(os.path.join(usr, "bin")))
        for s in ICON_SIZES:
            png = os.path.join(share, "icons", "hicolor", "%dx%d" % (s, s), "apps", APP_ID + ".png")
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual((int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")),
                             (s, s), png)
        # The manual pages, compressed: English and the four translations, each in its language.
        pages = {"C": os.path.join(share, "man", "man6", "quendo-hangman.6.gz")}
        pages.update({lang: os.path.join(share, "man", lang, "man6", "quendo-hangman.6.gz")
                      for lang in LANGUAGES})
        for lang, page in pages.items():
            with self.subTest(manual=lang):
                with gzip.open(page, "rt", encoding="utf-8") as f:
                    text = f.read()
                self.assertIn("\\-\\-headless", text)
                self.assertIn(project_version(), text)
                # The option lines are the translated --help's.
                help_line = run_help(os.path.join(usr, "games", "quendo-hangman"), lang,
                                     root)[0].splitlines()[2]
                self.assertIn(help_line.split(None, 2)[-1].replace("-", "\\-"), text)
        # The changelog is NEWS as Debian reads it.
        for d in docs:
            parsed = subprocess.run(["dpkg-parsechangelog", "-l", "-", "-S", "Version"],
                                    input=gzip.open(os.path.join(d, "changelog.gz")).read(),
                                    capture_output=True, check=True).stdout.decode().strip()
            self.assertEqual(parsed, project_version(), d)
        with open(os.path.join(docs[0], "copyright")) as f:
            copyright_text = f.read()
        self.assertTrue(copyright_text.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"))
        for licence in ("Expat", "CC-BY-4.0", "OFL-1.1", "bitstream-vera"):
            self.assertIn("\nLicense: %s\n" % licence, copyright_text)
        # The fonts Debian has: links to the system's files, which hold data/font's bytes.
        for name, system in SYSTEM_FONTS.items():
            with self.subTest(font=name):
                link = os.path.join(data, "font", name)
                self.assertTrue(os.path.islink(link), link)
                target = os.path.normpath(os.path.join("/" + os.path.relpath(
                    os.path.dirname(link), root), os.readlink(link)))
                self.assertEqual(target, system)
                self.assertFalse(os.path.isabs(os.readlink(link)), "Debian wants relative links")
                with open(system, "rb") as a, open(os.path.join(SOURCE, "data", "font", name), "rb") as b:
                    self.assertTrue(a.read() == b.read(), system + " differs from data/font")
        # Debian's hardening: full RELRO with BIND_NOW, a stack protector, fortified calls.
        program = os.path.join(usr, "games", "quendo-hangman")
        dynamic = subprocess.run(["readelf", "-dW", program], capture_output=True, text=True,
                                 check=True).stdout
        self.assertRegex(dynamic, r"FLAGS_1\)\s+Flags:.*\bNOW\b.*\bPIE\b")
        symbols = subprocess.run(["readelf", "--dyn-syms", "-W", program], capture_output=True,
                                 text=True, check=True).stdout
        self.assertIn("__stack_chk_fail", symbols)
        self.assertRegex(symbols, r"__\w+_chk@")
        # Nothing of the build machine's paths: the data is found relative to the binary.
        with open(program, "rb") as f:
            blob = f.read()
        for path in {SOURCE, BUILD}:
            self.assertNotIn(path.encode(), blob, "installed binary names " + path)

    def check_runs(self, root, name):
        # The font packages the .debs depend on, as if installed into the same root.
        fonts = os.path.join(root, "usr", "share", "fonts")
        if not os.path.lexists(fonts):
            os.symlink("/usr/share/fonts", fonts)
        binary = os.path.join(root, "usr", "games", "quendo-hangman")
        player = Player(os.path.join(self.root, name))
        # First start: the splash, then the language choice a new player sees.
        proc, trace = player.run(binary)
        self.assertEqual(proc.returncode, 0, proc.stderr)
        # A player's start prints nothing.
        self.assertEqual((proc.stdout, proc.stderr), ("", ""))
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
        # --help and the error lines follow the player's locale.
        for lang, (first, error) in HELP.items():
            with self.subTest(language=lang):
                out, err = run_help(binary, lang, root)
                self.assertEqual(out.splitlines()[0], first)
                self.assertEqual(err, binary + error + "\n")
                if lang != "C":
                    english = run_help(binary, "C", root)[0].splitlines()
                    # Every line with words of its own is translated (the option names stay).
                    for mine, theirs in zip(out.splitlines()[1:], english[1:]):
                        words = theirs.split("  ")[-1].strip()
                        if not words.startswith("--"):
                            self.assertNotEqual(mine.strip(), theirs.strip(), lang)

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
        self.check_tree(stage)
        self.check_runs(stage, "staged")

    def test_deb_packages(self):
        out = os.path.join(self.root, "deb")
        proc = subprocess.run(["cpack", "-G", "DEB", "-B", out, "--config",
                               os.path.join(BUILD, "CPackConfig.cmake")],
                              cwd=BUILD, capture_output=True, text=True)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        version = project_version()
        game = glob.glob(os.path.join(out, "quendo-hangman_%s_*.deb" % version))
        data = glob.glob(os.path.join(out, "quendo-hangman-data_%s_all.deb" % version))
        self.assertEqual((len(game), len(data)), (1, 1), os.listdir(out))
        depends = {deb: control_depends(deb) for deb in game + data}
        # The program names its libraries itself, whether linked (shlibdeps sees them) or
        # opened at run time, and its data at the same version.
        self.assertIn("quendo-hangman-data (= %s)" % version, depends[game[0]])
        for needed in ("libsdl2-2.0-0", "libsdl2-image-2.0-0", "libsdl2-ttf-2.0-0",
                       "libsdl2-mixer-2.0-0", "libcurl4"):
            self.assertTrue(any(d.split()[0] == needed for d in depends[game[0]]),
                            (needed, depends[game[0]]))
        self.assertEqual({d.split()[0] for d in depends[data[0]]},
                         {"fonts-dejavu-core", "fonts-yanone-kaffeesatz"})
        # Speak talks to speech-dispatcher where it is there; the game opens libspeechd itself.
        suggests = subprocess.run(["dpkg-deb", "-f", game[0], "Suggests"], capture_output=True,
                                  text=True, check=True).stdout.strip()
        self.assertEqual(suggests, "speech-dispatcher")
        # Every name is a real package: this machine has each one installed.
        for deb, names in depends.items():
            for d in names:
                name = d.split()[0]
                if name == "quendo-hangman-data":
                    continue
                found = subprocess.run(["dpkg-query", "-W", "-f=${Status}", name],
                                       capture_output=True, text=True)
                self.assertIn("install ok installed", found.stdout, (deb, name))
        tree = os.path.join(self.root, "deb-tree")
        for deb in game + data:
            subprocess.run(["dpkg-deb", "-x", deb, tree], check=True)
        self.check_tree(tree)
        self.check_runs(tree, "deb")
        # Debian's own review: no error and no warning, pedantic checks included.
        proc = subprocess.run(["lintian", "--pedantic", "--info", "--tag-display-limit", "0"]
                              + game + data, capture_output=True, text=True, timeout=600)
        tags = [l for l in proc.stdout.splitlines() if l[:2] in ("E:", "W:")]
        self.assertEqual(tags, [], proc.stdout + proc.stderr)
        self.assertNotIn("E:", proc.stderr)


def control_depends(deb):
    # One field asked for: dpkg-deb prints its value alone.
    text = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], capture_output=True, text=True,
                          check=True).stdout
    return [d.strip() for d in text.replace("\n", " ").split(",") if d.strip()]


def run_help(binary, lang, root):
    """--help and an unknown option in a locale (C.UTF-8 with LANGUAGE: no locale needed)."""
    env = {k: v for k, v in os.environ.items() if not k.startswith(("LC_", "LANG"))}
    env["LC_ALL"] = "C.UTF-8"
    if lang != "C":
        env["LANGUAGE"] = lang
    out = subprocess.run([binary, "--help"], env=env, capture_output=True, text=True,
                         timeout=60).stdout
    err = subprocess.run([binary, "--nothing"], env=env, capture_output=True, text=True,
                         timeout=60).stderr
    return out, err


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
