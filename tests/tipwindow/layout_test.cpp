// The shown tip's layout: rows, rules, the window's height and width, buttons, bullets, links
// with their regions, fonts and tool tips, and the window's place beside the control.
#include "tip_window_fixture.h"

namespace vistip::tipwindow::testing {
namespace {

// Adds to the tip window fixture a way to show one tip and read the shown window's size.
class LayoutTest : public TipWindowTest {
 protected:
  // Writes tips.tps with a single record for procedure P, control C of type ENTRY, asks for that
  // tip and shows it. The result is nullptr when no tip window appears. A width of 0 stores none,
  // which gives the default 169 in the width cases.
  rt::Window* ShowTip(const std::string& text, const std::string& settings = "",
                      int16_t width = 0) {
    TipFile("tips.tps").Create({{"P", "C", "ENTRY", text, settings, width}});
    Request("P", "C", "ENTRY");
    return Show();
  }
  int32_t WindowHeight() { return window_->height(); }
  int32_t WindowWidth() { return window_->width(); }
};

std::string Lines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
  // The last two characters are the final CR LF, so the text ends with the last line.
  return text.substr(0, text.size() - 2);
}

// The rows start at x 11 and y 5, each 9 below the one before. The last row is at 23, so the
// window is 23 + 5 + 10 = 38 high.
TEST_F(LayoutTest, RowsAreNineApartFromFiveAndTheWindowTenBelowTheContent) {
  ASSERT_NE(ShowTip("A\r\nB\r\nC"), nullptr);
  EXPECT_EQ(Ctl(300).x, 11);
  EXPECT_EQ(Ctl(300).y, 5);
  EXPECT_EQ(Ctl(301).y, 14);
  EXPECT_EQ(Ctl(302).y, 23);
  EXPECT_EQ(WindowHeight(), 23 + 5 + 10);
}

// The rule takes 5 instead of 9, so B is at 19 and the window is 34 high. Its 2-high panel sits 2
// into the row and spans the middle half of the window.
TEST_F(LayoutTest, ARuleRowIsFiveHighWithItsPanelTwoBelowAcrossTheMiddleHalf) {
  ASSERT_NE(ShowTip("A\r\n<HR>\r\nB"), nullptr);
  const rt::Control& rule = Ctl(301);
  EXPECT_EQ(rule.type, rt::kCreatePanel);
  EXPECT_EQ(rule.y, 14 + 2);
  EXPECT_EQ(rule.x, WindowWidth() / 4);
  EXPECT_EQ(rule.w, WindowWidth() / 2);
  EXPECT_EQ(rule.h, 2);
  EXPECT_EQ(Ctl(302).y, 14 + 5);
  EXPECT_EQ(WindowHeight(), 19 + 5 + 10);
}

// With 26 lines the last row is at 5 + 25 * 9 = 230, the content is 235 high and the window is 10
// more.
TEST_F(LayoutTest, ContentOf235GivesAWindowOf245) {
  ASSERT_NE(ShowTip(Lines(26)), nullptr);  // 5 + 25 * 9 + 5
  EXPECT_EQ(WindowHeight(), 245);
}

// With 27 lines the content is 5 + 26 * 9 + 5 = 244. The window stops at 235 while the box keeps
// the full 244.
TEST_F(LayoutTest, ContentOver235GivesAWindowOf235AndABoxAsTallAsTheContent) {
  ASSERT_NE(ShowTip(Lines(27)), nullptr);
  EXPECT_EQ(WindowHeight(), 235);
  EXPECT_EQ(Ctl(kBox1).h, 244);
  EXPECT_EQ(Ctl(kBox1).w, WindowWidth());
}

// The width stored in the record, then the expected window width and edit control width.
struct WidthCase {
  int16_t stored;
  int32_t window, edit;
};
class StoredWidthLayoutTest : public LayoutTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(StoredWidthLayoutTest, SetsTheWindowAndItsEditControl) {
  ASSERT_NE(ShowTip("Hello", "", GetParam().stored), nullptr);
  EXPECT_EQ(WindowWidth(), GetParam().window);
  EXPECT_EQ(Width(kHelpTip), GetParam().edit);
}
// 300 and 499 are kept. 100 is raised to 169 with a 159-wide edit control, while 500 and 0 give
// 169 with 160.
INSTANTIATE_TEST_SUITE_P(Widths, StoredWidthLayoutTest,
                         ::testing::Values(WidthCase{300, 300, 290}, WidthCase{100, 169, 159},
                                           WidthCase{499, 499, 489}, WidthCase{500, 169, 160},
                                           WidthCase{0, 169, 160}));

// The button starts 2 past the text's 11 at 13, is 9 square, and the next run starts at 11 + 2 + 9
// + 2 = 24. Its tool tip comes from the B1 TOOLTIP row of the settings.
TEST_F(LayoutTest, AButtonIsNineSquareWithTwoBeforeAndTwoAfter) {
  ASSERT_NE(ShowTip("<B1>x", "[B1]TOOLTIP;Run it\xAB"), nullptr);
  const rt::Control& button = Ctl(300);
  EXPECT_EQ(button.type, rt::kCreateButton);
  EXPECT_EQ(button.x, 13);
  EXPECT_EQ(Width(300), 9);
  EXPECT_EQ(window_->GetPropInt(300, rt::kPropHeight), 9);
  EXPECT_EQ(Ctl(301).x, 11 + 2 + 9 + 2);
  EXPECT_EQ(button.tooltip, "Run it");
  EXPECT_EQ(button.cursor, "~hand.cur");
}

// T1 becomes a one-character Wingdings bullet, and the next run starts 3 past its width.
TEST_F(LayoutTest, ABulletTakesItsWidthAndThree) {
  ASSERT_NE(ShowTip("<T1>x"), nullptr);
  EXPECT_EQ(Ctl(300).text, "\xA7");
  EXPECT_EQ(Ctl(300).font.typeface, "Wingdings");
  EXPECT_EQ(Ctl(301).x, 11 + Width(300) + 3);
}

// The link text controls are 301 and 303, and each has its click region at the next field number.
// The region takes the text's place and width and is 10 high, like the text.
TEST_F(LayoutTest, ALinkIsBlueUnderlinedWithAHandAndItsRegionExactlyOverIt) {
  ASSERT_NE(ShowTip("x <LNK:Go there><http://a.b>", "[HTTP1]TOOLTIP;Open it\xAB"), nullptr);
  for (const int32_t text : {301, 303}) {
    const rt::Control& link = Ctl(text);
    const rt::Control& region = Ctl(text + 1);
    EXPECT_EQ(link.type, rt::kCreatePrompt);
    EXPECT_EQ(link.font.color, 0xFF0000);
    EXPECT_EQ(link.font.style, 0x2000);
    EXPECT_EQ(link.cursor, "~hand.cur");
    EXPECT_EQ(region.type, rt::kCreateRegion);
    EXPECT_EQ(region.cursor, "~hand.cur");
    EXPECT_EQ(region.x, link.x);
    EXPECT_EQ(region.y, link.y);
    EXPECT_EQ(region.w, Width(text));
    EXPECT_EQ(region.h, 10);
    EXPECT_EQ(window_->GetPropInt(text, rt::kPropHeight), 10);
  }
  // The first link starts 2 after the plain text run "x ".
  EXPECT_EQ(Ctl(301).x, 11 + Width(300) + 2);
  // Without its own TOOLTIP row a region gets "Click here..", while HTTP1's row names the second
  // one's.
  EXPECT_EQ(Ctl(302).tooltip, "Click here..");  // no TOOLTIP row
  EXPECT_EQ(Ctl(304).tooltip, "Open it");
  EXPECT_EQ(Ctl(300).tooltip, "");  // a text run has none
}

// The S 1 FONT row sets typeface, size, colour and weight on the run before "|". The run after it
// has no font of its own and follows directly.
TEST_F(LayoutTest, AFontRowGivesTheRunAllFourValues) {
  ASSERT_NE(ShowTip("Big|small", "[S  1]FONT;Arial,12,255,700\xAB"), nullptr);
  EXPECT_EQ(Ctl(300).font, (rt::Font{"Arial", 12, 255, 700}));
  EXPECT_FALSE(Ctl(301).own_font);
  EXPECT_EQ(Ctl(301).x, 11 + Width(300));
}

// Show records the window as hidden before the first tick and finds it visible after. The close
// region spans the whole window and alerts on a left click.
TEST_F(LayoutTest, TheWindowIsHiddenUntilBuiltAndCoveredByTheCloseRegion) {
  ASSERT_NE(ShowTip("Hello"), nullptr);
  EXPECT_TRUE(was_hidden_);
  EXPECT_FALSE(window_->hidden());
  const rt::Control& close = Ctl(kCloseRegion);
  EXPECT_EQ(close.type, rt::kCreateRegion);
  EXPECT_EQ(close.w, WindowWidth());
  EXPECT_EQ(close.h, WindowHeight());
  EXPECT_EQ(close.alerts.at(1), rt::kMouseLeft);
  EXPECT_FALSE(close.hidden);
}

// The control's corner is at (600, 500), and the tip ends 2 short of it on each axis.
TEST_F(LayoutTest, TheTipGoesAboveAndLeftOfTheControl) {
  POS.X = 600;
  POS.Y = 500;
  ASSERT_NE(ShowTip("Hello"), nullptr);
  EXPECT_EQ(window_->x(), 600 - WindowWidth() - 2);
  EXPECT_EQ(window_->y(), 500 - WindowHeight() - 2);
}

// Without room above and left the tip goes below and right of the control, on the screen.
TEST_F(LayoutTest, NearTheTopAndLeftEdgesTheTipGoesBelowAndRight) {
  // At (5, 5) there is no room above or left, so the tip goes at most 3 past the corner. It also
  // differs from first_x_, where the window first appeared.
  POS.X = 5;
  POS.Y = 5;
  ASSERT_NE(ShowTip("Hello"), nullptr);
  EXPECT_GT(window_->x(), 5);
  EXPECT_GT(window_->y(), 5);
  EXPECT_LE(window_->x(), 8) << "right beside the control's corner, not where the runtime put it";
  EXPECT_LE(window_->y(), 8);
  EXPECT_NE(window_->x(), first_x_);
}

// The 24-point run measured at the edit control's smaller font is wider than 169. So the sheet is
// that wide and the window and box are 20 more. A short tip falls back to 169.
TEST_F(LayoutTest, VariableWidthFollowsTheContentButNotBelowTheMinimum) {
  GLO.VTVARIABLEWIDTH = 1;
  // Lines break at the edit control's font; a larger font makes the row wider than the window.
  ASSERT_NE(ShowTip("Some words in a big font", "[S  1]FONT;Arial,24,0,400\xAB"), nullptr);
  const int32_t right = 11 + Width(300);
  ASSERT_GT(right, 169);
  EXPECT_EQ(WindowWidth(), right + 20);
  EXPECT_EQ(Ctl(kSheet1).w, right);
  EXPECT_EQ(Ctl(kBox1).w, right + 20);
  // The fixture holds one tip window at a time, so the first closes before the second shows.
  CloseTip();
  ASSERT_NE(ShowTip("Hi"), nullptr);
  EXPECT_EQ(WindowWidth(), 169);
}

// The host's caption from GLO.VTWINDOWCAPTION is shown, and the system menu property is 1.
TEST_F(LayoutTest, TheHostsCaptionShowsOnTheTip) {
  GLO.VTWINDOWCAPTION = "Tip Caption";
  ASSERT_NE(ShowTip("Hello"), nullptr);
  EXPECT_EQ(window_->caption(), "Tip Caption");
  EXPECT_EQ(window_->GetPropInt(0, rt::kPropSystemMenu), 1);
}

}  // namespace
}  // namespace vistip::tipwindow::testing
