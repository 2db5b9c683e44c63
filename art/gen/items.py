#!/usr/bin/python3
"""Icons and props: coin, key, padlock, trophy, star, the hint items, milestone flags,
language flags, the gallows and its shadow, the reward glow, the sparkle texture, the
spinner, the game logo and the maker's logo.

Run: /usr/bin/python3 art/gen/items.py
"""
import math

from _kit import (Svg, INK, FONT, rrect, circle, ellipse, poly, star, round_star, f, round_button, wood_plank,
                  WOOD, WOOD_DARK, GOLD, CREAM, GREEN, BLUE, RED, ORANGE, PURPLE, GREY, STEEL)


def coin(svg, cx, cy, r, sw=3.5):
    svg.path(circle(cx, cy + sw * 0.8, r), fill=INK, extra=' opacity="0.25"')
    svg.shape(circle(cx, cy, r), GOLD, sw=sw, k=r * 0.18, gloss=False)
    svg.path(circle(cx - r * 0.04, cy - r * 0.06, r * 0.68), fill="none", stroke="#e79a16", sw=max(2, r * 0.09))
    svg.text(cx - r * 0.04, cy + r * 0.36, "$", r * 1.05, fill="#fff0a8", stroke="#c9790f", sw=r * 0.12)
    svg.path(ellipse(cx - r * 0.42, cy - r * 0.5, r * 0.22, r * 0.12), fill="#ffffff", extra=' opacity="0.8" transform="rotate(-35 %s %s)"' % (f(cx - r * 0.42), f(cy - r * 0.5)))


def coin_icon():
    svg = Svg(56, 56)
    coin(svg, 28, 27, 24)
    svg.save("hi/gamePlay/moeda.svg")


def key_shape(svg, x, y, s, colors=GOLD, sw=3.0):
    """A key lying diagonally; (x, y) is the bow's centre."""
    svg.add('<g transform="translate(%s %s) rotate(-40) scale(%s)">' % (f(x), f(y), f(s)))
    shaft = rrect(8, -5, 46, 10, 4) + " " + rrect(38, 3, 8, 13, 2) + " " + rrect(48, 3, 7, 10, 2)
    svg.shape(shaft, colors, sw=sw / s, k=2.5, gloss=False)
    svg.shape(circle(0, 0, 15), colors, sw=sw / s, k=3.5, gloss=False)
    svg.path(circle(0, 0, 6), fill="#8a5a10", stroke=INK, sw=sw / s)
    svg.add("</g>")


def key_icon():
    svg = Svg(56, 56)
    key_shape(svg, 16, 40, 0.78)
    svg.save("hi/gameCategoria/key.svg")


def key_item():
    svg = Svg(100, 100)
    round_button(svg, 50, 47, 43, PURPLE, sw=4.5)
    key_shape(svg, 30, 68, 1.05)
    svg.save("hi/itens/buttonKey.svg")


def padlock():
    w, h = 110, 130
    svg = Svg(w, h)
    svg.path("M28 62L28 40A27 27 0 0 1 82 40L82 62", stroke=INK, sw=20)
    svg.path("M28 62L28 40A27 27 0 0 1 82 40L82 62", stroke="#b9c2cf", sw=12)
    svg.path("M31 60L31 40A24 24 0 0 1 52 17", stroke="#eef2f7", sw=4)
    svg.path(rrect(10, 60, 90, 66, 16), fill=INK, extra=' opacity="0.25" transform="translate(0 3)"')
    svg.shape(rrect(10, 58, 90, 66, 16), GOLD, sw=4, k=7, gloss=True, gloss_box=(20, 63, 56, 9))
    svg.path("M55 80A9 9 0 1 1 55 98L60 110L50 110Z", fill="#6b3d19", stroke=INK, sw=3)
    svg.path(circle(55, 86, 8), fill="#6b3d19", stroke=INK, sw=3)
    svg.add('<rect x="51" y="88" width="8" height="20" rx="3" fill="#6b3d19"/>')
    svg.save("hi/gameCategoria/cadeado.svg")


def trophy():
    w, h = 90, 100
    svg = Svg(w, h)
    # handles
    for side in (1, -1):
        cx = 45 + side * 30
        svg.path("M%s 20C%s 20 %s 44 %s 50" % (f(45 + side * 22), f(cx + side * 12), f(cx + side * 8), f(45 + side * 14)),
                 stroke=INK, sw=11)
        svg.path("M%s 20C%s 20 %s 44 %s 50" % (f(45 + side * 22), f(cx + side * 12), f(cx + side * 8), f(45 + side * 14)),
                 stroke=GOLD[1], sw=5)
    svg.shape(rrect(22, 80, 46, 15, 4), WOOD_DARK, sw=3.5, k=3, gloss=False)
    svg.shape(rrect(36, 60, 18, 24, 3), GOLD, sw=3.5, k=3, gloss=False)
    cup = "M18 10L72 10L72 22C72 46 60 62 45 62C30 62 18 46 18 22Z"
    svg.shape(cup, GOLD, sw=4, k=7, gloss=True, gloss_box=(24, 14, 12, 34))
    svg.path(star(46, 34, 11, 5), fill="#fff0a8", stroke="#c9790f", sw=2)
    svg.path(rrect(34, 85, 22, 5, 2), fill="#ffd23f", stroke=INK, sw=1.5)
    svg.save("hi/gameCategoria/trofeu_ouro.svg")


def star_icon():
    w, h = 96, 92
    svg = Svg(w, h)
    d = round_star(48, 50, 45, 21, k=0.2)
    svg.path(d, fill=INK, extra=' opacity="0.25" transform="translate(0 3)"')
    svg.shape(d, GOLD, sw=4, k=7, gloss=False)
    svg.path(ellipse(34, 34, 9, 5), fill="#ffffff", extra=' opacity="0.8" transform="rotate(-35 34 34)"')
    svg.path(circle(40, 50, 3.5), fill=INK)
    svg.path(circle(56, 50, 3.5), fill=INK)
    svg.path("M42 59Q48 64 54 59", stroke=INK, sw=3)
    svg.path(ellipse(35, 58, 4, 2.5), fill="#ff8a7a", extra=' opacity="0.6"')
    svg.path(ellipse(61, 58, 4, 2.5), fill="#ff8a7a", extra=' opacity="0.6"')
    svg.save("hi/itens/estrelaAcesa.svg")


def tile(svg, x, y, w, h, letter, colors=CREAM, size=None, sw=3.5):
    svg.path(rrect(x, y + 4, w, h, 8), fill=colors[1], stroke=INK, sw=sw)
    svg.shape(rrect(x, y, w, h, 8), colors, sw=sw, k=3, gloss=False)
    svg.text(x + w / 2.0, y + h * 0.78, letter, size or h * 0.85, fill=INK)


def sparkle_mark(svg, x, y, r, col="#ffffff"):
    svg.path(round_star(x, y, r, r * 0.3, n=4, rot=-90, k=0.1), fill=col, stroke=INK, sw=2)


def item_letter():
    svg = Svg(100, 100)
    round_button(svg, 50, 47, 43, BLUE, sw=4.5)
    tile(svg, 30, 22, 40, 48, "A")
    sparkle_mark(svg, 74, 24, 11, "#ffd23f")
    sparkle_mark(svg, 24, 70, 7, "#ffffff")
    svg.save("hi/itens/liberaLetra.svg")


def item_word():
    svg = Svg(100, 100)
    round_button(svg, 50, 47, 43, GREEN, sw=4.5)
    for i, ch in enumerate("ABC"):
        tile(svg, 17 + i * 23, 34 + (i % 2) * -4, 21, 28, ch, size=22, sw=2.8)
    sparkle_mark(svg, 76, 22, 10, "#ffd23f")
    sparkle_mark(svg, 22, 24, 6, "#ffffff")
    svg.save("hi/itens/liberaPalavra.svg")


def item_clock():
    svg = Svg(100, 100)
    round_button(svg, 50, 47, 43, ORANGE, sw=4.5)
    svg.shape(rrect(44, 12, 12, 9, 3), GREY, sw=3, k=2, gloss=False)
    svg.shape(circle(50, 48, 27), ("#ffffff", "#dfe4ec", "#ffffff"), sw=3.5, k=4, gloss=False)
    svg.path("M50 48L50 31M50 48L61 55", stroke=INK, sw=4)
    svg.path(circle(50, 48, 3.5), fill=RED[0], stroke=INK, sw=2)
    svg.path(rrect(54, 60, 40, 26, 13), fill=RED[0], stroke=INK, sw=3)
    svg.text(74, 81, "+10", 24, fill="#ffffff")
    svg.save("hi/itens/clock.svg")


def milestone_flag(name, colors):
    w, h = 32, 40
    svg = Svg(w, h)
    svg.path("M7 4L7 38", stroke=INK, sw=6)
    svg.path("M7 4L7 38", stroke="#d8dbe2", sw=2.5)
    d = "M8 5C14 2 19 8 29 5L29 22C19 25 14 19 8 22Z"
    svg.shape(d, colors, sw=2.5, k=2.5, gloss=False)
    svg.path(circle(7, 4, 3), fill=GOLD[0], stroke=INK, sw=2)
    svg.save(name)


# ---------------------------------------------------------------- language flags

def flag(code):
    w, h = 96, 64
    svg = Svg(w, h)
    # a softly waving cloth
    top = "M6 8C26 2 46 12 66 6C76 3 84 4 90 6"
    shape = "M6 8C26 2 46 12 66 6C76 3 84 4 90 6L90 56C84 54 76 53 66 56C46 62 26 52 6 58Z"
    svg.path(shape, fill=INK, extra=' opacity="0.25" transform="translate(1 3)"')
    cid = svg.clip(shape)
    g = ['<g clip-path="url(#%s)">' % cid]
    if code == "br":
        g.append('<rect width="96" height="64" fill="#2ba84a"/>')
        g.append('<path d="%s" fill="#ffd23f" stroke="%s" stroke-width="1.5"/>' % (poly([(48, 11), (84, 32), (48, 53), (12, 32)]), "#e7b416"))
        g.append('<circle cx="48" cy="32" r="13" fill="#2a4fb0"/>')
        g.append('<path d="M35.5 29C42 26 52 27 60.5 33" stroke="#ffffff" stroke-width="3" fill="none"/>')
        for sx, sy in ((42, 37), (50, 39), (55, 35), (46, 41)):
            g.append('<circle cx="%d" cy="%d" r="1.1" fill="#ffffff"/>' % (sx, sy))
    elif code == "es":
        g.append('<rect width="96" height="64" fill="#d6232e"/>')
        g.append('<rect y="18" width="96" height="28" fill="#ffc61e"/>')
        g.append('<path d="%s" fill="#d6232e" stroke="#9c1a22" stroke-width="1.2"/>' % rrect(24, 24, 12, 15, 4))
        g.append('<rect x="23" y="21" width="14" height="4" rx="1.5" fill="#c9790f"/>')
    elif code == "fr":
        g.append('<rect width="33" height="64" fill="#2a4fb0"/><rect x="33" width="30" height="64" fill="#ffffff"/>'
                 '<rect x="63" width="33" height="64" fill="#e0303a"/>')
    elif code == "it":
        g.append('<rect width="33" height="64" fill="#2a9d4a"/><rect x="33" width="30" height="64" fill="#ffffff"/>'
                 '<rect x="63" width="33" height="64" fill="#d6232e"/>')
    elif code == "us":
        for i in range(7):
            g.append('<rect y="%s" width="96" height="%s" fill="%s"/>' % (f(2 + i * 8.6), f(4.3), "#d6232e"))
            g.append('<rect y="%s" width="96" height="%s" fill="#ffffff"/>' % (f(6.3 + i * 8.6), f(4.3)))
        g.append('<rect width="44" height="33" fill="#2a3f8f"/>')
        for r in range(4):
            for c in range(5):
                g.append('<circle cx="%s" cy="%s" r="1.5" fill="#ffffff"/>' % (f(11 + c * 7 + (r % 2) * 3.5), f(10 + r * 6)))
    # cloth shading: light and dark folds
    g.append('<path d="M30 0C34 20 26 44 32 64L44 64C38 44 46 20 42 0Z" fill="#ffffff" opacity="0.18"/>')
    g.append('<path d="M62 0C66 20 58 44 64 64L74 64C68 44 76 20 72 0Z" fill="#000000" opacity="0.12"/>')
    g.append("</g>")
    svg.add("".join(g))
    svg.path(shape, stroke=INK, sw=3.5)
    svg.save("flags/%s.svg" % code)


# ---------------------------------------------------------------- gallows, shadow, glow

def gallows():
    """300 x 480. The rope hangs from the hook at (215, 50): put the top-centre of a
    150 x 304 character frame there (frame top-left at 140, 50). The base mound rises from
    y 398 and runs down to the picture's bottom edge at both ends, tapering to nothing
    inside the picture: the game lays its ground over the mound's foot."""
    w, h = 300, 480
    svg = Svg(w, h)
    # base mound, a round heap of earth: no side of it meets the picture's edge
    svg.shape("M8 480C12 430 56 400 122 398C196 396 262 416 292 480Z",
              ("#8a6a3d", "#6d5230", "#a8875a"), sw=4, k=6, gloss=False)
    # brace from the post up to the beam (drawn first, so its ends tuck behind)
    svg.add('<g transform="rotate(-45 95 91)">')
    wood_plank(svg, 35, 80, 120, 22, r=6, sw=4, colors=WOOD, nails=False, grain=False)
    svg.add("</g>")
    # post
    wood_plank(svg, 36, 30, 34, 384, r=7, sw=4, colors=WOOD, nails=False)
    # beam
    wood_plank(svg, 18, 18, 250, 34, r=8, sw=4, colors=WOOD, nails=False)
    # foot plank
    wood_plank(svg, 16, 404, 96, 22, r=6, sw=4, colors=WOOD_DARK, nails=False, grain=False)
    # bolts
    for x, y in ((53, 35), (53, 120), (120, 35), (53, 380)):
        svg.path(circle(x, y, 4.5), fill="#6d7180", stroke=INK, sw=2)
    # hook bracket under the beam
    svg.shape(rrect(205, 44, 20, 10, 3), STEEL, sw=3, k=2, gloss=False)
    svg.path("M215 52L215 58", stroke=INK, sw=5)
    svg.save("hi/gamePlay/forca.svg")


def shadow():
    svg = Svg(140, 28)
    g = svg.rad([(0, "#1d2a10", 0.5), (0.7, "#1d2a10", 0.3), (1, "#1d2a10", 0)])
    svg.add('<ellipse cx="70" cy="14" rx="68" ry="13" fill="%s"/>' % g)
    svg.save("hi/gamePlay/sombra.svg")


def glow():
    """Light rays, near white so a tint colours them (gold, red)."""
    s = 420
    c = s / 2.0
    svg = Svg(s, s)
    soft = svg.rad([(0, "#ffffff", 0.95), (0.35, "#fffbe8", 0.6), (1, "#fffbe8", 0)])
    rays = []
    n = 16
    for i in range(n):
        a0 = math.radians(i * 360.0 / n - 6)
        a1 = math.radians(i * 360.0 / n + 6)
        rays.append(poly([(c, c), (c + c * math.cos(a0), c + c * math.sin(a0)), (c + c * math.cos(a1), c + c * math.sin(a1))]))
    fade = svg.rad([(0, "#ffffff", 0.9), (0.6, "#fff6c8", 0.45), (1, "#fff6c8", 0)])
    svg.add('<path d="%s" fill="%s"/>' % (" ".join(rays), fade))
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(c), f(c), f(c * 0.62), soft))
    svg.save("hi/gameFinish/brilho.svg")


def sparkle():
    """Additive particle texture: white, soft, four-pointed."""
    svg = Svg(64, 64)
    b = svg.blur(1.2)
    soft = svg.rad([(0, "#ffffff", 1), (0.3, "#ffffff", 0.55), (1, "#ffffff", 0)])
    svg.add('<circle cx="32" cy="32" r="30" fill="%s"/>' % soft)
    svg.add('<path d="%s" fill="#ffffff" filter="%s"/>' % (round_star(32, 32, 30, 5, n=4, k=0.05), b))
    svg.add('<path d="%s" fill="#ffffff" opacity="0.7" filter="%s" transform="rotate(45 32 32)"/>'
            % (round_star(32, 32, 17, 4, n=4, k=0.05), b))
    svg.save("particule/sparkle.svg")


def spinner():
    svg = Svg(128, 128)
    n = 12
    for i in range(n):
        a = math.radians(i * 360.0 / n - 90)
        x, y = 64 + 44 * math.cos(a), 64 + 44 * math.sin(a)
        op = 0.25 + 0.75 * (i / (n - 1.0))
        r = 6 + 5 * (i / (n - 1.0))
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" stroke="%s" stroke-width="3" opacity="%s"/>'
                % (f(x), f(y), f(r), INK, f(op)))
    svg.save("spinner/spinner.svg")


# ---------------------------------------------------------------- logos

def game_logo():
    """600 x 260, centred at (320, 150) on the title screen. The title character hangs
    from (186, 214) of this picture (screen 206, 234), just under the beam, and is drawn
    behind it."""
    w, h = 600, 260
    svg = Svg(w, h)
    # beam the figure hangs from (the rope end hides behind it)
    wood_plank(svg, 60, 196, 250, 30, r=9, sw=4, colors=WOOD_DARK, nails=False)
    svg.shape(rrect(176, 214, 20, 12, 3), STEEL, sw=3, k=2, gloss=False)
    # sign behind the words
    svg.path(rrect(8, 18, 584, 176, 44), fill=INK, extra=' opacity="0.25" transform="translate(0 6)"')
    svg.shape(rrect(8, 18, 584, 176, 44), ("#3aa6e8", "#2676c2", "#8fd6ff"), sw=5, k=9, gloss=True,
              gloss_box=(40, 26, 520, 18))
    # words
    def word(x, y, s, size, fill, outline, spacing):
        svg.text(x, y + 6, s, size, fill=INK, stroke=INK, sw=14, spacing=spacing, extra=' opacity="0.35"')
        svg.text(x, y, s, size, fill=fill, stroke=INK, sw=12, spacing=spacing)
        svg.text(x, y, s, size, fill=fill, stroke=outline, sw=4, spacing=spacing)
        svg.text(x, y, s, size, fill=fill, spacing=spacing)
    word(300, 82, "QUENDO", 66, "#ffd23f", "#ffffff", 6)
    word(300, 172, "HANGMAN", 108, "#ffffff", "#ffd23f", 4)
    # little stars
    for x, y, r in ((44, 60, 14), (560, 150, 16), (548, 52, 10)):
        svg.path(round_star(x, y, r, r * 0.45, k=0.2), fill="#ffd23f", stroke=INK, sw=3)
    svg.save("hi/gameTitle/gameTitle.svg")


def maker_logo():
    """The maker's logo on the white splash: 460 x 180."""
    w, h = 460, 180
    svg = Svg(w, h)
    # emblem: a round badge with a stylised T
    round_button(svg, 80, 88, 62, ORANGE, sw=5)
    svg.path("M48 60L112 60L112 80L92 80L92 130L68 130L68 80L48 80Z", fill="#ffffff", stroke=INK, sw=5)
    svg.path(round_star(118, 40, 14, 6, k=0.2), fill="#ffd23f", stroke=INK, sw=3)
    svg.text(158, 92, "TOLVANE", 70, fill="#2b2b3a", anchor="start", spacing=3)
    svg.text(160, 140, "WORKS", 44, fill="#ff9a2e", anchor="start", spacing=14)
    svg.path("M160 104L440 104", stroke="#ff9a2e", sw=4)
    svg.save("splash/zarnText.svg")


def main():
    coin_icon()
    key_icon()
    key_item()
    padlock()
    trophy()
    star_icon()
    item_letter()
    item_word()
    item_clock()
    milestone_flag("hi/itens/flag_verde.svg", GREEN)
    milestone_flag("hi/itens/flag_cinza.svg", GREY)
    for c in ("br", "es", "fr", "it", "us"):
        flag(c)
    gallows()
    shadow()
    glow()
    sparkle()
    spinner()
    game_logo()
    maker_logo()


if __name__ == "__main__":
    main()
