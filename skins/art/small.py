"""Small pictures: menu items, macro row icons, slider thumb, icons, cursors, the shutter."""
import math
import random
import struct
import wave

from PIL import Image, ImageChops, ImageFilter

from . import canvas as cv
from . import styles as st
from .canvas import ACCENT, ACCENT_BRIGHT, ACCENT_DEEP, EDGE, EDGE_DIM, TEXT, WHITE

# ---------------------------------------------------------------- skinned menu items

MENU_ITEM = (180, 26)


def menu_item(look, has_sub):
    w, h = MENU_ITEM
    img = cv.brushed(MENU_ITEM, (16, 18, 21), seed=5, amount=3)
    cv.paste(img, (8, 9, 11), cv.rect_mask(cv.dims(img), (0, h - 1, w, h)))
    if look == "hover":
        plate = cv.rect_mask(cv.dims(img), (1, 1, w - 1, h - 1), 2)
        cv.fill_gradient(img, plate, (0, 0, w, h), (20, 46, 57), (12, 24, 29))
        cv.paste(img, cv.mix(ACCENT, EDGE, 0.2), cv.ring(plate, 1))
        cv.paste(img, ACCENT_BRIGHT, cv.rect_mask(cv.dims(img), (1, 3, 3, h - 3)))
    elif look == "pressed":
        plate = cv.rect_mask(cv.dims(img), (1, 1, w - 1, h - 1), 2)
        cv.fill_gradient(img, plate, (0, 0, w, h), cv.mix(ACCENT, ACCENT_BRIGHT, 0.15), cv.mix(ACCENT, ACCENT_DEEP, 0.45))
        cv.paste(img, ACCENT_BRIGHT, cv.ring(plate, 1))
        cv.paste(img, WHITE, cv.rect_mask(cv.dims(img), (1, 3, 3, h - 3)))
    else:
        cv.paste(img, ACCENT_DEEP, cv.rect_mask(cv.dims(img), (1, 8, 2, h - 8)))
    if has_sub:
        color = {"normal": TEXT, "hover": ACCENT_BRIGHT, "pressed": WHITE}[look]
        arrow = cv.polygon_mask(cv.dims(img), [(w - 14, h / 2 - 4), (w - 9, h / 2), (w - 14, h / 2 + 4)])
        cv.paste(img, color, arrow)
    return img


MENU_FILES = {
    "MenuNor.BMP": ("normal", False), "MenuOver.BMP": ("hover", False), "MenuDown.BMP": ("pressed", False),
    "MenuNorHaveSub.BMP": ("normal", True), "MenuOverHaveSub.BMP": ("hover", True),
    "MenuDownHaveSub.BMP": ("pressed", True),
}

# ---------------------------------------------------------------- macro editor row icons


def _rgba_glyph(size, draw_mask, color):
    m = draw_mask(size)
    img = cv.image("RGBA", size, color + (0,))
    img.putalpha(m)
    return img


def row_icon(kind, selected):
    size = (16, 16)
    color = ACCENT_BRIGHT if selected else (96, 112, 120)

    def mask(sz):
        if kind == "up":
            head = cv.polygon_mask(sz, [(8, 2), (13.5, 8), (10, 8), (10, 13.5), (6, 13.5), (6, 8), (2.5, 8)])
            return head
        if kind == "down":
            return cv.polygon_mask(sz, [(8, 14), (13.5, 8), (10, 8), (10, 2.5), (6, 2.5), (6, 8), (2.5, 8)])
        ring = cv.ring(cv.ellipse_mask(sz, (1.5, 1.5, 14.5, 14.5)), 2)
        hands = st.polyline(sz, [(8, 4.6), (8, 8.3), (11, 9.8)], 1.5)
        return ImageChops.lighter(ring, hands)
    return _rgba_glyph(size, mask, color)


ROW_ICON_FILES = {
    "up_normal.png": ("up", False), "up_select.png": ("up", True),
    "down_normal.png": ("down", False), "down_select.png": ("down", True),
    "delay_normal.png": ("delay", False), "delay_select.png": ("delay", True),
}

# ---------------------------------------------------------------- slider thumb

THUMB = (11, 15)


def slider_thumb():
    """An opaque capsule with a cyan core; fully transparent around it. No pixel of the
    capsule is pure black, since the slider cuts its window shape at black."""
    w, h = THUMB
    img = cv.image("RGBA", THUMB, (0, 0, 0, 0))
    body = cv.rect_mask(THUMB, (0, 0, w, h), 3).point(lambda v: 255 if v >= 110 else 0)
    face = cv.image("RGBA", THUMB)
    grad = cv.vgradient(THUMB, (0, 0, w, h), (150, 164, 172), (58, 66, 72)).convert("RGBA")
    face.paste(grad)
    cv.fill_rect(face, (5, 3, 6, h - 3), ACCENT_BRIGHT + (255,))
    for x, y in ((4, 3), (6, 3), (4, h - 4), (6, h - 4)):
        cv.fill_rect(face, (x, y, x + 1, y + 1), ACCENT + (255,))
    img.paste(face, (0, 0), body)
    for r, g, b, a in img.getdata():
        if a not in (0, 255) or (a == 255 and (r, g, b) == (0, 0, 0)):
            raise SystemExit("slider thumb: every pixel must be clear or opaque, and none opaque black")
    return img

# ---------------------------------------------------------------- icons


def _plate(size):
    s = size
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    r = max(2, s // 6)
    m = cv.rect_mask((s, s), (0, 0, s, s), r)
    grad = cv.vgradient((s, s), (0, 0, s, s), (34, 40, 46), (8, 9, 11)).convert("RGBA")
    img.paste(grad, (0, 0), m)
    edge = cv.ring(m, 1 if s < 40 else max(1, s // 32))
    img.paste(ACCENT + (255,), (0, 0), edge)
    return img, m


def app_icon(size):
    """The configurator: a mouse seen from above on a dark plate, its wheel lit cyan."""
    img, plate = _plate(size)
    s = size
    bw, bh = s * 0.46, s * 0.7
    body_box = (s / 2 - bw / 2, s * 0.15, s / 2 + bw / 2, s * 0.15 + bh)
    body = cv.ellipse_mask((s, s), body_box)
    shell = cv.vgradient((s, s), (0, 0, s, s), (214, 222, 228), (120, 132, 140)).convert("RGBA")
    img.paste(shell, (0, 0), body)
    seam_y = s * 0.15 + bh * 0.42
    line_w = max(1.0, s / 32)
    seams = ImageChops.lighter(st.polyline((s, s), [(s / 2, s * 0.17), (s / 2, seam_y)], line_w),
                               st.polyline((s, s), [(body_box[0], seam_y), (body_box[2], seam_y)], line_w))
    img.paste((20, 24, 28, 255), (0, 0), ImageChops.multiply(seams, body))
    wheel = cv.rect_mask((s, s), (s / 2 - s * 0.05, s * 0.24, s / 2 + s * 0.05, s * 0.24 + s * 0.16), max(1, s // 24))
    img.paste(ACCENT_BRIGHT + (255,), (0, 0), wheel)
    return img


def capture_icon(size):
    """The capture tool: crop brackets around a cyan lens on the same plate."""
    img, plate = _plate(size)
    s = size
    w = max(1.2, s / 14)
    a, b = s * 0.2, s * 0.8
    arm = s * 0.2
    for pts in ([(a, a + arm), (a, a), (a + arm, a)], [(b - arm, a), (b, a), (b, a + arm)],
                [(a, b - arm), (a, b), (a + arm, b)], [(b - arm, b), (b, b), (b, b - arm)]):
        img.paste((214, 222, 228, 255), (0, 0), st.polyline((s, s), pts, w))
    lens = cv.ellipse_mask((s, s), (s * 0.36, s * 0.36, s * 0.64, s * 0.64))
    img.paste(ACCENT_BRIGHT + (255,), (0, 0), lens)
    img.paste((10, 30, 40, 255), (0, 0), cv.ellipse_mask((s, s), (s * 0.44, s * 0.44, s * 0.56, s * 0.56)))
    return img


def tray_icon(kind, size):
    """Tray menu icons, drawn for the menu's light background: dark glyph, cyan accent."""
    s = size
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    dark = (34, 42, 50, 255)
    w = max(1.4, s / 9)
    if kind == "exit":
        pts = [(s / 2 + s * 0.34 * math.cos(math.radians(a)), s / 2 + s * 0.04 - s * 0.34 * math.sin(math.radians(a)))
               for a in range(60, 481, 10) if not (60 < a % 360 < 120)]
        arc = st.polyline((s, s), pts, w)
        img.paste(dark, (0, 0), arc)
        img.paste(ACCENT_DEEP + (255,), (0, 0), st.polyline((s, s), [(s / 2, s * 0.1), (s / 2, s * 0.5)], w))
    else:
        # settings: three slider tracks with their knobs
        for k, (y, knob) in enumerate(((0.25, 0.66), (0.5, 0.34), (0.75, 0.56))):
            img.paste(dark, (0, 0), st.polyline((s, s), [(s * 0.12, s * y), (s * 0.88, s * y)], max(1.0, s / 16)))
            r = s * 0.1
            cx, cy = s * knob, s * y
            img.paste(dark, (0, 0), cv.ellipse_mask((s, s), (cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1)))
            img.paste(ACCENT + (255,), (0, 0), cv.ellipse_mask((s, s), (cx - r, cy - r, cx + r, cy + r)))
    return img


def save_ico(path, draw, sizes):
    images = [draw(s) for s in sizes]
    images[-1].save(path, format="ICO", sizes=[(s, s) for s in sizes],
                    append_images=images[:-1], bitmap_format="bmp")

# ---------------------------------------------------------------- cursors


def cursor_hand():
    """Pointing hand for window picking; hot spot (6, 0) at the fingertip."""
    s = 32
    outline = [(4.6, 1.2), (6, 0), (7.4, 0.3), (8.6, 1.5), (8.6, 9.6), (9.4, 8.9), (10.6, 8.9), (11.6, 10),
               (12.3, 9.3), (13.5, 9.2), (14.5, 10.2), (15.2, 9.8), (16.4, 9.8), (17.5, 10.8), (18.2, 14),
               (17.7, 18), (16.2, 21), (16, 23.5), (8.2, 23.5), (7.8, 21.2), (5.2, 18.2), (2, 14.6), (1.6, 13),
               (2.6, 11.8), (3.8, 12), (4.6, 13.4)]
    return _cursor_image(s, outline, [[(11.6, 11.5), (11.6, 15)], [(14.5, 11.6), (14.5, 15)]])


def cursor_arrow():
    """Arrow with a crop mark for region picking; hot spot (1, 1) at the tip."""
    s = 32
    outline = [(1, 1), (1, 17), (5, 13.5), (8, 20), (10.5, 19), (7.6, 12.6), (12.5, 12.5)]
    img = _cursor_image(s, outline, [])
    mark = Image.new("L", (s, s), 0)
    for pts in ([(16, 20), (16, 16), (20, 16)], [(26, 16), (30, 16), (30, 20)], [(16, 26), (16, 30), (20, 30)],
                [(26, 30), (30, 30), (30, 26)]):
        mark = ImageChops.lighter(mark, st.polyline((s, s), pts, 1.2))
    halo = mark.filter(ImageFilter.MaxFilter(3))
    img.paste((0, 0, 0, 255), (0, 0), halo)
    img.paste(ACCENT_BRIGHT + (255,), (0, 0), mark)
    return img


def _cursor_image(s, outline, lines):
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    body = cv.polygon_mask((s, s), outline)
    big = body.filter(ImageFilter.MaxFilter(3))
    img.paste((255, 255, 255, 255), (0, 0), big)
    inner = cv.erode(big, 1)
    img.paste((24, 28, 32, 255), (0, 0), inner)
    edge = ImageChops.subtract(inner, cv.erode(inner, 1))
    img.paste(ACCENT + (255,), (0, 0), edge)
    for pts in lines:
        img.paste((70, 80, 90, 255), (0, 0), ImageChops.multiply(st.polyline((s, s), pts, 0.8), cv.erode(inner, 1)))
    return img


def save_cur(path, img, hotspot):
    """Writes a one-image .cur: 32-bit BGRA colour with an AND mask from the alpha."""
    w, h = img.size
    px = img.load()
    xor = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            xor += bytes((b, g, r, a))
    row = ((w + 31) // 32) * 4
    andmask = bytearray()
    for y in range(h - 1, -1, -1):
        bits = bytearray(row)
        for x in range(w):
            if px[x, y][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        andmask += bits
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, len(xor) + len(andmask), 0, 0, 0, 0)
    data = header + xor + andmask
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 2, 1))
        f.write(struct.pack("<BBBBHHII", w, h, 0, 0, hotspot[0], hotspot[1], len(data), 6 + 16))
        f.write(data)

# ---------------------------------------------------------------- capture sound

SOUND_RATE = 44100
SOUND_FRAMES = 104896 // 4   # 16-bit stereo frames holding 104,896 bytes of samples


def save_shutter(path):
    """A camera shutter: a sharp first click, a short mechanical whirr, the closing click."""
    rng = random.Random(4002)
    left, right = [], []
    smooth = 0.0
    for i in range(SOUND_FRAMES):
        t = i / SOUND_RATE
        noise = rng.uniform(-1.0, 1.0)
        smooth = 0.55 * smooth + 0.45 * noise
        v = 0.0
        for start, strength, decay, tone in ((0.004, 1.0, 55.0, 2100.0), (0.118, 0.75, 70.0, 1650.0)):
            if t >= start:
                dt = t - start
                env = math.exp(-dt * decay)
                v += strength * env * (0.75 * noise + 0.35 * math.sin(2 * math.pi * tone * dt))
        if 0.02 <= t < 0.11:
            v += 0.12 * smooth * math.sin(math.pi * (t - 0.02) / 0.09)
        if t > 0.45:
            v *= max(0.0, 1.0 - (t - 0.45) / (SOUND_FRAMES / SOUND_RATE - 0.45))
        v = max(-1.0, min(1.0, v * 0.7))
        left.append(round(v * 32000))
        right.append(round(v * 0.92 * 32000))
    frames = bytearray()
    for a, b in zip(left, right):
        frames += struct.pack("<hh", a, b)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SOUND_RATE)
        w.writeframes(bytes(frames))
