// Pieces the runtime's dialogs share: window description and placement, "|" and "&" texts, rows.
#include "runtime/dialogs/dialog_common.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/placement.h"
#include "runtime/strings.h"
#include "runtime/text/mnemonic.h"

namespace rt::dialogs {

// Splits at each '|' and keeps empty pieces: "a||b" gives "a", "", "b", "a|" gives "a", "", and ""
// gives one empty piece. With no bar left, substr takes the rest of the text.
std::vector<std::string_view> SplitBars(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    pieces.push_back(text.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) return pieces;
    start = bar + 1;
  }
}

// Doubles each '&' so the text reads literally, e.g. "R&D" becomes "R&&D".
std::string Literal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

// The underlined character of the mnemonic, upper-cased and read as an unsigned byte. Returns 0
// when the text has no mnemonic.
int32_t MnemonicKey(std::string_view text) {
  const text::Mnemonic m = text::StripMnemonic(text);
  if (m.underline == text::kNoMnemonic) return 0;
  return static_cast<unsigned char>(UpperChar(m.shown[m.underline]));
}

// Alerts both the plain key and Alt with it. A key of 0 alerts nothing.
void AlertMnemonic(WindowDesc& desc, int32_t key) {
  if (key == 0) return;
  desc.alerts.push_back(key);
  desc.alerts.push_back(kAlt + key);
}

// Clears only the Alt bit: AltKey('E') becomes 'E', and the Shift and Ctrl bits stay.
int32_t WithoutAlt(int32_t keycode) {
  return keycode & ~kAlt;
}

WindowDesc DialogDesc(std::string_view caption) {
  WindowDesc desc;
  desc.caption = std::string(caption);
  desc.kind = WindowKind::kDialog;
  desc.props = {{kPropSystemMenu, "1"}};
  return desc;
}

// Width and height are dialog units, turned into pixels for centring. The window is centred in the
// work area of the monitor showing its owner, the last open owner found winning, or else the first
// monitor. A window larger than the work area sits at the area's left or top edge.
void ShowCentred(Window& w, int32_t width, int32_t height) {
  w.SetPosition(0, kDefault, kDefault, width, height);
  const auto px = [](double v) { return static_cast<int32_t>(std::lround(v)); };
  const std::vector<Monitor> monitors = Monitors();
  const Monitor* shows = &monitors.front();
  for (const Window* o : OpenWindows())
    if (o->id() == w.owner())
      shows =
          &MonitorShowing(monitors, {o->screen_x(), o->screen_y(), px(o->width() * o->PxPerDuX()),
                                     px(o->height() * o->PxPerDuY())});
  const PxRect work = WorkArea(*shows);
  const int32_t pw = px(width * w.PxPerDuX()), ph = px(height * w.PxPerDuY());
  w.SetScreenPosition(work.x + std::max(0, (work.w - pw) / 2),
                      work.y + std::max(0, (work.h - ph) / 2));
  w.SetPropInt(0, kPropHide, 0);
}

// Rows are 1-based and only column 1 exists. Any other row or column gives an empty string.
std::string RowList::Cell(size_t row, size_t column) const {
  if (column != 1 || row < 1 || row > rows_.size()) return {};
  return rows_[row - 1];
}

// The 1-based number of the first row equal to text, or 0 when no row matches.
int32_t RowList::Find(std::string_view text) const {
  auto it = std::find(rows_.begin(), rows_.end(), text);
  return it == rows_.end() ? 0 : static_cast<int32_t>(it - rows_.begin()) + 1;
}

}  // namespace rt::dialogs
