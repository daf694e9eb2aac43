// Look-ups in the compiled tip's queues.
#include "tipwindow/queues.h"

#include "runtime/errors.h"

namespace vistip {

// Writes the control name and property into the queue's buffer as the lookup key before searching,
// so the buffer changes whether or not a row matches; the window's SET refers to this buffer. A
// match is returned as a copy, a miss as nullopt.
std::optional<SetRecord> FindSetting(rt::Queue<SetRecord>& rows, std::string_view control,
                                     std::string_view prop) {
  rows.buf.CONTROLNAME = control;
  rows.buf.PROP = prop;
  if (rows.GetByKey(&SetRecord::CONTROLNAME, &SetRecord::PROP) != rt::kNoError) return std::nullopt;
  return rows.buf;
}

// Same pattern keyed on control number; the window reads this buffer as CTL.
std::optional<CtlRecord> FindControl(rt::Queue<CtlRecord>& controls, int32_t number) {
  controls.buf.CONTROLNUMBER = number;
  if (controls.GetByKey(&CtlRecord::CONTROLNUMBER) != rt::kNoError) return std::nullopt;
  return controls.buf;
}

// Keyed on NAME alone, so duplicate names yield whichever row GetByKey finds.
std::optional<CtlRecord> FindControlNamed(rt::Queue<CtlRecord>& controls, std::string_view name) {
  controls.buf.NAME = name;
  if (controls.GetByKey(&CtlRecord::NAME) != rt::kNoError) return std::nullopt;
  return controls.buf;
}

}  // namespace vistip
