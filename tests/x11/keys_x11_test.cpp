// Keyboard users and tip authors on an X server, with real keys and clicks from xdotool: Tab,
// Enter and Esc on the tip, its focus ring, the wheel and PgDn on a tall tip, Alt+E's caret,
// Cancel and Esc in the editor (the tip file byte for byte as before), an author's whole path
// to a new link whose target is chosen from the "Link to Tip:" list, and the settings dialog's
// program line shown whole.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/codes.h"
#include "runtime/harness.h"
#include "runtime/textmetrics.h"
#include "runtime/thread.h"
#include "runtime/x11/x11_backend.h"
#include "settings/upd_control_setting.h"
#include "tests/x11/tip_x11_fixture.h"
#include "tests/x11/x11_fixture.h"
#include "tests/x11/x11_host.h"
#include "tipwindow/help_tip_window.h"
#include "tools/tip_file_io.h"

namespace x11test {
namespace {

using vistip::tipwindow::kButton1;
using vistip::tipwindow::kButton2;
using vistip::tipwindow::kFocusRing;
using vistip::tipwindow::kHelpTip;
using vistip::tipwindow::kOverlay;

// Compared with Capture pixels, which hold the byte-swapped layout that FromImage builds;
// CountColor needs an exact match, so a pixel of any other shade of the ring is not counted.
constexpr int32_t kRingColor = 0x800000;

// Adds four things on top of the tip fixture: writing a tip file of given tips, reading that file
// back as raw bytes, showing the Customer tip of a fresh host, and typing keys or waiting for a
// window to close.
class KeysX11Test : public TipWindowX11Test {
 protected:
  // The tip file holds these tips instead of the samples; the host asks for OrderEntry/Customer.
  void WriteTips(const std::vector<vistip::TipText>& tips) {
    std::filesystem::remove(dir_ / "tips.tps");
    // An ASSERT inside a void helper returns only from the helper. A failed import marks the test
    // failed, but the test body goes on to run.
    ASSERT_TRUE(vistip::ImportTips((dir_ / "tips.tps").string(), tips).ok);
  }
  // Builds one tip record from the four parts the tests set. Settings default to empty, which is
  // the case for tips with no links, fonts or buttons.
  static vistip::TipText Tip(std::string procedure, std::string control, std::string text,
                             std::string settings = "") {
    vistip::TipText t;
    t.procedure = std::move(procedure);
    t.control = std::move(control);
    t.text = std::move(text);
    t.settings = std::move(settings);
    return t;
  }
  // Opens the file in binary mode so that "\r\n" and the settings bytes come back unchanged for
  // the byte-for-byte comparisons. A file that cannot be opened yields an empty string.
  std::string FileBytes() const {
    std::ifstream in(dir_ / "tips.tps", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Uses EXPECT rather than ASSERT so that this helper can still return the null pointer. Each
  // caller then ASSERTs on it, and a failure reports the host's pick count and the state of the
  // tip windows.
  rt::Window* ShowCustomerTip() {
    X11Host& host = OpenHost(280, 260);
    rt::Window* tip = ShowTipFor(host, kCustomer);
    EXPECT_NE(tip, nullptr) << host.picks() << " picks; " << TipWindowsState();
    return tip;
  }
  // Keys typed into the tip window, which is given the input focus first.
  static bool Keys(const rt::Window& tip, const std::string& keys) {
    // "--sync" waits until the tip really has the focus before any key is sent. "--clearmodifiers"
    // lifts any modifier still held, so that "alt+e" arrives as written and nothing else is added.
    return Xdotool("windowfocus --sync " + std::to_string(rt::X11WindowId(tip)) +
                   " key --clearmodifiers " + keys);
  }
  // Compares pointers only and never dereferences the tip, because by then the window may already
  // be destroyed. The result is WaitFor's, so it is false if the tip is still open when the wait
  // ends.
  static bool Closed(const rt::Window* tip) {
    return rt::WaitFor([tip] {
      for (rt::Window* w : rt::OpenWindows())
        if (w == tip) return false;
      return true;
    });
  }
};

TEST_F(KeysX11Test, TabToTheSecondLinkEnterShowsItsTipAndEscClosesIt) {
  WriteTips({Tip("OrderEntry", "Customer", "Go to <LNK:First> or\r\nto <LNK:Second> now.",
                 "[LNK1]LINKTIPPROC;\xABLINKTIPCTL;First\xAB[LNK2]LINKTIPPROC;\xAB"
                 "LINKTIPCTL;Second\xAB"),
             Tip("", "First", "The first tip"), Tip("", "Second", "The second tip")});
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  // Two Tabs move the focus past the first link and onto the second.
  ASSERT_TRUE(Keys(*tip, "Tab Tab"));
  const int32_t second = TipField(*tip, "Second") + 1;  // the region over the link text
  ASSERT_TRUE(rt::WaitFor([&] {
    const rt::Control* ring = tip->Find(kFocusRing);
    const rt::Control* link = tip->Find(second);
    // The ring is placed one unit above the link it surrounds, so this y test tells it is on the
    // second link and not the first. X11Painted makes sure the screenshot below shows the ring.
    return ring != nullptr && link != nullptr && ring->y == link->y - 1 && rt::X11Painted(*tip);
  })) << "the ring on the second link";
  const ScreenRect ring = FieldRect(*tip, kFocusRing);
  const Capture shot = CaptureWindow(rt::X11WindowId(*tip));
  // Only the top row of the ring is scanned. More than half its width must be exactly the ring
  // colour.
  EXPECT_GT(shot.CountColor({ring.x, ring.y, ring.w, 1}, kRingColor), ring.w / 2)
      << "the ring drawn on the screen";
  EXPECT_TRUE(shot.Keep("focus-ring"));
  // Return follows the focused link, so the tip's text becomes the second tip's text.
  ASSERT_TRUE(Keys(*tip, "Return"));
  ASSERT_TRUE(WaitForTipText(*tip, "The second tip"));
  ASSERT_TRUE(Keys(*tip, "Escape"));
  EXPECT_TRUE(Closed(tip)) << "Esc closes the tip";
}

TEST_F(KeysX11Test, TabOnATipWithoutLinksOrButtonsChangesNothing) {
  WriteTips({Tip("OrderEntry", "Customer", "Nothing to press here.")});
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  // None of these keys has anything to act on: there is no focus target, and Return and space
  // press nothing.
  ASSERT_TRUE(Keys(*tip, "Tab shift+Tab Return space"));
  ASSERT_TRUE(Keys(*tip, "Next"));  // handled after the keys before it
  rt::harness::Settle();
  // No ring appeared, the tip stayed shown and its text is still there, so none of the keys
  // changed the tip.
  EXPECT_EQ(tip->Find(kFocusRing), nullptr);
  EXPECT_FALSE(tip->hidden());
  EXPECT_NE(TipField(*tip, "Nothing to press here."), 0);
}

TEST_F(KeysX11Test, ATallTipScrollsWithTheWheelAndPgDn) {
  std::string text;
  // Fifty rows make the text taller than any tip may grow, so the window stops at kMaxWindowHeight
  // and must scroll to show the link after the last row.
  for (int i = 1; i <= 50; ++i) text += "Row " + std::to_string(i) + "\r\n";
  WriteTips({Tip("OrderEntry", "Customer", text + "<LNK:Bottom link>",
                 "[LNK1]LINKTIPPROC;\xABLINKTIPCTL;Customer\xAB")});
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->height(), vistip::tipwindow::kMaxWindowHeight);
  const int32_t first = TipField(*tip, "Row 1"), bottom = TipField(*tip, "Bottom link");
  const int32_t top = tip->Find(first)->y;
  const unsigned long xid = rt::X11WindowId(*tip);
  const ScreenRect at = WindowOnScreen(xid);
  // The pointer is placed at the centre of the tip on the screen, and two button-5 clicks are
  // sent. Each click is one notch of the wheel scrolling down.
  ASSERT_TRUE(Xdotool("mousemove " + std::to_string(at.x + at.w / 2) + " " +
                      std::to_string(at.y + at.h / 2) + " click 5 click 5"));
  // The first row's y drops by 18 units: two notches of one row each, so a row here is 9 units.
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(first)->y == top - 18; }))
      << "two wheel notches, a row each: " << tip->Find(first)->y;
  // Six PgDn keys are meant to be enough to reach the end from where the wheel left the text.
  ASSERT_TRUE(Keys(*tip, "Next Next Next Next Next Next"));
  ASSERT_TRUE(rt::WaitFor([&] {
    const rt::Control& c = *tip->Find(bottom);
    // The bottom link counts as in view when its top is below the window's top and its bottom edge
    // (y plus its auto height) fits within the window height.
    return c.y > 0 && c.y + tip->AutoHeight(c) <= tip->height() && rt::X11Painted(*tip);
  })) << "the end in view";
  const ScreenRect link = FieldRect(*tip, bottom);
  const Capture shot = CaptureWindow(xid);
  EXPECT_GT(shot.Count(link, IsBlue), 10) << "the link at the end drawn";
  EXPECT_TRUE(shot.Keep("tall-tip-scrolled"));
}

TEST_F(KeysX11Test, AltEFocusesTheTextWithAVisibleCaretAtItsEnd) {
  WriteTips({Tip("OrderEntry", "Customer", "Short text.")});
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(Keys(*tip, "alt+e"));
  ASSERT_TRUE(rt::WaitFor([&] {
    return tip->caption() == "Edit Help Tip..." && tip->focus() == kHelpTip && rt::X11Painted(*tip);
  }));
  // The caret: a line of text colour right after the last character.
  const ScreenRect box = FieldRect(*tip, kHelpTip);
  // The caret column is the text box's left edge plus the text margin plus the pixel width of
  // "Short text.", rounded to a whole pixel.
  const int x = box.x + static_cast<int>(std::lround(rt::kTextMarginPx +
                                                     rt::TextWidthPx(tip->font(), "Short text.")));
  const Capture shot = CaptureWindow(rt::X11WindowId(*tip));
  // The caret is about one line of text tall. Here that is 8 vertical units converted to pixels.
  const double line = tip->PxPerDuY() * 8;
  // A strip 3 px wide, centred on the caret column and starting 2 px below the box top, must have
  // at least 70% of its rows' worth of pixels equal to 0.
  EXPECT_GE(
      shot.Count({x - 1, box.y + 2, 3, static_cast<int>(line)}, [](int32_t c) { return c == 0; }),
      static_cast<int>(line * 0.7))
      << "a caret at the end of the text";
  EXPECT_TRUE(shot.Keep("alt-e-caret"));
  // Typing goes on at the caret, so " More" appearing right after the old text confirms the caret
  // was at its end.
  ASSERT_TRUE(Xdotool("type --delay 5 ' More'"));
  EXPECT_TRUE(rt::WaitFor([&] {
    return rt::harness::ShownText(*tip, kHelpTip) == "Short text. More";
  })) << rt::harness::ShownText(*tip, kHelpTip);
}

TEST_F(KeysX11Test, CancelAndEscInTheEditorLeaveTheFileByteForByte) {
  WriteTips({Tip("OrderEntry", "Customer", "<T1>Title\r\nSee <LNK:Other> here",
                 "[T1]FONT;Arial,10,128,700\xAB[LNK1]LINKTIPPROC;\xABLINKTIPCTL;Other\xAB"),
             Tip("", "Other", "Other tip")});
  // Taken before the tip is shown. Every later check compares the whole file with this copy.
  const std::string before = FileBytes();
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  // Editing is told from the caption. The lambda waits until the caption matches the wanted state
  // and the window has been redrawn.
  const auto editing = [tip](bool on) {
    return rt::WaitFor(
        [tip, on] { return (tip->caption() == "Edit Help Tip...") == on && rt::X11Painted(*tip); });
  };
  // Typed, then "&Cancel" clicked.
  ASSERT_TRUE(Keys(*tip, "alt+e"));
  ASSERT_TRUE(editing(true));
  ASSERT_TRUE(Xdotool("type --delay 5 ' typed'"));
  ASSERT_TRUE(rt::WaitFor(
      [&] { return rt::harness::ShownText(*tip, kHelpTip).find("typed") != std::string::npos; }));
  // kButton2 is the editor's "&Cancel" button. It is clicked at its centre in window coordinates.
  const auto [cx, cy] = FieldCentre(*tip, kButton2);
  ASSERT_TRUE(ClickAt(rt::X11WindowId(*tip), cx, cy));
  ASSERT_TRUE(editing(false));
  // The formatted text ("Title") is shown again, so Cancel brought the tip back to its shown form.
  EXPECT_NE(TipField(*tip, "Title"), 0);
  EXPECT_EQ(FileBytes(), before) << "Cancel after typing";
  // Nothing typed, then Esc.
  ASSERT_TRUE(Keys(*tip, "alt+e"));
  ASSERT_TRUE(editing(true));
  ASSERT_TRUE(Keys(*tip, "Escape"));
  ASSERT_TRUE(editing(false));
  EXPECT_EQ(FileBytes(), before) << "Esc after typing nothing";
  // Formatting mode, left with Esc.
  ASSERT_TRUE(Keys(*tip, "alt+c"));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(kOverlay) != nullptr; }));
  ASSERT_TRUE(Keys(*tip, "Escape"));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(kOverlay) == nullptr && rt::X11Painted(*tip); }));
  EXPECT_FALSE(tip->hidden()) << "Esc ended formatting mode only";
  EXPECT_EQ(FileBytes(), before);
}

// The first popup window of the tip's thread, once drawn.
rt::Window* PopupOf(const rt::Window& tip) {
  rt::Window* w = rt::harness::WaitForWindow(
      [&tip](const rt::Window& p) { return p.popup() && p.thread() == tip.thread(); });
  return w != nullptr && rt::WaitFor([w] { return rt::X11Painted(*w); }) ? w : nullptr;
}

bool NoPopupOf(const rt::Window& tip) {
  // True once no popup of that thread is open any more. It is false if one is still open when the
  // wait ends.
  return rt::WaitFor([&tip] {
    for (rt::Window* w : rt::OpenWindows())
      if (w->popup() && w->thread() == tip.thread()) return false;
    return true;
  });
}

bool ClickField(const rt::Window& w, int32_t field, int button = 1) {
  // The field's centre in the window's own pixel coordinates. Button 3 is the right mouse button.
  const auto [x, y] = FieldCentre(w, field);
  return ClickAt(rt::X11WindowId(w), x, y, button);
}

// Picks an item of the formatting menu with the mouse.
bool ChooseFromMenu(rt::Window& tip, int32_t field, const std::string& item) {
  // A right click on the field opens the formatting menu. The item is then clicked by its text,
  // and the menu must close for this to succeed.
  if (!ClickField(tip, field, 3)) return false;
  rt::Window* menu = PopupOf(tip);
  if (menu == nullptr) return false;
  // FieldWithText gives 0 when no item has that text. The check below stops before any click is
  // made on field 0.
  const int32_t pick = rt::harness::FieldWithText(*menu, item);
  return pick != 0 && ClickField(*menu, pick) && NoPopupOf(tip);
}

TEST_F(KeysX11Test, AnAuthorLinksToATipChosenFromTheListAndTheLinkShowsIt) {
  WriteTips({Tip("OrderEntry", "Customer", "The customer of the order."),
             Tip("OrderEntry", "PriceList", "Prices of this season"),
             Tip("Invoices", "Archive", "Old invoices")});
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  // A new link, typed at the end of the text, saved with Ok.
  ASSERT_TRUE(Keys(*tip, "alt+e"));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->focus() == kHelpTip && rt::X11Painted(*tip); }));
  // The link tag is typed as plain text. It is saved as a link with no target, and the target is
  // picked later in the settings dialog.
  ASSERT_TRUE(Xdotool("type --delay 5 ' See <LNK:Prices>'"));
  ASSERT_TRUE(rt::WaitFor([&] {
    return rt::harness::ShownText(*tip, kHelpTip) == "The customer of the order. See <LNK:Prices>";
  })) << rt::harness::ShownText(*tip, kHelpTip);
  // kButton1 is the editor's Ok button. After saving, the link shows as its text "Prices".
  ASSERT_TRUE(ClickField(*tip, kButton1));
  ASSERT_TRUE(WaitForTipText(*tip, "Prices"));
  // Formatting mode: the link framed, then its properties.
  ASSERT_TRUE(Keys(*tip, "alt+c"));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(kOverlay) != nullptr && rt::X11Painted(*tip); }));
  const int32_t link = TipField(*tip, "Prices");
  // A left click frames the link. The close region appearing marks that the link is selected.
  ASSERT_TRUE(ClickField(*tip, link));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(vistip::tipwindow::kCloseRegion) != nullptr; }));
  // Right-clicking the framed link opens its menu. "Properties" there opens the settings dialog.
  ASSERT_TRUE(ClickField(*tip, link, 3));
  rt::Window* menu = PopupOf(*tip);
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ClickField(*menu, rt::harness::FieldWithText(*menu, "Properties")));
  rt::Window* dialog = rt::harness::WaitForCaption("Update Control Settings");
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(rt::WaitFor([&] { return !dialog->hidden() && rt::X11Painted(*dialog); }));
  // The list drops down on a click of the combo; its rows are sorted by control name (Archive,
  // Customer, PriceList): the third is clicked, below the heading row and the list's edge.
  ASSERT_TRUE(ClickField(*dialog, vistip::settings::kLinkCombo));
  rt::Window* list = PopupOf(*dialog);
  ASSERT_NE(list, nullptr) << "the link list dropped down";
  EXPECT_TRUE(CaptureScreen(WindowOnScreen(rt::X11WindowId(*list))).Keep("link-list"));
  const double px = list->PxPerDuX(), py = list->PxPerDuY();
  ASSERT_TRUE(ClickAt(rt::X11WindowId(*list), static_cast<int>(20 * px),
                      static_cast<int>((1 + 10 + 2 * 10 + 5) * py)));
  ASSERT_TRUE(NoPopupOf(*dialog));
  ASSERT_TRUE(rt::WaitFor([&] {
    // Picking a control also fills in its procedure. So the dialog shows both the PriceList
    // control and OrderEntry.
    return rt::harness::ShownText(*dialog, vistip::settings::kLinkCombo) == "PriceList" &&
           rt::harness::ShownText(*dialog, vistip::settings::kProcedureName) == "OrderEntry";
  })) << rt::harness::ShownText(*dialog, vistip::settings::kLinkCombo);
  ASSERT_TRUE(ClickField(*dialog, vistip::settings::kOkButton));
  ASSERT_TRUE(Closed(dialog));
  // "Save and Exit" writes the new link target and leaves formatting mode. Esc then closes the
  // tip.
  ASSERT_TRUE(ChooseFromMenu(*tip, link, "Save and Exit"));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(kOverlay) == nullptr && rt::X11Painted(*tip); }));
  ASSERT_TRUE(Keys(*tip, "Escape"));
  ASSERT_TRUE(Closed(tip));
  // Opened again: the link shows the tip chosen.
  tip = ShowTipFor(*hosts_.back(), kCustomer);
  ASSERT_NE(tip, nullptr);
  ASSERT_TRUE(WaitForTipText(*tip, "Prices"));
  // The "+ 1" field is the region over the link text, as in the first test. Clicking it follows
  // the link to the tip it targets.
  ASSERT_TRUE(ClickField(*tip, TipField(*tip, "Prices") + 1));
  EXPECT_TRUE(WaitForTipText(*tip, "Prices of this season")) << TipWindowsState();
}

// The program line of a button's call shows whole in the settings dialog on the screen.
TEST_F(KeysX11Test, TheSettingsDialogShowsTheWholeProgramLine) {
  const std::string line = "touch /srv/orders/price-list-opened.txt";
  WriteTips({Tip("OrderEntry", "Customer", "<B1>Note it", "[B1]CALL;EXE" + line + "\xAB")});
  rt::Window* tip = ShowCustomerTip();
  ASSERT_NE(tip, nullptr);
  int32_t button = 0;
  // Only tip fields, those from kFirstTipField upward, are searched. The last button control found
  // is the one kept.
  for (const auto& c : tip->controls())
    if (c->field >= vistip::kFirstTipField && c->type == rt::kCreateButton) button = c->field;
  ASSERT_NE(button, 0);
  ASSERT_TRUE(Keys(*tip, "alt+c"));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(kOverlay) != nullptr && rt::X11Painted(*tip); }));
  ASSERT_TRUE(ClickField(*tip, button));
  ASSERT_TRUE(rt::WaitFor([&] { return tip->Find(vistip::tipwindow::kCloseRegion) != nullptr; }));
  ASSERT_TRUE(ChooseFromMenu(*tip, button, "Properties"));
  rt::Window* dialog = rt::harness::WaitForCaption("Update Control Settings");
  ASSERT_NE(dialog, nullptr);
  // The dialog field that holds the program line. Its shown text must equal the line exactly
  // before any pixels are read.
  constexpr int32_t kExe = 207;
  ASSERT_TRUE(rt::WaitFor([&] {
    return !dialog->hidden() && rt::harness::ShownText(*dialog, kExe) == line &&
           rt::X11Painted(*dialog);
  }));
  const ScreenRect entry = FieldRect(*dialog, kExe);
  // The expected pixel end of the text: entry left plus margin plus text width, with the
  // fractional part dropped.
  const int text_end =
      entry.x + static_cast<int>(rt::kTextMarginPx + rt::TextWidthPx(dialog->font(), line));
  // The text must end more than 2 px short of the entry's right edge, so nothing of the line is
  // cut off or scrolled away.
  EXPECT_LT(text_end, entry.right() - 2) << "room for the whole line";
  const Capture shot = CaptureWindow(rt::X11WindowId(*dialog));
  // A valid pixel whose lowest byte is below 0x80. A -1 from outside the capture never counts.
  const auto dark = [](int32_t c) { return c >= 0 && (c & 0xFF) < 0x80; };
  // A strip 6 px wide at the start of the text and another ending at its computed end must each
  // hold more than two dark pixels. Both ends of the line are therefore drawn.
  EXPECT_GT(shot.Count({entry.x + 2, entry.y + 2, 6, entry.h - 4}, dark), 2) << "its start";
  EXPECT_GT(shot.Count({text_end - 6, entry.y + 2, 6, entry.h - 4}, dark), 2) << "its end";
  EXPECT_TRUE(shot.Keep("settings-program-line"));
  ASSERT_TRUE(ClickField(*dialog, vistip::settings::kCancelButton));
  EXPECT_TRUE(Closed(dialog));
}

}  // namespace
}  // namespace x11test
