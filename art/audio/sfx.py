"""Sound effects of the game, one function each; writes mono WAVs into the folder given.

usage: sfx.py OUTDIR [NAME ...]
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import SR, TAU, Inst, render_tone, drum, note_freq, soft_level, write_wav, reverb  # noqa: E402

EFFECT_RMS_DB = -17.0


def silence(sec):
    return [0.0] * int(sec * SR)


def mix(dst, src, at_sec=0.0, gain=1.0):
    start = int(at_sec * SR)
    need = start + len(src)
    if need > len(dst):
        dst += [0.0] * (need - len(dst))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def sweep(f0, f1, sec, wave='sine', decay=None, attack=0.002, curve='exp', duty=0.5, vib=0.0,
          vibrate=0.0):
    """Tone gliding from f0 to f1 with an exponential (or given) decay."""
    n = int(sec * SR)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / SR
        u = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** u if curve == 'exp' else f0 + (f1 - f0) * u
        if vib:
            f *= 1.0 + vib * math.sin(TAU * vibrate * t)
        ph = (ph + f / SR) % 1.0
        if wave == 'sine':
            v = math.sin(TAU * ph)
        elif wave == 'tri':
            v = 4 * abs(ph - 0.5) - 1
        elif wave == 'saw':
            v = 2 * ph - 1
        else:
            v = (1.0 if ph < duty else -1.0) - (2 * duty - 1)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay:
            env *= math.exp(-t / decay)
        else:
            env *= 1.0 - u
        out.append(v * env)
    return out


def noise(sec, seed, lp=0.5, hp=0.0, decay=None, attack=0.001, shape=None):
    rng = random.Random(seed)
    n = int(sec * SR)
    out = []
    a = 0.0
    b = 0.0
    for i in range(n):
        t = i / SR
        x = rng.random() * 2 - 1
        a += lp * (x - a)
        b += hp * (a - b)
        v = a - b if hp else a
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if shape:
            env *= shape(t)
        elif decay:
            env *= math.exp(-t / decay)
        else:
            env *= 1.0 - i / n
        out.append(v * env)
    return out


def note(inst, name, sec, vel=1.0):
    return render_tone(inst, [note_freq(x) for x in name.split('+')], int(sec * SR), vel)


def bell(freq, sec, ratio=3.5, index=2.0, decay=0.35, idecay=0.15):
    n = int(sec * SR)
    out = []
    for i in range(n):
        t = i / SR
        m = math.sin(TAU * freq * ratio * t) * index * math.exp(-t / idecay)
        out.append(math.sin(TAU * freq * t + m) * math.exp(-t / decay) * min(1.0, t / 0.002))
    return out


def lowpass(x, k):
    y = 0.0
    out = []
    for v in x:
        y += k * (v - y)
        out.append(y)
    return out


def with_room(x, amount=0.25, size=0.7):
    tail = x + [0.0] * int(0.4 * SR)
    rv = reverb(tail, False, size=size, damp=0.4)
    return [a + amount * b * 4 for a, b in zip(tail, rv)]


# ---------------------------------------------------------------- effects

def fx_button():
    s = sweep(520, 880, 0.09, 'sine', decay=0.035)
    s = mix(s, sweep(1040, 1760, 0.06, 'tri', decay=0.02), 0.0, 0.3)
    return mix(s, noise(0.008, 11, lp=0.6), 0.0, 0.3)


def fx_click():
    s = sweep(2400, 1800, 0.045, 'sine', decay=0.01)
    return mix(s, noise(0.02, 12, lp=0.8, hp=0.3, decay=0.004), 0.0, 0.8)


def fx_key():
    # a light key tap: soft wooden tick with a bright top
    s = sweep(1500, 1100, 0.07, 'tri', decay=0.015)
    s = mix(s, sweep(3200, 3000, 0.03, 'sine', decay=0.006), 0.0, 0.35)
    return mix(s, noise(0.03, 13, lp=0.7, hp=0.2, decay=0.005), 0.0, 0.6)


def fx_coin():
    sq = Inst('coin', wave='pulse', duty=0.5, a=0.001, d=0.25, s=0.0, r=0.05, vol=1.0, lp=9000)
    s = note(sq, 'B5', 0.07)
    s = mix(s, note(sq, 'E6', 0.35), 0.07)
    return with_room(s, 0.15)


def fx_buyItem():
    sq = Inst('buy', wave='pulse', duty=0.25, a=0.001, d=0.12, s=0.3, r=0.06, vol=1.0, lp=7000)
    s = []
    for i, nm in enumerate(['C6', 'E6', 'G6']):
        s = mix(s, note(sq, nm, 0.06), i * 0.055)
    s = mix(s, note(sq, 'C7', 0.22), 0.17, 0.9)
    s = mix(s, bell(note_freq('G7'), 0.4, decay=0.12), 0.2, 0.25)
    # the till drawer: a short metallic knock
    s = mix(s, noise(0.05, 21, lp=0.5, hp=0.1, decay=0.012), 0.0, 0.4)
    return with_room(s, 0.2)


def fx_buzz():
    n = int(0.55 * SR)
    out = []
    ph1 = ph2 = 0.0
    for i in range(n):
        t = i / SR
        f = 120.0 - 25.0 * t
        ph1 = (ph1 + f / SR) % 1.0
        ph2 = (ph2 + f * 1.012 / SR) % 1.0
        v = (2 * ph1 - 1) + (1.0 if ph2 < 0.5 else -1.0) * 0.7
        gate = 1.0 if (t < 0.2 or t > 0.25) else 0.15   # "bzz-bzzzt"
        env = min(1.0, t / 0.005) * (1.0 if t < 0.45 else max(0.0, 1 - (t - 0.45) / 0.1))
        out.append(v * env * gate)
    return lowpass(out, 0.25)


def fx_useItem():
    s = sweep(400, 1600, 0.35, 'tri', decay=0.25, vib=0.03, vibrate=18)
    for i, nm in enumerate(['G5', 'C6', 'E6', 'G6', 'C7']):
        s = mix(s, bell(note_freq(nm), 0.3, ratio=2.0, index=1.2, decay=0.1), 0.05 + i * 0.06, 0.5)
    return with_room(s, 0.3)


def fx_zap():
    n = int(0.4 * SR)
    out = []
    ph = mph = 0.0
    rng = random.Random(31)
    for i in range(n):
        t = i / SR
        f = 1800 * math.exp(-t / 0.09) + 160
        mph = (mph + f * 0.51 / SR) % 1.0
        ph = (ph + f / SR) % 1.0
        v = math.sin(TAU * ph + 2.5 * math.sin(TAU * mph))
        v += 0.35 * (rng.random() * 2 - 1) * math.exp(-t / 0.05)
        out.append(v * math.exp(-t / 0.14) * min(1.0, t / 0.002))
    s = mix(out, sweep(300, 1200, 0.25, 'pulse', decay=0.09, duty=0.25), 0.12, 0.35)
    return with_room(s, 0.2)


def fx_itemClock():
    s = []
    # tick, tock, then a bright "ding" for the added seconds
    for k, (f, at) in enumerate([(2200, 0.0), (1650, 0.16), (2200, 0.32)]):
        s = mix(s, sweep(f, f * 0.9, 0.05, 'tri', decay=0.008), at, 0.9)
        s = mix(s, noise(0.02, 40 + k, lp=0.8, hp=0.4, decay=0.003), at, 0.4)
    s = mix(s, bell(note_freq('E6'), 0.6, ratio=2.0, index=1.5, decay=0.18), 0.46, 0.8)
    s = mix(s, bell(note_freq('B6'), 0.5, ratio=2.0, index=1.0, decay=0.14), 0.52, 0.5)
    return with_room(s, 0.15)


def fx_bubbles():
    rng = random.Random(51)
    s = silence(0.55)
    t = 0.0
    while t < 0.42:
        f0 = rng.uniform(350, 900)
        ln = rng.uniform(0.03, 0.07)
        s = mix(s, sweep(f0, f0 * rng.uniform(1.8, 2.6), ln, 'sine', decay=ln / 2.5), t,
                rng.uniform(0.5, 1.0))
        t += rng.uniform(0.03, 0.07)
    return with_room(s, 0.2)


def fx_boost():
    # rising whoosh of the propeller: band-passed noise sweep with a rising hum
    rng = random.Random(61)
    n = int(0.8 * SR)
    out = []
    a = b = 0.0
    ph = 0.0
    for i in range(n):
        t = i / SR
        u = i / n
        k = 0.05 + 0.5 * u
        x = rng.random() * 2 - 1
        a += k * (x - a)
        b += 0.5 * k * (a - b)
        f = 90 + 260 * u
        ph = (ph + f / SR) % 1.0
        hum = (4 * abs(ph - 0.5) - 1) * 0.5
        env = math.sin(math.pi * min(1.0, u * 1.15)) ** 0.8 if u < 0.87 else 0.0
        out.append(((a - b) * 2.2 + hum) * env)
    return out


def fx_hitSubmarine():
    s = sweep(160, 40, 0.45, 'sine', decay=0.15)
    s = mix(s, noise(0.3, 71, lp=0.25, decay=0.07), 0.0, 1.2)
    clang = []
    for f, g in [(523, 0.5), (1187, 0.35), (1733, 0.25)]:
        clang = mix(clang, sweep(f, f * 0.98, 0.6, 'sine', decay=0.16), 0.0, g)
    s = mix(s, clang, 0.01, 0.6)
    return with_room(s, 0.25)


def fx_soundStartGame():
    sq = Inst('start', wave='pulse', duty=0.25, a=0.002, d=0.1, s=0.5, r=0.08, vol=1.0, lp=6500)
    tri = Inst('startb', wave='tri', a=0.002, d=0.2, s=0.6, r=0.1, vol=0.8)
    s = []
    for i, nm in enumerate(['C5', 'E5', 'G5']):
        s = mix(s, note(sq, nm, 0.1), i * 0.12)
        s = mix(s, note(tri, nm.replace('5', '3'), 0.1), i * 0.12)
    s = mix(s, note(sq, 'C6+G5', 0.45), 0.36)
    s = mix(s, note(tri, 'C3', 0.45), 0.36)
    return with_room(s, 0.25)


def fx_soundGameOver():
    sq = Inst('over', wave='pulse', duty=0.5, a=0.005, d=0.1, s=0.7, r=0.1, vol=1.0, lp=3000,
              vib=0.0)
    s = []
    for i, nm in enumerate(['G4', 'F#4', 'F4']):
        s = mix(s, note(sq, nm, 0.2), i * 0.25)
    slow = Inst('over2', wave='pulse', duty=0.5, a=0.005, d=0.1, s=0.7, r=0.2, vol=1.0, lp=2500,
                vib=0.5, vibrate=6, vibdelay=0.1)
    s = mix(s, note(slow, 'E4', 0.5), 0.75)
    tri = Inst('overb', wave='tri', a=0.005, d=0.2, s=0.6, r=0.2, vol=0.7)
    s = mix(s, note(tri, 'C3', 0.5), 0.75)
    return with_room(s, 0.2)[:int(1.45 * SR)]


def fx_soundAcerto():
    s = bell(note_freq('C6'), 0.3, ratio=2.0, index=1.0, decay=0.09)
    s = mix(s, bell(note_freq('G6'), 0.35, ratio=2.0, index=1.2, decay=0.12), 0.07)
    sq = Inst('ok', wave='pulse', duty=0.25, a=0.001, d=0.08, s=0.0, r=0.03, vol=0.35, lp=8000)
    s = mix(s, note(sq, 'C6', 0.06), 0.0)
    s = mix(s, note(sq, 'G6', 0.12), 0.07)
    return with_room(s, 0.2)


def fx_soundErro():
    sq = Inst('err', wave='pulse', duty=0.5, a=0.002, d=0.1, s=0.6, r=0.05, vol=1.0, lp=1500)
    s = note(sq, 'D#3', 0.12)
    s = mix(s, note(sq, 'A2', 0.22), 0.14)
    s = mix(s, sweep(200, 70, 0.2, 'sine', decay=0.06), 0.0, 0.5)
    return s


def fx_getPrize():
    s = []
    for i, nm in enumerate(['C6', 'E6', 'G6', 'C7']):
        s = mix(s, bell(note_freq(nm), 1.0, ratio=3.5, index=1.6, decay=0.35), i * 0.09, 0.7)
        s = mix(s, bell(note_freq(nm) * 2.0, 0.6, ratio=2.0, index=0.6, decay=0.12), i * 0.09, 0.2)
    s = mix(s, bell(note_freq('E7'), 0.8, ratio=2.0, index=0.8, decay=0.3), 0.4, 0.3)
    return with_room(s, 0.35, size=0.8)[:int(1.45 * SR)]


def fx_notification():
    s = bell(note_freq('G5'), 0.7, ratio=2.0, index=1.4, decay=0.25)
    s = mix(s, bell(note_freq('D6'), 0.8, ratio=2.0, index=1.2, decay=0.3), 0.14)
    return with_room(s, 0.25)[:int(1.2 * SR)]


def fx_applause():
    rng = random.Random(81)
    dur = 1.45
    s = silence(dur)
    t = 0.0
    while t < dur - 0.12:
        # crowd density: swells fast, holds, fades
        dens = min(1.0, t / 0.15) * (1.0 if t < 0.9 else max(0.1, 1 - (t - 0.9) / 0.45))
        g = 0.25 + 0.75 * rng.random()
        pitch = rng.uniform(0.25, 0.7)
        clap = noise(0.05, rng.randrange(1 << 30), lp=pitch, hp=0.15, decay=0.008)
        s = mix(s, clap, t, g * dens)
        t += rng.expovariate(220.0 * max(0.15, dens))
    # two whistles-free cheers: a soft crowd bed
    bed = noise(dur, 82, lp=0.2, hp=0.05, shape=lambda tt: min(1.0, tt / 0.2) * max(0.0, 1 - tt / dur))
    s = mix(s, bed, 0.0, 0.5)
    f = int(0.1 * SR)
    s = s[:int(dur * SR)]
    for i in range(f):
        s[-1 - i] *= i / f
    return with_room(s, 0.15)[:int(dur * SR)]


EFFECTS = {
    'button': fx_button, 'applause': fx_applause, 'buyItem': fx_buyItem, 'buzz': fx_buzz,
    'coin': fx_coin, 'useItem': fx_useItem, 'zap': fx_zap, 'itemClock': fx_itemClock,
    'key': fx_key, 'click': fx_click, 'bubbles': fx_bubbles, 'boost': fx_boost,
    'hitSubmarine': fx_hitSubmarine, 'soundStartGame': fx_soundStartGame,
    'soundGameOver': fx_soundGameOver, 'soundAcerto': fx_soundAcerto, 'soundErro': fx_soundErro,
    'SynthChime2': fx_getPrize, 'notification': fx_notification,
}


def finish(x):
    # trim trailing near-silence, short fades at both ends, level
    last = len(x) - 1
    peak = max(abs(v) for v in x) or 1.0
    while last > 0 and abs(x[last]) < peak * 1e-3:
        last -= 1
    x = x[:last + 1]
    f = min(len(x) // 4, int(0.01 * SR))
    for i in range(f):
        x[-1 - i] *= i / f
    for i in range(min(len(x), 32)):
        x[i] *= i / 32
    return soft_level([x], EFFECT_RMS_DB, -1.0)[0]


def main():
    outdir = sys.argv[1]
    names = sys.argv[2:] or list(EFFECTS)
    os.makedirs(outdir, exist_ok=True)
    for name in names:
        x = finish(EFFECTS[name]())
        write_wav(os.path.join(outdir, name + '.wav'), [x])


if __name__ == '__main__':
    main()
