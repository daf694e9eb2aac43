// vtCALLHELPTIP: the request variables with their widths, the conversion of the requesting
// control's position, and where the tip window runs ("IDE" on the caller's thread, any other
// type on a new thread whose parent is the caller).
#include "api/call_help_tip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/codes.h"
#include "runtime/cstring.h"
#include "runtime/harness.h"
#include "runtime/thread.h"
#include "runtime/window.h"
#include "state/state.h"
#include "tests/api/api_fixture.h"
#include "tests/api/test_host.h"

namespace vistip::testing {
namespace {

namespace harness = rt::harness;

// What a tip window procedure found when it started.
struct SeenRequest {
  bool ran = false;
  int32_t thread = 0;
  GlobalState glo;
  PositionState pos;
};

// Fixture for vtCALLHELPTIP: RecordRequests installs a tip window procedure that snapshots the
// whole of GLO and POS on whatever thread runs the tip window, so a test can compare what the
// window saw with what the caller left behind.
class CallHelpTipTest : public ApiTest {
 protected:
  void RecordRequests() {
    SetTipWindowProcedure([this](const TipRequest&) {
      seen_.thread = rt::Thread();
      seen_.glo = GLO;
      seen_.pos = POS;
      // Set last, after both copies, so that once WaitSeen sees it true the snapshot is already
      // filled in.
      seen_.ran = true;
    });
  }
  // Polls only `ran`; the tests assert on the result, so a tip window that never starts fails the
  // test instead of leaving an empty snapshot to compare.
  bool WaitSeen() {
    return rt::WaitFor([this] { return seen_.ran; });
  }

  SeenRequest seen_;
};

// ---- Request variables ----

struct RequestCase {
  const char* name;
  std::string tip_file, procedure, control, type;
  std::string want_tip_file, want_procedure, want_control, want_type;
};

// Empty and all-blank tip files both become "Vistip.Tps", but leading blanks of a named file are
// kept. Each text is cut to its variable's width: 300 'f' keep 255, 60 'p' and 51 'c' keep 50, and
// the 26 letters keep "ABCDEFGHIJKLMNOPQRST".
const RequestCase kRequestCases[] = {
    {"EmptyTipFileSelectsTheDefault", "", "Proc", "Ctl", "ENTRY", "Vistip.Tps", "Proc", "Ctl",
     "ENTRY"},
    {"BlankTipFileSelectsTheDefault", "     ", "Proc", "Ctl", "ENTRY", "Vistip.Tps", "Proc", "Ctl",
     "ENTRY"},
    {"TipFileKeptAsPassed", "  tips/My Tips.tps", "P", "C", "T", "  tips/My Tips.tps", "P", "C",
     "T"},
    {"TipFileCutTo255", std::string(300, 'f'), "P", "C", "T", std::string(255, 'f'), "P", "C", "T"},
    {"NamesAndTypeCutToTheirWidths", "t.tps", std::string(60, 'p'), std::string(51, 'c'),
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "t.tps", std::string(50, 'p'), std::string(50, 'c'),
     "ABCDEFGHIJKLMNOPQRST"},
    {"BlankNamesStayBlank", "t.tps", "", "", "", "t.tps", "", "", ""},
};

class RequestTest : public CallHelpTipTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestTest, StoresTheRequestForTheTipWindow) {
  const RequestCase& c = GetParam();
  RecordRequests();
  vtCALLHELPTIP(c.tip_file, c.procedure, c.control, c.type);
  // Cut or blank-padded to the full width of each variable.
  EXPECT_EQ(GLO.VTAPPNAME.view(), rt::String<255>(c.want_tip_file).view());
  EXPECT_EQ(GLO.VTPROCEDURENAME.view(), rt::String<50>(c.want_procedure).view());
  EXPECT_EQ(GLO.VTCONTROLNAME.view(), rt::String<50>(c.want_control).view());
  EXPECT_EQ(GLO.VTCONTROLTYPE.view(), rt::String<20>(c.want_type).view());
  // The tip window must see the same values the call stored, not a later or partial request.
  ASSERT_TRUE(WaitSeen());
  EXPECT_EQ(seen_.glo.VTAPPNAME.view(), GLO.VTAPPNAME.view());
  EXPECT_EQ(seen_.glo.VTCONTROLNAME.view(), GLO.VTCONTROLNAME.view());
}

INSTANTIATE_TEST_SUITE_P(Texts, RequestTest, ::testing::ValuesIn(kRequestCases), CaseName());

// ---- Position ----

struct PositionCase {
  const char* name;
  int32_t window_x, window_y, control_x, control_y;
  int32_t want_x, want_y;
};

// The host window in the tip window's font: the control's corner on the screen, in the tip's
// units, is the sum of the window's and the control's positions.
const PositionCase kPositionCases[] = {
    {"Sum", 3, 4, 10, 20, 13, 24},
    {"NegativeSum", -8, 2, 5, -5, -3, -3},
    {"Origin", 0, 0, 0, 0, 0, 0},
    {"LargerNegativeSum", -20, -1, 11, -8, -9, -9},
    {"FarOut", 100000, -100000, 10, -10, 100010, -100010},
};

class PositionTest : public CallHelpTipTest, public ::testing::WithParamInterface<PositionCase> {
 protected:
  // A window on the test thread, so it is the calling thread's current window.
  static rt::WindowDesc Window(const PositionCase& c) {
    rt::WindowDesc d;
    d.x = c.window_x;
    d.y = c.window_y;
    d.controls = {{.field = 7,
                   .type = rt::kCreateButton,
                   .x = c.control_x,
                   .y = c.control_y,
                   .w = 30,
                   .h = 12,
                   .text = "Seven"}};
    return d;
  }
};

TEST_P(PositionTest, ConvertsThePendingControlOnce) {
  const PositionCase& c = GetParam();
  RecordRequests();
  rt::Window w(Window(c));
  w.Open();
  // Fails here if the window is not placed where asked, instead of later as a wrong sum.
  ASSERT_EQ(w.x(), c.window_x);
  // With POS.CONTROL at 7, the call adds window and control positions: for "Sum", X = 3 + 10 = 13
  // and Y = 4 + 20 = 24. It then clears POS.CONTROL to 0.
  POS.CONTROL = 7;
  vtCALLHELPTIP("", "P", "C", "ENTRY");
  EXPECT_EQ(POS.X, c.want_x);
  EXPECT_EQ(POS.Y, c.want_y);
  EXPECT_EQ(POS.CONTROL, 0);
  ASSERT_TRUE(WaitSeen());
  EXPECT_EQ(seen_.pos.X, c.want_x);
  EXPECT_EQ(seen_.pos.Y, c.want_y);

  // Without a new VTWATCH nothing is converted again, wherever the control is now.
  w.SetPosition(7, c.control_x + 40, c.control_y + 40);
  // POS.CONTROL is now 0, so the control moved 40 units right and down is not measured again and
  // POS keeps the first sum.
  vtCALLHELPTIP("", "P", "C", "ENTRY");
  EXPECT_EQ(POS.X, c.want_x);
  EXPECT_EQ(POS.Y, c.want_y);
  rt::WaitIdle();
  w.Close();
}

INSTANTIATE_TEST_SUITE_P(Sums, PositionTest, ::testing::ValuesIn(kPositionCases), CaseName());

// INT32_MAX + 10 does not fit in int32_t. The test checks only that X stays positive and Y
// negative, so the sum must not wrap around.
TEST_F(CallHelpTipTest, HugePositionsKeepTheirSignWithoutOverflow) {
  RecordRequests();
  rt::Window w(rt::WindowDesc{.x = INT32_MAX,
                              .y = INT32_MIN + 1,
                              .controls = {{.field = 7,
                                            .type = rt::kCreateButton,
                                            .x = 10,
                                            .y = -10,
                                            .w = 30,
                                            .h = 12,
                                            .text = "Seven"}}});
  w.Open();
  POS.CONTROL = 7;
  // "IDE" runs the tip window on this thread, so the window is still open while the conversion is
  // checked.
  vtCALLHELPTIP("", "P", "C", "IDE");
  EXPECT_GT(POS.X, 0);
  EXPECT_LT(POS.Y, 0);
  w.Close();
}

// With no pending control, the call leaves whatever X and Y already held, even with a window open.
TEST_F(CallHelpTipTest, WithoutAPendingControlThePositionStays) {
  RecordRequests();
  rt::Window w(rt::WindowDesc{.x = 50, .y = 60});
  w.Open();
  POS.X = 77;
  POS.Y = -5;
  vtCALLHELPTIP("", "P", "C", "IDE");
  EXPECT_EQ(POS.X, 77);
  EXPECT_EQ(POS.Y, -5);
  w.Close();
}

TEST_F(CallHelpTipTest, BeforeAnyConversionThePositionIsZero) {
  RecordRequests();
  vtCALLHELPTIP("", "P", "C", "IDE");
  EXPECT_EQ(POS.X, 0);
  EXPECT_EQ(POS.Y, 0);
}

TEST_F(CallHelpTipTest, HostRequestAfterWhatsThisCarriesThePosition) {
  RecordRequests();
  // The host window sits at x 12. Its help handler asks for "Field" plus the field number with
  // type ENTRY, so the tip runs on a new thread.
  TestHost host({.x = 12, .on_help = [](int32_t field) {
                   vtCALLHELPTIP("tips.tps", "HostProc", "Field" + std::to_string(field), "ENTRY");
                 }});
  ASSERT_TRUE(host.WaitArmed());
  // A right click on field 7, then "What's This" from the popup, is what makes the host call
  // vtCALLHELPTIP.
  harness::RightClick(host.window(), 7);
  rt::Window* popup = WaitForPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(ChoosePopupItem(*popup, "What's This"));
  ASSERT_TRUE(WaitSeen());
  EXPECT_EQ(seen_.glo.VTCONTROLNAME, "Field7");
  EXPECT_EQ(seen_.glo.PARENTTHREAD, host.thread());
  EXPECT_NE(seen_.thread, host.thread());
  // The host window is in the tip window's font: its units carry over unchanged.
  EXPECT_EQ(seen_.pos.X, HostFieldX(7) + 12);
  EXPECT_EQ(seen_.pos.Y, HostFieldY(7) + 20);
  // The conversion consumed the pending control before the tip window started, so the snapshot
  // already shows 0.
  EXPECT_EQ(seen_.pos.CONTROL, 0);
}

// ---- Where the tip window runs ----

struct ThreadCase {
  const char* name;
  std::string type;
  bool on_caller;
};

// Only "IDE" itself, or "IDE" with trailing blanks, stays on the caller. Lower case, a leading
// blank or a blank type all start a new thread.
const ThreadCase kThreadCases[] = {
    {"Ide", "IDE", true},
    {"IdeWithTrailingBlanks", "IDE   ", true},
    {"Button", "BUTTON", false},
    {"LowerCaseIde", "ide", false},
    {"LeadingBlank", " IDE", false},
    {"Blank", "", false},
};

class ThreadTest : public CallHelpTipTest, public ::testing::WithParamInterface<ThreadCase> {};

// The tip window stand-in opens a runtime window and serves it until the test closes it.
TEST_P(ThreadTest, RunsTheTipWindowWhereTheTypeSays) {
  const ThreadCase& c = GetParam();
  struct {
    int32_t thread = 0;
    // Starts at -1, so a procedure that never ran cannot pass the check that the parent is 0.
    int32_t parent = -1;
    bool open = false;
  } tip;
  SetTipWindowProcedure([&tip](const TipRequest&) {
    tip.thread = rt::Thread();
    tip.parent = GLO.PARENTTHREAD;
    rt::Window w(rt::WindowDesc{.caption = "Tip"});
    w.Open();
    tip.open = true;
    // Serves the window until the test closes it. On the caller's thread this keeps vtCALLHELPTIP
    // from returning.
    while (w.Accept()) {
    }
    tip.open = false;
  });
  bool returned = false;
  // The request runs on its own thread so that the blocking "IDE" case does not stall the test
  // thread, which must close the window.
  const int32_t caller = rt::Start([&] {
    vtCALLHELPTIP("", "Proc", "Ctl", c.type);
    returned = true;
  });
  rt::Window* window = harness::WaitForCaption("Tip");
  ASSERT_NE(window, nullptr);
  // Lets the caller of a non-IDE request get back from vtCALLHELPTIP before `returned` is checked.
  ASSERT_TRUE(harness::Settle());
  if (c.on_caller) {
    EXPECT_EQ(tip.thread, caller);
    EXPECT_EQ(tip.parent, 0);
    EXPECT_FALSE(returned) << "returns only when the window has closed";
  } else {
    EXPECT_NE(tip.thread, caller);
    EXPECT_EQ(tip.parent, caller);
    EXPECT_TRUE(returned) << "returns at once";
    EXPECT_TRUE(tip.open);
  }
  harness::CloseWindow(*window);
  // After the close, the call has returned in both cases and the tip window's loop has ended.
  EXPECT_TRUE(rt::WaitFor([&] { return returned && !tip.open; }));
  EXPECT_TRUE(rt::Join(caller));
  EXPECT_TRUE(rt::Join(tip.thread));
}

INSTANTIATE_TEST_SUITE_P(Types, ThreadTest, ::testing::ValuesIn(kThreadCases), CaseName());

// Each non-IDE request adds a thread. The count is read right after the three calls, before
// waiting for the procedures to run.
TEST_F(CallHelpTipTest, EveryRequestWithoutIdeStartsOneMoreThread) {
  int runs = 0;
  SetTipWindowProcedure([&runs](const TipRequest&) { ++runs; });
  const int32_t before = rt::ThreadCount();
  for (int i = 0; i < 3; ++i) vtCALLHELPTIP("", "P", "C", "ENTRY");
  EXPECT_EQ(rt::ThreadCount(), before + 3);
  EXPECT_TRUE(rt::WaitFor([&] { return runs == 3; }));
}

}  // namespace
}  // namespace vistip::testing
