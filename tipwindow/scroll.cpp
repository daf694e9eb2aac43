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
  ShowScrollMark();
}

// A thin grey bar at the right edge, as long and as far down as the part on show is in the
// whole tip; none while the whole tip shows.
void HelpTipWindow::ShowScrollMark() {
  constexpr int32_t kMarkColor = 0x808080;
  const int32_t range = ScrollRange();
  if (range == 0 || CONTENTHEIGHT <= 0) {
    Window.Destroy(kScrollMark, kScrollMark);
    return;
  }
  if (Window.Find(kScrollMark) == nullptr) {
    Window.Create(kScrollMark, rt::kCreateBox);
    Window.SetPropInt(kScrollMark, rt::kPropFill, kMarkColor);
    Window.SetPropInt(kScrollMark, rt::kPropColor, kMarkColor);
  }
  const int32_t height = Window.GetPropInt(0, rt::kPropHeight);
  const int32_t length = std::max(6, height * height / CONTENTHEIGHT);
  const int32_t top = (height - length) * SCROLLTOP / range;
  Window.SetPosition(kScrollMark, Window.GetPropInt(0, rt::kPropWidth) - 4, top, 2, length);
  Window.Unhide(kScrollMark);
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
