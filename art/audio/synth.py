"""Small additive/subtractive synth used by every sound of the game (stdlib only).

Sounds are lists of floats at 44.1 kHz. Music is described in `.song` text files
(format in art/audio/README.md) and rendered by `render_song`; effects are built from the
helpers below in sfx.py. Every noise source is a seeded random.Random, so a render is
reproducible bit for bit.
"""
import math
import random
import struct
import wave

SR = 44100
TAU = 2.0 * math.pi

NOTE_INDEX = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def note_freq(name):
    """'C4', 'F#5', 'Bb3' -> Hz (A4 = 440)."""
    letter = name[0].upper()
    i = 1
    semi = NOTE_INDEX[letter]
    while i < len(name) and name[i] in '#b':
        semi += 1 if name[i] == '#' else -1
        i += 1
    octave = int(name[i:])
    midi = 12 * (octave + 1) + semi
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


# ---------------------------------------------------------------- instruments

DEFAULTS = dict(wave='pulse', duty=0.5, a=0.005, d=0.1, s=0.7, r=0.08, vol=0.3, pan=0.0,
                lp=0.0, lpenv=0.0, lpdecay=0.1, vib=0.0, vibrate=5.5, vibdelay=0.15,
                arp=0.0, det=0.0, ratio=2.0, index=1.0, idecay=0.3, rev=0.0, dly=0.0,
                oct=0, glide=0.0, gate=1.0, seed=1)


class Inst:
    def __init__(self, name, **kw):
        self.name = name
        p = dict(DEFAULTS)
        p.update(kw)
        self.__dict__.update(p)
        self.rng = random.Random(hash_name(name) + int(self.seed))


def hash_name(s):
    h = 5381
    for ch in s:
        h = (h * 33 + ord(ch)) & 0xFFFFFFFF
    return h


def _osc_value(wave_kind, ph, duty):
    if wave_kind == 'pulse' or wave_kind == 'square':
        return (1.0 if ph < duty else -1.0) - (2.0 * duty - 1.0)
    if wave_kind == 'tri':
        return 4.0 * abs(ph - 0.5) - 1.0
    if wave_kind == 'saw':
        return 2.0 * ph - 1.0
    if wave_kind == 'organ':
        return 0.6 * math.sin(TAU * ph) + 0.3 * math.sin(2 * TAU * ph) + 0.15 * math.sin(3 * TAU * ph)
    return math.sin(TAU * ph)


def render_tone(ins, freqs, gate_n, vel=1.0):
    """One note (or chord) of a melodic instrument: returns samples incl. release."""
    a = max(1, int(ins.a * SR))
    d = max(1, int(ins.d * SR))
    s = ins.s
    rel = max(1, int(ins.r * SR))
    n = gate_n + rel
    out = [0.0] * n
    kind = ins.wave
    duty = ins.duty
    nf = len(freqs)
    mult = 2.0 ** ins.oct
    freqs = [f * mult for f in freqs]
    chord_gain = 1.0 / math.sqrt(nf) if (nf > 1 and ins.arp <= 0) else 1.0
    arp_n = int(SR / ins.arp) if ins.arp > 0 else 0
    phases = [0.0] * nf
    phases2 = [0.25] * nf
    mph = [0.0] * nf
    det = 2.0 ** (ins.det / 1200.0) if ins.det else 0.0
    vib_depth = ins.vib * math.log(2.0) / 12.0
    vib_w = TAU * ins.vibrate / SR
    vib_d = int(ins.vibdelay * SR)
    lp_k0 = 0.0
    lp = ins.lp
    y = 0.0
    idec = math.exp(-1.0 / (max(1e-4, ins.idecay) * SR))
    ienv = ins.index
    ldec = math.exp(-1.0 / (max(1e-4, ins.lpdecay) * SR))
    lextra = ins.lpenv
    glide_n = int(ins.glide * SR)
    level_at_release = 0.0
    for i in range(n):
        # envelope
        if i < gate_n:
            if i < a:
                env = i / a
            elif i < a + d:
                env = 1.0 - (1.0 - s) * (i - a) / d
            else:
                env = s
            level_at_release = env
        else:
            env = level_at_release * (1.0 - (i - gate_n) / rel)
        vm = 1.0
        if vib_depth and i > vib_d:
            ramp = min(1.0, (i - vib_d) / (0.2 * SR))
            vm = 1.0 + vib_depth * ramp * math.sin(vib_w * (i - vib_d))
        gm = 1.0
        if glide_n and i < glide_n:
            gm = 2.0 ** (-(1.0 - i / glide_n) * 2.0 / 12.0)
        v = 0.0
        if arp_n:
            k = (i // arp_n) % nf
            idxs = (k,)
        else:
            idxs = range(nf)
        for k in idxs:
            inc = freqs[k] * vm * gm / SR
            ph = phases[k]
            if kind == 'fm':
                m = math.sin(TAU * mph[k])
                mph[k] = (mph[k] + inc * ins.ratio) % 1.0
                v += math.sin(TAU * ph + ienv * m)
            else:
                v += _osc_value(kind, ph, duty)
                if det:
                    v += _osc_value(kind, phases2[k], duty)
                    phases2[k] = (phases2[k] + inc * det) % 1.0
            phases[k] = (ph + inc) % 1.0
        ienv *= idec
        if lp > 0:
            fc = lp + lextra
            lextra *= ldec
            k = 1.0 - math.exp(-TAU * min(fc, 18000.0) / SR)
            y += k * (v - y)
            v = y
        out[i] = v * env * chord_gain
    g = ins.vol * vel * (0.6 if det else 1.0)
    return [x * g for x in out]


# ---------------------------------------------------------------- drums

def drum(kind, rng, vel=1.0, pitch=1.0):
    """Percussion hits: k kick, s snare, h closed hat, o open hat, t tom, c clap, b shaker."""
    out = []
    if kind == 'k':
        n = int(0.32 * SR)
        ph = 0.0
        for i in range(n):
            t = i / SR
            f = (45.0 + 110.0 * math.exp(-t / 0.035)) * pitch
            ph += f / SR
            env = math.exp(-t / 0.11)
            click = math.exp(-t / 0.002) * 0.4
            out.append((math.sin(TAU * ph) * env + click * (rng.random() * 2 - 1) * 0.5) * vel)
    elif kind == 's':
        n = int(0.22 * SR)
        ph = 0.0
        lp = 0.0
        for i in range(n):
            t = i / SR
            ph += (190.0 * pitch - 40 * t) / SR
            tone = math.sin(TAU * ph) * math.exp(-t / 0.04) * 0.5
            x = rng.random() * 2 - 1
            lp += 0.5 * (x - lp)
            noise = (x - 0.6 * lp) * math.exp(-t / 0.06) * 0.6
            out.append((tone + noise) * vel)
    elif kind in 'ho':
        n = int((0.05 if kind == 'h' else 0.25) * SR)
        tau = 0.015 if kind == 'h' else 0.09
        lp = 0.0
        for i in range(n):
            t = i / SR
            x = rng.random() * 2 - 1
            lp += 0.35 * (x - lp)
            out.append((x - lp) * math.exp(-t / tau) * 0.45 * vel)
    elif kind == 'b':  # shaker
        n = int(0.07 * SR)
        lp = 0.0
        for i in range(n):
            t = i / SR
            x = rng.random() * 2 - 1
            lp += 0.5 * (x - lp)
            env = (t / 0.02) if t < 0.02 else math.exp(-(t - 0.02) / 0.015)
            out.append((x - lp) * env * 0.3 * vel)
    elif kind == 't':
        n = int(0.3 * SR)
        ph = 0.0
        for i in range(n):
            t = i / SR
            ph += (110.0 * pitch + 60.0 * math.exp(-t / 0.05)) / SR
            out.append(math.sin(TAU * ph) * math.exp(-t / 0.12) * 0.8 * vel)
    elif kind == 'c':
        n = int(0.2 * SR)
        lp = 0.0
        bp = 0.0
        for i in range(n):
            t = i / SR
            x = rng.random() * 2 - 1
            lp += 0.6 * (x - lp)
            bp += 0.3 * (lp - bp)
            hp = lp - bp
            # three quick bursts then a tail
            tt = t % 0.011 if t < 0.033 else t - 0.033
            env = math.exp(-tt / (0.004 if t < 0.033 else 0.05))
            out.append(hp * env * 0.9 * vel)
    return out


# ---------------------------------------------------------------- effects buses

def reverb(send, loop, size=0.82, damp=0.35, preroll_s=3.0):
    """Freeverb-style mono reverb (4 combs + 2 allpasses). With loop=True the input is treated
    as periodic: the last seconds are run first so the tail wraps into the start."""
    n = len(send)
    combs = [1116, 1188, 1277, 1356, 1422, 1491]
    allp = [556, 441, 341]
    pre = min(n, int(preroll_s * SR)) if loop else 0
    src_idx = list(range(n - pre, n)) + list(range(n))
    acc = [0.0] * n
    fb = size
    for dl in combs:
        buf = [0.0] * dl
        pos = 0
        filt = 0.0
        j = 0
        for idx in src_idx:
            o = buf[pos]
            filt = o * (1.0 - damp) + filt * damp
            buf[pos] = send[idx] + filt * fb
            pos += 1
            if pos == dl:
                pos = 0
            if j >= pre:
                acc[idx] += o
            j += 1
    # allpasses (periodic: run once over the tail then the whole)
    sig = acc
    for dl in allp:
        buf = [0.0] * dl
        pos = 0
        res = [0.0] * n
        j = 0
        for idx in src_idx:
            b = buf[pos]
            x = sig[idx]
            buf[pos] = x + b * 0.5
            pos += 1
            if pos == dl:
                pos = 0
            if j >= pre:
                res[idx] = b - x
            j += 1
        sig = res
    g = 0.12
    return [x * g for x in sig]


def pingpong(send, loop, delay_n, fb=0.35, damp=0.3, preroll_s=3.0):
    """Stereo ping-pong delay with a low-passed feedback; returns (left, right)."""
    n = len(send)
    pre = min(n, int(preroll_s * SR)) if loop else 0
    src_idx = list(range(n - pre, n)) + list(range(n))
    bl = [0.0] * delay_n
    br = [0.0] * delay_n
    pos = 0
    L = [0.0] * n
    R = [0.0] * n
    fl = 0.0
    j = 0
    for idx in src_idx:
        ol = bl[pos]
        orr = br[pos]
        fl = fl * damp + orr * (1.0 - damp)
        bl[pos] = send[idx] + fl * fb
        br[pos] = ol
        pos += 1
        if pos == delay_n:
            pos = 0
        if j >= pre:
            L[idx] = ol
            R[idx] = orr
        j += 1
    return L, R


# ---------------------------------------------------------------- mixing helpers

def add_into(buf, src, start, gain=1.0, wrap=False):
    n = len(buf)
    for i, x in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += x * gain


def rms(x):
    return math.sqrt(sum(v * v for v in x) / max(1, len(x)))


def db(v):
    return 20.0 * math.log10(max(v, 1e-9))


def soft_level(channels, target_rms_db, peak_db=-1.0):
    """Scales to an RMS target; peaks above peak_db go through a tanh soft clipper."""
    allv = [v for ch in channels for v in ch]
    r = rms(allv)
    g = 10 ** (target_rms_db / 20.0) / max(r, 1e-9)
    lim = 10 ** (peak_db / 20.0)
    outs = []
    for ch in channels:
        o = []
        for v in ch:
            x = v * g
            ax = abs(x)
            knee = 0.7 * lim
            if ax > knee:
                over = ax - knee
                span = lim - knee
                x = math.copysign(knee + span * math.tanh(over / span), x)
            o.append(x)
        outs.append(o)
    return outs


def write_wav(path, channels):
    nch = len(channels)
    n = len(channels[0])
    frames = bytearray()
    pack = struct.pack
    for i in range(n):
        for c in range(nch):
            v = channels[c][i]
            v = max(-1.0, min(1.0, v))
            frames += pack('<h', int(round(v * 32767)))
    with wave.open(path, 'wb') as w:
        w.setnchannels(nch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------- song files

def parse_song(text):
    song = dict(tempo=120.0, steps=16, loop=True, bars=0, tail=2.0, rms=-20.0,
                revsize=0.82, revdamp=0.35, dsteps=3, dfb=0.35, insts={}, pats={}, seqs=[])
    for raw in text.splitlines():
        line = raw.strip()
        if line.startswith('#'):
            continue
        line = line.split(' # ', 1)[0].strip()  # sharps (F#4) are not comments
        if not line:
            continue
        word, _, rest = line.partition(' ')
        rest = rest.strip()
        if word in ('tempo', 'tail', 'rms', 'revsize', 'revdamp', 'dfb'):
            song[word] = float(rest)
        elif word in ('steps', 'bars', 'dsteps'):
            song[word] = int(rest)
        elif word == 'loop':
            song['loop'] = rest in ('yes', 'true', '1')
        elif word == 'inst':
            name, *params = rest.split()
            kw = {}
            for p in params:
                k, v = p.split('=')
                kw[k] = v if k == 'wave' else float(v)
            if 'oct' in kw:
                kw['oct'] = int(kw['oct'])
            song['insts'][name] = Inst(name, **kw)
        elif word == 'pat':
            name, _, body = rest.partition(':')
            song['pats'][name.strip()] = parse_pattern(body)
        elif word == 'seq':
            name, _, body = rest.partition(':')
            seq = []
            for tok in body.split():
                if '*' in tok:
                    p, cnt = tok.split('*')
                    seq += [p] * int(cnt)
                else:
                    seq.append(tok)
            song['seqs'].append((name.strip(), seq))
        else:
            raise ValueError('unknown line: ' + raw)
    return song


def parse_pattern(body):
    """Tokens: NOTE[:len][@vel], chords NOTE+NOTE, r rest, drum letters k s h o t c b,
    '|' bar marks (ignored). Returns (events, length) with events (step, len, notes, vel)."""
    events = []
    step = 0
    for tok in body.split():
        if tok == '|':
            continue
        vel = 1.0
        if '@' in tok:
            tok, v = tok.split('@')
            vel = float(v)
        ln = 1
        if ':' in tok:
            tok, l = tok.split(':')
            ln = int(l)
        if tok not in ('r', '-', '.'):
            events.append((step, ln, tok.split('+'), vel))
        step += ln
    return events, step


def render_song(text, label='song'):
    song = parse_song(text)
    spb = 60.0 / song['tempo'] / 4.0 * (16.0 / song['steps']) * SR  # samples per step
    total_steps = song['bars'] * song['steps']
    n = int(round(total_steps * spb))
    loop = song['loop']
    buf_n = n if loop else n + int(song['tail'] * SR)
    L = [0.0] * buf_n
    R = [0.0] * buf_n
    rsend = [0.0] * buf_n
    dsend = [0.0] * buf_n
    for iname, seq in song['seqs']:
        ins = song['insts'][iname]
        step0 = 0
        for pname in seq:
            events, length = song['pats'][pname]
            for (st, ln, notes, vel) in events:
                start = int(round((step0 + st) * spb))
                if ins.wave == 'drums':
                    smp = []
                    for nt in notes:
                        hit = drum(nt[0], ins.rng, vel, pitch=float(nt[1:]) if len(nt) > 1 else 1.0)
                        if len(hit) > len(smp):
                            smp += [0.0] * (len(hit) - len(smp))
                        for i, v in enumerate(hit):
                            smp[i] += v
                    smp = [v * ins.vol for v in smp]
                else:
                    gate = max(1, int(round(ln * spb * ins.gate)))
                    smp = render_tone(ins, [note_freq(x) for x in notes], gate, vel)
                pl = math.cos((ins.pan + 1) * math.pi / 4) * 1.414
                pr = math.sin((ins.pan + 1) * math.pi / 4) * 1.414
                add_into(L, smp, start, pl, loop)
                add_into(R, smp, start, pr, loop)
                if ins.rev:
                    add_into(rsend, smp, start, ins.rev, loop)
                if ins.dly:
                    add_into(dsend, smp, start, ins.dly, loop)
            step0 += length
        if step0 != total_steps:
            print('  note: %s %s covers %d of %d steps' % (label, iname, step0, total_steps))
    if any(dsend):
        dl, dr = pingpong(dsend, loop, int(round(song['dsteps'] * spb)), song['dfb'])
        for i in range(buf_n):
            L[i] += dl[i]
            R[i] += dr[i]
            rsend[i] += 0.3 * (dl[i] + dr[i])
    if any(rsend):
        rv = reverb(rsend, loop, song['revsize'], song['revdamp'])
        off = 211  # a slight offset between the sides widens the room
        for i in range(buf_n):
            L[i] += rv[i]
            R[i] += rv[(i - off) % buf_n] if loop else (rv[i - off] if i >= off else 0.0)
    # DC off (a periodic mean keeps the loop periodic)
    for ch in (L, R):
        m = sum(ch) / len(ch)
        for i in range(len(ch)):
            ch[i] -= m
    if not loop:
        # trim the silent tail and fade the last 50 ms
        last = buf_n - 1
        while last > n and abs(L[last]) < 1e-4 and abs(R[last]) < 1e-4:
            last -= 1
        L = L[:last + 1]
        R = R[:last + 1]
        for i in range(64):  # no click at the very first sample
            L[i] *= i / 64
            R[i] *= i / 64
        f = min(len(L), int(0.05 * SR))
        for i in range(f):
            g = i / f
            L[-1 - i] *= g
            R[-1 - i] *= g
    L, R = soft_level([L, R], song['rms'])
    return [L, R], n, spb
