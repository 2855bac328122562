"""Control styles in their three looks. Each style returns a paint(img, look, ctl) function
for window.Control; img is the control's own crop, so (0, 0, w, h) is the control."""
import math

from PIL import Image, ImageDraw

from . import canvas as cv
from .canvas import ACCENT, ACCENT_BRIGHT, ACCENT_DEEP, EDGE, EDGE_DIM, PANEL, RAISED, TEXT, WHITE


def _body(img, look, box, radius, fill_normal=(RAISED, PANEL)):
    """The common face of a raised control: dark gradient, lit edge on hover, cyan when engaged."""
    size = cv.dims(img)
    m = cv.rect_mask(size, box, radius)
    if look == "normal":
        cv.fill_gradient(img, m, box, *fill_normal)
        cv.paste(img, EDGE, cv.ring(m, 1))
        l, t, r, b = box
        hl = cv.rect_mask(size, (l + radius, t + 1, r - radius, t + 2))
        cv.paste(img, (60, 70, 78), hl, 0.6)
    elif look == "hover":
        top, bottom = fill_normal
        cv.fill_gradient(img, m, box, cv.mix(top, ACCENT, 0.22), cv.mix(bottom, ACCENT, 0.10))
        cv.glow(img, cv.ring(m, 1), ACCENT, 2.2, 0.9, clip=m)
        cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1), 0.9)
    else:
        cv.fill_gradient(img, m, box, cv.mix(ACCENT, ACCENT_BRIGHT, 0.18), cv.mix(ACCENT, ACCENT_DEEP, 0.4))
        l, t, r, b = box
        shade = cv.rect_mask(size, (l, t, r, t + 3), radius)
        cv.paste(img, ACCENT_DEEP, shade, 0.5)
        cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1))
    return m


def push(radius=3, inset=1):
    """A push button whose caption the code paints."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        _body(img, look, (inset, inset, w - inset, h - inset), radius)
    return paint


def segment(label, fsize=10, radius=3, inset=(1, 1)):
    """A two-state segment with its own text: DPI values, report rates."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        ix, iy = inset
        _body(img, look, (ix, iy, w - ix, h - iy), radius, fill_normal=((24, 28, 32), (14, 16, 19)))
        color = {"normal": TEXT, "hover": (200, 232, 244), "pressed": WHITE}[look]
        cv.text(img, (w / 2, h / 2 + 0.5), label, color, fsize, bold=True, anchor="mm")
    return paint


def slot_bar(number):
    """A function button of the mouse page: a wide bar with the slot number at its left end."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        box = (1, 1, w - 1, h - 1)
        m = _body(img, look, box, 2, fill_normal=((22, 26, 30), (12, 14, 16)))
        tab = cv.rect_mask(cv.dims(img), (3, 4, 5, h - 4))
        cv.paste(img, {"normal": ACCENT_DEEP, "hover": ACCENT_BRIGHT, "pressed": WHITE}[look], tab)
    return paint


def check(radius=2, tick=True, margin=None):
    """A square two-state box; engaged it is filled cyan and ticked."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        s = min(w, h) - 2 if margin is None else min(w, h) - 2 * margin
        l = (w - s) // 2
        t = (h - s) // 2
        box = (l, t, l + s, t + s)
        m = cv.rect_mask(cv.dims(img), box, radius)
        if look == "normal":
            cv.fill_gradient(img, m, box, (8, 9, 10), (20, 23, 26))
            cv.paste(img, EDGE, cv.ring(m, 1))
        elif look == "hover":
            cv.fill_gradient(img, m, box, (10, 22, 28), (22, 34, 40))
            cv.glow(img, cv.ring(m, 1), ACCENT, 1.6, 0.9, clip=m)
            cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1))
        else:
            cv.fill_gradient(img, m, box, cv.mix(ACCENT, ACCENT_BRIGHT, 0.25), ACCENT_DEEP)
            cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1))
            if tick:
                pts = [(l + s * 0.22, t + s * 0.52), (l + s * 0.42, t + s * 0.72), (l + s * 0.78, t + s * 0.28)]
                cv.paste(img, WHITE, _polyline_mask(cv.dims(img), pts, max(1.3, s / 8)))
    return paint


def radio():
    """A round two-state choice; engaged it holds a cyan dot."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        s = min(w, h) - 2
        l = (w - s) / 2
        t = (h - s) / 2
        box = (l, t, l + s, t + s)
        m = cv.ellipse_mask(cv.dims(img), box)
        if look == "normal":
            cv.fill_gradient(img, m, (0, int(t), w, int(t + s)), (8, 9, 10), (22, 25, 28))
            cv.paste(img, EDGE, cv.ring(m, 1))
        elif look == "hover":
            cv.fill_gradient(img, m, (0, int(t), w, int(t + s)), (10, 22, 28), (22, 34, 40))
            cv.glow(img, cv.ring(m, 1), ACCENT, 1.6, 0.9, clip=m)
            cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1))
        else:
            cv.fill_gradient(img, m, (0, int(t), w, int(t + s)), (8, 20, 26), (14, 30, 38))
            cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1))
            d = s * 0.26
            dot = cv.ellipse_mask(cv.dims(img), (l + d, t + d, l + s - d, t + s - d))
            cv.glow(img, dot, ACCENT_BRIGHT, 1.5, 1.0, clip=m)
            cv.paste(img, cv.mix(ACCENT_BRIGHT, WHITE, 0.3), dot)
    return paint


def icon(glyph, plate=True, radius=3, inset=1, scale=1.0):
    """An icon button: the glyph grey-blue, lit cyan on hover, white on a cyan plate pressed.
    glyph(size, box) returns a mask of the glyph drawn in box."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        box = (inset, inset, w - inset, h - inset)
        gw, gh = (w - 2 * inset) * scale, (h - 2 * inset) * scale
        gbox = ((w - gw) / 2, (h - gh) / 2, (w + gw) / 2, (h + gh) / 2)
        g = glyph(cv.dims(img), gbox)
        m = cv.rect_mask(cv.dims(img), box, radius)
        if look == "normal":
            if plate:
                cv.fill_gradient(img, m, box, (20, 23, 26), (11, 13, 15))
                cv.paste(img, EDGE_DIM, cv.ring(m, 1))
            cv.paste(img, cv.TEXT_LIGHT, g)
        elif look == "hover":
            if plate:
                cv.fill_gradient(img, m, box, (16, 34, 42), (10, 18, 22))
                cv.paste(img, cv.mix(ACCENT, EDGE, 0.3), cv.ring(m, 1))
            cv.glow(img, g, ACCENT, 2.0, 1.6)
            cv.paste(img, ACCENT_BRIGHT, g)
        else:
            cv.fill_gradient(img, m, box, ACCENT, ACCENT_DEEP)
            cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1))
            cv.glow(img, g, WHITE, 1.2, 0.5)
            cv.paste(img, WHITE, g)
    return paint


def field(radius=2, color=cv.FIELD, inset=0):
    """A recessed field behind an edit box that paints its own text (same in every look)."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        recess(img, (inset, inset, w - inset, h - inset), color, radius)
    return paint


def recess(img, box, color=cv.FIELD, radius=2):
    """A sunken well: dark inside, shadow on top, faint light edge at the bottom."""
    m = cv.rect_mask(cv.dims(img), box, radius)
    cv.paste(img, color, m)
    l, t, r, b = box
    cv.paste(img, (0, 0, 0), cv.rect_mask(cv.dims(img), (l, t, r, t + 1)), 0.9)
    cv.paste(img, EDGE_DIM, cv.ring(m, 1), 0.9)
    cv.paste(img, (48, 58, 64), cv.rect_mask(cv.dims(img), (l + radius, b - 1, r - radius, b)), 0.7)


# ---------------------------------------------------------------- glyphs

def _polyline_mask(size, points, width):
    s = cv.SS * cv.SCALE
    big = Image.new("L", (size[0] * s, size[1] * s), 0)
    d = ImageDraw.Draw(big)
    pts = [(x * s, y * s) for x, y in points]
    d.line(pts, fill=255, width=max(1, round(width * s)), joint="curve")
    r = width * s / 2
    for x, y in (pts[0], pts[-1]):
        d.ellipse((x - r, y - r, x + r, y + r), fill=255)
    return big.resize(cv.phys(size), Image.LANCZOS)


def polyline(size, points, width):
    return _polyline_mask(size, points, width)


def _map(box, pts):
    l, t, r, b = box
    return [(l + (r - l) * x, t + (b - t) * y) for x, y in pts]


def glyph_close(size, box):
    a = _polyline_mask(size, _map(box, [(0.34, 0.34), (0.66, 0.66)]), 1.6)
    b = _polyline_mask(size, _map(box, [(0.66, 0.34), (0.34, 0.66)]), 1.6)
    return _max(a, b)


def glyph_minimise(size, box):
    return _polyline_mask(size, _map(box, [(0.34, 0.62), (0.66, 0.62)]), 1.6)


def glyph_plus(size, box):
    a = _polyline_mask(size, _map(box, [(0.3, 0.5), (0.7, 0.5)]), 1.8)
    b = _polyline_mask(size, _map(box, [(0.5, 0.3), (0.5, 0.7)]), 1.8)
    return _max(a, b)


def glyph_minus(size, box):
    return _polyline_mask(size, _map(box, [(0.3, 0.5), (0.7, 0.5)]), 1.8)


def glyph_pencil(size, box):
    body = _polyline_mask(size, _map(box, [(0.34, 0.66), (0.68, 0.32)]), 2.6)
    tip = _polyline_mask(size, _map(box, [(0.28, 0.72), (0.32, 0.68)]), 1.4)
    line = _polyline_mask(size, _map(box, [(0.3, 0.76), (0.72, 0.76)]), 1.0)
    return _max(_max(body, tip), line)


def glyph_trash(size, box):
    l, t, r, b = box
    w, h = r - l, b - t
    lid = _polyline_mask(size, _map(box, [(0.3, 0.34), (0.7, 0.34)]), 1.5)
    handle = _polyline_mask(size, _map(box, [(0.44, 0.28), (0.56, 0.28)]), 1.3)
    can = _polyline_mask(size, _map(box, [(0.35, 0.4), (0.38, 0.72), (0.62, 0.72), (0.65, 0.4)]), 1.4)
    return _max(_max(lid, handle), can)


def _max(a, b):
    from PIL import ImageChops
    return ImageChops.lighter(a, b)


def glyph_mouse(size, box):
    l, t, r, b = box
    w, h = r - l, b - t
    cx = l + w / 2
    bw, bh = w * 0.42, h * 0.66
    outer = cv.rect_mask(size, (round(cx - bw / 2), round(t + h * 0.17), round(cx + bw / 2), round(t + h * 0.17 + bh)), 6)
    shell = cv.ring(outer, 2)
    split = _polyline_mask(size, [(cx, t + h * 0.2), (cx, t + h * 0.42)], 1.4)
    seam = _polyline_mask(size, [(cx - bw / 2 + 1, t + h * 0.44), (cx + bw / 2 - 1, t + h * 0.44)], 1.2)
    return _max(_max(shell, split), seam)


def glyph_gauge(size, box):
    l, t, r, b = box
    w, h = r - l, b - t
    cx, cy = l + w / 2, t + h * 0.64
    rad = min(w, h) * 0.34
    pts = [(cx + rad * math.cos(math.radians(a)), cy - rad * math.sin(math.radians(a))) for a in range(200, -21, -10)]
    arc = _polyline_mask(size, pts, 1.7)
    ang = math.radians(50)
    needle = _polyline_mask(size, [(cx, cy), (cx + rad * 0.8 * math.cos(ang), cy - rad * 0.8 * math.sin(ang))], 1.8)
    hub = cv.ellipse_mask(size, (cx - 2, cy - 2, cx + 2, cy + 2))
    return _max(_max(arc, needle), hub)


def glyph_light(size, box):
    l, t, r, b = box
    w, h = r - l, b - t
    cx, cy = l + w / 2, t + h / 2
    core = cv.ellipse_mask(size, (cx - w * 0.13, cy - h * 0.15, cx + w * 0.13, cy + h * 0.11))
    acc = core
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        r0, r1 = min(w, h) * 0.22, min(w, h) * 0.34
        ray = _polyline_mask(size, [(cx + r0 * math.cos(a), cy - 2 - r0 * math.sin(a)),
                                    (cx + r1 * math.cos(a), cy - 2 - r1 * math.sin(a))], 1.5)
        acc = _max(acc, ray)
    return acc


def glyph_macro(size, box):
    l, t, r, b = box
    w, h = r - l, b - t
    cap = cv.rect_mask(size, (round(l + w * 0.22), round(t + h * 0.2), round(l + w * 0.78), round(t + h * 0.78)), 3)
    shell = cv.ring(cap, 2)
    letter = cv.text_mask(size, (l + w / 2, t + h * 0.49), "M", max(8, round(h * 0.3)), bold=True, anchor="mm")
    return _max(shell, letter)


def glyph_arrow(direction):
    def glyph(size, box):
        l, t, r, b = box
        w, h = r - l, b - t
        if direction == "up":
            pts = [(l + w * 0.3, t + h * 0.66), (l + w * 0.5, t + h * 0.3), (l + w * 0.7, t + h * 0.66)]
        else:
            pts = [(l + w * 0.3, t + h * 0.34), (l + w * 0.5, t + h * 0.7), (l + w * 0.7, t + h * 0.34)]
        return cv.polygon_mask(size, pts)
    return glyph


def glyph_text(s, fsize, bold=True):
    def glyph(size, box):
        return cv.text_mask(size, cv.centre(box), s, fsize, bold=bold, anchor="mm")
    return glyph
