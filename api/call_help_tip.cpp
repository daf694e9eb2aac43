// vtCALLHELPTIP: the request variables, the conversion of the requesting control's position and
// the start of the tip window procedure.
#include "api/call_help_tip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "runtime/codes.h"
#include "runtime/placement.h"
#include "runtime/strings.h"
#include "runtime/thread.h"
#include "runtime/window.h"
#include "state/state.h"
#include "tipwindow/help_tip_window.h"

namespace vistip {
namespace {

// The built-in tip window.
void BuiltInTipWindow(const TipRequest& request) {
  HelpTipWindow(request);
}

TipWindowProcedureFn& TipWindowProcedure() {
  // Never destroyed: tip-window threads may still start while static objects are torn down.
  static auto* procedure = new TipWindowProcedureFn(BuiltInTipWindow);
  return *procedure;
}

// Screen pixels in dialog units of `per_du` pixels, to the nearest; kept within a LONG so that no
// coordinate can overflow the conversion.
int32_t InUnits(double pixels, double per_du) {
  const double units = std::round(pixels / per_du);
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(units, kLow, kHigh));
}

int32_t Pixels(double v) {
  constexpr double kLimit = 1 << 30;
  return static_cast<int32_t>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

// Uses the field chosen through VTWATCH once; without one POS keeps its values. The control's
// corner goes exactly, through the screen's pixels (where the host window really is), into the
// tip window's dialog units; its rectangle on the screen goes along for the placement.
void ConvertRequestPosition() {
  if (POS.CONTROL == 0) return;
  if (const rt::Window* host = rt::CurrentWindow()) {
    const double sx = host->PxPerDuX(), sy = host->PxPerDuY();
    const rt::Control* c = host->Find(POS.CONTROL);
    const double left = host->screen_x() + (c ? c->x * sx : 0.0);
    const double top = host->screen_y() + (c ? c->y * sy : 0.0);
    POS.SCREEN = {Pixels(left), Pixels(top), c ? Pixels(host->AutoWidth(*c) * sx) : 0,
                  c ? Pixels(host->AutoHeight(*c) * sy) : 0};
    const rt::Font font = tipwindow::TipWindowFont();
    POS.X = InUnits(left, rt::PxPerDuX(font));
    POS.Y = InUnits(top, rt::PxPerDuY(font));
    POS.WINDOW = host->id();
  }
  POS.CONTROL = 0;
}

}  // namespace

void vtCALLHELPTIP(std::string_view tip_file, std::string_view procedure_name,
                   std::string_view control_name, std::string_view control_type) {
  if (rt::Clip(tip_file).empty()) {
    GLO.VTAPPNAME = kDefaultTipFile;
  } else {
    GLO.VTAPPNAME = tip_file;
  }
  GLO.VTPROCEDURENAME = procedure_name;
  GLO.VTCONTROLNAME = control_name;
  GLO.VTCONTROLTYPE = control_type;
  ConvertRequestPosition();
  const bool on_caller = rt::Clip(control_type) == kIdeControlType;
  GLO.PARENTTHREAD = on_caller ? 0 : rt::Thread();
  // The window gets this request as it stands now: a later call changes GLO, not this window.
  const TipRequest request = LastRequest();
  // A copy, so that a later replacement leaves this request's procedure alone.
  TipWindowProcedureFn tip_window = TipWindowProcedure();
  if (on_caller) {
    tip_window(request);
    return;
  }
  rt::Start([tip_window = std::move(tip_window), request] { tip_window(request); });
}

TipRequest LastRequest() {
  TipRequest request;
  request.FILE = GLO.VTAPPNAME;
  request.NAMES = {GLO.VTPROCEDURENAME, GLO.VTCONTROLNAME, GLO.VTCONTROLTYPE};
  request.PARENTTHREAD = GLO.PARENTTHREAD;
  request.X = POS.X;
  request.Y = POS.Y;
  request.SCREEN = POS.SCREEN;
  request.HOSTWINDOW = POS.WINDOW;
  return request;
}

void SetTipWindowProcedure(TipWindowProcedureFn procedure) {
  TipWindowProcedure() = procedure ? std::move(procedure) : BuiltInTipWindow;
}

}  // namespace vistip
