#!/usr/bin/env python3
"""Kills the game with SIGKILL at random instants while it saves, many times over one save
folder, and checks after every kill that GameData.json is a whole record (the one before the
run or a newer one) and that the next start leaves no temporary file behind.

Each save run opens the item shop and buys an extra-time item every other frame: every
purchase writes the whole record, so most instants fall inside a save. Each editor run adds a
word to the player's own list and deletes one, over and over: every change writes the list
and its progress, which must be whole after every kill (never a part, never kept aside as
damaged) and leave no temporary after the next start.
"""
import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

SHOP_CLOCK_ROW = "100 676"   # row 4 of the shop: 50 coins, one save per tap
TAPS = 150
EPOCH = 1772452800


ADD = "565 662"            # the editor's OK key
FIRST_DELETE = "560 318"   # the delete mark of the list's first row
CONSONANTS = "bcdfghjklmnprstvz"
# Words the editor runs type (the keyboard gives capitals), each added then the first deleted.
TYPED = [a + "o" + b for a in CONSONANTS[:6] for b in CONSONANTS[:5]]
FIRST_LIST = "gato\nbola\nsol\n"


def first_save():
    return {"languageSelected": "US", "language": "US", "privacyPolicy": True, "version": "",
            "money": 10**9, "timerRecover": EPOCH}


class Worker:
    def __init__(self, binary, kills, seed, editor=False):
        self.binary = binary
        self.kills = kills
        self.editor = editor
        self.rng = random.Random(seed)
        self.root = tempfile.mkdtemp(prefix="qh-kill-")
        self.docs = os.path.join(self.root, "documents")
        os.makedirs(self.docs)
        with open(os.path.join(self.docs, "GameData.json"), "w") as f:
            json.dump(dict(first_save(), languageSelected="BR", language="BR") if editor
                      else first_save(), f)
        self.script = os.path.join(self.root, "script.txt")
        with open(self.script, "w") as f:
            if editor:
                with open(os.path.join(self.docs, "my-words-BR.txt"), "w") as lst:
                    lst.write(FIRST_LIST)
                f.write("wait 30\n" + "".join(
                    "".join("key %s\n" % c for c in w) + "tap %s\nwait 1\ntap %s\nwait 1\n"
                    % (ADD, FIRST_DELETE) for w in TYPED))
            else:
                f.write("wait 30\n" + ("tap %s\nwait 1\n" % SHOP_CLOCK_ROW) * TAPS)
        self.failures = []
        self.orphans = 0       # kills that left a temporary file (the write was cut short)
        self.kept_old = 0      # kills after which the file was still the record before the run
        self.keys = None

    def args(self, *extra):
        return [self.binary, "--headless", "--documents", self.docs, "--temp",
                os.path.join(self.root, "temp"), "--seed", "1", "--clock", str(EPOCH)] + list(extra)

    def read(self):
        with open(os.path.join(self.docs, "GameData.json"), "rb") as f:
            return f.read()

    def check_whole(self, data, old, when):
        try:
            record = json.loads(data)
        except ValueError as e:
            self.failures.append("%s: not JSON (%s), %d bytes" % (when, e, len(data)))
            return None
        if not isinstance(record, dict):
            self.failures.append("%s: not a record" % when)
            return None
        if data != old:
            if self.keys is not None and set(record) != self.keys:
                self.failures.append("%s: a record with other fields: %s" % (when, sorted(set(record) ^ self.keys)))
            oldrec = json.loads(old)
            if "timer" in oldrec and record.get("timer", 0) < oldrec["timer"]:
                self.failures.append("%s: an older record than the one before the run" % when)
        return record

    def read_list(self):
        path = os.path.join(self.docs, "my-words-BR.txt")
        if not self.editor or not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def temporaries(self):
        return [n for n in os.listdir(self.docs) if ".tmp-" in n]

    def check_editor_files(self, when):
        """The list holds whole words of the runs, one a line (a refused duplicate stays in the
        field, so the next word typed joins it); the progress is a record; nothing was ever
        found damaged."""
        first = set(FIRST_LIST.split())
        with open(os.path.join(self.docs, "my-words-BR.txt"), "rb") as f:
            data = f.read()
        words = data.decode("utf-8", "replace").split("\n")
        if (data and not data.endswith(b"\n")) or any(
                w not in first and not (w.isalpha() and w.isupper() and len(w) % 3 == 0)
                for w in words[:-1]):
            self.failures.append("%s: a list that is no whole list: %r" % (when, data[:80]))
        progress = os.path.join(self.docs, "my-words-BR.progress.json")
        if os.path.exists(progress):
            try:
                with open(progress, encoding="utf-8") as f:
                    if not isinstance(json.load(f), dict):
                        raise ValueError("not a record")
            except ValueError as e:
                self.failures.append("%s: progress is no whole record (%s)" % (when, e))
        damaged = [n for n in os.listdir(self.docs) if n.endswith(".damaged")]
        if damaged:
            self.failures.append("%s: %s kept aside as damaged" % (when, damaged))

    def run(self, duration):
        # One clean start first: it writes the full record whose fields every later one has.
        subprocess.run(self.args("--frames", "2"), capture_output=True, timeout=120)
        self.keys = set(json.loads(self.read()))
        for i in range(self.kills):
            old = self.read()
            old_list = self.read_list()
            scene = "gameMyWords" if self.editor else "gameShop"
            proc = subprocess.Popen(self.args("--start-scene", scene, "--script", self.script),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(self.rng.uniform(0, duration))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            if self.check_whole(self.read(), old, "kill %d" % i) is None:
                return
            if self.editor:
                self.check_editor_files("kill %d" % i)
            if (self.read_list() == old_list) if self.editor else (self.read() == old):
                self.kept_old += 1
            if self.temporaries():
                self.orphans += 1
            # The next start clears what the kill left.
            subprocess.run(self.args("--frames", "1"), capture_output=True, timeout=120)
            left = self.temporaries()
            if left:
                self.failures.append("kill %d: %s survived the next start" % (i, left))
            self.check_whole(self.read(), old, "start after kill %d" % i)
            if self.editor:
                self.check_editor_files("start after kill %d" % i)

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--kills", type=int, default=500)
    parser.add_argument("--workers", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    a = parser.parse_args()
    binary = os.path.abspath(a.binary)

    failed = False
    for editor in (False, True):
        failed |= run_kills(binary, a, editor)
    sys.exit(1 if failed else 0)


def run_kills(binary, a, editor):
    # How long a whole run takes: the kills fall anywhere inside it.
    probe = Worker(binary, 0, a.seed, editor)
    subprocess.run(probe.args("--frames", "2"), capture_output=True, timeout=120)
    started = time.monotonic()
    scene = "gameMyWords" if editor else "gameShop"
    subprocess.run(probe.args("--start-scene", scene, "--script", probe.script),
                   capture_output=True, timeout=300)
    duration = time.monotonic() - started
    saves = 2 * len(TYPED) * 2 if editor else TAPS + 1
    probe.cleanup()

    share = [a.kills // a.workers + (1 if i < a.kills % a.workers else 0) for i in range(a.workers)]
    workers = [Worker(binary, n, a.seed + i, editor) for i, n in enumerate(share) if n]
    threads = [threading.Thread(target=w.run, args=(duration,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    failures = [f for w in workers for f in w.failures]
    what = "editor writes (list and progress)" if editor else "saves"
    print("kill test, %s: %d kills at random instants of a %.2f s run of %d writes (seed %d)"
          % (what, a.kills, duration, saves, a.seed))
    print("  %s before the run kept: %d, newer whole ones: %d, kills that cut a write"
          " short (temporary left): %d, temporaries left after the next start: %d"
          % ("list" if editor else "record", sum(w.kept_old for w in workers),
             a.kills - sum(w.kept_old for w in workers),
             sum(w.orphans for w in workers), sum(1 for f in failures if "survived" in f)))
    for w in workers:
        w.cleanup()
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures[:20]))
        return True
    print("ok: every kill left whole files")
    return False


if __name__ == "__main__":
    main()
