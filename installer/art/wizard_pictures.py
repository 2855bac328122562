#!/usr/bin/python3
"""Draws the setup wizard's two pictures in the configurator's look, from the skins' own
drawing code: the side picture of the welcome and finish pages (164 x 314) and the header
picture of the other pages (150 x 57). Deterministic; writes installer/wizard.bmp and
installer/header.bmp.

    installer/art/wizard_pictures.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "skins"))

from PIL import Image  # noqa: E402

from art import canvas as cv  # noqa: E402
from art import pages  # noqa: E402
from art.canvas import ACCENT, ACCENT_BRIGHT, EDGE, TEXT  # noqa: E402
from art.main_window import corner_marks  # noqa: E402


def mouse_standing(height):
    """The mouse of the mouse page, nose up, `height` pixels tall, on a transparent ground."""
    big = Image.new("RGB", (822, 342), (0, 0, 0))
    pages.draw_mouse(big)
    # The mouse page draws it with its back towards the upper right; stand it upright.
    turned = big.rotate(-120, resample=Image.BICUBIC, expand=True)
    box = turned.convert("L").point(lambda v: 255 if v > 3 else 0).getbbox()
    turned = turned.crop(box)
    width = round(turned.width * height / turned.height)
    return turned.resize((width, height), Image.LANCZOS)


def logo(img, centre_x, y, size):
    """ZELVO T7 as the main window's title writes it, centred on centre_x."""
    zelvo = cv.font(size, bold=True, condensed=False)
    w_zelvo = zelvo.getlength("ZELVO ")
    w_t7 = zelvo.getlength("T7")
    left = centre_x - (w_zelvo + w_t7) / 2
    cv.text(img, (left, y), "ZELVO", (214, 222, 228), size, bold=True, anchor="lm", condensed=False)
    t7 = (left + w_zelvo, y)
    cv.glow(img, cv.text_mask(img.size, t7, "T7", size, bold=True, anchor="lm", condensed=False), ACCENT, 3, 0.8)
    cv.text(img, t7, "T7", ACCENT_BRIGHT, size, bold=True, anchor="lm", condensed=False)


def side_picture():
    size = (164, 314)
    W, H = size
    img = cv.carbon(size, (15, 17, 19), seed=21)
    cv.vignette(img, (0, 0, W, H), 0.5)
    img.paste(cv.brushed((W, 62), (19, 22, 25), seed=22), (0, 0))
    cv.hline_glow(img, 12, W - 12, 62, ACCENT)
    logo(img, W / 2, 28, 19)
    cv.text(img, (W / 2, 48), "GAMING MOUSE", TEXT, 10, anchor="mm")
    mouse = mouse_standing(196)
    img.paste(mouse, ((W - mouse.width) // 2, 84), mouse.convert("L").point(lambda v: 255 if v > 3 else 0))
    cv.hline_glow(img, 24, W - 24, H - 22, cv.mix(ACCENT, EDGE, 0.45), fade=0.3)
    cv.frame(img, (0, 0, W, H), (38, 46, 52))
    corner_marks(img, (0, 0, W, H), ACCENT, 10)
    return img


def header_picture():
    size = (150, 57)
    W, H = size
    img = cv.brushed(size, (17, 20, 23), seed=23)
    cv.vignette(img, (0, 0, W, H), 0.4)
    logo(img, W / 2, 24, 18)
    cv.hline_glow(img, 16, W - 16, 42, ACCENT, fade=0.3)
    cv.frame(img, (0, 0, W, H), (38, 46, 52))
    corner_marks(img, (0, 0, W, H), ACCENT, 7)
    return img


def main():
    side_picture().convert("RGB").save(os.path.join(ROOT, "installer", "wizard.bmp"))
    header_picture().convert("RGB").save(os.path.join(ROOT, "installer", "header.bmp"))


if __name__ == "__main__":
    main()
