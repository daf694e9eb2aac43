// The upgrade: converts a tip file of the old record layout (VISTIPOLD) into the current one
// (VISTIP) under the same name, showing a wait window meanwhile. The conversion is built beside
// the tip file and renamed into place once complete, so a crash at any moment leaves either the
// old file or the whole converted file under the tip file's name. Call from a runtime thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/window.h"

namespace vistip {

// The copy of the old file made in the current directory; left there afterwards.
inline constexpr std::string_view kUpgradeCopyName = "vtTemp$).)$(";
// Appended to the tip file's name for the converted file while it is being built.
inline constexpr std::string_view kUpgradeNewSuffix = ".upgrade";

// Converts the tip file `tip_file` (trailing blanks ignored). Returns after a message, with
// nothing changed, when the file or its copy cannot be read; ends the program when another
// process holds the file open or when writing the converted file fails (the old file stays in
// place). Afterwards VISTIPOLD is named for the file it read last (the copy, once made) and
// VISTIP for the tip file.
void ConvertOldTipFile(std::string_view tip_file);

// The tip window's first step: opens VISTIP on `tip_file` shared and closes it again; a file of
// the old layout is converted first, and then it returns true. A VISTIP that is open already
// stays as it is.
bool UpgradeIfOldLayout(std::string_view tip_file);

// The steps of a run, in order, each reached once except kRecordShown (once per read of the
// old file, the final read that finds no record included).
enum class UpgradeStep {
  kOldFileChecked,   // the tip file opened alone and closed again; nothing made yet
  kCopyMade,         // the copy "vtTemp$).)$(" made
  kNewFileCreated,   // the converted file created beside the tip file, open for its batch
  kRecordShown,      // the wait window shows the counter before a read of the old file
  kRecordsAdded,     // every record added to the batch, not yet flushed
  kNewFileClosed,    // the converted file flushed and closed, complete
  kTipFileReplaced,  // the converted file renamed over the tip file
};
inline constexpr UpgradeStep kUpgradeSteps[] = {
    UpgradeStep::kOldFileChecked, UpgradeStep::kCopyMade,     UpgradeStep::kNewFileCreated,
    UpgradeStep::kRecordShown,    UpgradeStep::kRecordsAdded, UpgradeStep::kNewFileClosed,
    UpgradeStep::kTipFileReplaced};
std::string_view UpgradeStepName(UpgradeStep step);  // "CopyMade", ...

// Hooks into a run, for a progress display of its own (`vistip upgrade`) and for tests:
// `after_step` is called after each step with the wait window (after kRecordShown its progress
// bar shows the counter); `fail_add` is asked before the add of converted record n (from 1)
// and, when it returns a non-zero error code, that add fails with it. Empty functions restore
// the normal run.
struct UpgradeHooks {
  std::function<void(UpgradeStep step, const rt::Window& wait_window)> after_step;
  std::function<int32_t(int32_t n)> fail_add;
};
void SetUpgradeHooks(UpgradeHooks hooks);

}  // namespace vistip
