#!/usr/bin/python3
"""Backgrounds and scenery: the title sky and meadow, the match sky, ground and clouds,
the undersea scene of the submarine race and its actors.

Backgrounds meet the letterbox bands: their top and bottom rows are the exact band colours.
Cloud bands and the sea tile horizontally (everything near an edge is drawn again 640 px
to the other side), so two copies 640 px apart show no seam.

Run: /usr/bin/python3 art/gen/scenery.py
"""
import math
import random

from _kit import (Svg, INK, circle, ellipse, poly, rrect, f, wrap_x, GREEN, GREY, STEEL, ORANGE, RED, GOLD)

W, H = 640, 960


def rgb(r, g, b):
    return "#%02x%02x%02x" % (r, g, b)


TITLE_TOP = rgb(0, 143, 170)
TITLE_BOTTOM = rgb(143, 171, 61)
MATCH_TOP = rgb(6, 148, 171)
MATCH_BOTTOM = rgb(109, 139, 52)
SEA_TOP = rgb(68, 193, 181)
SEA_BOTTOM = rgb(133, 125, 64)


# ---------------------------------------------------------------- pieces

def cloud(svg, cx, cy, s, sw=3.0):
    """A puffy cloud: circles merged under one outline, a blue-grey belly."""
    puffs = [(-0.62, 0.12, 0.36), (-0.28, -0.18, 0.46), (0.16, -0.3, 0.52), (0.55, -0.04, 0.4),
             (0.78, 0.2, 0.26), (-0.85, 0.26, 0.22)]
    circles = [(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in puffs]
    base_d = " ".join(circle(x, y, r) for x, y, r in circles)
    base_d += " " + rrect(cx - 0.95 * s, cy + 0.05 * s, 1.9 * s, 0.42 * s, 0.21 * s)
    svg.path(base_d, fill="none", stroke=INK, sw=sw * 2)
    cid = svg.clip(base_d)
    svg.add('<path d="%s" fill="#cfe3f0"/>' % base_d)
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="#ffffff" transform="translate(%s %s)"/></g>'
            % (cid, base_d, f(-0.05 * s), f(-0.13 * s)))
    hx, hy, hr = circles[2]
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="#ffffff" opacity="0.9"/>'
            '<path d="%s" fill="#eaf6ff" opacity="0.0"/></g>' % (cid, ellipse(hx - hr * 0.2, hy - hr * 0.35, hr * 0.45, hr * 0.22), base_d))


def cloud_band(w, h, clouds, name):
    svg = Svg(w, h)
    for cx, cy, s in wrap_x(clouds, w):
        if cx + 1.2 * s < 0 or cx - 1.2 * s > w:
            continue
        cloud(svg, cx, cy, s)
    svg.save(name)


def hill(svg, pts_top, y_bottom, top_col, bot_col, sw=3.0, outline=True):
    """A filled band whose top edge follows a smooth curve through pts_top."""
    d = "M%s %s" % (f(pts_top[0][0]), f(y_bottom))
    d += "L%s %s" % (f(pts_top[0][0]), f(pts_top[0][1]))
    for i in range(1, len(pts_top)):
        x0, y0 = pts_top[i - 1]
        x1, y1 = pts_top[i]
        mx = (x0 + x1) / 2
        d += "C%s %s %s %s %s %s" % (f(mx), f(y0), f(mx), f(y1), f(x1), f(y1))
    d += "L%s %sZ" % (f(pts_top[-1][0]), f(y_bottom))
    grad = svg.lin([(0, top_col), (1, bot_col)])
    svg.add('<path d="%s" fill="%s"/>' % (d, grad))
    if outline:
        top = "M%s %s" % (f(pts_top[0][0]), f(pts_top[0][1]))
        for i in range(1, len(pts_top)):
            x0, y0 = pts_top[i - 1]
            x1, y1 = pts_top[i]
            mx = (x0 + x1) / 2
            top += "C%s %s %s %s %s %s" % (f(mx), f(y0), f(mx), f(y1), f(x1), f(y1))
        svg.path(top, stroke=INK, sw=sw, extra=' opacity="0.85"')
    return d


def tuft(svg, x, y, s, col="#4e8a2a"):
    """Three soft blades of grass."""
    d = ""
    for dx, lean, hh in ((-5, -9, 15), (0, 2, 22), (5, 10, 14)):
        bx = x + dx * s
        tx, ty = bx + lean * s, y - hh * s
        d += "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            f(bx - 3 * s), f(y), f(bx - 2 * s + lean * 0.3 * s), f(y - hh * 0.6 * s), f(tx), f(ty),
            f(bx + 2 * s + lean * 0.5 * s), f(y - hh * 0.5 * s), f(bx + 3 * s), f(y))
    svg.path(d, fill=col, stroke="#3b6a22", sw=1.6)


def flower(svg, x, y, s, petal):
    svg.path("M%s %sL%s %s" % (f(x), f(y), f(x), f(y + 14 * s)), stroke="#3d7a24", sw=3 * s)
    for i in range(5):
        a = math.radians(i * 72 - 90)
        svg.path(circle(x + 5.2 * s * math.cos(a), y + 5.2 * s * math.sin(a), 4.2 * s), fill=petal, stroke=INK, sw=1.6)
    svg.path(circle(x, y, 3.4 * s), fill="#ffd23f", stroke=INK, sw=1.6)


def bush(svg, cx, cy, s, cols=("#58a83a", "#3f8a2c", "#8fd466")):
    blobs = [(-0.55, 0.05, 0.42), (-0.1, -0.25, 0.52), (0.45, -0.05, 0.45), (0.8, 0.15, 0.3)]
    cs = [(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in blobs]
    d = " ".join(circle(x, y, r) for x, y, r in cs) + " " + rrect(cx - 0.9 * s, cy, 1.95 * s, 0.45 * s, 0.1 * s)
    svg.path(d, fill="none", stroke=INK, sw=6)
    cid = svg.clip(d)
    svg.add('<path d="%s" fill="%s"/>' % (d, cols[1]))
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="%s" transform="translate(%s %s)"/></g>'
            % (cid, d, cols[0], f(-0.06 * s), f(-0.14 * s)))
    x, y, r = cs[1]
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="%s" opacity="0.55"/></g>'
            % (cid, ellipse(x - r * 0.25, y - r * 0.45, r * 0.45, r * 0.2), cols[2]))


def sun(svg, cx, cy, r):
    glow = svg.rad([(0, "#fff7c2", 0.75), (0.5, "#fff7c2", 0.25), (1, "#fff7c2", 0)])
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(cx), f(cy), f(r * 2.6), glow))
    rays = []
    for i in range(12):
        a0 = math.radians(i * 30 - 6)
        a1 = math.radians(i * 30 + 6)
        rays.append(poly([(cx, cy), (cx + r * 2.1 * math.cos(a0), cy + r * 2.1 * math.sin(a0)),
                          (cx + r * 2.1 * math.cos(a1), cy + r * 2.1 * math.sin(a1))]))
    svg.add('<path d="%s" fill="#fff3a0" opacity="0.35"/>' % " ".join(rays))
    svg.shape(circle(cx, cy, r), GOLD, sw=3.5, k=r * 0.18, gloss=True, gloss_box=(cx - r * 0.6, cy - r * 0.75, r * 0.8, r * 0.35))


# ---------------------------------------------------------------- title background

def title_background():
    svg = Svg(W, H)
    sky = svg.lin([(0, TITLE_TOP), (0.35, "#2fb2c6"), (0.64, "#a8e6e6"), (1, "#d9f5e8")])
    svg.add('<rect width="640" height="960" fill="%s"/>' % sky)
    sun(svg, 560, 345, 38)
    # far hills, soft and bluish
    hill(svg, [(-20, 610), (90, 560), (220, 600), (360, 545), (500, 590), (660, 555)], 800,
         "#7cc7a4", "#62ae8a", sw=2.5)
    # middle hills
    hill(svg, [(-20, 660), (120, 620), (300, 668), (470, 628), (660, 660)], 840, "#9ccf52", "#82b946", sw=3)
    for x, y, s in [(80, 640, 40), (430, 640, 34), (590, 660, 30)]:
        bush(svg, x, y, s)
    # near meadow: ends in the exact letterbox colour
    grass = svg.lin([(0, "#a9cf4f"), (0.6, "#98bd45"), (0.86, TITLE_BOTTOM), (1, TITLE_BOTTOM)])
    d = "M-20 960L-20 712C120 690 240 722 330 708C440 692 540 716 660 700L660 960Z"
    svg.add('<path d="%s" fill="%s"/>' % (d, grass))
    svg.path("M-20 712C120 690 240 722 330 708C440 692 540 716 660 700", stroke=INK, sw=3.5)
    # light stripes on the meadow
    svg.add('<path d="M-20 760C160 740 300 770 660 745L660 765C300 790 160 760 -20 780Z" fill="#b8da62" opacity="0.45"/>')
    svg.add('<path d="M-20 830C200 812 380 842 660 818L660 832C380 858 200 828 -20 846Z" fill="#b8da62" opacity="0.3"/>')
    random.seed(7)
    for i in range(16):
        x = 20 + i * 40 + random.uniform(-10, 10)
        y = 740 + random.uniform(0, 170)
        tuft(svg, x, y, random.uniform(0.7, 1.1), col=random.choice(["#6fa535", "#5e9a2e", "#7fb23c"]))
    for x, y, c in [(60, 760, "#ff7aa8"), (150, 850, "#ffffff"), (250, 780, "#ffd23f"),
                    (400, 880, "#ff7aa8"), (510, 770, "#ffffff"), (590, 860, "#9a7dff"),
                    (330, 900, "#ffffff"), (470, 830, "#ffd23f")]:
        flower(svg, x, y, 1.0, c)
    svg.save("hi/gameTitle/backGround.svg")


# ---------------------------------------------------------------- match sky and ground

def match_sky():
    svg = Svg(W, H)
    sky = svg.lin([(0, MATCH_TOP), (0.3, "#2db0c4"), (0.62, "#9fe0e6"), (1, "#dff6ee")])
    svg.add('<rect width="640" height="960" fill="%s"/>' % sky)
    sun(svg, 90, 330, 40)
    hill(svg, [(-20, 640), (110, 590), (260, 630), (400, 585), (540, 625), (660, 595)], 960,
         "#7cc7a4", "#5f9f86", sw=2.5)
    svg.save("hi/gamePlay/ceu.svg")


def match_ground():
    w, h = 640, 400
    svg = Svg(w, h)
    hill(svg, [(-20, 70), (140, 40), (320, 76), (500, 42), (660, 66)], h, "#a3cb4d", "#8cb544", sw=3)
    for x, y, s in [(40, 70, 36), (600, 62, 32)]:
        bush(svg, x, y, s)
    grass = svg.lin([(0, "#9cc64a"), (0.45, "#86ad42"), (0.85, MATCH_BOTTOM), (1, MATCH_BOTTOM)])
    d = "M-20 400L-20 120C120 104 250 130 330 118C450 102 540 124 660 110L660 400Z"
    svg.add('<path d="%s" fill="%s"/>' % (d, grass))
    svg.path("M-20 120C120 104 250 130 330 118C450 102 540 124 660 110", stroke=INK, sw=3.5)
    svg.add('<path d="M-20 170C160 152 330 182 660 160L660 176C330 200 160 170 -20 188Z" fill="#b2d660" opacity="0.4"/>')
    random.seed(11)
    for i in range(14):
        x = 25 + i * 45 + random.uniform(-10, 10)
        tuft(svg, x, 150 + random.uniform(0, 50), random.uniform(0.7, 1.0), col=random.choice(["#6a9f33", "#5a932c"]))
    for x, y, c in [(70, 160, "#ff7aa8"), (200, 190, "#ffffff"), (450, 170, "#ffd23f"), (570, 196, "#ffffff")]:
        flower(svg, x, y, 0.9, c)
    svg.save("hi/gamePlay/chao.svg")


# ---------------------------------------------------------------- undersea

def seaweed(svg, x, y, hgt, sway, col=("#3fae6a", "#2b8a52")):
    pts = []
    n = 6
    for i in range(n + 1):
        t = i / n
        pts.append((x + math.sin(t * 3.0 + sway) * 10 * t, y - hgt * t))
    left = [(px - 7 * (1 - i / n) - 2, py) for i, (px, py) in enumerate(pts)]
    right = [(px + 7 * (1 - i / n) + 2, py) for i, (px, py) in enumerate(pts)]
    d = "M" + " L".join("%s %s" % (f(a), f(b)) for a, b in left)
    d += " L" + " L".join("%s %s" % (f(a), f(b)) for a, b in reversed(right)) + "Z"
    svg.path(d, fill=col[0], stroke=INK, sw=2.5)
    svg.path("M" + " L".join("%s %s" % (f(a + 2), f(b)) for a, b in pts[:-1]), stroke=col[1], sw=2.5)


def coral(svg, x, y, s, col):
    d = ("M%s %sC%s %s %s %s %s %s" % (f(x - 6 * s), f(y), f(x - 6 * s), f(y - 20 * s), f(x - 24 * s), f(y - 26 * s), f(x - 22 * s), f(y - 44 * s)))
    svg.path(d, stroke=INK, sw=13 * s + 4)
    svg.path(d, stroke=col, sw=13 * s)
    d2 = ("M%s %sC%s %s %s %s %s %s" % (f(x + 4 * s), f(y), f(x + 4 * s), f(y - 30 * s), f(x + 20 * s), f(y - 34 * s), f(x + 18 * s), f(y - 58 * s)))
    svg.path(d2, stroke=INK, sw=13 * s + 4)
    svg.path(d2, stroke=col, sw=13 * s)
    d3 = "M%s %sC%s %s %s %s %s %s" % (f(x), f(y - 10 * s), f(x), f(y - 40 * s), f(x - 4 * s), f(y - 50 * s), f(x - 2 * s), f(y - 70 * s))
    svg.path(d3, stroke=INK, sw=11 * s + 4)
    svg.path(d3, stroke=col, sw=11 * s)


def rock(svg, cx, cy, w, h):
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(cx - w / 2), f(cy), f(cx - w / 2), f(cy - h * 0.9), f(cx - w * 0.1), f(cy - h * 1.1), f(cx + w * 0.15), f(cy - h),
        f(cx + w * 0.45), f(cy - h * 0.9), f(cx + w / 2), f(cy - h * 0.4), f(cx + w / 2), f(cy)))
    from _kit import GREY as G
    svg.shape(d, ("#8c8fa0", "#676a7c", "#b9bccb"), sw=3, k=6, gloss=True, gloss_box=(cx - w * 0.3, cy - h * 0.85, w * 0.35, h * 0.2))


def ocean():
    svg = Svg(W, H)
    water = svg.lin([(0, SEA_TOP), (0.4, "#2fa7ad"), (0.72, "#1f8797"), (1, "#1a7a8c")])
    svg.add('<rect width="640" height="960" fill="%s"/>' % water)
    # light shafts from the surface, tiling
    shafts = []
    for x0, wd in [(60, 50), (210, 80), (380, 40), (500, 70)]:
        for off in (-640, 0, 640):
            a = x0 + off
            shafts.append(poly([(a, 0), (a + wd, 0), (a + wd + 160, 720), (a + 120, 720)]))
    fade = svg.lin([(0, "#ffffff", 0.22), (1, "#ffffff", 0)])
    svg.add('<path d="%s" fill="%s"/>' % (" ".join(shafts), fade))
    # far reef silhouette, tiling
    far = svg.lin([(0, "#2a8c95"), (1, "#237d88")])
    d = "M-10 960L-10 735"
    xs = [(-10, 735), (60, 700), (140, 725), (220, 690), (300, 730), (380, 705), (470, 728), (560, 695), (650, 735)]
    for i in range(1, len(xs)):
        x0, y0 = xs[i - 1]
        x1, y1 = xs[i]
        mx = (x0 + x1) / 2
        d += "C%s %s %s %s %s %s" % (f(mx), f(y0), f(mx), f(y1), f(x1), f(y1))
    d += "L650 960Z"
    svg.add('<path d="%s" fill="%s"/>' % (d, far))
    # sea floor: a sand band that ends in the letterbox colour, matching at x = 0 and 640
    sand = svg.lin([(0, "#d8c27a"), (0.45, "#b3a25a"), (0.9, SEA_BOTTOM), (1, SEA_BOTTOM)])
    d = "M-10 960L-10 800C80 780 160 812 250 796C340 780 420 806 500 792C560 782 600 792 650 800L650 960Z"
    # plants behind the sand line
    for x, hh, s in wrap_x([(40, 120, 0.3), (120, 90, 1.3), (300, 140, 2.0), (455, 100, 0.8), (600, 130, 2.6)], 640):
        if -30 < x < 670:
            seaweed(svg, x, 812, hh, s)
    for x, s, c in wrap_x([(200, 1.1, "#ff7a8a"), (520, 0.9, "#ffa94d")], 640):
        if -60 < x < 700:
            coral(svg, x, 806, s, c)
    svg.add('<path d="%s" fill="%s"/>' % (d, sand))
    svg.path("M-10 800C80 780 160 812 250 796C340 780 420 806 500 792C560 782 600 792 650 800", stroke=INK, sw=3.5)
    svg.add('<path d="M-10 840C120 826 260 850 400 834C500 824 580 836 650 840L650 852C580 848 500 838 400 848C260 862 120 840 -10 854Z" fill="#e6d48e" opacity="0.45"/>')
    for x, y, w_, h_ in wrap_x([(90, 822, 70, 34), (380, 818, 50, 26), (590, 826, 60, 30)], 640):
        if -60 < x < 700:
            rock(svg, x, y, w_, h_)
    # shells and a starfish
    from _kit import round_star
    for x, y in wrap_x([(250, 880)], 640):
        if -40 < x < 680:
            svg.shape(round_star(x, y, 18, 8, rot=-80, k=0.25), ("#ff8a5c", "#e0603a", "#ffc8a0"), sw=2.5, k=3, gloss=False)
    for x, y in wrap_x([(470, 900), (150, 915)], 640):
        if -40 < x < 680:
            d = "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (f(x - 12), f(y), f(x - 14), f(y - 16), f(x), f(y - 18), f(x + 14), f(y - 16), f(x + 12), f(y))
            svg.shape(d, ("#ffe1d0", "#e9b9a3", "#ffffff"), sw=2.5, k=3, gloss=False)
            svg.path("M%s %sL%s %sM%s %sL%s %sM%s %sL%s %s" % (f(x), f(y), f(x), f(y - 15), f(x - 6), f(y), f(x - 8), f(y - 13), f(x + 6), f(y), f(x + 8), f(y - 13)), stroke="#c98f78", sw=1.6)
    svg.save("hi/gameMiniPuzzle/ocean.svg")


def bubble():
    svg = Svg(24, 24)
    g = svg.rad([(0, "#ffffff", 0.05), (0.75, "#dff7ff", 0.35), (1, "#ffffff", 0.7)], cx=0.45, cy=0.45, r=0.55)
    svg.add('<circle cx="12" cy="12" r="10" fill="%s" stroke="#ffffff" stroke-width="2" stroke-opacity="0.9"/>' % g)
    svg.path(ellipse(8.5, 8, 3.2, 2), fill="#ffffff", extra=' opacity="0.95" transform="rotate(-35 8.5 8)"')
    svg.save("hi/gameMiniPuzzle/bubble.svg")


def submarine():
    """Shown at half size: 160 x 100 on screen. Faces right; propeller at the left end
    (its hub at 30, 150 in this picture)."""
    w, h = 320, 200
    svg = Svg(w, h)
    YEL = ("#ffd23f", "#e6a317", "#fff2a0")
    sw = 6
    # propeller
    svg.shape(rrect(14, 112, 18, 76, 9), STEEL, sw=sw, k=4, gloss=False)
    svg.shape(rrect(30, 140, 30, 20, 6), GREY, sw=sw, k=4, gloss=False)
    # tail fins
    svg.shape(poly([(70, 110), (36, 84), (40, 120), (80, 136)]), ORANGE, sw=sw, k=6, gloss=False)
    svg.shape(poly([(70, 180), (34, 196), (40, 168), (80, 160)]), ORANGE, sw=sw, k=6, gloss=False)
    # tower
    svg.shape(rrect(150, 40, 84, 66, 18), YEL, sw=sw, k=8, gloss=True, gloss_box=(160, 46, 50, 10))
    svg.path("M200 40L200 14L232 14", stroke=INK, sw=sw + 6)
    svg.path("M200 40L200 14L232 14", stroke="#9aa6b6", sw=sw)
    svg.shape(rrect(226, 6, 18, 18, 5), GREY, sw=4, k=3, gloss=False)
    # hull
    hull = ("M60 150C60 104 100 90 170 90L230 90C284 90 314 118 314 150C314 182 284 196 230 196L170 196C100 196 60 190 60 150Z")
    svg.shape(hull, YEL, sw=sw, k=14, gloss=True, gloss_box=(96, 98, 170, 16))
    # stripe and rivets
    cid = svg.clip(hull)
    svg.add('<g clip-path="url(#%s)"><rect x="40" y="166" width="290" height="14" fill="#ef4b4b"/></g>' % cid)
    svg.path("M60 166L314 166M60 180L314 180", stroke=INK, sw=3, extra=' opacity="0.0"')
    for x in range(100, 300, 26):
        svg.path(circle(x, 173, 3), fill="#ffd9a8", stroke=INK, sw=1.5)
    # portholes
    for cx in (140, 200, 258):
        svg.path(circle(cx, 136, 19), fill="#9aa6b6", stroke=INK, sw=sw)
        g = svg.rad([(0, "#c9f3ff"), (1, "#3aa6e8")], cx=0.4, cy=0.35, r=0.7)
        svg.path(circle(cx, 136, 12), fill=g, stroke=INK, sw=3)
        svg.path(ellipse(cx - 4, 131, 5, 3), fill="#ffffff", extra=' opacity="0.9"')
    # headlight
    svg.shape(ellipse(308, 148, 8, 14), GOLD, sw=4, k=3, gloss=False)
    svg.save("hi/gameMiniPuzzle/submarine.svg")


def turbo():
    """The boost wake behind the propeller, shown at half size (80 x 40 on screen).
    It trails to the left; its right end meets the propeller."""
    w, h = 160, 80
    svg = Svg(w, h)
    fade = svg.lin([(0, "#ffffff", 0), (0.5, "#e8fbff", 0.55), (1, "#ffffff", 0.95)], x1=0, y1=0, x2=1, y2=0)
    svg.add('<path d="M160 22C120 18 60 4 0 26L0 54C60 76 120 62 160 58Z" fill="%s"/>' % fade)
    random.seed(3)
    for i in range(14):
        x = 10 + i * 10.5 + random.uniform(-3, 3)
        y = 40 + random.uniform(-18, 18) * (x / 160.0 + 0.3)
        r = 3 + (x / 160.0) * 7 * random.uniform(0.6, 1.0)
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" stroke-width="2.5" '
                'stroke-opacity="0.95"/>' % (f(x), f(y), f(r)))
    svg.save("hi/gameMiniPuzzle/turbo.svg")


def shark():
    """Shown at half size (130 x 66 on screen). Swims to the right."""
    w, h = 260, 132
    svg = Svg(w, h)
    body_c = ("#7d93b2", "#5a6f90", "#b3c6e0")
    sw = 5
    # tail and fins behind the body
    svg.shape(poly([(44, 64), (6, 18), (20, 66), (6, 112)]), body_c, sw=sw, k=6, gloss=False)
    svg.shape("M120 44C128 20 140 8 158 4C152 22 152 36 156 48Z", body_c, sw=sw, k=5, gloss=False)
    svg.shape("M130 92C128 112 120 124 104 128C108 112 110 100 106 90Z", body_c, sw=sw, k=5, gloss=False)
    body = "M30 66C60 38 130 34 190 42C230 48 254 60 256 72C250 88 222 96 190 98C130 104 60 96 30 66Z"
    svg.shape(body, body_c, sw=sw, k=10, gloss=True, gloss_box=(80, 44, 110, 10))
    cid = svg.clip(body)
    svg.add('<g clip-path="url(#%s)"><path d="M20 74C80 86 150 92 260 74L260 120L20 120Z" fill="#eef3f8"/></g>' % cid)
    svg.path("M30 66C60 38 130 34 190 42C230 48 254 60 256 72C250 88 222 96 190 98C130 104 60 96 30 66Z", stroke=INK, sw=sw)
    # gills
    for x in (160, 170, 180):
        svg.path("M%d 60Q%d 70 %d 80" % (x, x - 4, x), stroke=INK, sw=2.5)
    # eye (angry brow but cartoonish)
    svg.path(circle(214, 62, 8), fill="#ffffff", stroke=INK, sw=3)
    svg.path(circle(216, 63, 4), fill=INK)
    svg.path("M202 50L226 56", stroke=INK, sw=4)
    # grin with teeth
    svg.path("M204 84Q228 92 250 78", fill="#ffffff", stroke=INK, sw=3)
    for x in (212, 222, 232, 242):
        svg.path(poly([(x - 4, 84 + (x - 204) * 0.05), (x, 90 - (x - 212) * 0.2), (x + 4, 84 - (x - 212) * 0.1)]),
                 fill="#ffffff", stroke=INK, sw=1.5)
    svg.save("hi/gameMiniPuzzle/shark.svg")


def main():
    title_background()
    cloud_band(640, 200, [(90, 90, 60), (300, 60, 44), (470, 110, 66), (620, 50, 36)], "hi/gameTitle/nuvens.svg")
    match_sky()
    match_ground()
    cloud_band(640, 220, [(70, 70, 40), (250, 120, 56), (420, 60, 34), (560, 130, 50)], "hi/gamePlay/nuvem.svg")
    ocean()
    bubble()
    submarine()
    turbo()
    shark()


if __name__ == "__main__":
    main()
