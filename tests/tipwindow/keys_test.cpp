// Keys on the tip, end to end (headless): Esc closes it, Tab and Shift+Tab move the focus ring
// over its links and buttons in reading order, Enter and Space press the ringed one, and a tip
// taller than the window's limit scrolls with PgUp, PgDn, Up, Down and the ring.
#include "tip_window_fixture.h"

namespace vistip::tipwindow::testing {
namespace {

const Tip kLinks{"P",
                 "C",
                 "ENTRY",
                 "<B1>Go  See <LNK:First>\r\nthen <LNK:Second> or <http://example.com>\r\n<B2>End",
                 "[LNK1]LINKTIPPROC;\xABLINKTIPCTL;First\xAB[LNK2]LINKTIPPROC;\xAB"
                 "LINKTIPCTL;Second\xAB",
                 0};
const Tip kFirst{"", "First", "", "First tip", "", 0};
const Tip kSecond{"", "Second", "", "Second tip", "", 0};

class TipKeysTest : public TipWindowTest {
 protected:
  rt::Window* ShowTips(const std::vector<Tip>& tips) {
    TipFile("tips.tps").Create(tips);
    Request("P", "C", "ENTRY");
    return Show();
  }
  void Key(int32_t keycode) { rt::harness::Press(*window_, keycode); }
  const rt::Control* Ring() { return window_->Find(kFocusRing); }
  bool Showing(const std::string& text) { return FieldOf(text) != 0; }
  // The ring is drawn around the ringed control.
  void ExpectRingAround(int32_t field) {
    ASSERT_EQ(tip_->RINGFIELD, field);
    const rt::Control* ring = Ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(window_->Visible(*ring));
    const rt::Control& c = Ctl(field);
    EXPECT_EQ(ring->x, c.x - 1);
    EXPECT_EQ(ring->y, c.y - 1);
    EXPECT_EQ(ring->w, window_->AutoWidth(c) + 2);
  }
};

TEST_F(TipKeysTest, TabMovesTheRingOverLinksAndButtonsInReadingOrder) {
  ASSERT_NE(ShowTips({kLinks, kFirst, kSecond}), nullptr);
  const std::vector<int32_t> ring = tip_->RingFields();
  // Button 1, First, Second, the web address, button 2: regions stand for their link texts.
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_EQ(Ctl(ring[0]).type, rt::kCreateButton);
  EXPECT_LT(ring[0], FieldOf("First"));
  EXPECT_EQ(ring[1], FieldOf("First") + 1);
  EXPECT_EQ(ring[2], FieldOf("Second") + 1);
  EXPECT_EQ(ring[3], FieldOf("http://example.com") + 1);
  EXPECT_EQ(Ctl(ring[4]).type, rt::kCreateButton);
  EXPECT_GT(Ctl(ring[4]).y, Ctl(ring[3]).y);
  EXPECT_EQ(Ring(), nullptr) << "no ring before the first Tab";
  for (size_t i = 0; i < ring.size(); ++i) {
    Key(rt::kTabKey);
    ExpectRingAround(ring[i]);
  }
  Key(rt::kTabKey);
  ExpectRingAround(ring[0]);  // round again
  Key(rt::kTabKey + rt::kShift);
  ExpectRingAround(ring[4]);
  Key(rt::kTabKey + rt::kShift);
  ExpectRingAround(ring[3]);
  EXPECT_TRUE(TipOpen());
}

class PressRingTest : public TipKeysTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PressRingTest, TheSecondLinkShowsItsTipAndEscClosesIt) {
  ASSERT_NE(ShowTips({kLinks, kFirst, kSecond}), nullptr);
  const std::string before = FileBytes("tips.tps");
  Key(rt::kTabKey);
  Key(rt::kTabKey);
  Key(rt::kTabKey);
  Key(GetParam());
  EXPECT_TRUE(Showing("Second tip"));
  EXPECT_EQ(tip_->RINGFIELD, 0) << "the new tip starts without a ring";
  EXPECT_EQ(FileBytes("tips.tps"), before) << "a link with its target writes nothing";
  Key(rt::kEscKey);
  EXPECT_TRUE(TipClosed());
}

INSTANTIATE_TEST_SUITE_P(Keys, PressRingTest, ::testing::Values(rt::kEnterKey, rt::kSpaceKey),
                         [](const auto& p) {
                           return p.param == rt::kEnterKey ? "Enter" : "Space";
                         });

TEST_F(TipKeysTest, ATipWithoutLinksOrButtonsTakesTheKeysAndStays) {
  ASSERT_NE(ShowTips({{"P", "C", "ENTRY", "Only text here", "", 0}}), nullptr);
  EXPECT_TRUE(tip_->RingFields().empty());
  EXPECT_EQ(window_->Find(kScrollMark), nullptr) << "a short tip has no scroll mark";
  for (int32_t key : {rt::kTabKey, rt::kTabKey + rt::kShift, rt::kEnterKey, rt::kSpaceKey,
                      rt::kPgDnKey, rt::kDownKey, rt::kPgUpKey})
    Key(key);
  EXPECT_EQ(Ring(), nullptr);
  EXPECT_TRUE(TipOpen());
  EXPECT_TRUE(Showing("Only text here"));
}

TEST_F(TipKeysTest, EscClosesATipThatStaysOpenOtherwise) {
  GLO.VTSTAYOPEN = 1;
  ASSERT_NE(ShowTips({kLinks}), nullptr);
  rt::harness::FocusAway(*window_);
  ASSERT_TRUE(TipOpen());
  Key(rt::kEscKey);
  EXPECT_TRUE(TipClosed());
}

// Fifty rows of text with a link on the last: far taller than the window's limit.
Tip TallTip() {
  std::string text;
  for (int i = 1; i <= 50; ++i) text += "Row " + std::to_string(i) + "\r\n";
  return {"P", "C", "ENTRY", text + "<LNK:Bottom link>", "", 0};
}

TEST_F(TipKeysTest, ATallTipScrollsInsteadOfBeingCutOff) {
  ASSERT_NE(ShowTips({TallTip()}), nullptr);
  const int32_t height = window_->height();
  EXPECT_EQ(height, kMaxWindowHeight);
  const int32_t first = FieldOf("Row 1"), last = FieldOf("Bottom link");
  ASSERT_NE(last, 0);
  const int32_t top = Ctl(first).y;
  EXPECT_GT(Ctl(last).y, height) << "below the window at first";
  const rt::Control* mark = window_->Find(kScrollMark);
  ASSERT_NE(mark, nullptr) << "a tall tip shows where it is scrolled";
  EXPECT_EQ(mark->y, 0);
  EXPECT_EQ(mark->h, height * height / tip_->CONTENTHEIGHT) << "as long as the part on show";
  EXPECT_LT(mark->h, height);
  Key(rt::kDownKey);
  EXPECT_EQ(Ctl(first).y, top - 9) << "a row up";
  Key(rt::kUpKey);
  EXPECT_EQ(Ctl(first).y, top);
  Key(rt::kPgDnKey);
  EXPECT_EQ(Ctl(first).y, top - (height - 10)) << "a page up, a little overlap kept";
  for (int i = 0; i < 5; ++i) Key(rt::kPgDnKey);
  const rt::Control& bottom = Ctl(last);
  EXPECT_LE(bottom.y + window_->AutoHeight(bottom), height) << "the end shows";
  EXPECT_GE(bottom.y + window_->AutoHeight(bottom), height - 20) << "and no further";
  EXPECT_EQ(Ctl(last + 1).y, bottom.y) << "the link's region moves with its text";
  EXPECT_EQ(mark->y + mark->h, height) << "the mark at the bottom";
  for (int i = 0; i < 6; ++i) Key(rt::kPgUpKey);
  EXPECT_EQ(Ctl(first).y, top);
  // The ring brings the link into view, and the link still works from there.
  Key(rt::kTabKey);
  ExpectRingAround(last + 1);
  EXPECT_LE(Ctl(last).y + window_->AutoHeight(Ctl(last)), height);
  EXPECT_GE(Ctl(last).y, 0);
  EXPECT_TRUE(TipOpen());
}

TEST_F(TipKeysTest, KeysWhileAMessageBoxIsUpGoToTheBoxOnly) {
  ASSERT_NE(ShowTips({kLinks, kFirst, kSecond}), nullptr);
  Key(rt::AltKey('E'));
  ASSERT_EQ(tip_->EDITMODE, 1);
  // Blank names: Ok answers with a message box over the tip.
  for (int32_t field : {kControlName, kControlType}) {
    rt::harness::Click(*window_, field);
    Key(rt::CtrlKey('A'));
    Key(rt::kBackspaceKey);
  }
  rt::harness::Click(*window_, kButton1);
  rt::Window* box = rt::harness::WaitForCaption("Vistip Tip");
  ASSERT_NE(box, nullptr);
  const std::string text = rt::harness::ShownText(*window_, kHelpTip);
  rt::harness::Type(*window_, "lazy");  // no letter of the box's own keys
  Key(rt::kTabKey);
  rt::harness::Click(*window_, kButton2);  // Cancel, under the box
  EXPECT_EQ(rt::harness::ShownText(*window_, kHelpTip), text);
  EXPECT_EQ(tip_->EDITMODE, 1);
  Key(rt::kEscKey);  // answers the box, not the editor
  EXPECT_EQ(rt::harness::WaitForCaption("Vistip Tip", std::chrono::milliseconds(200)), nullptr);
  EXPECT_EQ(tip_->EDITMODE, 1);
  Key(rt::kEscKey);  // now the editor's Cancel
  EXPECT_EQ(tip_->EDITMODE, 0);
  EXPECT_TRUE(TipOpen());
}

}  // namespace
}  // namespace vistip::tipwindow::testing
