// A help request as a tip window receives it when it starts: the tip file, the names that pick
// the tip, the host thread that hears of added tips and where the asking control lies. The
// window keeps it as its own; the process-wide variables only ever hold the last request.
#pragma once

#include <cstdint>

#include "runtime/cstring.h"
#include "runtime/placement.h"

namespace vistip {

// The names that pick a tip: procedure, control and control type.
struct TipNames {
  rt::String<50> PROCEDURENAME;
  rt::String<50> CONTROLNAME;
  rt::String<20> CONTROLTYPE;

  bool operator==(const TipNames&) const = default;
};

// The names of a record that carries them (the tip record, its saved copy, a history entry),
// and the names written into one.
template <class Record>
TipNames NamesOf(const Record& r) {
  return {r.PROCEDURENAME, r.CONTROLNAME, r.CONTROLTYPE};
}
template <class Record>
void SetNames(Record& r, const TipNames& names) {
  r.PROCEDURENAME = names.PROCEDURENAME;
  r.CONTROLNAME = names.CONTROLNAME;
  r.CONTROLTYPE = names.CONTROLTYPE;
}

struct TipRequest {
  rt::String<255> FILE;  // the tip file, opened unless another window holds it open already
  TipNames NAMES;
  int32_t PARENTTHREAD = 0;  // receives the event of an added tip; 0 for none
  int32_t X = 0;             // the asking control's corner in the tip window's units
  int32_t Y = 0;
  rt::PxRect SCREEN;        // the asking control on the screen, in pixels; empty: only X/Y
  uint64_t HOSTWINDOW = 0;  // the window the control is on (the tip window's owner); 0 none
};

}  // namespace vistip
