#!/usr/bin/python3
"""Interface pictures: bars, plates, boards, buttons, the keyboard and slot sheets,
the countdown circle, the gauge bar, the privacy frame and the debug test buttons.

Run: /usr/bin/python3 art/gen/interface.py
"""
import math

from _kit import (Svg, INK, FONT, rrect, circle, ellipse, poly, f, wood_plank, round_button,
                  WOOD, WOOD_DARK, GOLD, CREAM, GREEN, BLUE, RED, ORANGE, PURPLE, GREY, STEEL)


# ---------------------------------------------------------------- bars and boards

def top_bar(name, colors, trim):
    """A full-width wooden bar for the top of the screen (640 x 100)."""
    svg = Svg(640, 100)
    svg.path(rrect(-20, -20, 680, 112, 22), fill=INK, extra=' opacity="0.22"')
    wood_plank(svg, -20, -20, 680, 106, r=22, sw=4, colors=colors, nails=False)
    # a lighter trim along the lower edge
    svg.shape("M-20 70L660 70L660 86L-20 86Z", trim, sw=0.01, k=3, gloss=False, outline=False)
    svg.path(rrect(-20, -20, 680, 106, 22), stroke=INK, sw=4)
    svg.path("M-20 70L660 70", stroke=INK, sw=2.5, extra=' opacity="0.6"')
    for x in (30, 610):
        svg.path(circle(x, 44, 5), fill="#6d7180", stroke=INK, sw=2)
        svg.path(circle(x - 1.5, 42.5, 1.8), fill="#e7e9ef")
    svg.save(name)


def plaque(name, w, h, colors=WOOD, r=None, border=None):
    """A single wooden plaque (text goes on it)."""
    svg = Svg(w, h)
    r = r if r is not None else h * 0.32
    svg.path(rrect(4, 7, w - 8, h - 9, r), fill=INK, extra=' opacity="0.25"')
    if border:
        svg.shape(rrect(3, 3, w - 6, h - 9, r), border, sw=4, k=5, gloss=False)
        wood_plank(svg, 11, 10, w - 22, h - 23, r=max(4, r - 8), sw=3, colors=colors, nails=w > 300)
    else:
        wood_plank(svg, 3, 3, w - 6, h - 9, r=r, sw=4, colors=colors, nails=w > 300)
    svg.save(name)


def board(name, w, h, inner=WOOD, frame=WOOD_DARK, planks=True, posts=False):
    """A large signboard: a dark wooden frame around horizontal planks."""
    svg = Svg(w, h)
    pad = 6
    if posts:
        for x in (w * 0.22, w * 0.78):
            svg.shape(rrect(x - 14, h * 0.5, 28, h * 0.5 - 4, 8), WOOD_DARK, sw=4, k=6, gloss=False)
    svg.path(rrect(pad, pad + 8, w - 2 * pad, h - 2 * pad - 8, 28), fill=INK, extra=' opacity="0.25"')
    svg.shape(rrect(pad, pad, w - 2 * pad, h - 2 * pad - 8, 28), frame, sw=5, k=9, gloss=True,
              gloss_box=(pad + 24, pad + 6, w - 2 * pad - 48, 10))
    ix, iy, iw, ih = pad + 22, pad + 22, w - 2 * pad - 44, h - 2 * pad - 52
    d = rrect(ix, iy, iw, ih, 16)
    cid = svg.shape(d, inner, sw=4, k=7, gloss=False)
    if planks:
        n = max(2, int(round(ih / 95.0)))
        lines = []
        for i in range(1, n):
            y = iy + ih * i / n
            lines.append("M%s %sL%s %s" % (f(ix), f(y), f(ix + iw), f(y)))
        svg.add('<g clip-path="url(#%s)"><path d="%s" stroke="%s" stroke-width="3" opacity="0.9"/></g>'
                % (cid, " ".join(lines), inner[1]))
        # grain
        g = []
        for i in range(n):
            y0 = iy + ih * (i + 0.5) / n
            x0 = ix + 30 + (i * 71) % 90
            g.append("M%s %sQ%s %s %s %s" % (f(x0), f(y0), f(x0 + iw * 0.25), f(y0 + 4), f(x0 + iw * 0.45), f(y0 - 2)))
        svg.add('<g clip-path="url(#%s)"><path d="%s" fill="none" stroke="%s" stroke-width="2.5" '
                'stroke-linecap="round" opacity="0.5"/></g>' % (cid, " ".join(g), inner[1]))
        # soft light at the top of the inner panel
        svg.add('<g clip-path="url(#%s)"><rect x="%s" y="%s" width="%s" height="14" fill="%s" opacity="0.35"/></g>'
                % (cid, f(ix), f(iy), f(iw), inner[2]))
        svg.path(d, stroke=INK, sw=4)
    for nx, ny in ((pad + 12, pad + 12), (w - pad - 12, pad + 12), (pad + 12, h - pad - 20), (w - pad - 12, h - pad - 20)):
        svg.path(circle(nx, ny, 5), fill="#6d7180", stroke=INK, sw=2)
        svg.path(circle(nx - 1.5, ny - 1.5, 1.8), fill="#e7e9ef")
    svg.save(name)


def cream_box(name, w, h, r=14):
    svg = Svg(w, h)
    svg.path(rrect(3, 6, w - 6, h - 7, r), fill=INK, extra=' opacity="0.25"')
    svg.shape(rrect(3, 3, w - 6, h - 8, r), WOOD, sw=4, k=5, gloss=False)
    svg.shape(rrect(10, 10, w - 20, h - 22, max(4, r - 6)), CREAM, sw=3, k=4, gloss=False)
    svg.save(name)


def person_card():
    w, h = 150, 200
    svg = Svg(w, h)
    svg.path(rrect(4, 8, w - 8, h - 10, 18), fill=INK, extra=' opacity="0.25"')
    svg.shape(rrect(4, 4, w - 8, h - 10, 18), WOOD, sw=4, k=6, gloss=False)
    inner = rrect(12, 12, w - 24, h - 26, 12)
    sky = svg.lin([(0, "#bff0ff"), (1, "#7fd0ef")])
    svg.add('<path d="%s" fill="%s"/>' % (inner, sky))
    cid = svg.clip(inner)
    # soft rays behind the portrait
    rays = []
    cx, cy = w / 2.0, 80
    for i in range(12):
        a0, a1 = math.radians(i * 30), math.radians(i * 30 + 14)
        rays.append(poly([(cx, cy), (cx + 160 * math.cos(a0), cy + 160 * math.sin(a0)),
                          (cx + 160 * math.cos(a1), cy + 160 * math.sin(a1))]))
    svg.add('<g clip-path="url(#%s)"><path d="%s" fill="#ffffff" opacity="0.3"/>'
            '<rect x="0" y="138" width="%d" height="80" fill="%s"/></g>' % (cid, " ".join(rays), w, CREAM[0]))
    svg.path("M12 138L138 138", stroke=INK, sw=3)
    svg.path(inner, stroke=INK, sw=3)
    svg.save("hi/shop/personSquare.svg")


# ---------------------------------------------------------------- buttons

def arrow_left(cx, cy, s):
    return poly([(cx - 0.55 * s, cy), (cx + 0.05 * s, cy - 0.5 * s), (cx + 0.05 * s, cy - 0.2 * s),
                 (cx + 0.5 * s, cy - 0.2 * s), (cx + 0.5 * s, cy + 0.2 * s), (cx + 0.05 * s, cy + 0.2 * s),
                 (cx + 0.05 * s, cy + 0.5 * s)])


def icon_white(svg, d, sw=3.5):
    svg.path(d, fill="#ffffff", stroke=INK, sw=sw)


def back_button(name, colors=BLUE):
    svg = Svg(80, 80)
    round_button(svg, 40, 38, 34, colors)
    icon_white(svg, arrow_left(39, 38, 40))
    svg.save(name)


def continue_button():
    svg = Svg(120, 120)
    round_button(svg, 60, 57, 52, GREEN, sw=5)
    d = poly([(30, 47), (58, 47), (58, 30), (92, 57), (58, 84), (58, 67), (30, 67)])
    icon_white(svg, d, sw=4.5)
    svg.save("hi/interface/voltar.svg")


def play_button():
    svg = Svg(120, 120)
    round_button(svg, 60, 57, 52, ORANGE, sw=5)
    d = "M46 33Q46 28 51 30L87 52Q92 57 87 62L51 84Q46 86 46 81Z"
    icon_white(svg, d, sw=4.5)
    svg.save("hi/interface/play.svg")


def stats_button():
    svg = Svg(110, 110)
    round_button(svg, 55, 52, 48, GREEN, sw=5)
    for x, hgt, c in ((30, 22, "#ffd23f"), (47, 36, "#ffffff"), (64, 50, "#ff9a2e")):
        svg.path(rrect(x, 74 - hgt, 14, hgt, 3), fill=c, stroke=INK, sw=3)
    svg.path("M24 76L86 76", stroke=INK, sw=4)
    svg.path("M28 46L46 34L60 40L82 22", stroke="#ffffff", sw=4)
    svg.path(poly([(84, 18), (86, 30), (74, 24)]), fill="#ffffff", stroke=INK, sw=2)
    svg.save("hi/interface/botaoestatistica.svg")


def shop_button():
    svg = Svg(110, 110)
    round_button(svg, 55, 52, 48, ORANGE, sw=5)
    svg.path("M20 32L30 32L38 66L78 66", stroke=INK, sw=8)
    svg.path("M20 32L30 32L38 66L78 66", stroke="#ffffff", sw=4)
    svg.path(poly([(33, 38), (86, 38), (80, 60), (38, 60)]), fill="#ffffff", stroke=INK, sw=3.5)
    svg.path("M48 40L50 58M62 40L62 58M75 40L72 58", stroke="#ffb35c", sw=3)
    for x in (42, 72):
        svg.path(circle(x, 76, 6), fill="#ffd23f", stroke=INK, sw=3)
    svg.save("hi/interface/comprar_ico.svg")


def help_button():
    svg = Svg(84, 84)
    round_button(svg, 42, 40, 36, PURPLE)
    svg.text(42, 57, "?", 50, fill="#ffffff", stroke=INK, sw=7)
    svg.save("hi/interface/help.svg")


def sound_button():
    svg = Svg(84, 84)
    round_button(svg, 42, 40, 36, BLUE)
    icon_white(svg, poly([(20, 33), (30, 33), (44, 21), (44, 59), (30, 47), (20, 47)]), sw=3.5)
    svg.path("M51 31Q57 40 51 49", stroke=INK, sw=7)
    svg.path("M51 31Q57 40 51 49", stroke="#ffffff", sw=3.5)
    svg.path("M58 24Q69 40 58 56", stroke=INK, sw=7)
    svg.path("M58 24Q69 40 58 56", stroke="#ffffff", sw=3.5)
    svg.save("hi/interface/Som.svg")


def music_button():
    svg = Svg(84, 84)
    round_button(svg, 42, 40, 36, PURPLE)
    d = ("M34 22L62 16L62 50A8 6.5 -20 1 1 56 44L56 28L40 31.5L40 56A8 6.5 -20 1 1 34 50Z")
    icon_white(svg, d, sw=3.5)
    svg.save("hi/interface/musica.svg")


def close_button():
    svg = Svg(72, 72)
    svg.path(circle(36, 38, 30), fill=INK, extra=' opacity="0.25"')
    svg.shape(circle(36, 35, 30), ("#ffffff", "#d9dde6", "#ffffff"), sw=4, k=5, gloss=False)
    for a in (45, -45):
        svg.add('<g transform="rotate(%d 36 35)">' % a)
        svg.shape(rrect(18, 30, 36, 10, 5), RED, sw=3, k=2.5, gloss=False)
        svg.add("</g>")
    svg.save("hi/itens/closeButtonWhite.svg")


def pill_button(name, w, h, colors, label=None, label_size=None, lip=0):
    """A glossy pill; lip > 0 stands its face on a darker base that many pixels deep, which
    raises the face's middle by lip / 2."""
    svg = Svg(w, h)
    fh = h - 10 - lip
    r = fh / 2.0
    svg.path(rrect(3, 8, w - 6, h - 10, (h - 10) / 2.0), fill=INK, extra=' opacity="0.28"')
    if lip:
        svg.path(rrect(3, 3 + lip, w - 6, fh, r), fill=colors[1], stroke=INK, sw=4)
    svg.shape(rrect(3, 3, w - 6, fh, r), colors, sw=4, k=h * 0.1, gloss=True,
              gloss_box=(r * 0.8, 9, w - 2 * r * 0.8, fh * 0.22))
    if label:
        svg.text(w / 2.0, h / 2.0 + label_size * 0.3 - 2, label, label_size, fill="#ffffff", stroke=INK, sw=5)
    svg.save(name)


# ---------------------------------------------------------------- keys and slots

def key_sheet():
    """Three 63 x 82 frames: nulo (untouched), aceso (right), apagado (wrong)."""
    svg = Svg(189, 82)
    looks = [
        (("#fff8e6", "#e9d3a0", "#ffffff"), "#c9a86a"),
        (("#8fe07a", "#54b04a", "#d4ffc2"), "#3a8a34"),
        (("#b9bcc6", "#9598a6", "#d9dbe2"), "#6f7383"),
    ]
    for i, (col, lip) in enumerate(looks):
        x = i * 63
        svg.path(rrect(x + 3.5, 6, 56, 74, 11), fill=lip, stroke=INK, sw=3.5)
        svg.shape(rrect(x + 3.5, 2.5, 56, 68, 11), col, sw=3.5, k=4, gloss=True, gloss_box=(x + 10, 7, 40, 8))
        if i == 2:
            # a soft cross-hatch shows the key is spent
            cid = svg.clip(rrect(x + 3.5, 2.5, 56, 68, 11))
            svg.add('<g clip-path="url(#%s)"><path d="M%s 70L%s 2" stroke="#ffffff" stroke-width="5" opacity="0.3"/></g>'
                    % (cid, f(x + 8), f(x + 56)))
    svg.save("hi/gamePlay/32.svg")


def slot_sheet():
    """Three 63 x 82 frames: trace (hidden letter), null (letter shown), minus (a dash)."""
    svg = Svg(189, 82)
    for i in range(3):
        x = i * 63
        svg.path(rrect(x + 4, 7, 55, 72, 9), fill=INK, extra=' opacity="0.2"')
        svg.shape(rrect(x + 4, 3, 55, 72, 9), ("#ffffff", "#dfe8f2", "#ffffff"), sw=3, k=3.5, gloss=False)
        if i == 0:
            svg.path(rrect(x + 13, 60, 37, 7, 3.5), fill="#3aa6e8", stroke=INK, sw=2.5)
        elif i == 2:
            svg.path(rrect(x + 18, 36, 27, 7, 3.5), fill="#8a8fa0", stroke=INK, sw=2.5)
    svg.save("hi/gamePlay/view.svg")


def key_marks():
    """Two 24 x 24 badges for a key's corner: 1 "certa" (a white tick on green), 2 "errada"
    (a white cross on red). The shape tells them apart, the colour only helps."""
    svg = Svg(48, 24)
    svg.shape(circle(12, 12, 10.3), ("#2f9a3a", "#237a2c", "#7fdc7a"), sw=2.2, k=2.2, gloss=False)
    svg.path(poly([(6.8, 12.4), (10.3, 15.9), (16.6, 8.1)], close=False), stroke="#ffffff", sw=3.2)
    svg.shape(circle(36, 12, 10.3), ("#e0393e", "#b02a33", "#ff9a8a"), sw=2.2, k=2.2, gloss=False)
    svg.path("M32 8L40 16M40 8L32 16", stroke="#ffffff", sw=3.2)
    svg.save("hi/gamePlay/keyMarks.svg")


# ---------------------------------------------------------------- gauges and dials

def circle_time():
    svg = Svg(110, 110)
    svg.path(circle(55, 58, 48), fill=INK, extra=' opacity="0.25"')
    # stopwatch crown
    svg.shape(rrect(47, 0, 16, 12, 4), GREY, sw=3, k=2, gloss=False)
    svg.shape(circle(55, 56, 48), RED, sw=4, k=6, gloss=True, gloss_box=(22, 14, 44, 10))
    svg.shape(circle(55, 56, 38), ("#ffffff", "#e3e8f0", "#ffffff"), sw=3.5, k=4, gloss=False)
    for i in range(12):
        a = math.radians(i * 30)
        r0, r1 = (31, 35) if i % 3 else (28, 35)
        svg.path("M%s %sL%s %s" % (f(55 + r0 * math.sin(a)), f(56 - r0 * math.cos(a)),
                                   f(55 + r1 * math.sin(a)), f(56 - r1 * math.cos(a))), stroke="#b7bfcc", sw=2.5)
    svg.save("hi/interface/circleTime.svg")


def bar_horizontal():
    """480 x 20: a groove from x 6 to 474 (y 6 to 14) that the red distance fill runs in."""
    svg = Svg(480, 20)
    svg.shape(rrect(1.5, 1.5, 477, 17, 8.5), WOOD_DARK, sw=3, k=3, gloss=False)
    svg.path(rrect(6, 6, 468, 8, 4), fill="#3a2a22", stroke=INK, sw=1.5)
    svg.add('<rect x="10" y="3.5" width="460" height="2" rx="1" fill="#ffffff" opacity="0.25"/>')
    svg.save("hi/itens/barra_horizontal.svg")


def privacy_frame():
    w, h = 440, 700
    svg = Svg(w, h)
    svg.path(rrect(4, 10, w - 8, h - 12, 30), fill=INK, extra=' opacity="0.25"')
    outer = rrect(4, 4, w - 8, h - 12, 30)
    hole = rrect(30, 40, w - 60, h - 86, 14)
    d = outer + " " + poly([(30, 54), (30, h - 60), (w - 30, h - 60), (w - 30, 54)])
    svg.add('<path d="%s %s" fill="%s" fill-rule="evenodd"/>' % (outer, hole, WOOD[1]))
    cid = svg.clip(outer)
    svg.add('<g clip-path="url(#%s)"><path d="%s %s" fill="%s" fill-rule="evenodd" transform="translate(-3 -6)"/></g>'
            % (cid, outer, hole, WOOD[0]))
    svg.add('<rect x="30" y="40" width="%d" height="%d" rx="14" fill="#1f1f2a" opacity="0.85"/>' % (w - 60, h - 86))
    svg.path(outer, stroke=INK, sw=5)
    svg.path(hole, stroke=INK, sw=4)
    svg.add('<rect x="40" y="12" width="%d" height="8" rx="4" fill="%s" opacity="0.6"/>' % (w - 80, WOOD[2]))
    for nx, ny in ((17, 20), (w - 17, 20), (17, h - 24), (w - 17, h - 24)):
        svg.path(circle(nx, ny, 5), fill="#6d7180", stroke=INK, sw=2)
    svg.save("privacity/privacyPolicy.svg")


def test_buttons():
    for name, label, col in (("simpleBanner", "BANNER", BLUE), ("unityInterstitial", "INTERST.", PURPLE),
                             ("zarnInterstitial", "HOUSE", ORANGE), ("notification", "NOTIFY", GREEN)):
        pill_button("bannerZarn/%s.svg" % name, 110, 56, col, label, 26)


def main():
    top_bar("hi/gamePlay/top.svg", WOOD, WOOD_DARK)
    top_bar("hi/gameCategoria/top.svg", WOOD_DARK, WOOD)
    plaque("hi/interface/topPlaca.svg", 420, 90, colors=WOOD, r=26)
    plaque("hi/interface/placa_reta.svg", 520, 240, colors=WOOD, r=30, border=WOOD_DARK)
    board("hi/gameCategoria/placa.svg", 460, 380)
    board("hi/gameFinish/placa_final.svg", 580, 720)
    board("hi/shop/placa_shopping.svg", 600, 780)
    board("hi/itens/placa.svg", 560, 720)
    cream_box("hi/shop/box.svg", 170, 120)
    cream_box("hi/interface/numberBox.svg", 110, 56, r=12)
    person_card()
    back_button("hi/gamePlay/btBack.svg")
    back_button("privacity/btBack.svg", colors=RED)
    continue_button()
    play_button()
    stats_button()
    shop_button()
    help_button()
    sound_button()
    music_button()
    close_button()
    pill_button("hi/itens/roundedButton.svg", 240, 80, GOLD)
    pill_button("hi/gameCategoria/Sim.svg", 180, 72, GREEN)
    # The confirm caption stands 8 px (10 of these at the 80 % the screen draws) above the
    # button's middle: the face is raised on a base to meet it.
    # A deeper blue than the round buttons': its white caption has no outline to stand on.
    pill_button("privacity/bt_blue.svg", 360, 90, ("#1f6fb8", "#17548f", "#5fa8e8"), lip=16)
    key_sheet()
    slot_sheet()
    key_marks()
    circle_time()
    bar_horizontal()
    privacy_frame()
    test_buttons()


if __name__ == "__main__":
    main()
