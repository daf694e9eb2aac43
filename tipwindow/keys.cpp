// Keys on the tip: Esc closes it (in the editor it cancels, in formatting mode it leaves the
// mode unsaved); Tab and Shift+Tab move a focus ring over the tip's links and buttons in
// reading order, Enter and Space press the ringed one; PgUp, PgDn, Up and Down (and so the
// mouse wheel) scroll a tip taller than its window.
#include <algorithm>
#include <vector>

#include "runtime/thread.h"
#include "tipwindow/help_tip_window.h"

namespace vistip::tipwindow {
namespace {

constexpr int32_t kRingColor = 0x800000;  // navy, the selection colour of the classic look
constexpr int32_t kLineStep = 9;          // one row of the tip
constexpr int32_t kPageOverlap = 10;      // what a page step keeps in view

// Alert slots after those of the window definition.
constexpr int32_t kEscSlot = 7;
constexpr int32_t kReadingSlots[] = {8, 9, 10, 11, 12, 13, 14, 15};
constexpr int32_t kReadingKeys[] = {rt::kTabKey,   rt::kTabKey + rt::kShift,
                                    rt::kEnterKey, rt::kSpaceKey,
                                    rt::kPgUpKey,  rt::kPgDnKey,
                                    rt::kUpKey,    rt::kDownKey};
static_assert(std::size(kReadingSlots) == std::size(kReadingKeys));

bool IsReadingKey(int32_t key) {
  return std::find(std::begin(kReadingKeys), std::end(kReadingKeys), key) != std::end(kReadingKeys);
}

}  // namespace

// Esc is alerted always; the reading keys only while the tip shows, since the editor types
// Tab, Enter and blanks into its fields.
void HelpTipWindow::AlertTipKeys() {
  Window.SetPropInt(0, rt::kPropAlert, rt::kEscKey, kEscSlot);
  const bool reading = !EDITMODE && !CONTROLFORMATTING;
  for (size_t i = 0; i < std::size(kReadingSlots); ++i)
    Window.SetPropInt(0, rt::kPropAlert, reading ? kReadingKeys[i] : 0, kReadingSlots[i]);
}

// True when the key was one of the tip's own. The alert that formatting mode passes on to its
// overlay is the same key press once more, and is left alone.
bool HelpTipWindow::TakeTipKey(int32_t key) {
  if (rt::Field() == kOverlay) return false;
  if (key == rt::kEscKey) {
    if (EDITMODE) {
      CancelEditing();
    } else if (CONTROLFORMATTING) {
      CloseFormatting();
    } else {
      rt::Post(rt::kEventCloseWindow);
    }
    return true;
  }
  if (!IsReadingKey(key) || EDITMODE || CONTROLFORMATTING || !HELPISLOADED) return false;
  switch (key) {
    case rt::kTabKey:
    case rt::kTabKey + rt::kShift:
      MoveRing(key != rt::kTabKey);
      break;
    case rt::kEnterKey:
    case rt::kSpaceKey:
      if (RINGFIELD != 0) rt::Post(rt::kEventAccepted, RINGFIELD);
      break;
    case rt::kPgUpKey:
    case rt::kPgDnKey: {
      const int32_t page =
          std::max(Window.GetPropInt(0, rt::kPropHeight) - kPageOverlap, kLineStep);
      ScrollTipBy(key == rt::kPgDnKey ? page : -page);
      break;
    }
    default:
      ScrollTipBy(key == rt::kDownKey ? kLineStep : -kLineStep);
  }
  return true;
}

// The tip's links and buttons that can be pressed, top to bottom and left to right.
std::vector<int32_t> HelpTipWindow::RingFields() const {
  std::vector<const rt::Control*> found;
  for (int32_t field = kFirstTipField; field < CURRENTCONTROL; ++field) {
    const rt::Control* c = Window.Find(field);
    if (c == nullptr || !Window.Active(*c)) continue;
    if (c->type == rt::kCreateRegion || c->type == rt::kCreateButton) found.push_back(c);
  }
  std::stable_sort(found.begin(), found.end(), [](const rt::Control* a, const rt::Control* b) {
    return a->y != b->y ? a->y < b->y : a->x < b->x;
  });
  std::vector<int32_t> fields;
  for (const rt::Control* c : found) fields.push_back(c->field);
  return fields;
}

void HelpTipWindow::MoveRing(bool backwards) {
  const std::vector<int32_t> fields = RingFields();
  if (fields.empty()) return;
  const auto at = std::find(fields.begin(), fields.end(), RINGFIELD);
  size_t next = backwards ? fields.size() - 1 : 0;
  if (at != fields.end()) {
    const size_t i = static_cast<size_t>(at - fields.begin());
    next = backwards ? (i + fields.size() - 1) % fields.size() : (i + 1) % fields.size();
  }
  RINGFIELD = fields[next];
  ScrollIntoView(RINGFIELD);
  DrawRing();
}

// A frame one unit outside the ringed control; it takes no clicks.
void HelpTipWindow::DrawRing() {
  const rt::Control* c = Window.Find(RINGFIELD);
  if (c == nullptr) return ClearRing();
  if (Window.Find(kFocusRing) == nullptr) {
    Window.Create(kFocusRing, rt::kCreateBox);
    Window.SetPropInt(kFocusRing, rt::kPropColor, kRingColor);
  }
  Window.SetPosition(kFocusRing, c->x - 1, c->y - 1, Window.AutoWidth(*c) + 2,
                     Window.AutoHeight(*c) + 2);
  Window.Unhide(kFocusRing);
}

void HelpTipWindow::ClearRing() {
  RINGFIELD = 0;
  Window.Destroy(kFocusRing, kFocusRing);
}

}  // namespace vistip::tipwindow
