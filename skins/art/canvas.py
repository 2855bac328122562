"""Drawing primitives of the skin: palette, surfaces, anti-aliased shapes, glows, glyph text.

Every picture is built on plain RGB images; shapes are drawn on supersampled masks and
pasted, so edges are smooth while the fills keep exact colours where that matters.
"""
import random

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor of shape masks

# Every picture is drawn in the pixels of a 96-DPI display; SCALE is how many pixels of the
# picture being rendered make one of those (1, or 2 for the 200 % set). Primitives take
# 96-DPI coordinates, sizes, radii and widths and draw them at SCALE; dims(img) is an image's
# size in 96-DPI pixels.
SCALE = 1


class at_scale:
    """with at_scale(2): renders everything inside at 200 %."""

    def __init__(self, factor):
        self.factor = factor

    def __enter__(self):
        global SCALE
        self.previous, SCALE = SCALE, self.factor

    def __exit__(self, *exc):
        global SCALE
        SCALE = self.previous


def px(v):
    """A 96-DPI length in picture pixels."""
    return v * SCALE


def phys(size):
    """A 96-DPI size in picture pixels."""
    return (size[0] * SCALE, size[1] * SCALE)


def dims(img):
    """An image's size in 96-DPI pixels."""
    return (img.size[0] // SCALE, img.size[1] // SCALE)


def image(mode, size, color=0):
    """A new image of a 96-DPI size."""
    return Image.new(mode, phys(size), color)


def put(img, piece, xy, mask=None):
    """Pastes piece at a 96-DPI place."""
    img.paste(piece, (xy[0] * SCALE, xy[1] * SCALE), mask)


def cut(img, box):
    """The part of img inside a 96-DPI box."""
    return img.crop(tuple(v * SCALE for v in box))


def blur(radius):
    return ImageFilter.GaussianBlur(radius * SCALE)


def fill_rect(img, box, color):
    """A hard-edged rectangle in one exact colour."""
    l, t, r, b = box
    ImageDraw.Draw(img).rectangle((l * SCALE, t * SCALE, r * SCALE - 1, b * SCALE - 1), fill=color)


# Palette: the colours the programs themselves use, and a few steps between them.
INK = (6, 6, 6)            # name box, deepest surface
BLACK = (0, 0, 0)
FIELD = (15, 15, 15)       # edit boxes
SURFACE = (13, 15, 17)
PANEL = (18, 21, 24)
RAISED = (27, 31, 35)
EDGE_DIM = (33, 39, 44)
EDGE = (46, 55, 62)
TEXT = (83, 97, 103)       # grey-blue text
TEXT_LIGHT = (126, 140, 148)
ACCENT = (21, 139, 185)
ACCENT_DEEP = (10, 78, 108)
ACCENT_BRIGHT = (92, 205, 240)
WHITE = (255, 255, 255)

FONT_DIR = "/usr/share/fonts/truetype/dejavu/"
_font_cache = {}


def font(size, bold=False, condensed=True):
    name = "DejaVuSans"
    if condensed:
        name += "Condensed"
    name += "-Bold.ttf" if bold else ".ttf"
    size = size * SCALE
    key = (name, size)
    if key not in _font_cache:
        _font_cache[key] = ImageFont.truetype(FONT_DIR + name, size)
    return _font_cache[key]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def new(size, color=SURFACE):
    return image("RGB", size, color)


# ---------------------------------------------------------------- masks

def _ss_mask(size, draw_fn):
    s = SS * SCALE
    big = Image.new("L", (size[0] * s, size[1] * s), 0)
    draw_fn(ImageDraw.Draw(big), s)
    return big.resize(phys(size), Image.LANCZOS)


def rect_mask(size, box, radius=0):
    """Mask of a rectangle (left, top, right, bottom; right and bottom exclusive)."""
    l, t, r, b = box

    def draw(d, s):
        d.rounded_rectangle((l * s, t * s, r * s - 1, b * s - 1), radius=radius * s, fill=255)
    return _ss_mask(size, draw)


def ellipse_mask(size, box):
    l, t, r, b = box
    return _ss_mask(size, lambda d, s: d.ellipse((l * s, t * s, r * s - 1, b * s - 1), fill=255))


def polygon_mask(size, points):
    return _ss_mask(size, lambda d, s: d.polygon([(x * s, y * s) for x, y in points], fill=255))


def hard_rect_mask(size, box):
    m = image("L", size, 0)
    fill_rect(m, box, 255)
    return m


def hard_polygon_mask(size, points):
    m = image("L", size, 0)
    ImageDraw.Draw(m).polygon([(x * SCALE, y * SCALE) for x, y in points], fill=255)
    return m


def erode(mask, px):
    """Shrinks a mask by about px pixels on every side."""
    if px <= 0:
        return mask
    px *= SCALE
    # pad with empty pixels, so that a shape touching the image's border shrinks there too
    padded = Image.new("L", (mask.width + 2 * px, mask.height + 2 * px), 0)
    padded.paste(mask, (px, px))
    return padded.filter(ImageFilter.MinFilter(2 * px + 1)).crop((px, px, px + mask.width, px + mask.height))


def ring(mask, width):
    """The outer band of a mask, width pixels wide."""
    return ImageChops.subtract(mask, erode(mask, width))


def scale_mask(mask, factor):
    return mask.point(lambda v: min(255, round(v * factor)))


def paste(img, color_or_image, mask, opacity=1.0):
    if opacity < 1.0:
        mask = scale_mask(mask, opacity)
    if isinstance(color_or_image, tuple):
        img.paste(color_or_image, (0, 0), mask)
    else:
        img.paste(color_or_image, (0, 0), mask)


# ---------------------------------------------------------------- fills

def vgradient(size, box, top, bottom):
    """A full-size image holding a vertical gradient over box (elsewhere the bottom colour)."""
    l, t, r, b = box
    img = image("RGB", size, bottom)
    l, t, r, b = l * SCALE, t * SCALE, r * SCALE, b * SCALE
    h = max(1, b - t)
    d = ImageDraw.Draw(img)
    for y in range(h):
        d.line((l, t + y, r - 1, t + y), fill=mix(top, bottom, y / max(1, h - 1)))
    return img


def hgradient(size, box, left, right):
    l, t, r, b = box
    img = image("RGB", size, right)
    l, t, r, b = l * SCALE, t * SCALE, r * SCALE, b * SCALE
    w = max(1, r - l)
    d = ImageDraw.Draw(img)
    for x in range(w):
        d.line((l + x, t, l + x, b - 1), fill=mix(left, right, x / max(1, w - 1)))
    return img


def fill_gradient(img, mask, box, top, bottom):
    img.paste(vgradient(dims(img), box, top, bottom), (0, 0), mask)


def glow(img, mask, color, radius, strength=1.0, clip=None):
    """Soft light around and inside a shape: the shape's mask blurred, in color."""
    blurred = mask.filter(blur(radius))
    blurred = scale_mask(blurred, strength)
    if clip is not None:
        blurred = ImageChops.multiply(blurred, clip)
    img.paste(color, (0, 0), blurred)


# ---------------------------------------------------------------- surfaces

def brushed(size, base, seed, amount=7, streak=48):
    """Brushed metal: fine horizontal streaks of noise around a base colour."""
    w, h = phys(size)
    size = (w, h)
    streak *= SCALE
    rng = random.Random(seed)
    sw = max(2, w // streak)
    noise = Image.frombytes("L", (sw, h), rng.randbytes(sw * h))
    noise = noise.resize((w, h), Image.BICUBIC)
    fine = Image.frombytes("L", (w, h), rng.randbytes(w * h)).filter(ImageFilter.BoxBlur(0.6 * SCALE))
    noise = ImageChops.blend(noise, fine, 0.35)
    lo = tuple(max(0, c - amount) for c in base)
    hi = tuple(min(255, c + amount) for c in base)
    return Image.composite(Image.new("RGB", size, hi), Image.new("RGB", size, lo), noise)


def carbon(size, base, seed=0, contrast=6):
    """Carbon weave: a 2x2 twill of tiny slanted cells."""
    cell = 6 * SCALE
    tile = Image.new("RGB", (cell * 2, cell * 2), base)
    d = ImageDraw.Draw(tile)
    hi = tuple(min(255, c + contrast) for c in base)
    lo = tuple(max(0, c - contrast // 2) for c in base)
    for (x, y, horizontal) in ((0, 0, True), (cell, cell, True), (cell, 0, False), (0, cell, False)):
        for i in range(cell):
            t = i / (cell - 1)
            col = mix(hi, lo, t)
            if horizontal:
                d.line((x, y + i, x + cell - 1, y + i), fill=col)
            else:
                d.line((x + i, y, x + i, y + cell - 1), fill=col)
    grain = brushed(size, (128, 128, 128), seed, amount=3)
    size = phys(size)
    img = Image.new("RGB", size)
    for y in range(0, size[1], tile.size[1]):
        for x in range(0, size[0], tile.size[0]):
            img.paste(tile, (x, y))
    return ImageChops.add(ImageChops.subtract(img, Image.new("RGB", size, (2, 2, 2))),
                          ImageChops.subtract(grain, Image.new("RGB", size, (126, 126, 126))))


def vignette(img, box, strength=0.55):
    """Darkens towards the edges of box, keeping the centre."""
    l, t, r, b = (v * SCALE for v in box)
    w, h = r - l, b - t
    g = Image.radial_gradient("L").resize((w, h), Image.BICUBIC)
    g = g.point(lambda v: round(max(0, v - 120) * strength * 255 / 135))
    full = Image.new("L", img.size, 0)
    full.paste(g, (l, t))
    img.paste((0, 0, 0), (0, 0), full)


# ---------------------------------------------------------------- lines and text

def hline_glow(img, x0, x1, y, color, fade=0.25, width=1, glow_radius=2.5):
    """A thin line bright in the middle, fading towards its ends, with a soft halo."""
    m = Image.new("L", img.size, 0)
    d = ImageDraw.Draw(m)
    x0, x1, y, width = x0 * SCALE, x1 * SCALE, y * SCALE, width * SCALE
    n = x1 - x0
    for i in range(n):
        t = i / max(1, n - 1)
        edge = min(t, 1 - t) / fade
        v = round(255 * min(1.0, edge))
        d.line((x0 + i, y, x0 + i, y + width - 1), fill=v)
    glow(img, m, color, glow_radius, 0.6)
    img.paste(color, (0, 0), m)


def frame(img, box, color, radius=0, width=1):
    l, t, r, b = box
    m = rect_mask(dims(img), box, radius)
    img.paste(color, (0, 0), ring(m, width))


def text(img, xy, s, color, size=11, bold=False, anchor="la", condensed=True):
    d = ImageDraw.Draw(img)
    d.text((xy[0] * SCALE, xy[1] * SCALE), s, fill=color, font=font(size, bold, condensed), anchor=anchor)


def text_mask(size, xy, s, fsize, bold=False, anchor="la", condensed=True):
    m = image("L", size, 0)
    ImageDraw.Draw(m).text((xy[0] * SCALE, xy[1] * SCALE), s, fill=255, font=font(fsize, bold, condensed),
                           anchor=anchor)
    return m


def centre(box):
    l, t, r, b = box
    return ((l + r) / 2, (t + b) / 2)
