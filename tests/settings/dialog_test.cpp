// The settings dialog end to end: each page's size and button row, and what "&Ok", "&Cancel"
// and the close control leave in SETTINGSQUEUE.
#include "settings_fixture.h"

namespace vistip::settings::testing {
namespace {

// One page case: `type` is the control's TYPE, `height` the dialog height, and `buttons_y` the Y
// of both Ok and Cancel.
struct PageCase {
  const char* type;
  int32_t height, buttons_y;
  int32_t width = kDialogWidth;  // the button page widens to hold its program line
};

class PageSizeTest : public SettingsTest, public ::testing::WithParamInterface<PageCase> {};

// On every page Ok sits at X 11 and Cancel at X 45; only their Y follows the page.
TEST_P(PageSizeTest, ThePageSetsTheHeightAndTheButtonRow) {
  ASSERT_NE(Open("C", GetParam().type, {}), nullptr);
  EXPECT_EQ(window_->caption(), "Update Control Settings");
  EXPECT_EQ(window_->width(), GetParam().width);
  EXPECT_EQ(window_->height(), GetParam().height);
  EXPECT_EQ(window_->GetPropInt(kOkButton, rt::kPropY), GetParam().buttons_y);
  EXPECT_EQ(window_->GetPropInt(kCancelButton, rt::kPropY), GetParam().buttons_y);
  EXPECT_EQ(window_->GetPropInt(kOkButton, rt::kPropX), 11);
  EXPECT_EQ(window_->GetPropInt(kCancelButton, rt::kPropX), 45);
}

// The lowercase, space-padded "string " sizes exactly like "STRING". BULLET and ENTRY take the
// tallest height even though they show no page controls.
INSTANTIATE_TEST_SUITE_P(Pages, PageSizeTest,
                         ::testing::Values(PageCase{"STRING", 27, 12}, PageCase{"string ", 27, 12},
                                           PageCase{"HTTP", 39, 24}, PageCase{"LNK", 99, 74},
                                           PageCase{"BUTTON", 124, 95, 115 + kProgramWidth + 6},
                                           PageCase{"BULLET", 124, 95},
                                           PageCase{"ENTRY", 124, 95}));

// The HTTP page hides the link prompt, list and procedure fields but shows the tooltip entry 202
// under its prompt 201.
TEST_F(SettingsTest, TheLinkChooserShowsOnlyOnTheLinkPage) {
  ASSERT_NE(Open("C", "HTTP", {}), nullptr);
  for (int32_t field : {kLinkPrompt, kLinkCombo, kProcedureName, kProcedurePrompt})
    EXPECT_FALSE(Visible(field)) << field;
  EXPECT_TRUE(Visible(202));
  EXPECT_EQ(Shown(202), "Click here...");
  EXPECT_EQ(Shown(201), "&Tooltip:");
}

// B's existing CALL and TOOLTIP rows are replaced where they stand, and A's and C's rows are left
// alone. The text column takes the control's 100-character text cut to 80. "er" appended to "old"
// gives "older", and " -v" appended to the loaded program line gives "EXEold -v".
TEST_F(SettingsTest, OkInsertsNewSettingsInKeyOrderAndReplacesExistingOnesInPlace) {
  const std::vector<Row> before = {{"A", "TOOLTIP", "a", "ta"},
                                   {"B", "CALL", "EXEold", "tb"},
                                   {"B", "TOOLTIP", "old", "tb"},
                                   {"C", "TOOLTIP", "c", "tc"}};
  const std::string long_text(100, 'x');
  ASSERT_NE(Open("B", "BUTTON", before, long_text), nullptr);
  EXPECT_EQ(Shown(202), "old");
  TypeInto(202, "er");
  TypeInto(207, " -v");
  const std::string cut(80, 'x');
  EXPECT_EQ(Press("&Ok"), (std::vector<Row>{{"A", "TOOLTIP", "a", "ta"},
                                            {"B", "CALL", "EXEold -v", cut},
                                            {"B", "TOOLTIP", "older", cut},
                                            {"C", "TOOLTIP", "c", "tc"}}));
}

// The free function runs the dialog with a procedure object of its own, so the window is found by
// thread and caption. Afterwards LINKTIP's use count is back at zero.
TEST_F(SettingsTest, TheEntryPointRunsTheDialogOnTheCallingThread) {
  ASSERT_NE(Open("B", "HTTP", {{"B", "TOOLTIP", "old", ""}}, "t", true), nullptr);
  EXPECT_EQ(Shown(202), "old");
  TypeInto(202, "er");
  EXPECT_EQ(Press("&Ok"), (std::vector<Row>{{"B", "TOOLTIP", "older", "t"}}));
  EXPECT_EQ(LINKTIP.USED, 0);
}

// A control with no rows gets its tooltip row inserted in key order between A and C, with the
// default tooltip.
TEST_F(SettingsTest, OkAddsTheSettingsOfANewControlBetweenItsNeighbours) {
  const std::vector<Row> before = {{"A", "TOOLTIP", "a", ""}, {"C", "TOOLTIP", "c", ""}};
  ASSERT_NE(Open("B", "HTTP", before), nullptr);
  EXPECT_EQ(Press("&Ok"), (std::vector<Row>{{"A", "TOOLTIP", "a", ""},
                                            {"B", "TOOLTIP", "Click here...", "the text"},
                                            {"C", "TOOLTIP", "c", ""}}));
}

// Clicking the entry and one Backspace remove the single "x"; the empty tooltip is still written
// as a row.
TEST_F(SettingsTest, AnEmptiedTooltipIsWrittenEmpty) {
  ASSERT_NE(Open("B", "HTTP", {{"B", "TOOLTIP", "x", ""}}), nullptr);
  rt::harness::Click(*window_, 202);
  rt::harness::Press(*window_, rt::kBackspaceKey);
  EXPECT_EQ(Press("&Ok"), (std::vector<Row>{{"B", "TOOLTIP", "", "the text"}}));
}

// Cancel leaves the rows exactly as they were, despite the typed "er".
TEST_F(SettingsTest, CancelChangesNothing) {
  const std::vector<Row> before = {{"B", "TOOLTIP", "old", "t"}};
  ASSERT_NE(Open("B", "BUTTON", before), nullptr);
  TypeInto(202, "er");
  EXPECT_EQ(Press("&Cancel"), before);
}

// Closing the window presses no button, so Finish only waits for the dialog thread and collects
// the rows.
TEST_F(SettingsTest, TheCloseControlChangesNothing) {
  const std::vector<Row> before = {{"B", "TOOLTIP", "old", "t"}};
  ASSERT_NE(Open("B", "LNK", before), nullptr);
  TypeInto(202, "er");
  rt::harness::CloseWindow(*window_);
  EXPECT_EQ(Finish(), before);
}

class NoSettingsTest : public SettingsTest, public ::testing::WithParamInterface<const char*> {};

// These types put nothing after Cancel, so Ok leaves both the TOOLTIP and the FONT row unchanged.
TEST_P(NoSettingsTest, OkChangesNothing) {
  const std::vector<Row> before = {{"B", "TOOLTIP", "old", "t"}, {"B", "FONT", ",,,", "t"}};
  ASSERT_NE(Open("B", GetParam(), before), nullptr);
  EXPECT_EQ(window_->LastField(), kCancelButton);  // no page controls
  EXPECT_EQ(Press("&Ok"), before);
}

// The empty type behaves like BULLET and ENTRY.
INSTANTIATE_TEST_SUITE_P(Types, NoSettingsTest, ::testing::Values("BULLET", "ENTRY", ""));

}  // namespace
}  // namespace vistip::settings::testing
