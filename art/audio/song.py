"""Renders one .song file to a stereo WAV: song.py SONG OUT.wav"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import render_song, write_wav, SR  # noqa: E402


def main():
    path, out = sys.argv[1], sys.argv[2]
    with open(path) as f:
        text = f.read()
    chans, n, spb = render_song(text, os.path.basename(path))
    write_wav(out, chans)
    print('  %s: %d samples (%.3f s), %.2f samples a step' % (os.path.basename(path), len(chans[0]),
                                                             len(chans[0]) / SR, spb))


if __name__ == '__main__':
    main()
