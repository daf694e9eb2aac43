// Help on a desktop: under Debian's openbox and on a bare server, with the host window placed by
// the window manager and then moved, into each corner of the first of two XRandR monitors and
// onto the second. The "What's This" menu opens at the pointer; the tip has no title bar, lies
// beside its control without covering it and wholly on that monitor; focus loss and a click on
// the tip close it; the tip shows the host's colour.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "api/help_request.h"
#include "api/setters.h"
#include "runtime/codes.h"
#include "runtime/harness.h"
#include "runtime/thread.h"
#include "runtime/x11/x11_backend.h"
#include "state/state.h"
#include "tests/support/xvfb.h"
#include "tests/x11/tip_x11_fixture.h"
#include "tests/x11/x11_fixture.h"
#include "tests/x11/x11_host.h"
#include "tipwindow/help_tip_window.h"

// After GoogleTest: Xlib's macros would clash with its templates.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace x11test {
namespace {

// The two monitors of the test screen (2560 x 1024): the first is a 1280 x 1024 screen.
constexpr ScreenRect kFirst{0, 0, 1280, 1024};
constexpr ScreenRect kSecond{1280, 0, 1280, 1024};

bool Run(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The XRandR monitors, set once for the test binary's server.
bool SetMonitors() {
  static const bool done = Run("xrandr --setmonitor first 1280/338x1024/270+0+0 screen") &&
                           Run("xrandr --setmonitor second 1280/338x1024/270+1280+0 none");
  return done;
}

// Whether a window manager runs: the window it names on the root window (a property left behind
// by one that ended names none) is there.
bool WindowManagerRunning() {
  ::Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return false;
  const ::Window root = DefaultRootWindow(dpy);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ::Window check = 0;
  if (XGetWindowProperty(dpy, root, XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False), 0, 1,
                         False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      count == 1 && format == 32)
    check = *reinterpret_cast<::Window*>(data);
  if (data) XFree(data);
  bool found = false;
  ::Window top = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (check != 0 && XQueryTree(dpy, root, &top, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && !found; ++i) found = children[i] == check;
    if (children) XFree(children);
  }
  XCloseDisplay(dpy);
  return found;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool Inside(const ScreenRect& r, const ScreenRect& area) {
  return r.x >= area.x && r.y >= area.y && r.right() <= area.right() && r.bottom() <= area.bottom();
}

std::string Text(const ScreenRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
         std::to_string(r.h);
}

enum class Where { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kSecondMonitor };

struct DesktopCase {
  const char* name;
  bool openbox;
  Where where;
};

// The tip tests with openbox started for the test where the case asks for it.
class DesktopTest : public TipWindowX11Test {
 protected:
  void SetUp() override {
    TipWindowX11Test::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(SetMonitors()) << "xrandr --setmonitor failed";
  }
  void TearDown() override {
    // Tips in another colour than the usual are tool windows all the same.
    for (rt::Window* w : rt::OpenWindows()) {
      if (w->kind() != rt::WindowKind::kTool) continue;
      const int32_t t = w->thread();
      rt::harness::CloseWindow(*w);
      EXPECT_TRUE(rt::Join(t));
    }
    TipWindowX11Test::TearDown();
    if (openbox_ != 0) {
      kill(openbox_, SIGTERM);
      waitpid(openbox_, nullptr, 0);
      EXPECT_TRUE(rt::WaitFor([] { return !WindowManagerRunning(); }));
    }
  }

  void StartOpenbox() {
    if (!testsupport::Xvfb::Found("openbox")) GTEST_SKIP() << "openbox is not installed";
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    openbox_ = testsupport::Xvfb::Start("openbox", argv);
    ASSERT_NE(openbox_, 0);
    ASSERT_TRUE(rt::WaitFor(WindowManagerRunning)) << "openbox did not start";
    ASSERT_TRUE(ManagesWindows()) << "openbox manages no window";
  }

  // Whether the window manager frames a window mapped now: it announces itself before it takes
  // windows on, and a map request it gets before then is lost. So ask again until it does.
  static bool ManagesWindows() {
    ::Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) return false;
    const ::Window root = DefaultRootWindow(dpy);
    const ::Window probe = XCreateSimpleWindow(dpy, root, 0, 0, 10, 10, 0, 0, 0);
    const bool framed = rt::WaitFor([&] {
      XMapWindow(dpy, probe);
      XSync(dpy, False);
      ::Window top = 0, parent = 0, *children = nullptr;
      unsigned int n = 0;
      if (!XQueryTree(dpy, probe, &top, &parent, &children, &n)) return false;
      if (children) XFree(children);
      return parent != root;
    });
    XDestroyWindow(dpy, probe);
    XCloseDisplay(dpy);
    return framed;
  }

  // Moves the host's window (its client area) to (x, y) as a user or the window manager would,
  // and waits until the runtime knows the place the server gives it.
  ScreenRect MoveHost(X11Host& host, int x, int y) {
    const ScreenRect before = WindowOnScreen(host.xid());
    EXPECT_TRUE(Xdotool("windowmove " + std::to_string(host.xid()) + " " + std::to_string(x) + " " +
                        std::to_string(y)));
    ScreenRect now;
    const bool known = rt::WaitFor([&] {
      now = WindowOnScreen(host.xid());
      return (now.x != before.x || now.y != before.y) && host.window().screen_x() == now.x &&
             host.window().screen_y() == now.y;
    });
    EXPECT_TRUE(known) << "host on the screen at " << Text(now) << ", the runtime has it at "
                       << host.window().screen_x() << "," << host.window().screen_y();
    return now;
  }

  pid_t openbox_ = 0;
};

class DesktopPlacementTest : public DesktopTest,
                             public ::testing::WithParamInterface<DesktopCase> {};

TEST_P(DesktopPlacementTest, MenuAtThePointerAndTipBesideItsControlOnItsMonitor) {
  const DesktopCase& c = GetParam();
  if (c.openbox) StartOpenbox();
  if (IsSkipped() || HasFatalFailure()) return;
  X11Host& host = OpenHost(200, 150);
  ScreenRect form = FrameOnScreen(host.xid());
  const ScreenRect client = WindowOnScreen(host.xid());
  // Where the client area goes so that the whole frame is 10 pixels from the monitor's corner.
  const int left = client.x - form.x, top = client.y - form.y;
  const int right = form.right() - client.right(), bottom = form.bottom() - client.bottom();
  const ScreenRect monitor = c.where == Where::kSecondMonitor ? kSecond : kFirst;
  int x = monitor.x + 10 + left, y = monitor.y + 10 + top;
  if (c.where == Where::kTopRight || c.where == Where::kBottomRight)
    x = monitor.right() - 10 - right - client.w;
  if (c.where == Where::kBottomLeft || c.where == Where::kBottomRight)
    y = monitor.bottom() - 10 - bottom - client.h;
  if (c.where == Where::kSecondMonitor) x = monitor.x + 500, y = monitor.y + 400;
  const ScreenRect at = MoveHost(host, x, y);
  form = FrameOnScreen(host.xid());
  ASSERT_TRUE(Inside(form, monitor)) << "host frame at " << Text(form);

  // Right-click the entry: the menu's top left corner is at the pointer.
  const auto [cx, cy] = FieldCentre(host.window(), kCustomer);
  rt::Window* menu = nullptr;
  for (int attempt = 0; attempt < 3 && menu == nullptr; ++attempt) {
    ASSERT_TRUE(ClickAt(host.xid(), cx, cy, 3));
    menu = rt::harness::WaitForWindow(
        [&](const rt::Window& w) { return w.popup() && w.thread() == host.thread(); },
        std::chrono::seconds(2));
  }
  ASSERT_NE(menu, nullptr) << "no menu";
  const unsigned long menu_xid = rt::X11WindowId(*menu);
  ASSERT_TRUE(rt::WaitFor([&] { return rt::X11Painted(*menu); }));
  const ScreenRect m = WindowOnScreen(menu_xid);
  EXPECT_EQ(m.x, at.x + cx);
  EXPECT_EQ(m.y, at.y + cy);

  // "What's This": the tip for the entry, beside it, on the same monitor, without a title bar.
  const int32_t item = rt::harness::FieldWithText(*menu, vistip::kDefaultPopupText);
  ASSERT_NE(item, 0);
  const auto [ix, iy] = FieldCentre(*menu, item);
  ASSERT_TRUE(ClickAt(menu_xid, ix, iy, 1));
  rt::Window* tip = WaitForTip(host.thread());
  ASSERT_NE(tip, nullptr) << TipWindowsState();
  ASSERT_NE(TipField(*tip, "Customer"), 0) << "the tip of the entry under the pointer";
  const unsigned long tip_xid = rt::X11WindowId(*tip);
  ScreenRect t;
  ASSERT_TRUE(rt::WaitFor([&] {
    t = WindowOnScreen(tip_xid);
    return t.w > 0 && FrameOnScreen(tip_xid).w > 0;
  }));
  const ScreenRect entry = FieldRect(host.window(), kCustomer);
  const ScreenRect control{at.x + entry.x, at.y + entry.y, entry.w, entry.h};
  EXPECT_FALSE(Overlap(t, control)) << "tip " << Text(t) << " over control " << Text(control);
  EXPECT_TRUE(Inside(t, monitor)) << "tip " << Text(t) << " off monitor " << Text(monitor);
  const ScreenRect frame = FrameOnScreen(tip_xid);
  EXPECT_EQ(frame.y, t.y) << "no title bar above the tip";
  EXPECT_EQ(frame.h, t.h);
  EXPECT_TRUE(rt::WaitFor([&] {
    t = WindowOnScreen(tip_xid);
    return tip->screen_x() == t.x && tip->screen_y() == t.y;
  })) << "the runtime has the tip at "
      << tip->screen_x() << "," << tip->screen_y() << ", the screen at " << Text(t);
}

const DesktopCase kCases[] = {
    {"BareTopLeft", false, Where::kTopLeft},
    {"BareTopRight", false, Where::kTopRight},
    {"BareBottomLeft", false, Where::kBottomLeft},
    {"BareBottomRight", false, Where::kBottomRight},
    {"BareSecondMonitor", false, Where::kSecondMonitor},
    {"OpenboxTopLeft", true, Where::kTopLeft},
    {"OpenboxTopRight", true, Where::kTopRight},
    {"OpenboxBottomLeft", true, Where::kBottomLeft},
    {"OpenboxBottomRight", true, Where::kBottomRight},
    {"OpenboxSecondMonitor", true, Where::kSecondMonitor},
};
INSTANTIATE_TEST_SUITE_P(Desktop, DesktopPlacementTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

class DesktopCloseTest : public DesktopTest, public ::testing::WithParamInterface<bool> {};

// Whether a tip window of the host is still open.
bool TipOpen(const X11Host& host) {
  for (const rt::Window* w : rt::OpenWindows())
    if (w->kind() == rt::WindowKind::kTool && w->thread() != host.thread()) return true;
  return false;
}

TEST_P(DesktopCloseTest, FocusLossAndABackgroundClickCloseTheTip) {
  if (GetParam()) StartOpenbox();
  if (IsSkipped() || HasFatalFailure()) return;
  X11Host& host = OpenHost(300, 200);
  rt::Window* tip = ShowTipFor(host, kCustomer);
  ASSERT_NE(tip, nullptr) << TipWindowsState();
  // A click on the host's form where it has no control takes the focus from the tip.
  const ScreenRect form = WindowOnScreen(host.xid());
  ASSERT_TRUE(ClickAt(host.xid(), 6, form.h - 6, 1));
  EXPECT_TRUE(rt::WaitFor([&] { return !TipOpen(host); })) << TipWindowsState();

  tip = ShowTipFor(host, kProduct);
  ASSERT_NE(tip, nullptr) << TipWindowsState();
  const ScreenRect t = WindowOnScreen(rt::X11WindowId(*tip));
  ASSERT_TRUE(ClickAt(rt::X11WindowId(*tip), t.w - 5, t.h - 5, 1));
  EXPECT_TRUE(rt::WaitFor([&] { return !TipOpen(host); })) << TipWindowsState();
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopCloseTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Openbox" : "Bare"; });

TEST_F(DesktopTest, TheHostsColourFillsTheTipWithADarkerFrame) {
  vistip::vtSetColor(0x0000FF);  // red, in blue-green-red order
  X11Host& host = OpenHost(300, 200);
  ASSERT_TRUE(AskForTip(host, kCustomer));
  rt::Window* tip = rt::harness::WaitForWindow([&](const rt::Window& w) {
    return w.kind() == rt::WindowKind::kTool && !w.hidden() && rt::X11Painted(w);
  });
  ASSERT_NE(tip, nullptr);
  const unsigned long xid = rt::X11WindowId(*tip);
  Capture shot;
  ASSERT_TRUE(rt::WaitFor([&] {
    shot = CaptureWindow(xid);
    return shot.At(shot.width - 4, shot.height - 4) == 0x0000FF;
  })) << "bottom right pixel "
      << shot.At(shot.width - 4, shot.height - 4);
  const ScreenRect inner{2, 2, shot.width - 4, shot.height - 4};
  EXPECT_GT(shot.CountColor(inner, 0x0000FF), inner.w * inner.h / 2) << "mostly red";
  // The frame: one pixel in a darker red all round.
  for (const auto& [x, y] : {std::pair{0, shot.height / 2},
                             {shot.width - 1, shot.height / 2},
                             {shot.width / 2, 0},
                             {shot.width / 2, shot.height - 1}})
    EXPECT_EQ(shot.At(x, y), 0x000099) << x << "," << y;
  EXPECT_TRUE(shot.Keep("tip-red"));
}

}  // namespace
}  // namespace x11test
