// Drawing onto X windows through an image in memory.
#include "runtime/x11/x11_draw.h"

namespace rt {

void DrawThroughImage(cairo_surface_t* target, int width, int height,
                      const std::function<void(cairo_t*)>& draw) {
  // Empty or negative sizes draw nothing and leave the target as it was.
  if (width <= 0 || height <= 0) return;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  draw(cr);
  cairo_destroy(cr);
  // Drawing into the image is finished before it becomes the source.
  cairo_surface_flush(image);
  cairo_t* out = cairo_create(target);
  // SOURCE replaces the target's pixels rather than blending over them.
  cairo_set_operator(out, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(out, image, 0, 0);
  cairo_paint(out);
  cairo_destroy(out);
  cairo_surface_destroy(image);
  cairo_surface_flush(target);
}

}  // namespace rt
