// A drop combo's list: a frameless popup window under the combo (above it where the screen ends)
// holding one list control over the combo's rows, chosen from with the mouse or the keyboard.
#include "runtime/dialogs/drop_list.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/backend.h"
#include "runtime/input.h"
#include "runtime/paint/geometry.h"
#include "runtime/paint/list_format.h"
#include "runtime/window.h"

namespace rt {
namespace {

constexpr int32_t kListField = 1;
constexpr int32_t kMaxShownRows = 10;
constexpr int32_t kBorderDu = 1;  // the list's sunken edge, below and beside the rows

class DropDown {
 public:
  DropDown(Window& owner, const Control& combo)
      : owner_(owner), rows_(*combo.from), count_(static_cast<int32_t>(combo.from->Rows())) {
    selected_ = std::clamp(combo.selected_row, 0, count_);
  }

  // The row chosen, or nothing when the list was dismissed.
  std::optional<int32_t> Run(const Control& combo) {
    Window w(Describe(combo));
    w.Open();
    list_ = &w;
    w.SetFrom(kListField, &rows_);
    w.SetProp(kListField, kPropFormat, combo.format);
    Place(combo);
    Select(selected_ > 0 ? selected_ : 1);
    while (w.Accept()) {
      switch (Event()) {
        case kEventAlertKey:
          if (std::optional<int32_t> done = OnKey(KeyCode()))
            return *done > 0 ? done : std::nullopt;
          break;
        case kEventLoseFocus:
        case kEventCloseWindow:
          return std::nullopt;
      }
    }
    return std::nullopt;
  }

 private:
  WindowDesc Describe(const Control& combo) const {
    WindowDesc desc;
    desc.popup = true;
    desc.font = owner_.font();  // the owner's units, so that the list lines up with the combo
    desc.props = {{kPropHide, "1"}};
    desc.alerts = {kMouseLeft, kMouseRight, kUpKey,  kDownKey, kPgUpKey, kPgDnKey,       kHomeKey,
                   kEndKey,    kEnterKey,   kTabKey, kEscKey,  kF4Key,   kAlt + kDownKey};
    ControlDesc list;
    list.field = kListField;
    list.type = kCreateList;
    list.x = 0;
    list.y = 0;
    list.w = Width(combo);
    list.h = Height(combo);
    desc.controls = {list};
    return desc;
  }

  int32_t Width(const Control& combo) const {
    int32_t columns = 0;
    for (const paint::ListColumn& c : paint::ParseListFormat(combo.format)) columns += c.width;
    return std::max(owner_.AutoWidth(combo), columns + 2 * kBorderDu + 2);
  }
  int32_t HeadingDu(const Control& combo) const { return paint::ListRowsTopDu(combo); }
  int32_t Shown() const { return std::clamp(count_, 1, kMaxShownRows); }
  int32_t Height(const Control& combo) const {
    return HeadingDu(combo) + Shown() * paint::kListRowDu + 2 * kBorderDu + 2;
  }

  // Below the combo, or above it when the screen ends first; kept on the screen sideways.
  void Place(const Control& combo) {
    Window& w = *list_;
    const Control& list = *w.Find(kListField);
    const Backend& screen = CurrentBackend();
    const int32_t screen_w = static_cast<int32_t>(screen.ScreenWidth() / w.PxPerDuX());
    const int32_t screen_h = static_cast<int32_t>(screen.ScreenHeight() / w.PxPerDuY());
    const int32_t width = list.w, height = list.h;
    const int32_t left = owner_.x() + combo.x;
    int32_t top = owner_.y() + combo.y + owner_.AutoHeight(combo);
    if (top + height > screen_h) top = std::max(0, owner_.y() + combo.y - height);
    w.SetPosition(0, std::clamp(left, 0, std::max(screen_w - width, 0)), top, width, height);
    w.SetPropInt(0, kPropHide, 0);
  }

  // The row under a point of the list window, 0 for none.
  int32_t RowAt(int32_t y) const {
    const Control& list = *list_->Find(kListField);
    const int32_t top = list.y + kBorderDu + HeadingDu(list);
    if (y < top) return 0;
    const int32_t row = (y - top) / paint::kListRowDu + 1 + list.scroll_line;
    return row >= 1 && row <= count_ ? row : 0;
  }

  // A row number to choose (> 0), 0 to dismiss, or nothing while the list stays open.
  std::optional<int32_t> OnKey(int32_t keycode) {
    const int32_t page = Shown() - 1;
    switch (keycode) {
      case kMouseLeft:
      case kMouseRight: {
        const int32_t x = MouseX(), y = MouseY();
        if (x < 0 || y < 0 || x >= list_->width() || y >= list_->height()) return 0;
        const int32_t row = RowAt(y);
        if (row == 0) return std::nullopt;
        return row;
      }
      case kEnterKey:
      case kTabKey:
        return selected_ > 0 ? std::optional<int32_t>(selected_) : std::optional<int32_t>(0);
      case kEscKey:
      case kF4Key:
      case kAlt + kDownKey:
        return 0;
      case kUpKey:
        Select(selected_ - 1);
        break;
      case kDownKey:
        Select(selected_ + 1);
        break;
      case kPgUpKey:
        Select(selected_ - std::max(page, 1));
        break;
      case kPgDnKey:
        Select(selected_ + std::max(page, 1));
        break;
      case kHomeKey:
        Select(1);
        break;
      case kEndKey:
        Select(count_);
        break;
    }
    return std::nullopt;
  }

  // Moves the highlight to a row (kept within the rows) and scrolls it into view.
  void Select(int32_t row) {
    selected_ = std::clamp(row, 1, count_);
    const int32_t shown = Shown();
    const Control& list = *list_->Find(kListField);
    int32_t first = list.scroll_line;
    if (selected_ - 1 < first) first = selected_ - 1;
    if (selected_ > first + shown) first = selected_ - shown;
    list_->SetPropInt(kListField, kPropVScrollPos, std::max(0, first));
    list_->SetPropInt(kListField, kPropSelStart, selected_);
  }

  Window& owner_;
  const ListSource& rows_;
  int32_t count_ = 0;
  int32_t selected_ = 0;
  Window* list_ = nullptr;
};

}  // namespace

void DropList(Window& owner, int32_t field) {
  const Control* combo = owner.Find(field);
  if (combo == nullptr || combo->from == nullptr || combo->from->Rows() == 0 ||
      !owner.Active(*combo))
    return;
  const std::optional<int32_t> chosen = DropDown(owner, *combo).Run(*combo);
  // The list window has gone: the event now reaches the combo's own window.
  if (chosen) input::ChooseRow(owner, field, *chosen);
}

}  // namespace rt
