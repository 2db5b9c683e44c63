"""The application icon: a gallows on a sky-and-meadow tile, the smiling prisoner hanging on
by the rope, and a letter card in front.

Writes art/icon/io.github.quendo.Hangman.svg (the scalable icon, also rendered to the
48-512 px PNGs), art/icon/io.github.quendo.Hangman-small.svg (fewer, bolder shapes for the
16-32 px PNGs) and art/graphic/icon/appIcon.svg (the 128 px window icon the game loads).
The letter is drawn as a path, so the SVG needs no font where it is installed.
"""
import os

from _kit import (CREAM, GREEN, INK, ROOT, STEEL, WOOD, WOOD_DARK, Svg, circle, ellipse, f,
                  rrect, round_star, wood_plank)

APP_ID = "io.github.quendo.Hangman"
S = 512  # drawing units; smaller icons scale the whole picture

SKIN = ("#ffc9a0", "#e9a07a", "#ffe4cc")
STRIPE_LIGHT = ("#f4f6fb", "#c9cfdc", "#ffffff")


def letter_a(x, y, w, h, t):
    """A bold capital A inside the box (x, y, w, h) with strokes about t wide."""
    cx = x + w / 2.0
    outer = "M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ" % (
        f(cx - t * 0.55), f(y), f(cx + t * 0.55), f(y),
        f(x + w), f(y + h), f(x + w - t * 1.1), f(y + h),
        f(x + w - t * 1.1 - (w / 2.0 - t) * 0.28), f(y + h * 0.72),
        f(x + t * 1.1 + (w / 2.0 - t) * 0.28), f(y + h * 0.72),
        f(x + t * 1.1), f(y + h), f(x), f(y + h))
    # the counter: a small triangle above the bar
    top = y + h * 0.3
    bar = y + h * 0.52
    half = (bar - top) * 0.42
    hole = "M%s %sL%s %sL%s %sZ" % (f(cx), f(top), f(cx + half), f(bar), f(cx - half), f(bar))
    return outer + hole


def backdrop(svg, m):
    """Rounded tile: sky, a sun, a meadow hill. m is the margin around the tile."""
    d = rrect(m, m, S - 2 * m, S - 2 * m, 92)
    cid = svg.clip(d)
    sky = svg.lin([(0, "#0a9ec0"), (0.62, "#7fd3ea"), (1, "#bfeaf4")])
    svg.add('<g clip-path="url(#%s)">' % cid)
    svg.add('<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (S, S, sky))
    svg.path(circle(410, 120, 46), fill="#ffd23f", stroke=INK, sw=5)
    svg.path(ellipse(396, 104, 16, 10), fill="#fff0a8", extra=' opacity="0.8"')
    svg.path(ellipse(256, 560, 380, 180), fill=GREEN[1])
    svg.path(ellipse(240, 552, 380, 172), fill=GREEN[0])
    svg.path(ellipse(160, 420, 90, 14), fill=GREEN[2], extra=' opacity="0.5"')
    svg.add("</g>")
    svg.path(d, stroke=INK, sw=10)


def gallows(svg, bold):
    sw = 7 if bold else 5
    svg.add('<g transform="rotate(-45 150 150)">')
    wood_plank(svg, 96, 136, 110, 26, r=8, sw=sw, colors=WOOD, nails=False, grain=False)
    svg.add("</g>")
    wood_plank(svg, 104, 86, 44, 352, r=10, sw=sw, colors=WOOD, nails=False, grain=not bold)
    wood_plank(svg, 84, 70, 290, 44, r=10, sw=sw, colors=WOOD, nails=False, grain=not bold)
    wood_plank(svg, 76, 420, 108, 30, r=8, sw=sw, colors=WOOD_DARK, nails=False, grain=False)
    if not bold:
        for x, y in ((126, 92), (126, 170), (200, 92)):
            svg.path(circle(x, y, 6), fill="#6d7180", stroke=INK, sw=3)
    svg.shape(rrect(318, 110, 28, 14, 4), STEEL, sw=sw * 0.7, k=3, gloss=False)


def prisoner(svg, bold):
    """Hangs on by one raised hand, like the title figure, and smiles."""
    sw = 7 if bold else 5
    # rope from the hook to the hand
    svg.path("M332 122L332 196", stroke=INK, sw=sw + 9)
    svg.path("M332 122L332 196", stroke="#d9b27a", sw=9)
    if not bold:
        for y in range(132, 196, 14):
            svg.path("M327 %dL337 %d" % (y, y + 6), stroke="#a07a45", sw=3)
    # raised arm: a bare forearm out of a striped sleeve, and the hand round the rope
    svg.path("M306 300L330 212", stroke=INK, sw=sw * 2 + 26)
    svg.path("M322 244L330 212", stroke=SKIN[0], sw=24)
    svg.path("M306 300L321 248", stroke=STRIPE_LIGHT[0], sw=28)
    svg.add('<path d="M310 286L315 268" stroke="#3d4158" stroke-width="28" fill="none"/>')
    svg.path("M322 246L318 258", stroke=INK, sw=sw - 1)
    svg.shape(circle(332, 204, 17), SKIN, sw=sw, k=4, gloss=False)
    # legs in striped trousers, and shoes
    for x in (246, 286):
        leg = rrect(x, 378, 30, 70, 12)
        cid = svg.shape(leg, STRIPE_LIGHT, sw=sw, k=4, gloss=False)
        if not bold:
            bands = " ".join(rrect(x - 4, y, 40, 11, 0) for y in range(396, 440, 22))
            svg.add('<g clip-path="url(#%s)"><path d="%s" fill="#3d4158"/></g>' % (cid, bands))
            svg.path(leg, stroke=INK, sw=sw)
        svg.shape(rrect(x - 6, 436, 42, 22, 10), ("#4a4d5c", "#2f313c", "#7a7e90"), sw=sw, k=3,
                  gloss=False)
    # body with prison stripes
    body = rrect(226, 290, 112, 104, 30)
    cid = svg.shape(body, STRIPE_LIGHT, sw=sw, k=6, gloss=False)
    stripes = " ".join(rrect(210, y, 150, 13, 0) for y in range(306, 394, 26))
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="#3d4158"/></g>' % (cid, stripes))
    svg.path(body, stroke=INK, sw=sw)
    # head
    svg.shape(circle(270, 236, 58), SKIN, sw=sw, k=8, gloss=True, gloss_box=(236, 186, 52, 18))
    if bold:
        for x in (250, 290):
            svg.path(circle(x, 228, 8), fill=INK)
        svg.path("M244 256Q270 282 296 256", stroke=INK, sw=9)
        return
    cap = "M212 226Q214 174 270 172Q326 174 328 226Q270 208 212 226Z"
    cid = svg.shape(cap, STRIPE_LIGHT, sw=sw, k=4, gloss=False)
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="#3d4158"/></g>'
            % (cid, rrect(200, 188, 140, 11, 0) + rrect(200, 210, 140, 11, 0)))
    svg.path(cap, stroke=INK, sw=sw)
    for x in (248, 292):
        svg.path(circle(x, 238, 13), fill="#ffffff", stroke=INK, sw=4)
        svg.path(circle(x + 2, 240, 6), fill=INK)
    svg.path(ellipse(230, 262, 10, 6), fill="#ff8a7a", extra=' opacity="0.6"')
    svg.path(ellipse(310, 262, 10, 6), fill="#ff8a7a", extra=' opacity="0.6"')
    svg.path("M244 264Q270 296 296 264Z", fill="#8b2b3a", stroke=INK, sw=4)


def letter_card(svg, bold):
    """A cream key card with an A, tilted, in front of the figure's right side."""
    sw = 8 if bold else 6
    x, y, w, h = 322, 296, 150, 170
    svg.add('<g transform="rotate(8 %s %s)">' % (f(x + w / 2.0), f(y + h / 2.0)))
    svg.path(rrect(x, y + 10, w, h, 22), fill=CREAM[1], stroke=INK, sw=sw)
    svg.shape(rrect(x, y, w, h, 22), CREAM, sw=sw, k=6, gloss=True,
              gloss_box=(x + 14, y + 10, w - 28, 16))
    svg.path(letter_a(x + 28, y + 26, w - 56, h - 54, 30), fill="#2676c2", stroke=INK, sw=sw - 2,
             extra=' fill-rule="evenodd"')
    svg.add("</g>")
    if not bold:
        svg.path(round_star(458, 286, 22, 9, k=0.2), fill="#ffd23f", stroke=INK, sw=4)


def draw(svg, bold):
    backdrop(svg, 16 if bold else 24)
    gallows(svg, bold)
    prisoner(svg, bold)
    letter_card(svg, bold)


def write(path, size, bold):
    svg = Svg(size, size)
    if size != S:
        svg.add('<g transform="scale(%s)">' % f(size / float(S)))
    draw(svg, bold)
    if size != S:
        svg.add("</g>")
    text = svg.svg()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text)


def main():
    write(os.path.join(ROOT, "art", "icon", APP_ID + ".svg"), S, bold=False)
    write(os.path.join(ROOT, "art", "icon", APP_ID + "-small.svg"), S, bold=True)
    write(os.path.join(ROOT, "art", "graphic", "icon", "appIcon.svg"), 128, bold=False)


if __name__ == "__main__":
    main()
