"""The small skinned windows: key-combination dialog, macro manager, information dialog,
progress window and the capture tool's save bar."""

from . import canvas as cv
from . import styles as st
from .canvas import ACCENT, ACCENT_BRIGHT, EDGE, EDGE_DIM, TEXT, WHITE
from .main_window import corner_marks
from .window import Control, Window


def dialog_surface(img, title_height):
    """Carbon body, brushed title band with a cyan line under it, thin frame."""
    w, h = cv.dims(img)
    img.paste(cv.carbon((w, h), (15, 17, 19), seed=w + h))
    cv.vignette(img, (0, 0, w, h), 0.45)
    img.paste(cv.brushed((w, title_height), (20, 23, 26), seed=w * 3 + h), (0, 0))
    cv.paste(img, (0, 0, 0), cv.rect_mask(cv.dims(img), (0, title_height, w, title_height + 1)), 0.7)
    cv.hline_glow(img, 10, w - 10, title_height, ACCENT, fade=0.3)
    cv.frame(img, (0, 0, w, h), (40, 48, 54))
    corner_marks(img, (0, 0, w, h), ACCENT, 8)


def close_box():
    return st.icon(st.glyph_close, plate=False)


# ---------------------------------------------------------------- key-combination dialog

MODIFIERS = [("Ctrl", (42, 54, 92, 68)), ("Alt", (42, 79, 92, 93)), ("Shift", (42, 104, 99, 118)), ("Win", (42, 129, 92, 143))]


def modifier(label):
    """A modifier key switch: a small box and its key name, both inside the button."""
    box_paint = st.check(radius=2)

    def paint(img, look, ctl):
        w, h = cv.dims(img)
        sub = cv.cut(img, (0, 0, h, h))
        box_paint(sub, look, ctl)
        img.paste(sub, (0, 0))
        color = {"normal": TEXT, "hover": (200, 232, 244), "pressed": WHITE}[look]
        cv.text(img, (h + 5, h / 2 + 0.5), label, color, 11, bold=look == "pressed", anchor="lm")
    return paint


def combo_dialog():
    def background(img):
        dialog_surface(img, 29)
        panel = cv.rect_mask(cv.dims(img), (30, 44, 132, 152), 4)
        cv.paste(img, (10, 11, 13), panel)
        cv.paste(img, EDGE_DIM, cv.ring(panel, 1))
        # the pressed key's display: a keycap in a well
        st.recess(img, (146, 82, 316, 115), (5, 6, 7), 4)
        cap = cv.rect_mask(cv.dims(img), (150, 85, 312, 112), 3)
        cv.fill_gradient(img, cap, (150, 85, 312, 112), (24, 28, 32), (12, 14, 16))
        cv.paste(img, cv.mix(ACCENT, EDGE, 0.5), cv.ring(cap, 1))
        cv.hline_glow(img, 170, 292, 111, ACCENT, fade=0.35, glow_radius=1.5)
        # a plus between modifiers and key
        cv.text(img, (139, 98), "+", TEXT, 13, bold=True, anchor="mm")
    controls = [Control("close", close_box(), box=(318, 0, 348, 29)),
                Control("ok", st.push(), box=(260, 152, 326, 184))]
    controls += [Control(name.lower(), modifier(name), box=box) for name, box in MODIFIERS]
    return Window("combo_dialog", (349, 185), background, controls)


# ---------------------------------------------------------------- macro manager

def macro_manager():
    def background(img):
        dialog_surface(img, 27)
        st.recess(img, (4, 29, 235, 220), (1, 1, 1), 2)
    controls = [Control("close", close_box(), box=(211, 0, 241, 27)),
                Control("ok", st.push(), box=(163, 224, 229, 256))]
    return Window("macro_manager", (241, 256), background, controls)


# ---------------------------------------------------------------- information dialog

def warning_symbol(img, cx, cy, size=44):
    tri = [(cx, cy - size * 0.5), (cx + size * 0.56, cy + size * 0.45), (cx - size * 0.56, cy + size * 0.45)]
    outer = cv.polygon_mask(cv.dims(img), tri)
    cv.glow(img, outer, ACCENT, 6, 0.5)
    cv.paste(img, (10, 20, 25), outer)
    cv.paste(img, ACCENT_BRIGHT, cv.ring(outer, 2))
    bar = st.polyline(cv.dims(img), [(cx, cy - size * 0.16), (cx, cy + size * 0.18)], 3.4)
    dot = cv.ellipse_mask(cv.dims(img), (cx - 2.2, cy + size * 0.28 - 2.2, cx + 2.2, cy + size * 0.28 + 2.2))
    for m in (bar, dot):
        cv.glow(img, m, ACCENT, 2, 0.8)
        cv.paste(img, WHITE, m)


def info_dialog(two_buttons):
    def background(img):
        dialog_surface(img, 29)
        warning_symbol(img, 48, 84)
        cv.paste(img, EDGE_DIM, cv.rect_mask(cv.dims(img), (14, 119, 316, 120)))
    controls = [Control("close", close_box(), box=(300, 0, 329, 29))]
    if two_buttons:
        controls += [Control("ok", st.push(), box=(178, 127, 244, 159)),
                     Control("cancel", st.push(), box=(245, 127, 311, 159))]
    else:
        controls.append(Control("ok", st.push(), box=(240, 127, 306, 159)))
    return Window("info_two" if two_buttons else "info_one", (330, 160), background, controls)


# ---------------------------------------------------------------- progress window

PROGRESS_SIZE = (330, 72)
PROGRESS_BAR = (35, 47, 295, 56)


def progress_pictures():
    """Progress_Normal.png (the window with an empty track) and Progress_Over.png (the same
    window with the track full); the bar cuts its two pictures from them."""
    empty = cv.image("RGB", PROGRESS_SIZE)
    w, h = PROGRESS_SIZE
    empty.paste(cv.carbon(PROGRESS_SIZE, (15, 17, 19), seed=9))
    cv.vignette(empty, (0, 0, w, h), 0.45)
    cv.hline_glow(empty, 10, w - 10, 1, ACCENT, fade=0.3)
    cv.frame(empty, (0, 0, w, h), (40, 48, 54))
    corner_marks(empty, (0, 0, w, h), ACCENT, 8)
    l, t, r, b = PROGRESS_BAR
    st.recess(empty, (l - 2, t - 2, r + 2, b + 2), (0, 0, 0), 3)
    track = cv.rect_mask(cv.dims(empty), (l, t, r, b), 2)
    cv.fill_gradient(empty, track, PROGRESS_BAR, (8, 10, 12), (20, 24, 28))
    for x in range(l + 10, r, 10):
        cv.paste(empty, (4, 5, 6), cv.rect_mask(cv.dims(empty), (x, t + 1, x + 1, b - 1)))
    full = empty.copy()
    cv.fill_gradient(full, track, PROGRESS_BAR, ACCENT_BRIGHT, cv.mix(ACCENT, cv.ACCENT_DEEP, 0.3))
    shine = cv.rect_mask(cv.dims(full), (l + 1, t + 1, r - 1, t + 3), 1)
    cv.paste(full, WHITE, shine, 0.35)
    for x in range(l + 10, r, 10):
        cv.paste(full, cv.mix(ACCENT, cv.ACCENT_DEEP, 0.5), cv.rect_mask(cv.dims(full), (x, t + 1, x + 1, b - 1)), 0.6)
    return empty, full


# ---------------------------------------------------------------- capture save bar

SAVE_BAR = (154, 29)


def _disk(size, box):
    l, t, r, b = box
    body = cv.rect_mask(size, (l, t, r, b), 2)
    shell = cv.ring(body, 1)
    label = cv.rect_mask(size, (l + 3, t + (b - t) * 0.55, r - 3, b - 2))
    shutter = cv.rect_mask(size, (l + 4, t + 1, r - 4, t + (b - t) * 0.38))
    return st._max(st._max(shell, cv.ring(label, 1)), shutter)


def _cross(size, box):
    return st.glyph_close(size, (box[0] - 5, box[1] - 5, box[2] + 5, box[3] + 5))


def bar_button(glyph, glyph_box):
    def paint(img, look, ctl):
        w, h = cv.dims(img)
        g = glyph(cv.dims(img), glyph_box)
        if look == "normal":
            cv.paste(img, (120, 128, 136), g)
        else:
            plate = cv.rect_mask(cv.dims(img), (0, 0, w, h), 2)
            cv.paste(img, (12, 30, 38), plate, 0.9)
            cv.paste(img, cv.mix(ACCENT, EDGE, 0.3), cv.ring(plate, 1))
            cv.glow(img, g, ACCENT, 1.5, 1.4)
            cv.paste(img, ACCENT_BRIGHT, g)
    return paint


def save_bar():
    def background(img):
        w, h = cv.dims(img)
        img.paste(cv.brushed((w, h), (18, 21, 24), seed=77))
        cv.frame(img, (0, 0, w, h), (44, 53, 60))
        cv.paste(img, cv.mix(ACCENT, EDGE, 0.3), cv.rect_mask(cv.dims(img), (1, 1, w - 1, 2)))
        cv.paste(img, (0, 0, 0), cv.rect_mask(cv.dims(img), (77, 5, 78, 25)))
        cv.paste(img, EDGE, cv.rect_mask(cv.dims(img), (78, 5, 79, 25)))
    controls = [Control("save", bar_button(_disk, (5, 3, 16, 14)), box=(5, 6, 72, 24)),
                Control("cancel", bar_button(_cross, (6, 4, 14, 14)), box=(83, 6, 154, 24))]
    return Window("save_bar", SAVE_BAR, background, controls)
