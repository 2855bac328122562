/*
 * Paints the gallery's skin pictures in memory with GDI+, which must be running before a call.
 * DrawSurface works in layers: the carbon background, the title line, the warning sign, the
 * controls and last the close cross, so that it lies on top of its button. The look reaches only
 * the controls and the cross, which keeps the looks of one surface equal everywhere else.
 * DrawSurfaceBitmap and DrawProgressWindow build on DrawSurface, while the icons and the thumb
 * start from a transparent bitmap. No state is kept between calls.
 */
#include "gallery_skin_win.h"

namespace t7::gallery {

namespace {

using Gdiplus::Color;

const Color kSurfaceTop(255, 22, 24, 28);
const Color kSurfaceBottom(255, 8, 9, 11);
const Color kEdge(255, 52, 60, 66);
const Color kCyan(255, 21, 139, 185);
// The same cyan at alpha 90 of 255, so the fill shows through the wide hover stroke.
const Color kCyanGlow(90, 21, 139, 185);
const Color kText(255, 83, 97, 103);

// Adds the four corner arcs clockwise from the top left. GDI+ joins each arc to the one before
// with a straight line, so the sides need no calls of their own; CloseFigure adds the left side.
void RoundedPath(Gdiplus::GraphicsPath& path, const Gdiplus::RectF& r, float radius) {
  float d = radius * 2;
  path.AddArc(r.X, r.Y, d, d, 180, 90);
  path.AddArc(r.X + r.Width - d, r.Y, d, d, 270, 90);
  path.AddArc(r.X + r.Width - d, r.Y + r.Height - d, d, d, 0, 90);
  path.AddArc(r.X, r.Y + r.Height - d, d, d, 90, 90);
  path.CloseFigure();
}

// The inset shrinks rectangles only; a polygon is taken as given. The extra 1 keeps the outline
// inside the exclusive right and bottom: left 160, right 248 and inset 0.5 give x 160.5 and width
// 86, ending at 246.5.
void ControlPath(Gdiplus::GraphicsPath& path, const SkinControl& control, float inset) {
  if (control.polygon.empty()) {
    Gdiplus::RectF r(control.rect.left + inset, control.rect.top + inset,
                     control.rect.right - control.rect.left - 1 - 2 * inset,
                     control.rect.bottom - control.rect.top - 1 - 2 * inset);
    RoundedPath(path, r, 3);
    return;
  }
  std::vector<Gdiplus::PointF> points;
  for (POINT p : control.polygon) points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  path.AddPolygon(points.data(), static_cast<INT>(points.size()));
}

void DrawControl(Gdiplus::Graphics& g, const SkinControl& control, SkinLook look) {
  Gdiplus::GraphicsPath path;
  ControlPath(path, control, 0.5f);
  Gdiplus::RectF bounds;
  // The gradients below run over the path's own bounds, so a polygon is shaded over its full
  // height although its rect is left empty.
  path.GetBounds(&bounds);
  if (look == SkinLook::Pressed) {
    Gdiplus::LinearGradientBrush fill(bounds, Color(255, 30, 160, 210), Color(255, 12, 96, 132),
                                      Gdiplus::LinearGradientModeVertical);
    g.FillPath(&fill, &path);
    Gdiplus::Pen edge(Color(255, 120, 210, 240), 1);
    g.DrawPath(&edge, &path);
    return;
  }
  Gdiplus::LinearGradientBrush fill(bounds, Color(255, 34, 38, 44), Color(255, 16, 18, 22),
                                    Gdiplus::LinearGradientModeVertical);
  g.FillPath(&fill, &path);
  if (look == SkinLook::Hover) {
    // The wide translucent stroke goes first; the thin opaque edge must be drawn over it to stay
    // sharp.
    Gdiplus::Pen glow(kCyanGlow, 3);
    g.DrawPath(&glow, &path);
    Gdiplus::Pen edge(kCyan, 1);
    g.DrawPath(&edge, &path);
  } else {
    Gdiplus::Pen edge(kEdge, 1);
    g.DrawPath(&edge, &path);
  }
}

void DrawCarbon(Gdiplus::Graphics& g, int width, int height) {
  Gdiplus::LinearGradientBrush surface(Gdiplus::Rect(0, 0, width, height), kSurfaceTop,
                                       kSurfaceBottom, Gdiplus::LinearGradientModeVertical);
  g.FillRectangle(&surface, 0, 0, width, height);
  Gdiplus::HatchBrush weave(Gdiplus::HatchStyleSmallCheckerBoard, Color(14, 255, 255, 255),
                            Color(0, 0, 0, 0));
  g.FillRectangle(&weave, 0, 0, width, height);
  Gdiplus::Pen frame(kEdge, 1);
  // DrawRectangle draws its right and bottom lines at x + width and y + height, so the full size
  // would put them just outside the bitmap.
  g.DrawRectangle(&frame, 0, 0, width - 1, height - 1);
}

// x and y are the top left of the sign's 48 by 42 box, not the tip of the triangle.
void DrawWarning(Gdiplus::Graphics& g, float x, float y) {
  Gdiplus::PointF triangle[] = {{x + 24, y}, {x + 48, y + 42}, {x, y + 42}};
  Gdiplus::SolidBrush amber(Color(255, 232, 190, 28));
  g.FillPolygon(&amber, triangle, 3);
  Gdiplus::SolidBrush dark(Color(255, 20, 20, 20));
  g.FillRectangle(&dark, x + 22, y + 13, 4.0f, 16.0f);
  g.FillEllipse(&dark, x + 21.5f, y + 32, 5.0f, 5.0f);
}

}  // namespace

win::Picture DrawSurface(const SkinSurface& surface, SkinLook look) {
  win::Picture picture(new Gdiplus::Bitmap(surface.width, surface.height, PixelFormat32bppARGB));
  Gdiplus::Graphics g(picture.get());
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  DrawCarbon(g, surface.width, surface.height);
  if (!surface.title.empty()) {
    Gdiplus::Pen line(kCyan, 1);
    g.DrawLine(&line, 8, 28, surface.width - 8, 28);
  }
  if (surface.warningSymbol) DrawWarning(g, 26, 62);
  for (const SkinControl& control : surface.controls) DrawControl(g, control, look);
  if (surface.closeBox) {
    const RECT& r = surface.closeBoxRect;
    // Hover and pressed share the white cross. For the rectangle 300, 0, 329, 29 the centre is
    // 314.5, 14.5 and the arms reach 5 pixels each way.
    Gdiplus::Pen cross(look == SkinLook::Normal ? kText : Color(255, 255, 255, 255), 2);
    float cx = (r.left + r.right) / 2.0f, cy = (r.top + r.bottom) / 2.0f;
    g.DrawLine(&cross, cx - 5, cy - 5, cx + 5, cy + 5);
    g.DrawLine(&cross, cx - 5, cy + 5, cx + 5, cy - 5);
  }
  return picture;
}

win::Bitmap DrawSurfaceBitmap(const SkinSurface& surface, SkinLook look) {
  win::Picture picture = DrawSurface(surface, look);
  return win::BitmapFromPicture(picture.get(), 0xFF000000);
}

win::Picture DrawProgressWindow(bool filled) {
  SkinSurface surface{330, 70, L"", {}, false, false, {}};
  win::Picture picture = DrawSurface(surface, SkinLook::Normal);
  Gdiplus::Graphics g(picture.get());
  // RunBars cuts exactly this area, 35, 47, 260 by 9, out of both pictures, so a change here must
  // be made there too.
  Gdiplus::RectF track(35, 47, 260, 9);
  if (filled) {
    Gdiplus::LinearGradientBrush bar(track, Color(255, 40, 190, 240), Color(255, 12, 96, 132),
                                     Gdiplus::LinearGradientModeVertical);
    g.FillRectangle(&bar, track);
  } else {
    Gdiplus::SolidBrush groove(Color(255, 4, 5, 6));
    g.FillRectangle(&groove, track);
    Gdiplus::Pen edge(kEdge, 1);
    // One less than the track each way: the outline's last column is 35 + 259 = 294, still inside
    // the track.
    g.DrawRectangle(&edge, 35.0f, 47.0f, 259.0f, 8.0f);
  }
  return picture;
}

// Kind 4 gives the clock, 2 the up arrow and any other value the down arrow. SkinFolder saves
// kinds 2 to 4 under the file names for the list rows.
win::Picture DrawRowIcon(int kind, bool selected) {
  win::Picture picture(new Gdiplus::Bitmap(16, 16, PixelFormat32bppARGB));
  Gdiplus::Graphics g(picture.get());
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.Clear(Color(0, 0, 0, 0));
  Color colour = selected ? Color(255, 255, 255, 255) : kCyan;
  Gdiplus::SolidBrush brush(colour);
  if (kind == 4) {
    Gdiplus::Pen pen(colour, 1.5f);
    g.DrawEllipse(&pen, 2, 2, 12, 12);
    g.DrawLine(&pen, 8, 8, 8, 4);
    g.DrawLine(&pen, 8, 8, 11, 9);
  } else {
    bool up = kind == 2;
    // Both arrows share the base line at y 8. Up has its tip at 2 and its shaft from 8 to 14; down
    // has its tip at 14 and its shaft from 2 to 8.
    Gdiplus::PointF arrow[] = {{8, up ? 2.0f : 14.0f}, {14, 8}, {2, 8}};
    g.FillPolygon(&brush, arrow, 3);
    g.FillRectangle(&brush, 6.0f, up ? 8.0f : 2.0f, 4.0f, 6.0f);
  }
  return picture;
}

win::Picture DrawThumb(int size) {
  win::Picture picture(new Gdiplus::Bitmap(size, size, PixelFormat32bppARGB));
  Gdiplus::Graphics g(picture.get());
  g.Clear(Color(0, 0, 0, 0));
  Gdiplus::GraphicsPath disc;
  disc.AddEllipse(0, 0, size - 1, size - 1);
  Gdiplus::PathGradientBrush light(&disc);
  light.SetCenterColor(Color(255, 190, 235, 250));
  Color rim(255, 21, 139, 185);
  // SetSurroundColors takes the count by pointer, as it also writes back how many colours it used.
  // One colour serves the whole rim.
  INT count = 1;
  light.SetSurroundColors(&rim, &count);
  g.FillPath(&light, &disc);
  return picture;
}

// The caller owns the returned icon. It stays null if GDI+ cannot make one.
HICON DrawMenuIcon(COLORREF colour, bool selected) {
  win::Picture picture(new Gdiplus::Bitmap(16, 16, PixelFormat32bppARGB));
  {
    Gdiplus::Graphics g(picture.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.Clear(Color(0, 0, 0, 0));
    // A COLORREF stores red in its lowest byte and a GDI+ colour stores blue there, so the
    // channels are passed one by one.
    Gdiplus::SolidBrush fill(Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    g.FillEllipse(&fill, 2, 2, 12, 12);
    if (selected) {
      Gdiplus::Pen ring(Color(255, 0, 60, 145), 1.5f);
      g.DrawEllipse(&ring, 1, 1, 14, 14);
    }
  }
  HICON icon = nullptr;
  picture->GetHICON(&icon);
  return icon;
}

}  // namespace t7::gallery
