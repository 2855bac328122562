"""A window's three looks: one background, and every control painted in each look exactly
inside its own rectangle or polygon, so that a control cut out of the normal, hover and
pressed pictures is one object in three states."""
from PIL import ImageChops, ImageDraw

from . import canvas as cv

LOOKS = ("normal", "hover", "pressed")


class Control:
    """A control area. paint(img, look, ctl) draws on a crop of the window picture that is
    exactly the control's bounding box (local coordinates); the result is kept only inside
    the control's own pixels."""

    def __init__(self, name, paint, box=None, polygon=None):
        self.name = name
        self.paint = paint
        if polygon is not None:
            xs = [p[0] for p in polygon]
            ys = [p[1] for p in polygon]
            self.box = (min(xs), min(ys), max(xs) + 1, max(ys) + 1)
            self.polygon = [(x - self.box[0], y - self.box[1]) for x, y in polygon]
        else:
            self.box = box
            self.polygon = None

    @property
    def size(self):
        l, t, r, b = self.box
        return (r - l, b - t)

    def local_mask(self):
        """The control's own pixels in its bounding box, in the pixels of the picture."""
        m = cv.image("L", self.size, 0)
        if self.polygon is None:
            m.paste(255, (0, 0, m.size[0], m.size[1]))
        else:
            ImageDraw.Draw(m).polygon([(x * cv.SCALE, y * cv.SCALE) for x, y in self.polygon], fill=255)
        return m

    def draw_into(self, picture, look):
        crop = cv.cut(picture, self.box)
        self.paint(crop, look, self)
        cv.put(picture, crop, self.box[:2], self.local_mask())


class Window:
    """background(img) draws everything that is the same in all three looks; overlays is a
    list of (look, Control) drawn after the controls in that look only (panels that exist in
    one picture, such as the macro page's covers)."""

    def __init__(self, name, size, background, controls, overlays=()):
        self.name = name
        self.size = size
        self.background = background
        self.controls = controls
        self.overlays = list(overlays)

    def render(self):
        base = cv.image("RGB", self.size, (0, 0, 0))
        self.background(base)
        pictures = {}
        for look in LOOKS:
            img = base.copy()
            for c in self.controls:
                c.draw_into(img, look)
            for overlay_look, c in self.overlays:
                if overlay_look == look:
                    c.draw_into(img, look)
            pictures[look] = img
        self.check(pictures)
        return pictures

    def check(self, pictures):
        """The hover and pressed looks may differ from the normal look only inside controls."""
        allowed = cv.image("L", self.size, 0)
        for c in self.controls + [c for _, c in self.overlays]:
            cv.put(allowed, c.local_mask(), c.box[:2], c.local_mask())
        outside = ImageChops.invert(allowed)
        for look in ("hover", "pressed"):
            diff = ImageChops.difference(pictures["normal"], pictures[look]).convert("L")
            stray = ImageChops.multiply(diff.point(lambda v: 255 if v else 0), outside)
            if stray.getbbox():
                raise SystemExit(f"{self.name}: {look} look differs outside the controls at {stray.getbbox()}")
