// A tip taller than its window scrolls: the tip's controls move up and down under the window,
// which keeps its height limit; the history arrows and the close region stay where they are.
#include <algorithm>

#include "tipwindow/help_tip_window.h"

namespace vistip::tipwindow {

// The content below the window's bottom edge, in dialog units; 0 when all of it shows.
int32_t HelpTipWindow::ScrollRange() const {
  return std::max(0, CONTENTHEIGHT - Window.GetPropInt(0, rt::kPropHeight));
}

void HelpTipWindow::ScrollTipBy(int32_t delta) {
  const int32_t top = std::clamp(SCROLLTOP + delta, 0, ScrollRange());
  const int32_t moved = top - SCROLLTOP;
  if (moved == 0) return;
  SCROLLTOP = top;
  for (int32_t field = kFirstTipField; field < CURRENTCONTROL; ++field)
    if (const rt::Control* c = Window.Find(field))
      Window.SetPosition(field, rt::kDefault, c->y - moved);
  if (RINGFIELD != 0) DrawRing();
}

// Scrolls just enough for the control to show whole, with a row's margin where there is room.
void HelpTipWindow::ScrollIntoView(int32_t field) {
  const rt::Control* c = Window.Find(field);
  if (c == nullptr) return;
  constexpr int32_t kMargin = 4;
  const int32_t bottom = c->y + Window.AutoHeight(*c) + kMargin;
  const int32_t height = Window.GetPropInt(0, rt::kPropHeight);
  if (c->y - kMargin < 0) {
    ScrollTipBy(c->y - kMargin);
  } else if (bottom > height) {
    ScrollTipBy(bottom - height);
  }
}

}  // namespace vistip::tipwindow
