// Creating an old-layout tip file and adding its records through VISTIPOLD.
#include "tipstore/old_tip_file.h"

#include "runtime/errors.h"

namespace vistip {
namespace {

int32_t AddRecords(int32_t count, const OldTipFiller& fill) {
  // All adds go into one batch. Flush ends it even after a failed add, and its code is returned
  // only when every add succeeded.
  int32_t code = VISTIPOLD.Stream();
  for (int32_t n = 1; n <= count && code == rt::kNoError; ++n) {
    // The buffer is cleared so that fields the filler leaves unset are blank instead of holding
    // the previous record's values.
    VTG = OldTipBuffer{};
    fill(n, VTG);
    code = VISTIPOLD.Add();
  }
  const int32_t flushed = VISTIPOLD.Flush();
  return code != rt::kNoError ? code : flushed;
}

}  // namespace

int32_t WriteOldTipFile(std::string_view name, int32_t count, const OldTipFiller& fill) {
  VISTIPOLD.SetFileName(name);
  int32_t code = VISTIPOLD.Create();
  if (code == rt::kNoError) code = VISTIPOLD.Open(rt::kOpenExclusive);
  if (code == rt::kNoError) {
    code = AddRecords(count, fill);
    // Close runs whenever Open succeeded, and its code is returned only when nothing failed before
    // it.
    const int32_t closed = VISTIPOLD.Close();
    if (code == rt::kNoError) code = closed;
  }
  return code;
}

}  // namespace vistip
