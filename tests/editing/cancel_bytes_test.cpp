// Leaving the edit tab without saving, checked on the tip file's bytes: whatever was typed, and
// whether the tip has settings rows, the file is exactly as it was before the tip was shown.
#include "edit_tab_fixture.h"

namespace vistip::tipwindow::testing {
namespace {

// Settings rows stored out of their key order, with a link target: a rewrite would sort them.
const Tip kWithSettings{"P",
                        "C",
                        "ENTRY",
                        "<T1>Title\r\nSee <LNK:Other tip> here\r\n<B1>Press",
                        "[S  1]FONT;Arial,12,255,700\xAB[LNK1]LINKTIPPROC;P\xABLINKTIPCTL;D\xAB"
                        "[B1]TOOLTIP;Tip of the button\xAB",
                        0};
const Tip kPlain{"P", "C", "ENTRY", "Hello tip", "", 0};
const Tip kOtherTip{"P", "D", "ENTRY", "Other tip", "", 0};

struct LeaveCase {
  const char* label;
  Tip stored;
  std::string typed;  // empty: nothing typed
  bool by_escape = false;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << c.label;
}

class CancelBytesTest : public EditTabTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(CancelBytesTest, TheFileIsByteForByteAsBefore) {
  const LeaveCase& c = GetParam();
  TipFile("tips.tps").Create({c.stored, kOtherTip});
  const std::string before = FileBytes("tips.tps");
  ASSERT_FALSE(before.empty());
  Request("P", "C", "ENTRY");
  ASSERT_NE(Show(), nullptr);
  Edit();
  ASSERT_TRUE(Editing());
  if (!c.typed.empty()) {
    Replace(kHelpTip, c.typed);
    Replace(kControlType, "BUTTON");
  }
  if (c.by_escape) {
    PressKey(rt::kEscKey);
  } else {
    Cancel();
  }
  EXPECT_EQ(tip_->EDITMODE, 0);
  EXPECT_EQ(FileBytes("tips.tps"), before) << "leaving the editor wrote the file";
  CloseTip();
  EXPECT_EQ(FileBytes("tips.tps"), before) << "closing the tip wrote the file";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CancelBytesTest,
    ::testing::Values(LeaveCase{"SettingsTypedCancel", kWithSettings, "Typed text"},
                      LeaveCase{"SettingsNothingTypedCancel", kWithSettings, ""},
                      LeaveCase{"PlainTypedCancel", kPlain, "Typed text"},
                      LeaveCase{"PlainNothingTypedCancel", kPlain, ""},
                      LeaveCase{"SettingsTypedEscape", kWithSettings, "Typed text", true},
                      LeaveCase{"SettingsNothingTypedEscape", kWithSettings, "", true}),
    [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace vistip::tipwindow::testing
