"""The configurator's main window (822 x 544): title, page tabs, profile tabs, footer."""

from . import canvas as cv
from . import styles as st
from .canvas import ACCENT, ACCENT_BRIGHT, ACCENT_DEEP, EDGE, EDGE_DIM, TEXT, WHITE
from .window import Control, Window

SIZE = (822, 544)

PROFILE_TABS = [
    [(88, 438), (95, 438), (192, 438), (214, 460), (206, 467), (107, 467), (88, 447)],
    [(193, 438), (304, 438), (326, 460), (318, 467), (221, 467)],
    [(304, 438), (416, 438), (437, 459), (430, 468), (333, 468)],
    [(416, 438), (528, 438), (549, 459), (544, 467), (444, 467)],
    [(527, 438), (642, 438), (663, 460), (653, 467), (557, 467), (527, 437)],
]


def corner_marks(img, box, color=ACCENT, arm=9):
    """Short cyan brackets at the four corners of a box."""
    l, t, r, b = box
    for (x, y, dx, dy) in ((l, t, 1, 1), (r - 1, t, -1, 1), (l, b - 1, 1, -1), (r - 1, b - 1, -1, -1)):
        pts_h = [(x, y), (x + dx * arm, y)]
        pts_v = [(x, y), (x, y + dy * arm)]
        for pts in (pts_h, pts_v):
            m = st.polyline(cv.dims(img), pts, 1.0)
            cv.paste(img, color, m, 0.85)


def surface(img, ribbon=True):
    """The window's body without any control: carbon weave with a brushed header and footer."""
    W, H = SIZE
    img.paste(cv.carbon(SIZE, (15, 17, 19), seed=11))
    cv.vignette(img, (0, 0, W, H), 0.5)
    img.paste(cv.brushed((W, 46), (19, 22, 25), seed=12), (0, 0))
    cv.put(img, cv.brushed((W, 70), (17, 19, 22), seed=13), (0, 474))
    cv.paste(img, (0, 0, 0), cv.rect_mask(SIZE, (0, 46, W, 48)), 0.6)
    cv.hline_glow(img, 24, W - 24, 46, ACCENT)
    cv.hline_glow(img, 40, W - 40, 474, cv.mix(ACCENT, EDGE, 0.45), fade=0.3)
    # page well: the pages cover it, and the macro page continues it down to the footer
    cv.paste(img, (0, 0, 0), cv.rect_mask(SIZE, (0, 93, W, 94)), 0.5)
    cv.paste(img, EDGE_DIM, cv.rect_mask(SIZE, (0, 94, W, 95)))
    if not ribbon:
        return frame_window(img)
    # profile ribbon behind the five tabs
    band = cv.rect_mask(SIZE, (76, 434, 676, 472), 4)
    cv.paste(img, (9, 10, 12), band)
    cv.paste(img, EDGE_DIM, cv.ring(band, 1))
    frame_window(img)


def frame_window(img):
    W, H = SIZE
    cv.frame(img, (0, 0, W, H), (38, 46, 52))
    cv.frame(img, (1, 1, W - 1, H - 1), (4, 4, 5))
    corner_marks(img, (0, 0, W, H), ACCENT, 12)


def background(img):
    surface(img)
    W, H = SIZE
    # title
    cv.text(img, (22, 24), "ZELVO", (214, 222, 228), 21, bold=True, anchor="lm", condensed=False)
    cv.text(img, (102, 24), "T7", ACCENT_BRIGHT, 21, bold=True, anchor="lm", condensed=False)
    cv.glow(img, cv.text_mask(SIZE, (102, 24), "T7", 21, bold=True, anchor="lm", condensed=False), ACCENT, 3, 0.8)
    cv.text(img, (102, 24), "T7", ACCENT_BRIGHT, 21, bold=True, anchor="lm", condensed=False)
    cv.paste(img, EDGE, cv.rect_mask(SIZE, (140, 14, 141, 34)))
    cv.text(img, (150, 24), "GAMING MOUSE  ·  CONFIGURATOR", TEXT, 11, anchor="lm")
    # page tab strip
    strip = cv.rect_mask(SIZE, (36, 51, 236, 91), 4)
    cv.paste(img, (8, 9, 11), strip)
    cv.paste(img, EDGE_DIM, cv.ring(strip, 1))
    cv.hline_glow(img, 250, W - 24, 71, cv.mix(ACCENT, EDGE, 0.6), fade=0.5, glow_radius=1.5)
    # footer wells: the name box and the tied program
    st.recess(img, (103, 499, 250, 518), cv.INK, 2)


def profile_tab(img, look, ctl):
    pts = ctl.polygon
    outer = cv.polygon_mask(cv.dims(img), pts)
    face = cv.erode(outer, 1)
    w, h = cv.dims(img)
    box = (0, 0, w, h)
    if look == "normal":
        cv.fill_gradient(img, face, box, (25, 29, 33), (12, 14, 16))
        cv.paste(img, EDGE, cv.ring(face, 1))
    elif look == "hover":
        cv.fill_gradient(img, face, box, (22, 52, 64), (12, 22, 27))
        cv.glow(img, cv.ring(face, 1), ACCENT, 3, 1.0, clip=face)
        cv.paste(img, ACCENT_BRIGHT, cv.ring(face, 1))
    else:
        cv.fill_gradient(img, face, box, cv.mix(ACCENT, ACCENT_BRIGHT, 0.2), cv.mix(ACCENT, ACCENT_DEEP, 0.45))
        cv.paste(img, ACCENT_BRIGHT, cv.ring(face, 1))
        cv.paste(img, WHITE, cv.ring(face, 1), 0.35)


def program_label(img, look, ctl):
    """The tied program's name: no picture in the normal look (the label is hidden then);
    its normal look is cut from the pressed picture and its hover look from the hover one."""
    if look == "normal":
        return
    w, h = cv.dims(img)
    st.recess(img, (0, 0, w, h), (8, 10, 12), 2)
    if look == "hover":
        m = cv.rect_mask(cv.dims(img), (0, 0, w, h), 2)
        cv.glow(img, cv.ring(m, 1), ACCENT, 2, 0.9, clip=m)
        cv.paste(img, ACCENT_BRIGHT, cv.ring(m, 1), 0.8)


def window():
    controls = [
        Control("minimise", st.icon(st.glyph_minimise, plate=False), box=(759, 2, 790, 30)),
        Control("close", st.icon(st.glyph_close, plate=False), box=(791, 2, 821, 30)),
        Control("tab_mouse", st.icon(st.glyph_mouse), box=(46, 56, 78, 86)),
        Control("tab_performance", st.icon(st.glyph_gauge), box=(93, 56, 130, 86)),
        Control("tab_lighting", st.icon(st.glyph_light), box=(145, 56, 178, 86)),
        Control("tab_macro", st.icon(st.glyph_macro), box=(193, 56, 226, 86)),
        Control("auto_switch", st.check(margin=2), box=(372, 479, 390, 499)),
        Control("program_label", program_label, box=(394, 500, 544, 519)),
        Control("reset", st.push(), box=(644, 507, 722, 542)),
        Control("apply", st.push(), box=(722, 507, 799, 542)),
    ]
    for i, pts in enumerate(PROFILE_TABS):
        controls.append(Control(f"profile{i + 1}", profile_tab, polygon=pts))
    return Window("main", SIZE, background, controls)


def page_surface(box, ribbon=True):
    """The main window's surface under a page, so that a page sits in it seamlessly."""
    img = cv.image("RGB", SIZE)
    surface(img, ribbon)
    return cv.cut(img, box)
