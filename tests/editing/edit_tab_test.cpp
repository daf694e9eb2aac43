// Entering the edit tab: who may, what the window becomes, the key entries' insertion point,
// and the close rules that do not apply while editing.
#include "edit_tab_fixture.h"

namespace vistip::tipwindow::testing {
namespace {

// One row of the Alt+E permission matrix: can_edit goes into GLO.CANEDIT, edit_tips_switch adds
// "/EditTips" to the command line, and permitted is the expected outcome. The rows show 0 and
// other values allowing, 1 allowing only with the switch, and 2 refusing even with it.
struct PermissionCase {
  const char* label;
  uint8_t can_edit;
  bool edit_tips_switch;
  bool permitted;
};

class PermissionTest : public EditTabTest, public ::testing::WithParamInterface<PermissionCase> {};

// In refused rows Alt+C is pressed before Alt+E, so the checks below cover both keys: neither
// EDITMODE nor CONTROLFORMATTING may be set.
TEST_P(PermissionTest, AltEAndAltCFollowTheEditSwitch) {
  GLO.CANEDIT = GetParam().can_edit;
  if (GetParam().edit_tips_switch) rt::SetCommandLineForTesting({"host", "/EditTips"});
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "Hello tip"}}), nullptr);
  const int32_t height = window_->height();
  if (!GetParam().permitted) PressKey(rt::AltKey('C'));
  Edit();
  if (GetParam().permitted) {
    EXPECT_TRUE(Editing());
    EXPECT_EQ(window_->caption(), "Edit Help Tip...");
    return;
  }
  // A refused key changes nothing: the tip is shown as before and no mode is on.
  EXPECT_EQ(tip_->EDITMODE, 0);
  EXPECT_EQ(tip_->CONTROLFORMATTING, 0);
  EXPECT_EQ(window_->caption(), "");
  EXPECT_EQ(window_->height(), height);
  EXPECT_TRUE(Showing("Hello tip"));
  EXPECT_TRUE(rt::harness::Shown(*window_, kCloseRegion));
  EXPECT_FALSE(rt::harness::Shown(*window_, kHelpTip));
  EXPECT_TRUE(Ctl(kTab2).hidden);
  // The tip file still holds only the single record it was created with, unchanged.
  EXPECT_EQ(Keys(FileTips()), (std::vector<std::string>{"P|C|ENTRY|Hello tip"}));
}

// Each row's label becomes the test name, so a failure names its permission case.
INSTANTIATE_TEST_SUITE_P(Matrix, PermissionTest,
                         ::testing::Values(PermissionCase{"ZeroAllows", 0, false, true},
                                           PermissionCase{"ZeroAllowsWithSwitch", 0, true, true},
                                           PermissionCase{"OneRefusesWithoutSwitch", 1, false,
                                                          false},
                                           PermissionCase{"OneAllowsWithSwitch", 1, true, true},
                                           PermissionCase{"TwoRefuses", 2, false, false},
                                           PermissionCase{"TwoRefusesWithSwitch", 2, true, false},
                                           PermissionCase{"OtherValuesAllow", 7, false, true}),
                         [](const auto& p) { return std::string(p.param.label); });

// The link is followed first so that the history arrows are showing; entering the editor must hide
// them and must edit tip B, the tip now shown.
TEST_F(EditTabTest, AltETurnsTheTipIntoTheEditor) {
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "Origin <LNK:B>"}, {"", "B", "", "Tip B"}}), nullptr);
  rt::harness::Click(*window_, FieldOf("B") + 1);  // a link: the history arrows show
  ASSERT_TRUE(Showing("Tip B"));
  ASSERT_TRUE(rt::harness::Shown(*window_, kBack));
  const int32_t width = window_->width();
  Edit();
  EXPECT_EQ(tip_->EDITMODE, 1);
  EXPECT_EQ(tip_->HELPISLOADED, 0);
  EXPECT_EQ(window_->caption(), "Edit Help Tip...");
  // The editor keeps the tip's width but takes a fixed height of 165.
  EXPECT_EQ(window_->height(), 165);
  EXPECT_EQ(window_->width(), width);
  EXPECT_EQ(window_->GetPropInt(0, rt::kPropThinFrame), 0);
  // The box is inset one unit on each side, so its height is 165 - 2 = 163.
  const rt::Control& box = Ctl(kBox1);
  EXPECT_EQ((std::vector<int32_t>{box.x, box.y, box.w, box.h}),
            (std::vector<int32_t>{1, 1, width - 2, 163}));
  // The sheet starts at -2, so its top and left edges sit outside the window, while 167 - 2 = 165
  // puts its bottom on the window's edge.
  const rt::Control& sheet = Ctl(kSheet1);
  EXPECT_EQ((std::vector<int32_t>{sheet.x, sheet.y, sheet.w, sheet.h}),
            (std::vector<int32_t>{-2, -2, width + 2, 167}));
  // Every field from kCloseRegion up, the tip tab's own fields, is gone from the window.
  for (const auto& c : window_->controls()) EXPECT_LT(c->field, kCloseRegion) << c->field;
  for (int32_t field : {kBack2, kForward2, kBack, kForward}) EXPECT_TRUE(Ctl(field).hidden);
  EXPECT_TRUE(Ctl(kTab1).hidden);
  EXPECT_FALSE(Ctl(kTab2).hidden);
  EXPECT_EQ(window_->GetPropInt(kSheet1, rt::kPropSelected), kTab2);
  // Every field from kHelpTip through kButton2 must be shown.
  for (int32_t field = kHelpTip; field <= kButton2; ++field)
    EXPECT_TRUE(rt::harness::Shown(*window_, field)) << field;
  // Tip B's record has no procedure name and "B" as its control name, so the entries come from the
  // linked tip, not the origin.
  EXPECT_EQ(rt::harness::ShownText(*window_, kHelpTip), "Tip B");
  EXPECT_EQ(rt::harness::ShownText(*window_, kProcedureName), "");
  EXPECT_EQ(rt::harness::ShownText(*window_, kControlName), "B");
}

struct FocusCase {
  const char* label;
  int rows;  // of text; the text box shows about ten
};

// Lets gtest print a case by its label instead of its raw bytes.
void PrintTo(const FocusCase& c, std::ostream* os) {
  *os << c.label;
}

class AltEFocusTest : public EditTabTest, public ::testing::WithParamInterface<FocusCase> {};

// Rows are joined with "\r\n", so the caret at text.size() is the very end of the text.
TEST_P(AltEFocusTest, TheTextHasTheFocusWithTheCaretAtItsEndInView) {
  std::string text = "Row 1";
  for (int i = 2; i <= GetParam().rows; ++i) text += "\r\nRow " + std::to_string(i);
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", text}}), nullptr);
  Edit();
  EXPECT_EQ(window_->focus(), kHelpTip);
  const rt::Control& box = Ctl(kHelpTip);
  EXPECT_EQ(box.caret, text.size());
  EXPECT_EQ(box.sel_from, box.sel_to) << "nothing selected";
  const int32_t lines = window_->GetPropInt(kHelpTip, rt::kPropLineCount);
  // With about ten lines visible, 40 rows need scroll_line of at least 30 for the last line to be
  // in view.
  EXPECT_GE(box.scroll_line + 10, lines) << "the last line in view";
  EXPECT_LE(box.scroll_line, std::max(0, lines - 1));
  // No click comes first, so this text only lands at the end if the editor already has the focus
  // there.
  rt::harness::Type(*window_, " typed at once");
  EXPECT_EQ(rt::harness::ShownText(*window_, kHelpTip), text + " typed at once");
}

INSTANTIATE_TEST_SUITE_P(Texts, AltEFocusTest,
                         ::testing::Values(FocusCase{"Short", 1}, FocusCase{"Long", 40}),
                         [](const auto& p) { return std::string(p.param.label); });

// GLO.VTVARIABLEWIDTH lets the editor be resized, down to a minimum of 169 by 165.
TEST_F(EditTabTest, WithVariableWidthTheEditorCanBeResized) {
  GLO.VTVARIABLEWIDTH = 1;
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "A tip that is somewhat wide for its window, surely"}}),
            nullptr);
  Edit();
  const int32_t width = window_->width();
  EXPECT_GE(width, 169);
  EXPECT_EQ(window_->GetPropInt(0, rt::kPropMinWidth), 169);
  EXPECT_EQ(window_->GetPropInt(0, rt::kPropMinHeight), 165);
  EXPECT_EQ(window_->GetPropInt(0, rt::kPropResize), 1);
  EXPECT_EQ(window_->GetPropInt(0, rt::kPropMaximizeBox), 1);
  // The text box stays 10 narrower than the window; after the resize to 250 it is 240.
  EXPECT_EQ(Width(kHelpTip), width - 10);
  EXPECT_EQ(Ctl(kBox1).w, width - 2);
  EXPECT_EQ(Ctl(kSheet1).w, width + 2);
  EXPECT_EQ(StoredWidth(tip_->EDITED.OTHER), 0);  // entering measures nothing for the tip to keep
  // A width the author gives the editor becomes the tip's stored width on Ok.
  rt::harness::Resize(*window_, 250, 165);
  EXPECT_EQ(Width(kHelpTip), 240);
  // Ok stores the window's 250 as the tip's width.
  Ok();
  ASSERT_EQ(FileTips().size(), 1u);
  EXPECT_EQ(FileTips()[0].width, 250);
}

// Without a resize the stored width stays 0, while the new text is still saved.
TEST_F(EditTabTest, WithVariableWidthAnEditWithoutResizingStoresNoWidth) {
  GLO.VTVARIABLEWIDTH = 1;
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "Short"}}), nullptr);
  Edit();
  Replace(kHelpTip, "Short and sweet");
  Ok();
  ASSERT_EQ(FileTips().size(), 1u);
  EXPECT_EQ(FileTips()[0].text, "Short and sweet");
  EXPECT_EQ(FileTips()[0].width, 0);
}

// Clicking a name entry puts an empty selection at 1, so the typed "X" goes in front: "XP" and
// "XC".
TEST_F(EditTabTest, TheNameEntriesTakeTheInsertionPointAtTheirStart) {
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "Hello tip"}}), nullptr);
  Edit();
  for (int32_t field : {kProcedureName, kControlName}) {
    rt::harness::Click(*window_, field);
    EXPECT_EQ(window_->GetPropInt(field, rt::kPropSelStart), 1) << field;
    EXPECT_EQ(window_->GetPropInt(field, rt::kPropSelEnd), 1) << field;
    rt::harness::Type(*window_, "X");
  }
  rt::harness::Click(*window_, kControlType);  // an ordinary entry: the caret goes to the end
  rt::harness::Type(*window_, "X");
  EXPECT_EQ(tip_->EDITED.PROCEDURENAME.str(), "XP");
  EXPECT_EQ(tip_->EDITED.CONTROLNAME.str(), "XC");
  EXPECT_EQ(tip_->EDITED.CONTROLTYPE.str(), "ENTRYX");
}

// While the editor is open, neither a focus loss nor a posted timer event closes or rebuilds the
// tip, and typed text is kept.
TEST_F(EditTabTest, WhileEditingNeitherFocusLossNorTheTimerEndsTheEditor) {
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "Hello tip"}}), nullptr);
  Edit();
  Replace(kHelpTip, "Half typed");
  rt::harness::FocusAway(*window_);
  EXPECT_TRUE(TipOpen());
  rt::harness::FocusBack(*window_);
  // The timer event goes to the tip's thread, as the window's own timer would.
  rt::Post(rt::kEventTimer, 0, tip_thread_);
  EXPECT_TRUE(TipOpen());
  EXPECT_TRUE(Editing());
  EXPECT_EQ(window_->Find(kFirstTipField), nullptr);  // the tip tab was not rebuilt
  EXPECT_EQ(tip_->EDITED.HELPTIP.str(), "Half typed");
  // Back on the tip tab the usual rule holds again.
  Cancel();
  ASSERT_TRUE(Showing("Hello tip"));
  rt::harness::FocusAway(*window_);
  EXPECT_TRUE(TipClosed());
}

// The help file is copied into the test directory first so that F1 can open the viewer on it.
TEST_F(EditTabTest, F1WhileEditingOpensTheEditingTopicAndTheEditorStays) {
  std::filesystem::copy_file(VISTIP_HELP_FILE, dir_ / "Vistip.hlp");
  ASSERT_NE(ShowTip({{"P", "C", "ENTRY", "Hello tip"}}), nullptr);
  Edit();
  PressKey(rt::kF1Key);
  rt::Window* viewer = rt::harness::WaitForCaption("Help - Vistip.hlp");
  ASSERT_NE(viewer, nullptr);
  // The viewer must show the editing topic, and the tip must stay open in edit mode.
  EXPECT_TRUE(
      rt::WaitFor([&] { return rt::harness::ShownText(*viewer, 3) == "Help Tip Text Editing"; }));
  EXPECT_TRUE(TipOpen());
  EXPECT_TRUE(Editing());
}

}  // namespace
}  // namespace vistip::tipwindow::testing
