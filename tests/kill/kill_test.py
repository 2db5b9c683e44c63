#!/usr/bin/env python3
"""Kills the game with SIGKILL at random instants while it saves, many times over one save
folder, and checks after every kill that GameData.json is a whole record (the one before the
run or a newer one) and that the next start leaves no temporary file behind.

Each run opens the item shop and buys an extra-time item every other frame: every purchase
writes the whole record, so most instants fall inside a save.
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


def first_save():
    return {"languageSelected": "US", "language": "US", "privacyPolicy": True, "version": "",
            "money": 10**9, "timerRecover": EPOCH}


class Worker:
    def __init__(self, binary, kills, seed):
        self.binary = binary
        self.kills = kills
        self.rng = random.Random(seed)
        self.root = tempfile.mkdtemp(prefix="qh-kill-")
        self.docs = os.path.join(self.root, "documents")
        os.makedirs(self.docs)
        with open(os.path.join(self.docs, "GameData.json"), "w") as f:
            json.dump(first_save(), f)
        self.script = os.path.join(self.root, "script.txt")
        with open(self.script, "w") as f:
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

    def temporaries(self):
        return [n for n in os.listdir(self.docs) if ".tmp-" in n]

    def run(self, duration):
        # One clean start first: it writes the full record whose fields every later one has.
        subprocess.run(self.args("--frames", "2"), capture_output=True, timeout=120)
        self.keys = set(json.loads(self.read()))
        for i in range(self.kills):
            old = self.read()
            proc = subprocess.Popen(self.args("--start-scene", "gameShop", "--script", self.script),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(self.rng.uniform(0, duration))
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            if self.check_whole(self.read(), old, "kill %d" % i) is None:
                return
            if self.read() == old:
                self.kept_old += 1
            if self.temporaries():
                self.orphans += 1
            # The next start clears what the kill left.
            subprocess.run(self.args("--frames", "1"), capture_output=True, timeout=120)
            left = self.temporaries()
            if left:
                self.failures.append("kill %d: %s survived the next start" % (i, left))
            self.check_whole(self.read(), old, "start after kill %d" % i)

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

    # How long a whole run takes: the kills fall anywhere inside it.
    probe = Worker(binary, 0, a.seed)
    subprocess.run(probe.args("--frames", "2"), capture_output=True, timeout=120)
    started = time.monotonic()
    subprocess.run(probe.args("--start-scene", "gameShop", "--script", probe.script),
                   capture_output=True, timeout=300)
    duration = time.monotonic() - started
    saves = TAPS + 1
    probe.cleanup()

    share = [a.kills // a.workers + (1 if i < a.kills % a.workers else 0) for i in range(a.workers)]
    workers = [Worker(binary, n, a.seed + i) for i, n in enumerate(share) if n]
    threads = [threading.Thread(target=w.run, args=(duration,)) for w in workers]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    failures = [f for w in workers for f in w.failures]
    print("kill test: %d kills at random instants of a %.2f s run of %d saves (seed %d)"
          % (a.kills, duration, saves, a.seed))
    print("  record before the run kept: %d, a newer whole record: %d, kills that cut a write"
          " short (temporary left): %d, temporaries left after the next start: %d"
          % (sum(w.kept_old for w in workers), a.kills - sum(w.kept_old for w in workers),
             sum(w.orphans for w in workers), sum(1 for f in failures if "survived" in f)))
    for w in workers:
        w.cleanup()
    if failures:
        print("FAILED:\n  " + "\n  ".join(failures[:20]))
        sys.exit(1)
    print("ok: every kill left a whole record")


if __name__ == "__main__":
    main()
