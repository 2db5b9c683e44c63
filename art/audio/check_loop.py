"""Seam check of a looping track: check_loop.py FILE.wav (a decoded MP3 or a render).
Compares the sample step across the seam (last sample -> first) with the steps inside the
track, and the short-window level just before and after the seam."""
import math
import struct
import sys
import wave


def main():
    w = wave.open(sys.argv[1])
    nch, n = w.getnchannels(), w.getnframes()
    raw = w.readframes(n)
    v = struct.unpack('<%dh' % (n * nch), raw)
    for c in range(nch):
        x = v[c::nch]
        steps = sorted(abs(x[i + 1] - x[i]) for i in range(0, n - 1, 7))
        p99 = steps[int(len(steps) * 0.99)]
        seam = abs(x[0] - x[-1])
        win = 441
        rb = math.sqrt(sum(s * s for s in x[-win:]) / win)
        ra = math.sqrt(sum(s * s for s in x[:win]) / win)
        print('ch%d: %d samples, seam step %d (99th pct step %d), rms 10 ms before/after %.0f/%.0f'
              % (c, n, seam, p99, rb, ra))


if __name__ == '__main__':
    main()
