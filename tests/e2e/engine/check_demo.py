#!/usr/bin/env python3
"""Runs engine_demo headless with a script and checks its trace and screenshots."""
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib


def read_png(path):
    """RGBA rows of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8, "8-bit channels expected"
            channels = {2: 3, 6: 4}[colour]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 255
            elif kind == 2:
                cur[i] = (cur[i] + b) & 255
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(cur))
        prev = cur
    return width, height, channels, rows


def pixel(image, x, y):
    _, _, channels, rows = image
    return tuple(rows[y][x * channels:x * channels + 3])


failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)


def main():
    demo, script_template, out = sys.argv[1:4]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    with open(script_template) as f:
        script = f.read().replace("@OUT@", out)
    script_path = os.path.join(out, "demo.script")
    with open(script_path, "w") as f:
        f.write(script)
    trace_path = os.path.join(out, "trace", "trace.jsonl")  # its folder is made by the run
    # Runs without --documents use the default folder: under this home, never the real one.
    home = os.path.join(out, "home")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=home,
               XDG_DATA_HOME=os.path.join(home, "data"))
    env.pop("DISPLAY", None)
    run = subprocess.run([demo, "--headless", "--script", script_path, "--trace", trace_path,
                          "--documents", os.path.join(out, "docs"), "--temp",
                          os.path.join(out, "tmp"), "--clock", "1700000000"],
                         env=env, capture_output=True, text=True, timeout=60)
    expect(run.returncode == 0, "scripted run exits 0, got %d: %s" % (run.returncode, run.stderr))

    lines = [json.loads(l) for l in open(trace_path)]
    expect(all("frame" in l and "type" in l for l in lines), "every trace line has frame and type")
    frames = [l["frame"] for l in lines]
    expect(frames == sorted(frames), "trace frames never go back")
    scenes = [l for l in lines if l["type"] == "scene"]
    expect([s["name"] for s in scenes if s["name"] != "nowhere"] == ["first", "second"],
           "scenes: %s" % scenes)
    expect(any(s["name"] == "nowhere" for s in scenes), "a change to an unknown scene is traced")
    scenes = [s for s in scenes if s["name"] != "nowhere"]
    expect(scenes and scenes[0]["frame"] == 0, "first scene asked for before frame 0")
    expect(len(scenes) > 1 and scenes[1]["params"] == {"from": "first"},
           "params reach the trace: %s" % scenes)
    errors = [l for l in lines if l["type"] == "error"]
    expect(len(errors) == 1 and "nowhere" in errors[0]["message"],
           "an unknown scene is traced as an error: %s" % errors)
    alerts = [l for l in lines if l["type"] == "alert"]
    expect(len(alerts) == 1 and alerts[0]["buttons"] == ["Yes", "No"], "alert: %s" % alerts)
    answers = [l for l in lines if l["type"] == "event" and l.get("action") == "answer"]
    expect(len(answers) == 1 and answers[0]["label"] == "1", "answer 1 reaches the callback")
    if len(scenes) > 1:
        # wait 2 -> frame 2: shot, key u down; 3: u up, key a down; 4: a up, wait 2;
        # 6: answer, wait 2; 8: tap presses; 9: it releases and the button asks for the change.
        expect(scenes[1]["frame"] == 9, "the tap's release asks for the change, frame %d"
               % scenes[1]["frame"])
    quits = [l for l in lines if l["type"] == "quit"]
    expect(len(quits) == 1 and lines[-1]["type"] == "quit", "one quit, last")
    # The shot comes 20 frames after the release (29), the quit ten frames after it.
    expect(quits and quits[0]["frame"] == 39, "quit frame %s" % (quits and quits[0]["frame"]))

    first = read_png(os.path.join(out, "first.png"))
    expect(first[:2] == (640, 960), "shots are at the logical size, got %s" % (first[:2],))
    expect(pixel(first, 10, 10) == (0, 0, 255), "blue background %s" % (pixel(first, 10, 10),))
    expect(pixel(first, 320, 480) == (0, 255, 0), "green button %s" % (pixel(first, 320, 480),))
    expect(pixel(first, 215, 480) == (0, 0, 255), "button edge %s" % (pixel(first, 215, 480),))

    second = read_png(os.path.join(out, "second.png"))
    expect(pixel(second, 10, 10) == (255, 0, 0), "red after the fade %s" % (pixel(second, 10, 10),))
    expect(pixel(second, 320, 350) == (255, 255, 0), "turned square reaches up %s"
           % (pixel(second, 320, 350),))
    expect(pixel(second, 225, 385) == (255, 0, 0), "its unturned corner stays red %s"
           % (pixel(second, 225, 385),))

    bad = os.path.join(out, "bad.script")
    with open(bad, "w") as f:
        f.write("# fine\nwait 1\n\ntap 10\n")
    run = subprocess.run([demo, "--headless", "--script", bad], env=env, capture_output=True,
                         text=True, timeout=60)
    expect(run.returncode == 2, "a bad script exits 2, got %d" % run.returncode)
    expect("line 4" in run.stderr, "the message names line 4: %s" % run.stderr)

    run = subprocess.run([demo, "--bogus"], env=env, capture_output=True, text=True, timeout=60)
    expect(run.returncode == 2 and "--bogus" in run.stderr, "unknown option exits 2")

    frames_trace = os.path.join(out, "frames.jsonl")
    run = subprocess.run([demo, "--headless", "--frames", "5", "--trace", frames_trace], env=env,
                         capture_output=True, text=True, timeout=60)
    last = [json.loads(l) for l in open(frames_trace)][-1]
    expect(run.returncode == 0 and last == {"frame": 4, "type": "quit"},
           "--frames 5 quits after frame 4: %s" % last)
    expect(os.path.isdir(os.path.join(home, "data", "engine-demo")),
           "the default documents folder follows XDG_DATA_HOME")

    for f in failures:
        print("FAIL:", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
