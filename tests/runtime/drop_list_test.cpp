// A drop combo's list, driven as a person does: it drops down on a click of the combo's text or
// button and on Alt+Down or F4, scrolls, and a row chosen with the mouse or the keys becomes the
// combo's value with a new-selection event; dismissed, it changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/cstring.h"
#include "runtime/dialogs/dialog_common.h"
#include "runtime/harness.h"
#include "runtime/thread.h"
#include "runtime/window.h"
#include "tests/runtime/close_windows.h"

namespace rt {
namespace {

// Field numbers of the form's two controls. The accept loop tells combo events apart by kCombo,
// and the "ClickOnTheForm" case clicks kEntry to move away from an open list.
constexpr int32_t kCombo = 1;
constexpr int32_t kEntry = 2;

class DropListTest : public ::testing::Test {
 protected:
  // The headless backend is chosen before any window opens. TearDown closes every window, so no
  // form outlives its test.
  void SetUp() override { UseHeadlessBackend(); }
  void TearDown() override { CloseEveryWindow(); }

  // A form with a combo over `count` rows ("row 1", ...) and an entry, on a thread of its own.
  Window* OpenForm(size_t count) {
    // Rows run "row 1" to "row <count>". A count of 0 leaves the list empty, which
    // AComboWithoutRowsOpensNothing relies on.
    std::vector<std::string> rows;
    for (size_t i = 1; i <= count; ++i) rows.push_back("row " + std::to_string(i));
    rows_.Assign(std::move(rows));
    // The body runs on a thread of its own and writes value_ and selections_, which the test then
    // reads after its harness calls.
    Start([this] {
      WindowDesc d;
      d.caption = "Form";
      d.w = 200;
      d.h = 120;
      // The combo sits at y 10 and is 10 high, so the list is expected at form y + 20, right under
      // it, and at least as wide as its 120.
      ControlDesc combo{
          .field = kCombo, .type = kCreateDropCombo, .x = 10, .y = 10, .w = 120, .h = 10};
      // The combo is bound to value_'s own storage and size. A chosen row's text therefore lands
      // in value_, and text typed into the test's value_ shows as the combo's value.
      combo.use = Binding{value_.data(), value_.size()};
      d.controls = {combo,
                    {.field = kEntry, .type = kCreateEntry, .x = 10, .y = 90, .w = 60, .h = 10}};
      Window w(d);
      w.Open();
      w.SetFrom(kCombo, &rows_);
      w.SetProp(kCombo, kPropFormat, "60L|M~Name~@s20@");
      // Only new-selection events on the combo are recorded, each with value_ as it stands then. A
      // dismissed list adds nothing.
      while (w.Accept())
        if (Field() == kCombo && Event() == kEventNewSelection) selections_.push_back(value_.str());
    });
    // form_ stays nullptr when no window with the caption appears, which each test checks before
    // going on.
    form_ = harness::WaitForCaption("Form");
    harness::Settle();
    return form_;
  }

  // Waits up to 500 ms for a popup window and gives nullptr if none comes.
  static Window* List() {
    return harness::WaitForWindow([](const Window& w) { return w.popup(); },
                                  std::chrono::milliseconds(500));
  }
  // Settles first so that a list still closing is not counted. It is true while any open window is
  // a popup.
  static bool ListOpen() {
    harness::Settle();
    for (Window* w : OpenWindows())
      if (w->popup()) return true;
    return false;
  }
  // scroll_line counts from 0, so adding 1 gives the row number. For example, scroll_line 4990
  // shows row 4991 first.
  int32_t ShownFirstRow(const Window& list) { return list.Find(1)->scroll_line + 1; }

  dialogs::RowList rows_;
  String<20> value_;
  std::vector<std::string> selections_;
  Window* form_ = nullptr;
  RuntimeThread thread_;
};

struct OpenCase {
  const char* label;
  std::function<void(Window&)> open;
};

class DropListOpenTest : public DropListTest, public ::testing::WithParamInterface<OpenCase> {};

// Down moves one row from the list's starting row and Enter chooses, so "row 2" is expected from a
// list that opens on row 1.
TEST_P(DropListOpenTest, TheListDropsDownBelowTheCombo) {
  ASSERT_NE(OpenForm(3), nullptr);
  GetParam().open(*form_);
  Window* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->hidden());
  EXPECT_EQ(list->y(), form_->y() + 10 + 10) << "right below the combo";
  EXPECT_EQ(list->x(), form_->x() + 10);
  EXPECT_GE(list->width(), 120);
  harness::Press(*list, kDownKey);
  harness::Press(*list, kEnterKey);
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(value_.str(), "row 2");
  EXPECT_EQ(selections_, std::vector<std::string>{"row 2"});
}

// x 20, y 14 is inside the combo's text (x 10..130, y 10..20). x 126 is in its last units, where
// the button is. The key cases focus the combo first, since keys go to the focused control.
INSTANTIATE_TEST_SUITE_P(
    Ways, DropListOpenTest,
    ::testing::Values(OpenCase{"ClickOnTheText", [](Window& w) { harness::ClickAt(w, 20, 14); }},
                      OpenCase{"ClickOnTheButton", [](Window& w) { harness::ClickAt(w, 126, 14); }},
                      OpenCase{"AltDown",
                               [](Window& w) {
                                 harness::Focus(w, kCombo);
                                 harness::Press(w, kAlt + kDownKey);
                               }},
                      OpenCase{"F4",
                               [](Window& w) {
                                 harness::Focus(w, kCombo);
                                 harness::Press(w, kF4Key);
                               }}),
    [](const auto& p) { return std::string(p.param.label); });

struct ChooseCase {
  const char* label;
  std::function<void(Window& form, Window& list)> act;
  std::string value;  // "" : dismissed
};

class DropListChooseTest : public DropListTest, public ::testing::WithParamInterface<ChooseCase> {};

// value_ is set before the list opens, so a dismissed list must leave "typed" and send no
// selection event.
TEST_P(DropListChooseTest, AChosenRowIsTheValueADismissedListChangesNothing) {
  ASSERT_NE(OpenForm(5), nullptr);
  value_ = "typed";
  harness::Click(*form_, kCombo);
  Window* list = List();
  ASSERT_NE(list, nullptr);
  GetParam().act(*form_, *list);
  EXPECT_FALSE(ListOpen());
  const std::string& want = GetParam().value;
  EXPECT_EQ(value_.str(), want.empty() ? "typed" : want);
  EXPECT_EQ(selections_,
            want.empty() ? std::vector<std::string>{} : std::vector<std::string>{want});
}

// A click at y 36 goes through the 1-unit edge and the heading (0..10), then row 1 (11..20) and
// row 2 (21..30), and lands in row 3 (31..40).
INSTANTIATE_TEST_SUITE_P(
    Ways, DropListChooseTest,
    ::testing::Values(
        // Rows are 10 units high under a heading row of 10 and a 1-unit edge.
        ChooseCase{"ClickOnTheThirdRow", [](Window&, Window& l) { harness::ClickAt(l, 5, 36); },
                   "row 3"},
        ChooseCase{"EndAndEnter",
                   [](Window&, Window& l) {
                     // End goes to row 5, the last of five, and Enter chooses it.
                     harness::Press(l, kEndKey);
                     harness::Press(l, kEnterKey);
                   },
                   "row 5"},
        ChooseCase{"DownAndTab",
                   [](Window&, Window& l) {
                     // Tab also chooses the selected row, here row 2.
                     harness::Press(l, kDownKey);
                     harness::Press(l, kTabKey);
                   },
                   "row 2"},
        ChooseCase{"Escape", [](Window&, Window& l) { harness::Press(l, kEscKey); }, ""},
        ChooseCase{"F4AgainClosesIt", [](Window&, Window& l) { harness::Press(l, kF4Key); }, ""},
        ChooseCase{"ClickOnTheForm", [](Window& f, Window&) { harness::Click(f, kEntry); }, ""},
        ChooseCase{"ClickOnTheHeading",
                   [](Window&, Window& l) {
                     // y 4 is in the heading, so the click chooses nothing. Esc then dismisses the
                     // list.
                     harness::ClickAt(l, 5, 4);
                     harness::Press(l, kEscKey);
                   },
                   ""}),
    [](const auto& p) { return std::string(p.param.label); });

// With no rows, neither a click nor F4 opens a list, yet the combo still takes typing. "x" must
// reach value_ without a selection event.
TEST_F(DropListTest, AComboWithoutRowsOpensNothing) {
  ASSERT_NE(OpenForm(0), nullptr);
  harness::Click(*form_, kCombo);
  harness::Focus(*form_, kCombo);
  harness::Press(*form_, kF4Key);
  EXPECT_FALSE(ListOpen());
  harness::Type(*form_, "x");
  EXPECT_EQ(value_.str(), "x") << "the combo still takes typing";
  EXPECT_TRUE(selections_.empty());
}

// Ten rows show at once. PgDn from row 1 goes to row 10, the last one shown. End goes to 5000 and
// shows from 4991 (5000 - 10 + 1). PgUp returns to the top of that page, 4991.
TEST_F(DropListTest, ThousandsOfRowsScrollWithTheSelection) {
  ASSERT_NE(OpenForm(5000), nullptr);
  harness::Click(*form_, kCombo);
  Window* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ShownFirstRow(*list), 1);
  harness::Press(*list, kPgDnKey);
  EXPECT_EQ(list->Find(1)->selected_row, 10);
  harness::Press(*list, kEndKey);
  EXPECT_EQ(list->Find(1)->selected_row, 5000);
  EXPECT_EQ(ShownFirstRow(*list), 4991) << "the last ten rows show";
  harness::Press(*list, kPgUpKey);
  EXPECT_EQ(list->Find(1)->selected_row, 4991);
  harness::Press(*list, kHomeKey);
  EXPECT_EQ(ShownFirstRow(*list), 1);
  // Up on row 1 does not wrap to the end.
  harness::Press(*list, kUpKey);  // stays on the first row
  EXPECT_EQ(list->Find(1)->selected_row, 1);
  harness::Press(*list, kEndKey);
  // y 105 lies past the edge and heading (11) plus nine rows (90), in the tenth row shown
  // (101..110). With the list at the end, that row is 5000.
  harness::ClickAt(*list, 5, 105);  // the last row shown
  EXPECT_FALSE(ListOpen());
  EXPECT_EQ(value_.str(), "row 5000");
}

// Row 30 is chosen, so reopening with F4 starts on 30 and scrolls so the last ten rows show, from
// 21. Esc then leaves the value as it was.
TEST_F(DropListTest, TheListOpensOnTheSelectedRow) {
  ASSERT_NE(OpenForm(30), nullptr);
  harness::ClickAt(*form_, 20, 14);
  harness::Press(*List(), kEndKey);
  harness::Press(*List(), kEnterKey);
  harness::Press(*form_, kF4Key);
  Window* list = List();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Find(1)->selected_row, 30);
  EXPECT_EQ(ShownFirstRow(*list), 21);
  harness::Press(*list, kEscKey);
}

}  // namespace
}  // namespace rt
