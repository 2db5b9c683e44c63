"""Small SVG toolkit shared by the scenery, interface and item generators.

Not a generator itself (art/render-graphics skips names that begin with "_").
Style: flat cartoon shapes, dark outline INK, a darker crescent on the lower right of
every shape (two-tone shading) and a soft white gloss on the upper left.
"""
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "art", "graphic")

INK = "#2b2b3a"
FONT = "Yanone Kaffeesatz"

# palette
WOOD = ("#c98a4b", "#a0662f", "#e2ac6f")        # base, shade, light
WOOD_DARK = ("#8a5427", "#6b3d19", "#a8703d")
GOLD = ("#ffc93c", "#e79a16", "#fff0a8")
CREAM = ("#fff4d6", "#ead29c", "#ffffff")
GREEN = ("#5cc44a", "#3a9634", "#a4ea7c")
BLUE = ("#3aa6e8", "#2676c2", "#8fd6ff")
RED = ("#ef4b4b", "#bf2e38", "#ff9a8a")
ORANGE = ("#ff9a2e", "#e0661a", "#ffd08a")
PURPLE = ("#9a64e0", "#6f44b8", "#cfa8ff")
GREY = ("#a9adb8", "#7d8291", "#d8dbe2")
STEEL = ("#cfd6e0", "#9aa6b6", "#f4f7fb")


def f(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def rrect(x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    return ("M%s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sH%sA%s %s 0 0 1 %s %sV%sA%s %s 0 0 1 %s %sZ"
            % (f(x + r), f(y), f(x + w - r), f(r), f(r), f(x + w), f(y + r), f(y + h - r), f(r), f(r),
               f(x + w - r), f(y + h), f(x + r), f(r), f(r), f(x), f(y + h - r), f(y + r), f(r), f(r),
               f(x + r), f(y)))


def ellipse(cx, cy, rx, ry):
    # clockwise, like rrect, so unions of circles and boxes have no holes
    return "M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ" % (
        f(cx - rx), f(cy), f(rx), f(ry), f(cx + rx), f(cy), f(rx), f(ry), f(cx - rx), f(cy))


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def poly(pts, close=True):
    s = "M" + "L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return s + ("Z" if close else "")


def star(cx, cy, ro, ri, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def round_star(cx, cy, ro, ri, n=5, rot=-90.0, k=0.18):
    """A star with softened tips (quadratic corners)."""
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = ro if i % 2 == 0 else ri
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    m = len(pts)
    d = ""
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * k, p1[1] + (p0[1] - p1[1]) * k)
        b = (p1[0] + (p2[0] - p1[0]) * k, p1[1] + (p2[1] - p1[1]) * k)
        d += ("M" if i == 0 else "L") + "%s %sQ%s %s %s %s" % (f(a[0]), f(a[1]), f(p1[0]), f(p1[1]), f(b[0]), f(b[1]))
    return d + "Z"


class Svg:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self._defs = []
        self.body = []
        self.n = 0

    def uid(self, p="i"):
        self.n += 1
        return "%s%d" % (p, self.n)

    def add(self, s):
        self.body.append(s)

    def defs(self, s):
        self._defs.append(s)

    def clip(self, d, transform=None):
        cid = self.uid("c")
        t = ' transform="%s"' % transform if transform else ""
        self.defs('<clipPath id="%s"><path d="%s"%s/></clipPath>' % (cid, d, t))
        return cid

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("g")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
            for o, c, a in [(t + (None,))[:3] for t in stops])
        self.defs('<linearGradient id="%s" gradientUnits="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                  % (gid, units, f(x1), f(y1), f(x2), f(y2), s))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, units="objectBoundingBox"):
        gid = self.uid("g")
        s = "".join('<stop offset="%s" stop-color="%s"%s/>' % (
            f(o), c, (' stop-opacity="%s"' % f(a)) if a is not None else "")
            for o, c, a in [(t + (None,))[:3] for t in stops])
        self.defs('<radialGradient id="%s" gradientUnits="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>'
                  % (gid, units, f(cx), f(cy), f(r), s))
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("b")
        self.defs('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                  '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, f(sd)))
        return "url(#%s)" % fid

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
                '<defs>\n%s\n</defs>\n%s\n</svg>\n' % (self.w, self.h, self.w, self.h,
                                                       "\n".join(self._defs), "\n".join(self.body)))

    def save(self, rel):
        full = os.path.join(OUT, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as fh:
            fh.write(self.svg())

    # ------------------------------------------------------------ drawing helpers

    def path(self, d, fill="none", stroke=None, sw=None, extra=""):
        s = '<path d="%s" fill="%s"' % (d, fill)
        if stroke:
            s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw or 4))
        self.add(s + extra + "/>")

    def shape(self, d, colors, sw=4, k=None, gloss=True, gloss_box=None, outline=True, shade_op=1.0):
        """A filled shape with the house two-tone shading and outline.

        colors = (base, shade, light). k is the shade crescent's depth in pixels.
        """
        base, shade, light = colors
        if k is None:
            k = sw * 1.6
        cid = self.clip(d)
        self.add('<path d="%s" fill="%s"/>' % (d, shade))
        self.add('<g clip-path="url(#%s)"><path d="%s" fill="%s" transform="translate(%s %s)"/></g>'
                 % (cid, d, base, f(-k * 0.55), f(-k)))
        if gloss and gloss_box:
            x, y, w, h = gloss_box
            self.add('<g clip-path="url(#%s)"><path d="%s" fill="%s" opacity="%s"/></g>'
                     % (cid, rrect(x, y, w, h, min(w, h) / 2.0), light, f(0.55 * shade_op)))
        if outline:
            self.path(d, stroke=INK, sw=sw)
        return cid

    def text(self, x, y, s, size, fill="#fff", anchor="middle", stroke=None, sw=0, weight="bold",
             extra="", family=FONT, spacing=None):
        sp = ' letter-spacing="%s"' % f(spacing) if spacing is not None else ""
        common = ('x="%s" y="%s" font-family="%s" font-weight="%s" font-size="%s" text-anchor="%s"%s'
                  % (f(x), f(y), family, weight, f(size), anchor, sp))
        if stroke:
            self.add('<text %s fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"%s>%s</text>'
                     % (common, stroke, stroke, f(sw), extra, s))
        self.add('<text %s fill="%s"%s>%s</text>' % (common, fill, extra, s))


def wood_plank(svg, x, y, w, h, r=14, sw=4, colors=WOOD, grain=True, nails=True):
    """A rounded wooden board with grain lines and corner nails."""
    d = rrect(x, y, w, h, r)
    cid = svg.shape(d, colors, sw=sw, k=sw * 2.2, gloss=True, gloss_box=(x + 10, y + 5, w - 20, max(6, h * 0.12)))
    if grain:
        g = []
        rows = max(1, int(h // 26))
        for i in range(rows):
            yy = y + (i + 0.7) * h / (rows + 0.4)
            x0 = x + 18 + (i * 37) % 50
            x1 = x + w - 18 - (i * 53) % 60
            g.append("M%s %sQ%s %s %s %s" % (f(x0), f(yy), f((x0 + x1) / 2), f(yy + 3), f(x1), f(yy - 1)))
        svg.add('<g clip-path="url(#%s)"><path d="%s" fill="none" stroke="%s" stroke-width="%s" '
                'stroke-linecap="round" opacity="0.55"/></g>' % (cid, " ".join(g), colors[1], f(max(2, sw * 0.6))))
    if nails and w > 60 and h > 40:
        for nx, ny in ((x + 14, y + 14), (x + w - 14, y + 14), (x + 14, y + h - 14), (x + w - 14, y + h - 14)):
            svg.path(circle(nx, ny, 4.5), fill="#6d7180", stroke=INK, sw=2)
            svg.path(circle(nx - 1.3, ny - 1.3, 1.6), fill="#e7e9ef")
    return cid


def round_button(svg, cx, cy, r, colors, sw=4):
    """A glossy round button body (icons go on top)."""
    svg.path(circle(cx, cy + sw * 0.9, r), fill=INK, extra=' opacity="0.25"')
    d = circle(cx, cy, r)
    svg.shape(d, colors, sw=sw, k=r * 0.16, gloss=True, gloss_box=(cx - r * 0.62, cy - r * 0.82, r * 1.0, r * 0.42))
    return d


def wrap_x(items, w):
    """Copies of (x, ...) items shifted by -w and +w, so a horizontal band tiles seamlessly."""
    out = []
    for it in items:
        out.append(it)
        out.append((it[0] - w,) + tuple(it[1:]))
        out.append((it[0] + w,) + tuple(it[1:]))
    return out
