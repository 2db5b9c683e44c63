#!/usr/bin/python3
"""Generate the SVG sources of the seven playable characters.

One shared rig (head, torso, two-piece arms and legs) is posed and dressed by
per-character costume layers, so every character lines up on the same frame grid.

Writes, under art/graphic/hi/:
  person/<folder>/personagem.svg  7 frames of 150 x 304 (frame n = n - 1 misses)
  person/<folder>/title.svg       2 frames of 303 x 616 ("open", "close")
  person/<folder>/salvo.svg       rescued face, 200 x 200
  person/<folder>/morreu.svg      hanged face, 200 x 200
  shop/person_0N.svg              shop bust, 128 x 128

Run: /usr/bin/python3 art/gen/characters.py
"""
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "art", "graphic", "hi")

INK = "#2b2b3a"
ROPE = "#d9a566"
ROPE_SH = "#a8733c"

FRAME_W, FRAME_H = 150, 304          # one frame of the match sheet
TITLE_W, TITLE_H = 303, 616          # one frame of the title sheet
TITLE_PIVOT_X = 0.388                # the title figure hangs from this fraction of its width
FACE_SIZE = 200
SHOP_SIZE = 128


def f(v):
    """Compact number formatting for path data."""
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------- path helpers

def ellipse_d(cx, cy, rx, ry):
    return "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


def circle_d(cx, cy, r):
    return ellipse_d(cx, cy, r, r)


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


def capsule_d(p0, p1, r0, r1):
    """A tapered capsule from p0 (radius r0) to p1 (radius r1)."""
    (x0, y0), (x1, y1) = p0, p1
    dx, dy = x1 - x0, y1 - y0
    ln = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / ln, dx / ln
    return ("M%s %sL%s %sA%s %s 0 0 0 %s %sL%s %sA%s %s 0 0 0 %s %sZ" % (
        f(x0 + nx * r0), f(y0 + ny * r0), f(x1 + nx * r1), f(y1 + ny * r1), f(r1), f(r1),
        f(x1 - nx * r1), f(y1 - ny * r1), f(x0 - nx * r0), f(y0 - ny * r0), f(r0), f(r0),
        f(x0 + nx * r0), f(y0 + ny * r0)))


def poly_d(pts, close=True):
    s = "M" + "L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return s + ("Z" if close else "")


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


# ---------------------------------------------------------------- document

class Doc:
    """An SVG under construction. sw is the outline width in the current drawing units."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0
        self.sw = 3.0
        self.patterns = {}

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)

    def add(self, s):
        self.body.append(s)

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h,
                                                       "\n".join(self.defs), "\n".join(self.body)))

    # -- patterns (made once per document)
    def pattern(self, name):
        if name in self.patterns:
            return "url(#%s)" % self.patterns[name]
        pid = self.uid("pat")
        if name == "stripes":
            self.defs.append('<pattern id="%s" patternUnits="userSpaceOnUse" width="40" height="14">'
                             '<rect width="40" height="14" fill="#f4f1e8"/>'
                             '<rect y="7" width="40" height="7" fill="#3b4466"/></pattern>' % pid)
        elif name == "stripes_cap":
            self.defs.append('<pattern id="%s" patternUnits="userSpaceOnUse" width="40" height="10">'
                             '<rect width="40" height="10" fill="#f4f1e8"/>'
                             '<rect y="5" width="40" height="5" fill="#3b4466"/></pattern>' % pid)
        elif name == "plaid":
            self.defs.append('<pattern id="%s" patternUnits="userSpaceOnUse" width="16" height="16">'
                             '<rect width="16" height="16" fill="#e0473c"/>'
                             '<rect x="5" width="5" height="16" fill="#b2302b" opacity="0.75"/>'
                             '<rect y="5" width="16" height="5" fill="#b2302b" opacity="0.75"/>'
                             '<rect x="13" width="1.5" height="16" fill="#f7d9a8" opacity="0.8"/>'
                             '<rect y="13" width="16" height="1.5" fill="#f7d9a8" opacity="0.8"/>'
                             '</pattern>' % pid)
        elif name == "dots":
            self.defs.append('<pattern id="%s" patternUnits="userSpaceOnUse" width="20" height="20">'
                             '<rect width="20" height="20" fill="#ffd23f"/>'
                             '<circle cx="5" cy="5" r="3.2" fill="#e8413b"/>'
                             '<circle cx="15" cy="15" r="3.2" fill="#3a86e0"/>'
                             '<circle cx="15" cy="5" r="2" fill="#3fbf6a"/>'
                             '<circle cx="5" cy="15" r="2" fill="#3fbf6a"/>'
                             '</pattern>' % pid)
        else:
            raise ValueError(name)
        self.patterns[name] = pid
        return "url(#%s)" % pid


class Shape:
    """A filled region with a flat base, a lower-right shade crescent and an optional gloss."""

    def __init__(self, d, fill, shade=None, k=5.0, shade_opacity=1.0, gloss=None):
        self.d, self.fill, self.shade, self.k = d, fill, shade, k
        self.shade_opacity, self.gloss = shade_opacity, gloss


def draw_object(doc, shapes, outline=True, sw=None):
    """Draw shapes as one outlined object: all outlines first, then all fills, so the
    pieces merge without seams."""
    sw = doc.sw if sw is None else sw
    out = []
    if outline:
        for s in shapes:
            out.append('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>'
                       % (s.d, INK, INK, f(2 * sw)))
    for s in shapes:
        out.append('<path d="%s" fill="%s"/>' % (s.d, s.fill))
        if s.shade:
            mid = doc.uid("m")
            doc.defs.append('<mask id="%s" maskUnits="userSpaceOnUse" x="-2000" y="-2000" width="5000" height="5000">'
                            '<rect x="-2000" y="-2000" width="5000" height="5000" fill="#fff"/>'
                            '<path d="%s" fill="#000" transform="translate(%s %s)"/></mask>'
                            % (mid, s.d, f(-s.k * 0.75), f(-s.k)))
            sop = s.shade_opacity
            if sop >= 1 and s.fill.startswith("url("):
                sop = 0.3     # keep patterned cloth readable under its shade
            op = '' if sop >= 1 else ' opacity="%s"' % f(sop)
            out.append('<path d="%s" fill="%s" mask="url(#%s)"%s/>' % (s.d, s.shade, mid, op))
        if s.gloss:
            out.append(s.gloss)
    doc.add("\n".join(out))


def stroke(doc, d, color=INK, w=None, cap="round", extra=""):
    w = doc.sw if w is None else w
    doc.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="%s" '
            'stroke-linejoin="round"%s/>' % (d, color, f(w), cap, extra))


def fill(doc, d, color, extra=""):
    doc.add('<path d="%s" fill="%s"%s/>' % (d, color, extra))


def outlined(doc, d, color, w=None, extra=""):
    w = doc.sw if w is None else w
    doc.add('<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s/>'
            % (d, color, INK, f(w), extra))


def gloss_ellipse(cx, cy, rx, ry, rot=-30, op=0.35):
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" opacity="%s" transform="rotate(%s %s %s)"/>'
            % (f(cx), f(cy), f(rx), f(ry), f(op), f(rot), f(cx), f(cy)))


# ---------------------------------------------------------------- poses
# All rig coordinates are in "rig units": the match frame is 150 x 304 rig units at 1:1.

HEAD_R = 38

HANG = dict(
    head=(75, 84),
    torso=(75, 132),                        # top centre of the torso
    armL=[(49, 142), (41, 173), (36, 200)],  # viewer's left: shoulder, elbow, hand
    armR=[(101, 142), (109, 173), (114, 200)],
    legL=[(64, 206), (62, 242), (61, 274)],  # hip, knee, ankle
    legR=[(86, 206), (88, 242), (89, 274)],
    footL=-1, footR=1,
)

# Title: hanging by one hand from a rope, the other hand waving, legs swinging.
_TX = TITLE_PIVOT_X * TITLE_W / 2.0         # rope x in rig units (title is drawn at 2x)
TITLE_POSE = dict(
    head=(90, 100),
    torso=(86, 146),
    armL=[(64, 155), (42, 118), (_TX, 74)],
    armR=[(108, 155), (128, 176), (138, 148)],
    legL=[(75, 220), (70, 250), (66, 278)],
    legR=[(97, 220), (108, 246), (120, 268)],
    footL=-1, footR=1,
    armL_z=56,                              # the gripping arm passes in front of the head
)


# ---------------------------------------------------------------- costumes

def costume(**kw):
    base = dict(
        skin="#f5c9a0", skin_sh="#e0a679",
        shirt="#4f8fe0", shirt_sh="#3a6fbf",
        sleeve=None, sleeve_sh=None,          # upper arm (defaults to shirt)
        forearm=None, forearm_sh=None,        # lower arm (defaults to sleeve)
        hand=None, hand_sh=None,              # defaults to skin
        pants="#3d4a6b", pants_sh="#2c3652",
        shin=None, shin_sh=None,
        shoe="#4a3b36", shoe_sh="#30241f", shoe_big=1.0,
        hair="#6b4128", hair_sh="#4e2d1a",
        ears=True, nose=None, brow=INK,
        face_box=(75, 80, 56),               # centre and half size of the face crop
    )
    base.update(kw)
    for a, b in (("sleeve", "shirt"), ("forearm", "sleeve"), ("hand", "skin"), ("shin", "pants")):
        if base[a] is None:
            base[a] = base[b]
        if base[a + "_sh"] is None:
            base[a + "_sh"] = base[b + "_sh"]
    return base


# ---------------------------------------------------------------- body parts

def torso_d(cx, top):
    """Rounded torso, 60 wide at the shoulders, 74 tall."""
    x = cx
    y = top
    return ("M%s %sQ%s %s %s %sC%s %s %s %s %s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %s"
            "C%s %s %s %s %s %sZ" % (
                f(x - 25), f(y + 2), f(x), f(y - 4), f(x + 25), f(y + 2),
                f(x + 33), f(y + 5), f(x + 32), f(y + 18), f(x + 31), f(y + 28),
                f(x + 28), f(y + 70), f(x + 27), f(y + 80), f(x + 16), f(y + 80),
                f(x - 16), f(y + 80), f(x - 27), f(y + 80), f(x - 28), f(y + 70),
                f(x - 31), f(y + 28), f(x - 32), f(y + 18), f(x - 33), f(y + 5), f(x - 25), f(y + 2)))


def arm_shapes(doc, c, pts, ch):
    sh, el, ha = pts
    hand_at = lerp(el, ha, 1.0)
    shapes = [
        Shape(capsule_d(sh, el, 8.5, 7.5), ch["sleeve"], ch["sleeve_sh"], 4),
        Shape(capsule_d(el, lerp(el, ha, 0.85), 7.5, 6.8), ch["forearm"], ch["forearm_sh"], 4),
    ]
    if ch.get("cuff"):
        cuff, cuff_sh, at = ch["cuff"]
        shapes.append(Shape(capsule_d(lerp(el, ha, at), lerp(el, ha, at + 0.16), 7.3, 7.1), cuff, cuff_sh, 3))
    shapes += [
        Shape(circle_d(hand_at[0], hand_at[1], 8.2), ch["hand"], ch["hand_sh"], 3.5),
    ]
    return shapes


def leg_shapes(doc, c, pts, side, ch):
    hip, kn, an = pts
    big = ch["shoe_big"]
    shapes = [
        Shape(capsule_d(hip, kn, 10, 9), ch["pants"], ch["pants_sh"], 4),
        Shape(capsule_d(kn, an, 9, 8), ch["shin"], ch["shin_sh"], 4),
    ]
    # shoe: a rounded loaf under the ankle, toe pointing outwards
    sx = an[0] + side * 4 * big
    sy = an[1] + 9
    rx, ry = 13 * big, 8.5 * (0.5 + big / 2)
    shoe = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(sx - rx), f(sy + ry * 0.55),
        f(sx - rx), f(sy - ry * 1.2), f(sx + rx), f(sy - ry * 1.2), f(sx + rx), f(sy + ry * 0.55),
        f(sx + rx * 0.6), f(sy + ry * 1.05), f(sx - rx * 0.6), f(sy + ry * 1.05), f(sx - rx), f(sy + ry * 0.55)))
    shapes.append(Shape(shoe, ch["shoe"], ch["shoe_sh"], 3.5,
                        gloss=gloss_ellipse(sx - side * 2, sy - ry * 0.35, rx * 0.45, ry * 0.22, 0, 0.3)))
    return shapes


def head_shapes(ch, hx, hy):
    shapes = []
    if ch["ears"]:
        for s in (-1, 1):
            shapes.append(Shape(circle_d(hx + s * 37, hy + 4, 8), ch["skin"], ch["skin_sh"], 3))
    shapes.append(Shape(ellipse_d(hx, hy, HEAD_R + 1, HEAD_R), ch["skin"], ch["skin_sh"], 7,
                        gloss=gloss_ellipse(hx - 18, hy - 20, 10, 6, -35, 0.3)))
    return shapes


# ---------------------------------------------------------------- faces

def draw_eyes(doc, hx, hy, kind, white="#fff", pupil=INK, line=INK):
    sw = doc.sw * 0.85
    ey = hy - 1
    for s in (-1, 1):
        ex = hx + s * 13.5
        if kind in ("open", "worried", "scared"):
            rx, ry = 7, 8.5
            if kind == "scared":
                rx, ry = 7.5, 9.5
            outlined(doc, ellipse_d(ex, ey, rx, ry), white, sw)
            px, py = ex + (s * -0.5), ey + (-2.5 if kind != "open" else 0.5)
            pr = 3.8 if kind != "scared" else 3.0
            fill(doc, circle_d(px, py, pr), pupil)
            fill(doc, circle_d(px - 1.3, py - 1.4, 1.2), "#fff")
        elif kind == "closed":
            stroke(doc, "M%s %sQ%s %s %s %s" % (f(ex - 7), f(ey + 1), f(ex), f(ey + 6), f(ex + 7), f(ey + 1)),
                   line, sw * 1.2)
        elif kind == "happy":
            stroke(doc, "M%s %sQ%s %s %s %s" % (f(ex - 7), f(ey + 3), f(ex), f(ey - 8), f(ex + 7), f(ey + 3)),
                   line, sw * 1.3)
        elif kind == "x":
            c = line
            stroke(doc, "M%s %sL%s %sM%s %sL%s %s" % (f(ex - 6), f(ey - 6), f(ex + 6), f(ey + 6),
                                                      f(ex + 6), f(ey - 6), f(ex - 6), f(ey + 6)), c, sw * 1.3)


def draw_brows(doc, hx, hy, kind, color):
    sw = doc.sw * 0.95
    for s in (-1, 1):
        ix, ox = hx + s * 6, hx + s * 21
        if kind == "worried":
            d = "M%s %sQ%s %s %s %s" % (f(ox), f(hy - 13), f((ix + ox) / 2), f(hy - 18), f(ix), f(hy - 19))
        elif kind == "scared":
            d = "M%s %sQ%s %s %s %s" % (f(ox), f(hy - 15), f((ix + ox) / 2), f(hy - 21), f(ix), f(hy - 22))
        elif kind == "happy":
            d = "M%s %sQ%s %s %s %s" % (f(ox), f(hy - 15), f((ix + ox) / 2), f(hy - 21), f(ix), f(hy - 17))
        else:
            continue
        stroke(doc, d, color, sw)


def draw_mouth(doc, hx, hy, kind, lip=None):
    sw = doc.sw * 0.85
    my = hy + 17
    if kind == "wavy":
        stroke(doc, "M%s %sQ%s %s %s %sQ%s %s %s %s" % (f(hx - 9), f(my + 1), f(hx - 4.5), f(my - 3), f(hx), f(my + 1),
                                                      f(hx + 4.5), f(my + 4), f(hx + 9), f(my)), INK, sw)
    elif kind == "o":
        outlined(doc, ellipse_d(hx, my + 1, 5.5, 6.5), "#7a2a33", sw)
        fill(doc, ellipse_d(hx, my + 4.5, 3.5, 2.3), "#ef7b8a")
    elif kind == "smile":
        d = ("M%s %sQ%s %s %s %sC%s %s %s %s %s %sZ" % (f(hx - 13), f(my - 4), f(hx), f(my), f(hx + 13), f(my - 4),
                                                       f(hx + 11), f(my + 14), f(hx - 11), f(my + 14), f(hx - 13), f(my - 4)))
        outlined(doc, d, "#7a2a33", sw)
        fill(doc, ellipse_d(hx, my + 7.5, 6, 3.3), "#ef7b8a")
        fill(doc, "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (f(hx - 10), f(my - 2.2), f(hx), f(my + 1), f(hx + 10), f(my - 2.2),
                                                       f(hx + 9), f(my + 1), f(hx), f(my + 3.5), f(hx - 9), f(my + 1)), "#fff")
        if lip:
            stroke(doc, d, lip, sw * 1.2)
    elif kind == "grin":
        d = ("M%s %sQ%s %s %s %sC%s %s %s %s %s %sZ" % (f(hx - 16), f(my - 5), f(hx), f(my), f(hx + 16), f(my - 5),
                                                       f(hx + 14), f(my + 17), f(hx - 14), f(my + 17), f(hx - 16), f(my - 5)))
        outlined(doc, d, "#7a2a33", sw)
        fill(doc, ellipse_d(hx, my + 9, 8, 4), "#ef7b8a")
        fill(doc, "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (f(hx - 13), f(my - 3), f(hx), f(my + 1), f(hx + 13), f(my - 3),
                                                       f(hx + 12), f(my + 1), f(hx), f(my + 4), f(hx - 12), f(my + 1)), "#fff")
        if lip:
            stroke(doc, d, lip, sw * 1.2)
    elif kind == "dead":
        # flat wobbly line with the tongue lolling out on one side
        tx = hx + 5
        outlined(doc, "M%s %sL%s %sC%s %s %s %s %s %sZ" % (f(tx - 6), f(my), f(tx + 6), f(my), f(tx + 8), f(my + 16),
                                                         f(tx - 8), f(my + 16), f(tx - 6), f(my)), "#ef7b8a", sw)
        stroke(doc, "M%s %sL%s %s" % (f(tx), f(my + 3), f(tx), f(my + 9)), "#c4505f", sw * 0.8)
        stroke(doc, "M%s %sQ%s %s %s %sQ%s %s %s %s" % (f(hx - 12), f(my + 1), f(hx - 6), f(my - 3), f(hx), f(my),
                                                      f(hx + 7), f(my + 1), f(hx + 13), f(my - 2)), INK, sw * 1.1)


def draw_cheeks(doc, hx, hy, op=0.45):
    for s in (-1, 1):
        fill(doc, ellipse_d(hx + s * 23, hy + 11, 6, 3.6), "#ff7f8f", ' opacity="%s"' % f(op))


def draw_sweat(doc, hx, hy):
    x, y = hx + 29, hy - 5
    outlined(doc, "M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(x), f(y - 9), f(x + 3), f(y - 3), f(x + 6), f(y + 1), f(x + 5.5), f(y + 4),
        f(x + 4.5), f(y + 8), f(x - 4.5), f(y + 8), f(x - 5.5), f(y + 4)), "#8fd3ff", doc.sw * 0.7)
    fill(doc, ellipse_d(x - 1.8, y + 2.5, 1.3, 2), "#fff")


def draw_nose(doc, ch, hx, hy):
    kind = ch["nose"]
    if kind == "clown":
        outlined(doc, circle_d(hx, hy + 8, 6.5), "#e8313a", doc.sw * 0.85)
        fill(doc, circle_d(hx - 2, hy + 6, 2), "#fff", ' opacity="0.7"')
    elif kind == "panda":
        outlined(doc, "M%s %sQ%s %s %s %sQ%s %s %s %sZ" % (f(hx - 5.5), f(hy + 6), f(hx), f(hy + 3.5), f(hx + 5.5), f(hy + 6),
                                                         f(hx + 1), f(hy + 12), f(hx), f(hy + 12), ), INK, doc.sw * 0.6)
    else:
        fill(doc, ellipse_d(hx + 0.5, hy + 8, 3.6, 2.8), ch["skin_sh"])


def draw_face(doc, ch, hx, hy, mood):
    """mood: worried, worried2, scared, happy, blink, saved, dead"""
    pre = ch.get("face_under")
    if pre:
        pre(doc, ch, hx, hy, mood)
    eyes = {"worried": "worried", "worried2": "worried", "scared": "scared", "happy": "open",
            "blink": "closed", "saved": "happy", "dead": "x"}[mood]
    eye_white = ch.get("eye_white", "#fff")
    draw_eyes(doc, hx, hy, eyes, eye_white, ch.get("pupil", INK), ch.get("eye_line", INK))
    brows = {"worried": "worried", "worried2": "worried", "scared": "scared", "happy": "happy",
             "blink": "happy", "saved": "happy", "dead": None}[mood]
    if brows and ch["brow"]:
        draw_brows(doc, hx, hy, brows, ch["brow"])
    draw_nose(doc, ch, hx, hy)
    mouth = {"worried": "wavy", "worried2": "wavy", "scared": "o", "happy": "smile",
             "blink": "smile", "saved": "grin", "dead": "dead"}[mood]
    if mood in ("happy", "blink", "saved"):
        draw_cheeks(doc, hx, hy)
    draw_mouth(doc, hx, hy, mouth, ch.get("lip"))
    if mood in ("worried2", "scared"):
        draw_sweat(doc, hx, hy)
    post = ch.get("face_over")
    if post:
        post(doc, ch, hx, hy, mood)


# ---------------------------------------------------------------- rope

def rope_segment(doc, x0, y0, x1, y1, w=6.0):
    d = "M%s %sL%s %s" % (f(x0), f(y0), f(x1), f(y1))
    stroke(doc, d, INK, w + 2 * doc.sw * 0.8, "butt")
    stroke(doc, d, ROPE, w, "butt")
    # twist marks
    ln = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / ln, (y1 - y0) / ln
    nx, ny = -uy, ux
    n = int(ln // 6)
    marks = []
    for i in range(n):
        cx, cy = x0 + ux * (i * 6 + 3), y0 + uy * (i * 6 + 3)
        marks.append("M%s %sL%s %s" % (f(cx - nx * w / 2 - ux * 2), f(cy - ny * w / 2 - uy * 2),
                                       f(cx + nx * w / 2 + ux * 2), f(cy + ny * w / 2 + uy * 2)))
    if marks:
        stroke(doc, "".join(marks), ROPE_SH, 1.4, "butt")


def rope_ring(doc, cx, cy, rx, ry, w=5.5):
    d = ellipse_d(cx, cy, rx, ry)
    stroke(doc, d, INK, w + 2 * doc.sw * 0.8)
    stroke(doc, d, ROPE, w)
    stroke(doc, d, ROPE_SH, 1.3, "butt", ' stroke-dasharray="2 4"')


def rope_knot(doc, x, y):
    outlined(doc, rrect_d(x - 6, y - 9, 12, 18, 5), ROPE, doc.sw * 0.8)
    for i in range(3):
        stroke(doc, "M%s %sL%s %s" % (f(x - 5), f(y - 4 + i * 4), f(x + 5), f(y - 4 + i * 4)), ROPE_SH, 1.5)


# ---------------------------------------------------------------- the figure

def figure(doc, ch, pose, parts, mood, noose=True, rope_to=None, bust=False):
    """Draw the figure. parts is a set of: head, body, armL, armR, legL, legR."""
    hx, hy = pose["head"]
    tx, ty = pose["torso"]
    layers = []   # (z, callable)

    if noose:
        if "head" in parts:
            layers.append((0, lambda: rope_segment(doc, hx, -4, hx, hy - 10)))
            layers.append((45, lambda: (rope_ring(doc, hx, hy + 41, 14, 4.5), rope_knot(doc, hx + 13, hy + 36))))
        else:
            def empty_noose():
                rope_segment(doc, hx, -4, hx, hy + 22)
                rope_ring(doc, hx, hy + 41, 12, 17)
                rope_knot(doc, hx, hy + 22)
            layers.append((0, empty_noose))
    if rope_to:
        (rx0, ry0), (rx1, ry1) = rope_to
        layers.append((0, lambda: rope_segment(doc, rx0, ry0, rx1, ry1)))

    if "body" in parts:
        if ch.get("back"):
            layers.append((5, lambda: ch["back"](doc, ch, pose)))
        layers.append((25, lambda: draw_object(doc, [Shape(rrect_d(hx - 8, hy + 28, 16, ty - hy - 22, 6),
                                                              ch["skin"], ch["skin_sh"], 4)])))

        def torso():
            tfill = ch.get("torso_fill", ch["shirt"])
            draw_object(doc, [Shape(torso_d(tx, ty), tfill, ch["shirt_sh"], 8,
                                    shade_opacity=ch.get("torso_shade_op", 1.0))])
            if ch.get("torso_detail"):
                ch["torso_detail"](doc, ch, pose)
        layers.append((30, torso))
        if ch.get("collar"):
            layers.append((47, lambda: ch["collar"](doc, ch, pose)))
    for name in ("armL", "armR"):
        if name in parts:
            pts = pose[name]
            def arm(pts=pts, side=(-1 if name == "armL" else 1)):
                draw_object(doc, arm_shapes(doc, ch, pts, ch))
                if ch.get("arm_detail"):
                    ch["arm_detail"](doc, ch, pts, side)
            layers.append((pose.get(name + "_z", 35), arm))
    for name in ("legL", "legR"):
        if name in parts and not bust:
            pts = pose[name]
            side = pose["footL"] if name == "legL" else pose["footR"]
            def leg(pts=pts, side=side):
                draw_object(doc, leg_shapes(doc, ch, pts, side, ch))
                if ch.get("leg_detail"):
                    ch["leg_detail"](doc, ch, pts, side)
            layers.append((9, leg))
    if "head" in parts:
        if ch.get("head_back"):
            layers.append((49, lambda: ch["head_back"](doc, ch, hx, hy)))
        layers.append((50, lambda: draw_object(doc, head_shapes(ch, hx, hy))))
        layers.append((52, lambda: draw_face(doc, ch, hx, hy, mood)))
        if ch.get("hair_fn"):
            layers.append((55, lambda: ch["hair_fn"](doc, ch, hx, hy, mood)))

    layers.sort(key=lambda t: t[0])
    for _, fn in layers:
        fn()


# ---------------------------------------------------------------- costume layers

# Prisioneiro ---------------------------------------------------------------

def pris_hair(doc, ch, hx, hy, mood):
    # striped round cap
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sQ%s %s %s %sZ" % (
        f(hx - 34), f(hy - 14), f(hx - 34), f(hy - 46), f(hx + 34), f(hy - 46), f(hx + 34), f(hy - 14),
        f(hx + 20), f(hy - 19), f(hx - 20), f(hy - 19), f(hx - 34), f(hy - 14), f(hx - 34), f(hy - 14), f(hx - 34), f(hy - 14)))
    draw_object(doc, [Shape(d, doc.pattern("stripes_cap"), "#1d2340", 5, shade_opacity=0.3)])
    stroke(doc, "M%s %sQ%s %s %s %s" % (f(hx - 33), f(hy - 15), f(hx), f(hy - 23), f(hx + 33), f(hy - 15)), INK, doc.sw)


def pris_face_under(doc, ch, hx, hy, mood):
    # stubble
    dots = []
    for (dx, dy) in ((-20, 18), (-15, 24), (-8, 28), (0, 30), (8, 28), (15, 24), (20, 18),
                     (-18, 24), (18, 24), (-11, 30), (11, 30), (-4, 32), (4, 32)):
        dots.append(circle_d(hx + dx, hy + dy, 1.0))
    fill(doc, "".join(dots), "#9a8aa0", ' opacity="0.6"')


def pris_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    # V collar and number tag
    stroke(doc, "M%s %sL%s %sL%s %s" % (f(tx - 12), f(ty + 1), f(tx), f(ty + 14), f(tx + 12), f(ty + 1)), INK, doc.sw * 0.9)
    outlined(doc, rrect_d(tx - 17, ty + 30, 34, 16, 3), "#fff8e7", doc.sw * 0.8)
    # four little digit blocks
    for i in range(4):
        x = tx - 12 + i * 7
        stroke(doc, "M%s %sL%s %s" % (f(x + 2), f(ty + 34), f(x + 2), f(ty + 42)), INK, 2.0, "round")
    stroke(doc, "M%s %sL%s %s" % (f(tx - 26), f(ty + 68), f(tx + 26), f(ty + 68)), INK, doc.sw * 0.6,
           extra=' opacity="0.4"')


PRISIONEIRO = costume(
    skin="#f4c9a3", skin_sh="#dea37a",
    shirt_sh="#1d2340", torso_shade_op=0.3,
    sleeve_sh="#1d2340", pants_sh="#1d2340",
    shoe="#3c3a45", shoe_sh="#24232b",
    hair="#5b3a26",
    face_box=(75, 78, 54),
)


# Caipira --------------------------------------------------------------------

def caip_hair(doc, ch, hx, hy, mood):
    # tufts of hair under the hat
    for s in (-1, 1):
        d = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
            f(hx + s * 30), f(hy - 22), f(hx + s * 42), f(hy - 12), f(hx + s * 38), f(hy - 2),
            f(hx + s * 36), f(hy - 9), f(hx + s * 33), f(hy - 4), f(hx + s * 26), f(hy - 10), f(hx + s * 30), f(hy - 22)))
        draw_object(doc, [Shape(d, ch["hair"], ch["hair_sh"], 2)], sw=doc.sw * 0.7)
    # straw hat: brim, crown, band
    straw, straw_sh = "#f2c94c", "#d29a2a"
    brim = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(hx - 56), f(hy - 19), f(hx - 50), f(hy - 36), f(hx + 50), f(hy - 36), f(hx + 56), f(hy - 19),
        f(hx + 40), f(hy - 9), f(hx - 40), f(hy - 9), f(hx - 56), f(hy - 19)))
    crown = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sQ%s %s %s %sZ" % (
        f(hx - 27), f(hy - 22), f(hx - 29), f(hy - 52), f(hx - 18), f(hy - 62), f(hx), f(hy - 58),
        f(hx + 18), f(hy - 62), f(hx + 29), f(hy - 52), f(hx + 27), f(hy - 22),
        f(hx), f(hy - 16), f(hx - 27), f(hy - 22)))
    draw_object(doc, [Shape(brim, straw, straw_sh, 5)])
    # weave lines on the brim
    weave = []
    for i in range(-4, 5):
        x = hx + i * 11
        weave.append("M%s %sL%s %s" % (f(x), f(hy - 28), f(x * 1.0 + i * 2), f(hy - 14)))
    stroke(doc, "".join(weave), straw_sh, doc.sw * 0.45, extra=' opacity="0.7"')
    draw_object(doc, [Shape(crown, straw, straw_sh, 6,
                            gloss=gloss_ellipse(hx - 12, hy - 48, 6, 3.5, -30, 0.35))])
    stroke(doc, "M%s %sQ%s %s %s %s" % (f(hx - 8), f(hy - 58), f(hx), f(hy - 50), f(hx + 8), f(hy - 58)), straw_sh, doc.sw * 0.6)
    band = ("M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ" % (
        f(hx - 27.5), f(hy - 32), f(hx), f(hy - 26), f(hx + 27.5), f(hy - 32),
        f(hx + 27.3), f(hy - 22), f(hx), f(hy - 16), f(hx - 27.3), f(hy - 22)))
    outlined(doc, band, "#d6453a", doc.sw * 0.8)
    # frayed brim edge
    fr = []
    for i in range(-5, 6):
        x = hx + i * 9.5
        y = hy - 13 - abs(i) * 0.8
        fr.append("M%s %sL%s %s" % (f(x), f(y), f(x + 1.5), f(y + 4)))
    stroke(doc, "".join(fr), INK, doc.sw * 0.55)


def caip_face_under(doc, ch, hx, hy, mood):
    fr = []
    for s in (-1, 1):
        for (dx, dy) in ((19, 7), (24, 9), (21, 12), (26, 5)):
            fr.append(circle_d(hx + s * dx, hy + dy, 1.2))
    fill(doc, "".join(fr), "#b8683d", ' opacity="0.75"')


def caip_face_over(doc, ch, hx, hy, mood):
    if mood in ("happy", "blink"):
        # a stalk of straw in the corner of the mouth
        stroke(doc, "M%s %sL%s %s" % (f(hx + 10), f(hy + 17), f(hx + 30), f(hy + 9)), INK, doc.sw * 1.5)
        stroke(doc, "M%s %sL%s %s" % (f(hx + 10), f(hy + 17), f(hx + 30), f(hy + 9)), "#f2c94c", doc.sw * 0.6)


def caip_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    denim, denim_sh = "#4a74c9", "#34569a"
    bib = ("M%s %sL%s %sL%s %sL%s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %sL%s %sZ" % (
        f(tx - 17), f(ty + 26), f(tx + 17), f(ty + 26), f(tx + 18), f(ty + 46), f(tx + 29), f(ty + 48),
        f(tx + 28), f(ty + 70), f(tx + 27), f(ty + 80), f(tx + 16), f(ty + 80),
        f(tx - 16), f(ty + 80), f(tx - 27), f(ty + 80), f(tx - 28), f(ty + 70), f(tx - 29), f(ty + 48), f(tx - 18), f(ty + 46)))
    draw_object(doc, [Shape(bib, denim, denim_sh, 5)], sw=doc.sw * 0.8)
    # straps
    for s in (-1, 1):
        stroke(doc, "M%s %sL%s %s" % (f(tx + s * 22), f(ty + 1), f(tx + s * 15), f(ty + 28)), INK, 7 + doc.sw * 1.6)
        stroke(doc, "M%s %sL%s %s" % (f(tx + s * 22), f(ty + 1), f(tx + s * 15), f(ty + 28)), denim, 7)
        outlined(doc, circle_d(tx + s * 14.5, ty + 30, 3), "#f2c94c", doc.sw * 0.6)
    # pocket
    outlined(doc, rrect_d(tx - 8, ty + 34, 16, 10, 2), denim_sh, doc.sw * 0.6)
    stroke(doc, "M%s %sL%s %s" % (f(tx - 26), f(ty + 66), f(tx + 26), f(ty + 66)), denim_sh, doc.sw * 0.6,
           extra=' stroke-dasharray="3 3"')


CAIPIRA = costume(
    skin="#eab48a", skin_sh="#cf9062",
    shirt_sh="#8f2520", torso_shade_op=0.35,
    sleeve_sh="#8f2520",
    pants="#4a74c9", pants_sh="#34569a",
    shoe="#8a5a34", shoe_sh="#62391c",
    hair="#a0582a", hair_sh="#7a3f1a",
    face_box=(75, 72, 62),
)


# Super ----------------------------------------------------------------------

def super_back(doc, ch, pose):
    tx, ty = pose["torso"]
    (slx, sly), (srx, sry) = pose["armL"][0], pose["armR"][0]
    bottom = ty + 118
    d = ("M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(slx + 2), f(sly - 8), f(tx), f(ty - 8), f(srx - 2), f(sry - 8),
        f(srx + 24), f(bottom - 40), f(srx + 20), f(bottom),
        f(tx + 14), f(bottom + 6), f(tx), f(bottom - 4),
        f(tx - 14), f(bottom + 6), f(slx - 20), f(bottom),
        f(slx - 24), f(bottom - 40), f(slx + 2), f(sly - 8)))
    draw_object(doc, [Shape(d, "#e8413b", "#b52a2a", 8)])


def super_hair(doc, ch, hx, hy, mood):
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(hx - 37), f(hy - 4), f(hx - 42), f(hy - 40), f(hx - 10), f(hy - 50), f(hx + 8), f(hy - 44),
        f(hx + 30), f(hy - 46), f(hx + 42), f(hy - 30), f(hx + 37), f(hy - 4),
        f(hx + 30), f(hy - 20), f(hx + 12), f(hy - 26), f(hx - 4), f(hy - 24),
        f(hx - 20), f(hy - 26), f(hx - 32), f(hy - 16), f(hx - 37), f(hy - 4)))
    draw_object(doc, [Shape(d, "#3a3550", "#25213a", 4, gloss=gloss_ellipse(hx - 14, hy - 38, 9, 3.5, -15, 0.35))])
    # curl on the forehead
    stroke(doc, "M%s %sC%s %s %s %s %s %s" % (f(hx + 2), f(hy - 26), f(hx - 2), f(hy - 16), f(hx + 9), f(hy - 14),
                                           f(hx + 6), f(hy - 20)), INK, doc.sw * 1.0)


def super_face_under(doc, ch, hx, hy, mood):
    # domino mask behind the eyes
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(hx - 29), f(hy - 9), f(hx - 20), f(hy - 14), f(hx - 6), f(hy - 12), f(hx), f(hy - 7),
        f(hx + 6), f(hy - 12), f(hx + 20), f(hy - 14), f(hx + 29), f(hy - 9),
        f(hx + 28), f(hy + 6), f(hx + 10), f(hy + 11), f(hx), f(hy + 4),
        f(hx - 10), f(hy + 11), f(hx - 28), f(hy + 6), f(hx - 29), f(hy - 9)))
    outlined(doc, d, "#2f5fc4", doc.sw * 0.8)


def super_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    # emblem: a gold shield with a star
    sh = ("M%s %sL%s %sL%s %sQ%s %s %s %sQ%s %s %s %sZ" % (
        f(tx - 14), f(ty + 14), f(tx + 14), f(ty + 14), f(tx + 13), f(ty + 26),
        f(tx + 10), f(ty + 36), f(tx), f(ty + 42), f(tx - 10), f(ty + 36), f(tx - 13), f(ty + 26)))
    draw_object(doc, [Shape(sh, "#ffd23f", "#e3a21a", 3)], sw=doc.sw * 0.8)
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 8 if i % 2 == 0 else 3.4
        pts.append((tx + r * math.cos(a), ty + 27 + r * math.sin(a)))
    outlined(doc, poly_d(pts), "#e8413b", doc.sw * 0.5)
    # belt
    belt = ("M%s %sL%s %sL%s %sL%s %sZ" % (f(tx - 28.6), f(ty + 56), f(tx + 28.6), f(ty + 56),
                                         f(tx + 28.2), f(ty + 64), f(tx - 28.2), f(ty + 64)))
    outlined(doc, belt, "#ffd23f", doc.sw * 0.8)
    outlined(doc, rrect_d(tx - 6, ty + 54, 12, 12, 2), "#e3a21a", doc.sw * 0.7)
    # cape clasps
    for s in (-1, 1):
        outlined(doc, circle_d(tx + s * 21, ty + 5, 4), "#ffd23f", doc.sw * 0.7)


SUPER = costume(
    skin="#f7cfa6", skin_sh="#e2a97d",
    shirt="#3a7de8", shirt_sh="#2a5cb8",
    hand="#e8413b", hand_sh="#b52a2a",
    pants="#3a7de8", pants_sh="#2a5cb8",
    shin="#e8413b", shin_sh="#b52a2a",
    shoe="#e8413b", shoe_sh="#b52a2a",
    face_box=(75, 78, 54),
)


# Astronauta -------------------------------------------------------------------

SUIT, SUIT_SH = "#f3f5f9", "#c3cbdb"


def astro_back(doc, ch, pose):
    tx, ty = pose["torso"]
    draw_object(doc, [Shape(rrect_d(tx - 38, ty + 6, 76, 62, 12), "#aab4c8", "#7f8aa3", 6)])
    for s in (-1, 1):
        outlined(doc, rrect_d(tx + s * 36 - 4, ty + 14, 8, 22, 3), "#ff8a3d", doc.sw * 0.7)


def astro_head_back(doc, ch, hx, hy):
    # back half of the helmet
    draw_object(doc, [Shape(circle_d(hx, hy - 2, 49), "#d6e6f5", "#b3c7de", 6)])


def astro_hair(doc, ch, hx, hy, mood):
    # short curly hair
    bumps = []
    for i in range(7):
        a = math.pi + (i + 0.5) * math.pi / 7
        bumps.append(circle_d(hx + 31 * math.cos(a), hy - 6 + 27 * math.sin(a), 8))
    draw_object(doc, [Shape(b, "#2f2424", "#1c1515", 2) for b in bumps], sw=doc.sw * 0.7)
    # helmet glass and rim over the face
    fill(doc, circle_d(hx, hy - 2, 49), "#9fd4ff", ' opacity="0.22"')
    stroke(doc, "M%s %sA%s %s 0 0 1 %s %s" % (f(hx - 36), f(hy - 22), f(41), f(41), f(hx - 8), f(hy - 42)),
           "#fff", 5, extra=' opacity="0.75"')
    fill(doc, circle_d(hx - 38, hy - 6, 2.6), "#fff", ' opacity="0.8"')
    stroke(doc, circle_d(hx, hy - 2, 49), INK, doc.sw * 2.2 + 4)
    stroke(doc, circle_d(hx, hy - 2, 49), "#e9eef6", 4)
    # little antenna
    stroke(doc, "M%s %sL%s %s" % (f(hx + 30), f(hy - 40), f(hx + 38), f(hy - 58)), INK, doc.sw * 1.6)
    stroke(doc, "M%s %sL%s %s" % (f(hx + 30), f(hy - 40), f(hx + 38), f(hy - 58)), "#aab4c8", doc.sw * 0.6)
    outlined(doc, circle_d(hx + 38.5, hy - 59, 4), "#ff5a4f", doc.sw * 0.7)


def astro_collar(doc, ch, pose):
    hx, hy = pose["head"]
    # helmet neck ring sits on the shoulders
    d = ellipse_d(hx, hy + 46, 26, 7)
    draw_object(doc, [Shape(d, "#aab4c8", "#7f8aa3", 3)])


def astro_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    outlined(doc, rrect_d(tx - 15, ty + 22, 30, 20, 4), "#8590a8", doc.sw * 0.8)
    for i, c in enumerate(("#ff5a4f", "#ffd23f", "#3fbf6a")):
        outlined(doc, circle_d(tx - 8 + i * 8, ty + 30, 2.8), c, doc.sw * 0.5)
    outlined(doc, rrect_d(tx - 9, ty + 35, 18, 3.5, 1.5), "#5ad0ff", doc.sw * 0.4)
    # belt
    belt = ("M%s %sL%s %sL%s %sL%s %sZ" % (f(tx - 28.6), f(ty + 58), f(tx + 28.6), f(ty + 58),
                                         f(tx + 28.2), f(ty + 65), f(tx - 28.2), f(ty + 65)))
    outlined(doc, belt, "#4a74c9", doc.sw * 0.8)
    # flag patch
    outlined(doc, rrect_d(tx + 15, ty + 12, 9, 7, 1), "#ff8a3d", doc.sw * 0.5)


def astro_leg_detail(doc, ch, pts, side):
    hip, kn, an = pts
    fill(doc, circle_d(kn[0], kn[1], 5), SUIT_SH)


ASTRONAUTA = costume(
    skin="#b57a52", skin_sh="#935c38",
    shirt=SUIT, shirt_sh=SUIT_SH,
    hand="#aab4c8", hand_sh="#7f8aa3",
    pants=SUIT, pants_sh=SUIT_SH,
    shoe="#8590a8", shoe_sh="#5f6880", shoe_big=1.12,
    brow="#2f2424",
    face_box=(75, 76, 62),
)


# Palhaco --------------------------------------------------------------------

def clown_hair(doc, ch, hx, hy, mood):
    puffs = []
    for s in (-1, 1):
        for (dx, dy, r) in ((34, -18, 10), (41, -6, 10), (38, 7, 9), (27, -27, 8)):
            puffs.append(Shape(circle_d(hx + s * dx, hy + dy, r), "#ff7a2f", "#dd4f1a", 3))
    draw_object(doc, puffs, sw=doc.sw * 0.85)
    # tiny tilted hat
    cx, cy = hx + 6, hy - 38
    d = ("M%s %sL%s %sL%s %sL%s %sZ" % (f(cx - 13), f(cy + 4), f(cx - 9), f(cy - 16), f(cx + 9), f(cy - 16), f(cx + 13), f(cy + 4)))
    g = '<g transform="rotate(12 %s %s)">' % (f(cx), f(cy))
    doc.add(g)
    outlined(doc, ellipse_d(cx, cy + 4, 19, 4.5), "#3fbf6a", doc.sw * 0.85)
    draw_object(doc, [Shape(d, "#3fbf6a", "#2a9150", 3)], sw=doc.sw * 0.85)
    outlined(doc, rrect_d(cx - 11.5, cy - 4, 23, 5, 1.5), "#ffd23f", doc.sw * 0.6)
    outlined(doc, circle_d(cx + 4, cy - 18, 4), "#e8413b", doc.sw * 0.6)
    doc.add("</g>")


def clown_face_under(doc, ch, hx, hy, mood):
    for s in (-1, 1):
        ex, ey = hx + s * 13.5, hy - 1
        fill(doc, poly_d([(ex, ey - 17), (ex + 4, ey - 10), (ex, ey - 5), (ex - 4, ey - 10)]), "#3a86e0", ' opacity="0.85"')
        fill(doc, poly_d([(ex, ey + 5), (ex + 4, ey + 10), (ex, ey + 16), (ex - 4, ey + 10)]), "#3a86e0", ' opacity="0.85"')
    # painted smile area
    fill(doc, ellipse_d(hx, hy + 20, 17, 9), "#ffd6dc", ' opacity="0.9"')


def clown_collar(doc, ch, pose):
    hx, hy = pose["head"]
    cy = hy + 50
    pts = []
    n = 14
    for i in range(n + 1):
        a = math.pi * i / n
        r = 34 if i % 2 == 0 else 24
        pts.append((hx - r * math.cos(a), cy + r * 0.32 * math.sin(a) + (4 if i % 2 == 0 else 0)))
    d = "M%s %s" % (f(hx - 34), f(cy))
    for i in range(1, n + 1):
        a0 = math.pi * (i - 0.5) / n
        a1 = math.pi * i / n
        d += "Q%s %s %s %s" % (f(hx - 40 * math.cos(a0)), f(cy + 13 * math.sin(a0) + 4),
                               f(hx - 34 * math.cos(a1)), f(cy + 9 * math.sin(a1)))
    d += "Q%s %s %s %sZ" % (f(hx), f(cy - 12), f(hx - 34), f(cy))
    draw_object(doc, [Shape(d, "#ffffff", "#c9d8ee", 4)])
    for i in range(1, n):
        a = math.pi * i / n
        stroke(doc, "M%s %sL%s %s" % (f(hx - 14 * math.cos(a)), f(cy + 1), f(hx - 33 * math.cos(a)), f(cy + 10 * math.sin(a) + 1)),
               "#9fb4d6", doc.sw * 0.5)


def clown_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    for i, c in enumerate(("#e8413b", "#3a86e0", "#3fbf6a")):
        outlined(doc, circle_d(tx, ty + 26 + i * 16, 5), c, doc.sw * 0.7)
        fill(doc, circle_d(tx - 1.5, ty + 24.5 + i * 16, 1.6), "#fff", ' opacity="0.7"')


PALHACO = costume(
    skin="#fff6ec", skin_sh="#ecd8c6",
    shirt_sh="#c98a16", torso_shade_op=0.35,
    sleeve_sh="#c98a16",
    hand="#ffffff", hand_sh="#d5dbe6",
    pants_sh="#c98a16",
    shoe="#e8413b", shoe_sh="#b52a2a", shoe_big=1.35,
    nose="clown", lip="#e8413b", brow="#3a2a2a",
    face_box=(75, 76, 62),
)


# Panda ------------------------------------------------------------------------

FUR_W, FUR_W_SH = "#fbfbf7", "#d8dbe2"
FUR_B, FUR_B_SH = "#3a3a48", "#262631"


def panda_head_back(doc, ch, hx, hy):
    draw_object(doc, [Shape(circle_d(hx + s * 29, hy - 29, 13), FUR_B, FUR_B_SH, 3) for s in (-1, 1)])
    for s in (-1, 1):
        fill(doc, circle_d(hx + s * 29, hy - 29, 6), "#5b5b6b")


def panda_face_under(doc, ch, hx, hy, mood):
    for s in (-1, 1):
        ex, ey = hx + s * 14, hy
        fill(doc, '%s' % ellipse_d(ex, ey, 12, 14.5), FUR_B, ' transform="rotate(%s %s %s)"' % (f(s * -28), f(ex), f(ey)))


def panda_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    # black shoulder band across the top of the torso
    cid = doc.uid("c")
    doc.defs.append('<clipPath id="%s"><path d="%s"/></clipPath>' % (cid, torso_d(tx, ty)))
    doc.add('<g clip-path="url(#%s)">' % cid)
    fill(doc, "M%s %sL%s %sL%s %sQ%s %s %s %sZ" % (f(tx - 40), f(ty - 10), f(tx + 40), f(ty - 10), f(tx + 40), f(ty + 30),
                                                 f(tx), f(ty + 14), f(tx - 40), f(ty + 30)), FUR_B)
    doc.add('</g>')
    stroke(doc, torso_d(tx, ty), INK, doc.sw)
    # round belly
    fill(doc, ellipse_d(tx, ty + 52, 17, 18), "#eef0f4")
    # little red bow tie
    outlined(doc, "M%s %sL%s %sL%s %sZM%s %sL%s %sL%s %sZ" % (f(tx), f(ty + 16), f(tx - 11), f(ty + 10), f(tx - 11), f(ty + 22),
                                                          f(tx), f(ty + 16), f(tx + 11), f(ty + 10), f(tx + 11), f(ty + 22)),
             "#e8413b", doc.sw * 0.7)
    outlined(doc, circle_d(tx, ty + 16, 3.4), "#b52a2a", doc.sw * 0.6)


PANDA = costume(
    skin=FUR_W, skin_sh=FUR_W_SH,
    shirt=FUR_W, shirt_sh=FUR_W_SH,
    sleeve=FUR_B, sleeve_sh=FUR_B_SH,
    pants=FUR_B, pants_sh=FUR_B_SH,
    shoe=FUR_B, shoe_sh=FUR_B_SH,
    ears=False, nose="panda", brow=None,
    pupil="#2b2b3a", eye_line="#ffffff",
    face_box=(75, 74, 58),
)
PANDA["hand"], PANDA["hand_sh"] = FUR_B, FUR_B_SH


# Terno ------------------------------------------------------------------------

def terno_hair(doc, ch, hx, hy, mood):
    d = ("M%s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sC%s %s %s %s %s %sZ" % (
        f(hx - 37), f(hy - 2), f(hx - 42), f(hy - 34), f(hx - 22), f(hy - 46), f(hx), f(hy - 44),
        f(hx + 26), f(hy - 46), f(hx + 42), f(hy - 32), f(hx + 37), f(hy - 2),
        f(hx + 34), f(hy - 12), f(hx + 32), f(hy - 18), f(hx + 28), f(hy - 22),
        f(hx + 10), f(hy - 20), f(hx - 8), f(hy - 24), f(hx - 14), f(hy - 32),
        f(hx - 20), f(hy - 22), f(hx - 32), f(hy - 16), f(hx - 37), f(hy - 2)))
    draw_object(doc, [Shape(d, "#4a2f22", "#301d14", 4, gloss=gloss_ellipse(hx + 12, hy - 36, 10, 3.2, -8, 0.3))])
    stroke(doc, "M%s %sQ%s %s %s %s" % (f(hx - 14), f(hy - 32), f(hx - 6), f(hy - 40), f(hx + 8), f(hy - 42)),
           "#6e4a36", doc.sw * 0.7)


SUIT_G, SUIT_G_SH = "#4b5573", "#353d56"


def terno_torso(doc, ch, pose):
    tx, ty = pose["torso"]
    # shirt V
    v = "M%s %sQ%s %s %s %sL%s %sZ" % (f(tx - 15), f(ty), f(tx), f(ty - 3), f(tx + 15), f(ty), f(tx), f(ty + 42))
    outlined(doc, v, "#ffffff", doc.sw * 0.8)
    # tie
    tie = "M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ" % (f(tx - 4), f(ty + 5), f(tx + 4), f(ty + 5), f(tx + 3), f(ty + 9),
                                                  f(tx + 6), f(ty + 32), f(tx), f(ty + 38), f(tx - 6), f(ty + 32))
    outlined(doc, tie, "#e8413b", doc.sw * 0.7)
    outlined(doc, "M%s %sL%s %sL%s %sL%s %sZ" % (f(tx - 5), f(ty + 1), f(tx + 5), f(ty + 1), f(tx + 3.5), f(ty + 8), f(tx - 3.5), f(ty + 8)),
             "#c4302b", doc.sw * 0.6)
    # lapels
    for s in (-1, 1):
        lap = "M%s %sL%s %sL%s %sL%s %sZ" % (f(tx + s * 15), f(ty + 0.5), f(tx + s * 4), f(ty + 36), f(tx + s * 9), f(ty + 18),
                                           f(tx + s * 20), f(ty + 14))
        outlined(doc, lap, "#5c6786", doc.sw * 0.7)
    # buttons and pocket square
    for i in range(2):
        outlined(doc, circle_d(tx + 1, ty + 48 + i * 11, 2.6), "#2b2b3a", 0.5)


TERNO = costume(
    skin="#c98d62", skin_sh="#a86c44",
    shirt=SUIT_G, shirt_sh=SUIT_G_SH,
    pants=SUIT_G, pants_sh=SUIT_G_SH,
    shoe="#2b2b3a", shoe_sh="#18181f",
    brow="#301d14",
    face_box=(75, 78, 54),
)


def dress(name, doc):
    """A fresh costume for one document: pattern fills live in that document's defs."""
    ch = dict(dict(CHARACTERS)[name])
    if name == "prisioneiro":
        st = doc.pattern("stripes")
        ch.update(shirt=st, sleeve=st, forearm=st, pants=st, shin=st, torso_fill=st,
                  hair_fn=pris_hair, face_under=pris_face_under, torso_detail=pris_torso)
    elif name == "caipira":
        pl = doc.pattern("plaid")
        ch.update(shirt=pl, sleeve=pl, forearm=pl, torso_fill=pl,
                  hair_fn=caip_hair, face_under=caip_face_under, face_over=caip_face_over,
                  torso_detail=caip_torso)
    elif name == "super":
        ch.update(back=super_back, hair_fn=super_hair, face_under=super_face_under, torso_detail=super_torso)
    elif name == "astronauta":
        ch.update(back=astro_back, head_back=astro_head_back, hair_fn=astro_hair, collar=astro_collar,
                  torso_detail=astro_torso, leg_detail=astro_leg_detail, cuff=("#ff8a3d", "#d9621c", 0.55))
    elif name == "palhaco":
        dots = doc.pattern("dots")
        ch.update(shirt=dots, sleeve=dots, forearm=dots, pants=dots, shin=dots, torso_fill=dots,
                  hair_fn=clown_hair, face_under=clown_face_under, collar=clown_collar,
                  torso_detail=clown_torso, cuff=("#ffffff", "#c9d8ee", 0.7))
    elif name == "panda":
        ch.update(head_back=panda_head_back, face_under=panda_face_under, torso_detail=panda_torso)
    elif name == "terno":
        ch.update(hair_fn=terno_hair, torso_detail=terno_torso, cuff=("#ffffff", "#d5dbe6", 0.7))
    return ch


CHARACTERS = [
    ("prisioneiro", PRISIONEIRO),
    ("caipira", CAIPIRA),
    ("super", SUPER),
    ("astronauta", ASTRONAUTA),
    ("palhaco", PALHACO),
    ("panda", PANDA),
    ("terno", TERNO),
]


# ---------------------------------------------------------------- sheets

FRAME_PARTS = [
    set(),
    {"head"},
    {"head", "body"},
    {"head", "body", "armL"},
    {"head", "body", "armL", "armR"},
    {"head", "body", "armL", "armR", "legL"},
    {"head", "body", "armL", "armR", "legL", "legR"},
]
FRAME_MOOD = ["worried", "worried", "worried", "worried", "worried2", "worried2", "scared"]


def new_doc(w, h, sw, name):
    doc = Doc(w, h)
    doc.sw = sw
    return doc, dress(name, doc)


def sheet_personagem(name):
    doc, ch = new_doc(FRAME_W * 7, FRAME_H, 3.0, name)
    for i in range(7):
        cid = doc.uid("fr")
        doc.defs.append('<clipPath id="%s"><rect x="0" y="0" width="%d" height="%d"/></clipPath>' % (cid, FRAME_W, FRAME_H))
        doc.add('<g id="frame%d" transform="translate(%d 0)"><g clip-path="url(#%s)">' % (i + 1, i * FRAME_W, cid))
        figure(doc, ch, HANG, FRAME_PARTS[i], FRAME_MOOD[i], noose=True)
        doc.add("</g></g>")
    return doc


def sheet_title(name):
    scale = 2.0
    doc, ch = new_doc(TITLE_W * 2, TITLE_H, 4.5 / scale, name)
    for i, mood in enumerate(("happy", "blink")):
        cid = doc.uid("fr")
        doc.defs.append('<clipPath id="%s"><rect x="0" y="0" width="%s" height="%s"/></clipPath>'
                        % (cid, f(TITLE_W / scale), f(TITLE_H / scale)))
        doc.add('<g transform="translate(%d 0) scale(%s)"><g clip-path="url(#%s)">' % (i * TITLE_W, f(scale), cid))
        hand = TITLE_POSE["armL"][2]
        figure(doc, ch, TITLE_POSE, {"head", "body", "armL", "armR", "legL", "legR"}, mood, noose=False,
               rope_to=((_TX, -4), (_TX, hand[1] + 26)))
        doc.add("</g></g>")
    return doc


def face_doc(name, mood):
    base = dict(CHARACTERS)[name]
    cx, cy, half = base["face_box"]
    scale = FACE_SIZE / (2.0 * half)
    doc, ch = new_doc(FACE_SIZE, FACE_SIZE, 4.5 / scale, name)
    doc.add('<g transform="scale(%s) translate(%s %s)">' % (f(scale), f(half - cx), f(half - cy)))
    figure(doc, ch, HANG, {"head"}, mood, noose=False)
    doc.add("</g>")
    return doc


def shop_doc(name):
    # bust: head and shoulders, seen from the hanging pose without rope or legs
    x0, y0, size = 7.0, 20.0, 136.0
    scale = SHOP_SIZE / size
    doc, ch = new_doc(SHOP_SIZE, SHOP_SIZE, 3.2 / scale, name)
    cid = doc.uid("c")
    doc.defs.append('<clipPath id="%s"><rect x="%s" y="%s" width="%s" height="%s"/></clipPath>'
                    % (cid, f(x0), f(y0), f(size), f(size - 2)))
    doc.add('<g transform="scale(%s) translate(%s %s)"><g clip-path="url(#%s)">' % (f(scale), f(-x0), f(-y0), cid))
    figure(doc, ch, HANG, {"head", "body", "armL", "armR"}, "happy", noose=False, bust=True)
    doc.add("</g></g>")
    return doc


def write(path, doc):
    full = os.path.join(OUT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as fh:
        fh.write(doc.svg())


def main():
    for idx, (name, _) in enumerate(CHARACTERS, start=1):
        write("person/%s/personagem.svg" % name, sheet_personagem(name))
        write("person/%s/title.svg" % name, sheet_title(name))
        write("person/%s/salvo.svg" % name, face_doc(name, "saved"))
        write("person/%s/morreu.svg" % name, face_doc(name, "dead"))
        write("shop/person_%02d.svg" % idx, shop_doc(name))


if __name__ == "__main__":
    main()
