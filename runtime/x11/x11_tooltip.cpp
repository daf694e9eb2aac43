// Tool tips: pale yellow box with a thin border and the text in the default sans font.
#include "runtime/x11/x11_tooltip.h"

#include <cairo-xlib.h>
#include <cairo.h>

#include <cmath>

#include "runtime/font.h"
#include "runtime/text/draw.h"
#include "runtime/textmetrics.h"
#include "runtime/x11/x11_draw.h"

namespace rt {

void Tooltip::Show(::Display* dpy, int root_x, int root_y, const std::string& text) {
  // Any window still shown is destroyed first, so each Tooltip holds one window at most.
  Hide(dpy);
  Font font;
  const FontMetrics m = MeasureFont(font);
  // Four pixels of padding on each side and two above and below match the text drawn at (4, 2);
  // text 50.2 px wide gives a width of 51 + 8 = 59.
  const int w = static_cast<int>(std::ceil(TextWidthPx(font, text))) + 8;
  const int h = static_cast<int>(std::ceil(m.height_px)) + 4;
  XSetWindowAttributes attrs{};
  // Override-redirect keeps the window manager from framing or moving the tip.
  attrs.override_redirect = True;
  attrs.event_mask = ExposureMask;
  const int screen = DefaultScreen(dpy);
  xid_ = XCreateWindow(dpy, RootWindow(dpy, screen), root_x, root_y, w, h, 0, CopyFromParent,
                       InputOutput, CopyFromParent, CWOverrideRedirect | CWEventMask, &attrs);
  XMapRaised(dpy, xid_);
  // Waits until the server has handled the map before drawing into the window.
  XSync(dpy, False);
  cairo_surface_t* s = cairo_xlib_surface_create(dpy, xid_, DefaultVisual(dpy, screen), w, h);
  DrawThroughImage(s, w, h, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1.0, 1.0, 0.88);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    // The half-pixel offset centres the 1-pixel border on the outermost pixels.
    cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(cr);
    text::DrawLine(cr, font, text, 4, 2);
  });
  cairo_surface_destroy(s);
  XFlush(dpy);
}

void Tooltip::Hide(::Display* dpy) {
  if (xid_ == 0) return;
  XDestroyWindow(dpy, xid_);
  XFlush(dpy);
  xid_ = 0;
}

void Tooltip::Close(::Display* dpy) {
  Hide(dpy);
}

}  // namespace rt
