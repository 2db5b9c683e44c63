"""Runs the game binary headless with a script and reads back what it left behind.

Each test module calls `main()` at the bottom; the binary and the source tree come from
the command line CTest gives (--binary, --source). With --browser DIR the same tests run
the browser build in DIR (out/web) through tests/web/driver.js instead of the binary.
"""
import atexit
import base64
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
import zlib

BINARY = None
SOURCE = None
BROWSER = None  # the browser build's folder, when the runs go to the browser
# A fixed wall clock so lives, reminders and dates are repeatable: 2026-03-02 12:00:00 UTC.
EPOCH = 1772452800

# The loader reads the French texts from IT.json and the Italian ones from FR.json.
TRANSLATION_FILE = {"BR": "BR", "ES": "ES", "FR": "IT", "IT": "FR", "US": "US"}


def translation(code):
    """The screen texts a player of language `code` reads."""
    with open(os.path.join(SOURCE, "data", "json", "translate", TRANSLATION_FILE[code] + ".json"),
              encoding="utf-8") as f:
        return json.load(f)


def read_png(path):
    """(width, height, pixel(x, y) -> (r, g, b)) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), header
    bpp = 4 if colour == 6 else 3
    raw, stride = zlib.decompress(idat), width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


class Run:
    def __init__(self, proc, trace_path, documents):
        self.returncode = proc.returncode
        self.stdout = proc.stdout
        self.stderr = proc.stderr
        self.documents = documents
        self.trace = []
        if os.path.exists(trace_path):
            with open(trace_path, encoding="utf-8") as f:
                self.trace = [json.loads(line) for line in f if line.strip()]

    def of_type(self, kind):
        return [t for t in self.trace if t["type"] == kind]

    def events(self):
        return [(t["category"], t["action"], t["label"]) for t in self.of_type("event")]

    def scenes(self):
        """Every scene asked for, in order, including those the build has no screen for
        (an error line follows their scene line)."""
        return [t["name"] for t in self.of_type("scene")]

    def frame_times(self, cpu=True):
        """Milliseconds each frame took (processor time of the game's thread, or wall time),
        from a run with frame_times=True."""
        return [t["cpuMs" if cpu else "ms"] for t in self.of_type("frameTime")]

    def save(self):
        path = os.path.join(self.documents, "GameData.json")
        if not os.path.exists(path):
            return None
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def marks(self, code, index):
        """The solved marks of category `index` (from 0) as every reader of the save sees
        them (saves of older builds left out the unsolved marks after the last solved one)."""
        record = self.save()["linguagem"][code]
        marks = record["check"][index]
        return marks + [0] * (record["maxWords"][index] - len(marks))


class Sandbox:
    """A documents folder, a temporary folder and optionally a fixture resource folder."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="qh-e2e-")
        self.documents = os.path.join(self.root, "documents")
        self.temp = os.path.join(self.root, "temp")
        # Every run gets this as its home, so nothing lands in the real one.
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.documents)
        os.makedirs(self.temp)
        os.makedirs(self.home)
        self.resources = None

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def write_save(self, data):
        with open(os.path.join(self.documents, "GameData.json"), "w", encoding="utf-8") as f:
            json.dump(data, f)

    def fixture_resources(self, categories=None):
        """A resource folder sharing the game's pictures, sounds, font and texts, with the
        word lists replaced where `categories` says: {"BR": [("Name", "file", [words])]}."""
        res = os.path.join(self.root, "resources")
        data = os.path.join(res, "data")
        os.makedirs(os.path.join(data, "json", "categorias"))
        real = os.path.join(SOURCE, "data")
        for sub in ("graphic", "audio", "font", "privacy"):
            if os.path.exists(os.path.join(real, sub)):
                os.symlink(os.path.join(real, sub), os.path.join(data, sub))
        for sub in ("translate", "level.json", "keySpecial.json"):
            src = os.path.join(real, "json", sub)
            if os.path.exists(src):
                os.symlink(src, os.path.join(data, "json", sub))
        for code in ("BR", "ES", "FR", "IT", "US"):
            dest = os.path.join(data, "json", "categorias", code)
            if categories and code in categories:
                os.makedirs(dest)
                index = {"categories": [{"name": n, "file": f} for n, f, _ in categories[code]]}
                with open(os.path.join(dest, "categorias.json"), "w", encoding="utf-8") as f:
                    json.dump(index, f, ensure_ascii=False)
                for _, file, words in categories[code]:
                    with open(os.path.join(dest, file + ".json"), "w", encoding="utf-8") as f:
                        json.dump(words, f, ensure_ascii=False)
            else:
                os.symlink(os.path.join(real, "json", "categorias", code), dest)
        self.resources = res
        return res

    def env(self, **overrides):
        """The environment of a run: the sandbox's home, no XDG folders of the real user;
        a value of None removes a variable."""
        env = dict(os.environ, HOME=self.home)
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_PICTURES_DIR"):
            env.pop(name, None)
        for name, value in overrides.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def run(self, script="", start_scene=None, platform=None, frames=None, seed=1,
            clock=EPOCH, extra=(), timeout=300, documents=True, env=None,
            frame_times=False, wrapper=()):
        script_path = os.path.join(self.root, "script.txt")
        trace_path = os.path.join(self.root, "trace.jsonl")
        if os.path.exists(trace_path):
            os.remove(trace_path)
        with open(script_path, "w", encoding="utf-8") as f:
            f.write(script)
        args = [BINARY, "--headless", "--script", script_path, "--trace", trace_path,
                "--temp", self.temp, "--seed", str(seed), "--clock", str(clock)]
        if documents:
            args += ["--documents", self.documents]
        if self.resources:
            args += ["--resources", self.resources]
        if start_scene:
            args += ["--start-scene", start_scene]
        if platform:
            args += ["--platform", platform]
        if frames is not None:
            args += ["--frames", str(frames)]
        if frame_times:
            args += ["--frame-times"]
        if BROWSER:
            args += list(extra)
            # The page has no HOME: runs without --documents keep the save in IndexedDB.
            proc = browser_driver().run(self.root, args[1:], timeout)
        else:
            args = list(wrapper) + args + list(extra)
            proc = subprocess.run(args, capture_output=True, text=True, timeout=timeout,
                                  env=env if env is not None else self.env())
        return Run(proc, trace_path, self.documents if documents else self.default_documents(env))

    def default_documents(self, env=None):
        """Where a run without --documents keeps its save."""
        env = env if env is not None else self.env()
        base = env.get("XDG_DATA_HOME", "")
        if not base.startswith("/"):
            base = os.path.join(env["HOME"], ".local", "share")
        return os.path.join(base, "quendo-hangman")


class LoopbackServer:
    """An HTTP server on loopback; reply(path) answers each GET with (status, headers, body)."""

    def __init__(self, reply):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                status, headers, body = reply(self.path)
                self.send_response(status)
                for name, value in headers.items():
                    self.send_header(name, value)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class BrowserRun:
    def __init__(self, answer):
        self.returncode = answer["status"]
        self.stdout = answer["stdout"]
        self.stderr = answer["stderr"] + ("" if answer["state"].startswith("exit:")
                                          else "\nbrowser run ended as " + answer["state"])


class BrowserDriver:
    """One Chromium for the whole test file; each run gets a fresh profile. The sandbox is
    laid out at the same paths in the page's file system and mirrored back after the run."""

    def __init__(self):
        driver = os.path.join(SOURCE, "tests", "web", "driver.js")
        self.proc = subprocess.Popen(["node", driver, "--serve", BROWSER], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)

    def run(self, root, args, timeout):
        files = {}
        for folder, dirs, names in os.walk(root):
            for name in dirs + names:
                full = os.path.join(folder, name)
                if os.path.islink(full):
                    target = os.path.realpath(full)
                    data = os.path.join(SOURCE, "data")
                    if target == data or target.startswith(data + os.sep):
                        target = "/data" + target[len(data):]
                    files[full] = {"link": target}
                elif name in names:
                    with open(full, "rb") as f:
                        raw = f.read()
                    try:
                        files[full] = raw.decode("utf-8")
                    except UnicodeDecodeError:
                        files[full] = {"base64": base64.b64encode(raw).decode()}
            dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(folder, d))]
        request = {"args": args, "files": files, "collect": [root], "timeoutMs": timeout * 1000}
        self.proc.stdin.write(json.dumps(request) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        back = answer["files"]
        for folder, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(folder, d))]
            for name in names:
                full = os.path.join(folder, name)
                if not os.path.islink(full) and full not in back:
                    os.remove(full)
        for path, b64 in back.items():
            if os.path.islink(path) or not path.startswith(root + os.sep):
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(base64.b64decode(b64))
        return BrowserRun(answer)


_driver = None


def browser_driver():
    global _driver
    if _driver is None:
        _driver = BrowserDriver()
        atexit.register(_driver.close)
    return _driver


class GameTest(unittest.TestCase):
    """A fresh sandbox per test."""

    def setUp(self):
        self.box = Sandbox()

    def tearDown(self):
        self.box.cleanup()


def main():
    global BINARY, SOURCE, BROWSER
    argv = [sys.argv[0]]
    args = iter(sys.argv[1:])
    for a in args:
        if a == "--binary":
            BINARY = next(args)
        elif a == "--source":
            SOURCE = next(args)
        elif a == "--browser":
            BROWSER = os.path.abspath(next(args))
        else:
            argv.append(a)
    if (not BINARY and not BROWSER) or not SOURCE:
        sys.exit("usage: test_x.py (--binary PATH | --browser DIR) --source DIR")
    # Fixture folders link into the source tree, so the links must not depend on the cwd.
    BINARY = os.path.abspath(BINARY) if BINARY else "quendo-hangman"
    SOURCE = os.path.abspath(SOURCE)
    unittest.main(argv=argv, verbosity=2)
