// Where windows go on the screen, in pixels: the monitors and the part of each that panels leave
// free, the monitor that shows a rectangle, and a window put beside a rectangle on that monitor.
// The arithmetic is pure, so it is tested on tables of screens; Monitors() asks the backend.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/export.h"
#include "runtime/font.h"

// Everything declared here is the runtime's public API, exported by libvtrt.so.
#pragma GCC visibility push(default)
namespace rt {

struct VTRT_EXPORT PxRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  int32_t right() const { return x + w; }
  int32_t bottom() const { return y + h; }
  bool operator==(const PxRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

struct VTRT_EXPORT Monitor {
  PxRect area;  // the monitor on the screen
  PxRect work;  // what panels and docks leave free of it
};

// The screen's monitors, never empty: without a monitor list, the whole screen.
std::vector<Monitor> Monitors();

// Pixels per dialog unit of a font, as windows in that font convert them.
double PxPerDuX(const Font& font);
double PxPerDuY(const Font& font);

// The monitor that shows most of r; when none shows any of it, the one nearest to it.
// Returns monitors.front() for an empty r on no monitor; monitors must not be empty.
const Monitor& MonitorShowing(const std::vector<Monitor>& monitors, const PxRect& r);

// The monitor's work area within it; the whole monitor when its work area leaves nothing.
PxRect WorkArea(const Monitor& m);

// r moved (never resized) into area: wholly inside where it fits, else its top left corner at
// the area's top left.
PxRect ClampInto(const PxRect& r, const PxRect& area);

// A window of want's size put where want says unless that leaves the work area of the monitor
// showing `beside`: then, along each axis where it leaves, on the other side of `beside` (or the
// same side, where only that fits), then kept inside; if it would still cover `beside`, on the
// first side of it (below, right, above, left) where it fits. Never at the top left corner of one
// of `others` (another window of its kind).
PxRect PlaceBeside(const PxRect& want, const PxRect& beside, const std::vector<Monitor>& monitors,
                   const std::vector<PxRect>& others);

}  // namespace rt
#pragma GCC visibility pop
