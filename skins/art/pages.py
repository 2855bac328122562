"""The four pages of the main window: mouse (822 x 342), performance (822 x 342), lighting
(822 x 342) and macros (820 x 450). Each sits on the main window's own surface."""
import colorsys
import math

from PIL import ImageChops, ImageDraw

from . import canvas as cv
from . import styles as st
from .canvas import ACCENT, ACCENT_BRIGHT, ACCENT_DEEP, EDGE, EDGE_DIM, TEXT, WHITE
from .main_window import corner_marks, page_surface
from .window import Control, Window

PAGE = (822, 342)


def panel(img, box, radius=5, marks=True):
    """A section panel: slightly raised brushed plate with a thin edge and corner brackets."""
    l, t, r, b = box
    m = cv.rect_mask(cv.dims(img), box, radius)
    plate = cv.image("RGB", cv.dims(img))
    cv.put(plate, cv.brushed((r - l, b - t), (17, 20, 23), seed=l * 7 + t, amount=4), (l, t))
    img.paste(plate, (0, 0), m)
    cv.paste(img, (31, 37, 42), cv.ring(m, 1))
    cv.paste(img, (44, 52, 58), cv.rect_mask(cv.dims(img), (l + radius, t, r - radius, t + 1)), 0.8)
    if marks:
        corner_marks(img, box, cv.mix(ACCENT, EDGE, 0.25), 7)


def groove(img, x0, x1, y, tint=None):
    """A slider track: a 3-pixel dark groove with a lit lower lip."""
    cv.paste(img, (0, 0, 0), cv.rect_mask(cv.dims(img), (x0, y - 1, x1, y + 2), 1))
    cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (x0, y + 2, x1, y + 3), 1), 0.8)
    if tint is not None:
        grad = cv.hgradient(cv.dims(img), (x0 + 1, y, x1 - 1, y + 1), (20, 24, 28), tint)
        img.paste(grad, (0, 0), cv.rect_mask(cv.dims(img), (x0 + 1, y, x1 - 1, y + 1)))


def page_base(img):
    img.paste(page_surface((0, 96, 822, 438)))


# ---------------------------------------------------------------- mouse page

MOUSE_ORIGIN = (412.5, 158.0)     # the wheel's front end, where the wheel-up marker sits
BACK = (math.cos(math.radians(-30)), math.sin(math.radians(-30)))
LEFT = (-BACK[1], BACK[0])


def _uv(u, v):
    ox, oy = MOUSE_ORIGIN
    return (ox + u * BACK[0] + v * LEFT[0], oy + u * BACK[1] + v * LEFT[1])


def _smooth(points, steps=8):
    """Catmull-Rom through (u, v) points."""
    out = []
    n = len(points)
    for i in range(n - 1):
        p0 = points[max(0, i - 1)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(n - 1, i + 2)]
        for s in range(steps):
            t = s / steps
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * ((2 * p1[k]) + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2
                                    + (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3) for k in range(2)))
    out.append(points[-1])
    return out


LEFT_SIDE = [(-78, 8), (-72, 40), (-58, 60), (-20, 72), (40, 84), (90, 104), (135, 114), (180, 110), (212, 88), (230, 52), (236, 18)]
RIGHT_SIDE = [(236, 18), (236, -6), (226, -30), (205, -48), (165, -62), (110, -70), (40, -70), (-20, -66), (-58, -54), (-72, -30), (-78, 8)]


def _shape(uv_points):
    return [_uv(u, v) for u, v in uv_points]


def _outline():
    return _shape(_smooth(LEFT_SIDE) + _smooth(RIGHT_SIDE)[1:])


def draw_mouse(img):
    size = cv.dims(img)
    body = cv.polygon_mask(size, _outline())
    # shadow on the page
    shadow = body.filter(cv.blur(9))
    sh = cv.image("L", size, 0)
    cv.put(sh, shadow, (6, 9))
    cv.paste(img, (0, 0, 0), sh, 0.85)
    # rim light: the body's edge glows faintly cyan
    cv.glow(img, cv.ring(body, 2), ACCENT, 6, 0.55)
    # body: dark gunmetal, lighter along the spine
    cv.paste(img, (22, 25, 29), body)
    spine = cv.polygon_mask(size, _shape([(-70, -6), (30, -14), (150, -18), (235, -8), (240, 30), (150, 56), (30, 52), (-70, 34)]))
    spine = ImageChops.multiply(spine.filter(cv.blur(22)), body)
    cv.paste(img, (50, 57, 64), spine, 0.9)
    inner_shade = ImageChops.multiply(cv.ring(body, 10).filter(cv.blur(6)), body)
    cv.paste(img, (6, 7, 8), inner_shade, 0.8)
    # thumb rest: a darker rubber panel on the left flank, with grip lines
    grip = cv.polygon_mask(size, _shape(_smooth([(60, 80), (110, 96), (160, 100), (200, 92), (200, 106), (150, 113), (100, 108), (60, 92)])))
    grip = ImageChops.multiply(grip, body)
    cv.paste(img, (13, 15, 17), grip)
    for k in range(9):
        u = 78 + k * 13
        line = st.polyline(size, [_uv(u, 88 + k * 0.8), _uv(u + 6, 104)], 0.8)
        cv.paste(img, (30, 35, 40), ImageChops.multiply(line, grip))
    # seams: between the buttons, and between the buttons and the palm
    seam_w = 1.1
    for pts in ([(-76, 4), (-30, 2), (8, 1)], [(76, 2), (95, 1)],
                _smooth([(-26, 72), (30, 70), (92, 52), (104, 24), (108, 0), (104, -26), (92, -54), (40, -70), (-10, -67)])):
        line = st.polyline(size, [_uv(u, v) for u, v in pts], seam_w)
        cv.paste(img, (3, 4, 5), ImageChops.multiply(line, body))
        hl = st.polyline(size, [(x + 0.8, y + 0.8) for x, y in (_uv(u, v) for u, v in pts)], 0.6)
        cv.paste(img, (58, 66, 72), ImageChops.multiply(hl, body), 0.5)
    # side buttons on the thumb side
    for u0, u1 in ((80, 120), (152, 194)):
        pad = cv.polygon_mask(size, _shape(_smooth([(u0, 95), ((u0 + u1) / 2, 101), (u1, 102), (u1, 110), ((u0 + u1) / 2, 112), (u0, 106)], 4)))
        pad = ImageChops.multiply(pad, body)
        cv.paste(img, (44, 50, 56), pad)
        cv.paste(img, (4, 5, 6), cv.ring(pad, 1))
        cv.paste(img, (70, 80, 88), ImageChops.multiply(cv.ring(pad, 1), cv.erode(body, 3)), 0.6)
    # the wheel in its slot
    slot = cv.polygon_mask(size, _shape(_smooth([(8, -11), (40, -12), (74, -11), (78, 0), (74, 11), (40, 12), (8, 11), (4, 0)], 4)))
    cv.paste(img, (2, 2, 3), slot)
    wheel = cv.polygon_mask(size, _shape(_smooth([(14, -6), (40, -7), (68, -6), (71, 0), (68, 6), (40, 7), (14, 6), (11, 0)], 4)))
    cv.paste(img, (40, 46, 52), wheel)
    for k in range(12):
        u = 16 + k * 4.6
        rib = st.polyline(size, [_uv(u, -5.5), _uv(u, 5.5)], 0.9)
        cv.paste(img, (14, 16, 18), ImageChops.multiply(rib, wheel))
    cv.glow(img, ImageChops.multiply(cv.ring(wheel, 1), wheel), ACCENT, 1.2, 0.7)
    # light strips along both flanks and the logo on the palm
    for side in (LEFT_SIDE[4:9], RIGHT_SIDE[2:7]):
        pts = [(u, v * 0.94) for u, v in _smooth(side)]
        strip = st.polyline(size, _shape(pts), 1.3)
        strip = ImageChops.multiply(strip, body)
        cv.glow(img, strip, ACCENT, 3, 1.2)
        cv.paste(img, ACCENT_BRIGHT, strip, 0.85)
    logo = cv.polygon_mask(size, _shape([(158, -10), (140, 0), (158, 10), (152, 0)]))
    logo2 = cv.polygon_mask(size, _shape([(172, -10), (154, 0), (172, 10), (166, 0)]))
    for m in (logo, logo2):
        cv.glow(img, m, ACCENT, 2.5, 1.2)
        cv.paste(img, ACCENT_BRIGHT, m)
    # a rim of light on the very edge
    cv.paste(img, (58, 68, 76), cv.ring(body, 1), 0.7)


def marker(number):
    """A hotspot on the mouse drawing: a ring with the slot's number."""
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        s = min(w, h) - 6
        l, t = (w - s) / 2, (h - s) / 2
        box = (l, t, l + s, t + s)
        disc = cv.ellipse_mask(cv.dims(img), box)
        rim = cv.ring(disc, 2)
        label = cv.text_mask(cv.dims(img), (w / 2, h / 2 + 0.5), str(number), 10, bold=True, anchor="mm")
        if look == "normal":
            cv.paste(img, (6, 8, 10), disc, 0.85)
            cv.paste(img, cv.mix(ACCENT, EDGE, 0.35), rim)
            cv.paste(img, TEXT, label)
        elif look == "hover":
            cv.glow(img, rim, ACCENT, 2.5, 1.4)
            cv.paste(img, (8, 26, 34), cv.erode(disc, 2))
            cv.paste(img, ACCENT_BRIGHT, rim)
            cv.paste(img, WHITE, label)
        else:
            cv.glow(img, disc, ACCENT, 3, 1.3)
            cv.paste(img, ACCENT, disc)
            cv.paste(img, ACCENT_BRIGHT, rim)
            cv.paste(img, WHITE, label)
    return paint


def badge(img, box, number):
    """The slot number beside a function button, matching its marker."""
    l, t, r, b = box
    cx, cy = l - 14, (t + b) / 2
    disc = cv.ellipse_mask(cv.dims(img), (cx - 8, cy - 8, cx + 8, cy + 8))
    cv.paste(img, (8, 10, 12), disc)
    cv.paste(img, cv.mix(ACCENT, EDGE, 0.35), cv.ring(disc, 1))
    cv.text(img, (cx, cy + 0.5), str(number), TEXT, 9, bold=True, anchor="mm")


FUNCTION_BUTTONS = [(132, 57, 263, 82), (132, 87, 263, 112), (132, 115, 263, 141), (132, 156, 263, 182),
                    (132, 185, 263, 211), (132, 230, 263, 256), (132, 260, 263, 286)]
MARKERS = [(396, 187, 427, 218), (356, 143, 386, 171), (433, 122, 463, 152), (533, 179, 565, 214),
           (600, 149, 635, 180), (397, 143, 428, 173), (475, 105, 507, 131)]


def mouse_page():
    def background(img):
        page_base(img)
        panel(img, (94, 46, 280, 296))
        for y in (148, 220):
            cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (104, y, 270, y + 1)))
        for i, box in enumerate(FUNCTION_BUTTONS):
            badge(img, box, i + 1)
        draw_mouse(img)
    controls = [Control(f"function{i}", st.slot_bar(i + 1), box=b) for i, b in enumerate(FUNCTION_BUTTONS)]
    controls += [Control(f"marker{i}", marker(i + 1), box=b) for i, b in enumerate(MARKERS)]
    return Window("mouse_page", PAGE, background, controls)


# ---------------------------------------------------------------- performance page

DPI_BUTTONS = [(131, 124, 181, 139), (206, 124, 253, 139), (277, 124, 323, 139), (352, 124, 397, 139),
               (427, 124, 475, 139), (502, 124, 549, 139), (576, 124, 625, 139), (651, 124, 699, 139)]
DPI_VALUES = [250, 500, 1000, 1250, 1500, 2000, 2500, 3000]
RATE_BUTTONS = [(436, 252, 493, 273), (505, 252, 565, 273), (572, 252, 637, 273)]
RATE_TEXTS = ["125 Hz", "500 Hz", "1000 Hz"]


def performance_page():
    def background(img):
        page_base(img)
        panel(img, (112, 74, 718, 160))
        panel(img, (112, 210, 410, 302))
        panel(img, (420, 210, 718, 302))
        # a sensitivity scale above the DPI values: one bar per level, rising with it
        for i, (l, t, r, b) in enumerate(DPI_BUTTONS):
            cx = (l + r) // 2
            hgt = 3 + i * 1.4
            bar = cv.rect_mask(cv.dims(img), (cx - 2, round(118 - hgt), cx + 2, 118), 1)
            cv.paste(img, cv.mix(EDGE, ACCENT, 0.25 + i * 0.08), bar)
        cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (131, 119, 699, 120)))
        # pointer speed track: the thumb's bottom sits on the bar's bottom (y 266)
        groove(img, 148, 347, 258)
        for k in range(0, 20):
            x = round(148 + 5 + k * (347 - 148 - 10) / 19)
            tick = cv.rect_mask(cv.dims(img), (x, 262, x + 1, 264 if k % 5 else 265))
            cv.paste(img, EDGE, tick)
    controls = [Control(f"dpi{i}", st.segment(str(v), 10), box=b) for i, (b, v) in enumerate(zip(DPI_BUTTONS, DPI_VALUES))]
    controls += [Control(f"rate{i}", st.segment(s, 10), box=b) for i, (b, s) in enumerate(zip(RATE_BUTTONS, RATE_TEXTS))]
    controls.append(Control("precision", st.check(), box=(135, 271, 150, 286)))
    return Window("performance_page", PAGE, background, controls)


# ---------------------------------------------------------------- lighting page

SWATCH_COLOURS = [0x7E05FA, 0x0012FA, 0x0179F8, 0x00EDF9, 0x09F0C1, 0x00F927, 0x2AA418, 0x93E713,
                  0xDFE90D, 0xFAC101, 0xFA8E05, 0xF96F00, 0xF80024, 0xE3185A, 0xE21B7F, 0xE218C1,
                  0x54FAE6, 0x30B900, 0x7D63FA, 0x233BC4, 0x1603DE, 0xAD7A17, 0x12B900, 0xC05A4A,
                  0xEE4E6F, 0xB95401]
SWATCH_ROWS = [(62, 92), (95, 125), (127, 157), (158, 191)]
COLOUR_STRIP = (504, 162, 695, 178)


def colorref_rgb(value):
    return (value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF)


def swatch_boxes():
    boxes = []
    for k in range(26):
        row, col = divmod(k, 8)
        top, bottom = SWATCH_ROWS[row]
        left = 108 + 32 * col
        boxes.append((left, top, left + 33, bottom))
    return boxes


def swatch_chip(box):
    """The part of a swatch that holds its colour, in the swatch's own coordinates."""
    l, t, r, b = box
    return (4, 4, r - l - 4, b - t - 4)


def swatch(colour):
    rgb = colorref_rgb(colour)

    def paint(img, look, ctl):
        w, h = cv.dims(img)
        chip = swatch_chip(ctl.box)
        # the outer column on each side is shared with the neighbour: it stays background
        well = cv.rect_mask(cv.dims(img), (1, 1, w - 1, h - 1), 3)
        if look == "normal":
            cv.paste(img, (7, 8, 9), well)
            cv.paste(img, EDGE_DIM, cv.ring(well, 1))
        elif look == "hover":
            cv.paste(img, (8, 20, 26), well)
            cv.glow(img, cv.ring(well, 1), ACCENT, 1.5, 1.0, clip=well)
            cv.paste(img, ACCENT_BRIGHT, cv.ring(well, 1))
        else:
            cv.paste(img, ACCENT, well)
            cv.paste(img, WHITE, cv.ring(well, 1))
        l, t, r, b = chip
        cv.fill_rect(img, (l, t, r, b), rgb)
        if look == "pressed":
            corner = cv.polygon_mask(cv.dims(img), [(r - 9, b), (r, b - 9), (r, b)])
            cv.paste(img, WHITE, corner)
    return paint


def hue_strip(img):
    """A full hue sweep at full saturation and value; every pixel is a colour a click picks."""
    l, t, r, b = (v * cv.SCALE for v in COLOUR_STRIP)
    d = ImageDraw.Draw(img)
    w = r - l
    for x in range(w):
        rr, gg, bb = colorsys.hsv_to_rgb(x / (w - 1) * (359 / 360) if w > 1 else 0, 1.0, 1.0)
        d.line((l + x, t, l + x, b - 1), fill=(round(rr * 255), round(gg * 255), round(bb * 255)))


def lighting_page():
    def background(img):
        page_base(img)
        panel(img, (84, 20, 714, 200))
        panel(img, (128, 224, 702, 316))
        cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (410, 30, 411, 190)))
        # custom colour: its button's well, channel letters and tinted tracks, the value wells
        st.recess(img, (445, 77, 472, 104), (4, 4, 5), 3)
        for (top, letter, tint) in ((73, "R", (210, 40, 40)), (101, "G", (40, 190, 70)), (129, "B", (40, 110, 230))):
            cv.text(img, (487, top + 7.5), letter, TEXT, 10, bold=True, anchor="mm")
            groove(img, 500, 657, top + 7, tint)
            st.recess(img, (670, top, 695, top + 15), (10, 12, 14), 2)
        # the colour strip, framed just outside its rectangle
        l, t, r, b = COLOUR_STRIP
        frame_box = (l - 2, t - 2, r + 2, b + 2)
        cv.paste(img, (0, 0, 0), cv.rect_mask(cv.dims(img), frame_box, 2))
        cv.paste(img, EDGE, cv.ring(cv.rect_mask(cv.dims(img), frame_box, 2), 1))
        hue_strip(img)
        # brightness and speed value wells
        for box in ((323, 256, 344, 272), (638, 256, 657, 272)):
            st.recess(img, box, (10, 12, 14), 2)
    boxes = swatch_boxes()
    controls = [Control(f"swatch{k}", swatch(SWATCH_COLOURS[k]), box=boxes[k]) for k in range(26)]
    controls += [
        Control("preset_source", st.radio(), box=(95, 30, 118, 52)),
        Control("custom_source", st.radio(), box=(423, 30, 445, 52)),
        Control("mode1", st.radio(), box=(145, 255, 165, 275)),
        Control("mode2", st.radio(), box=(442, 255, 461, 275)),
        Control("mode4", st.radio(), box=(145, 280, 165, 305)),
        Control("mode3", st.radio(), box=(442, 280, 461, 305)),
        Control("brightness_up", st.icon(st.glyph_arrow("up"), radius=2, inset=0), box=(344, 255, 359, 265)),
        Control("brightness_down", st.icon(st.glyph_arrow("down"), radius=2, inset=0), box=(344, 265, 359, 275)),
        Control("speed_up", st.icon(st.glyph_arrow("up"), radius=2, inset=0), box=(657, 255, 672, 265)),
        Control("speed_down", st.icon(st.glyph_arrow("down"), radius=2, inset=0), box=(657, 265, 672, 275)),
    ]
    return Window("lighting_page", PAGE, background, controls)


# ---------------------------------------------------------------- macro page

MACRO_PAGE = (820, 450)
MACRO_COVERS = [(532, 160, 775, 208), (532, 209, 775, 300)]


def macro_page():
    surface = {}

    def background(img):
        img.paste(page_surface((0, 93, 820, 543), ribbon=False))
        panel(img, (84, 10, 540, 370))
        panel(img, (548, 10, 790, 370))
        for box in ((96, 42, 309, 290), (316, 42, 529, 290)):
            st.recess(img, box, (0, 0, 0), 2)
        cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (95, 39, 309, 40)))
        cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (316, 39, 529, 40)))
        cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (560, 150, 778, 151)))
        st.recess(img, (643, 126, 688, 147), cv.FIELD, 2)
        surface["plain"] = img.copy()
        st.recess(img, (583, 233, 669, 258), cv.FIELD, 2)

    def cover(img, look, ctl):
        img.paste(cv.cut(surface["plain"], ctl.box))

    controls = [
        Control("new_macro", st.icon(st.glyph_plus), box=(97, 302, 123, 327)),
        Control("delete_macro", st.icon(st.glyph_trash), box=(124, 302, 150, 327)),
        Control("insert_event", st.icon(st.glyph_plus), box=(317, 302, 343, 327)),
        Control("delete_event", st.icon(st.glyph_minus), box=(344, 302, 370, 327)),
        Control("modify_event", st.icon(st.glyph_pencil), box=(371, 302, 397, 327)),
        Control("record", st.push(), box=(563, 71, 688, 98)),
        Control("pause_switch", st.check(), box=(563, 111, 576, 124)),
        Control("insert_key", st.radio(), box=(560, 160, 580, 185)),
        Control("insert_pause", st.radio(), box=(560, 191, 580, 207)),
        Control("ok", st.push(), box=(672, 233, 724, 259)),
    ]
    overlays = [("hover", Control(f"cover{i}", cover, box=b)) for i, b in enumerate(MACRO_COVERS)]
    return Window("macro_page", MACRO_PAGE, background, controls, overlays)
