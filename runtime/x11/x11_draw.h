// Drawing onto an X window through an image in memory: text and shapes are rendered by cairo's
// image backend and the finished picture is copied to the window in one step. Nothing of the
// drawing (glyph caches, fonts) is kept per display connection, so threads that come and go
// with their connections leave nothing behind, and a window never shows a half-drawn state.
#pragma once

#include <cairo.h>

#include <functional>

namespace rt {

// Draws width x height pixels with `draw` and puts them onto `target` at its top left corner.
void DrawThroughImage(cairo_surface_t* target, int width, int height,
                      const std::function<void(cairo_t*)>& draw);

}  // namespace rt
