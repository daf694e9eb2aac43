// `vistip upgrade FILE`: converts a tip file of the old layout into the current one.
#include <iostream>

#include "runtime/errors.h"
#include "tipstore/upgrade.h"
#include "tipstore/upgrade_window.h"
#include "tools/commands.h"
#include "tools/progress_bar.h"
#include "tools/tip_file_io.h"
#include "tools/unattended.h"

namespace vistip {
namespace {

// Returns 0 when there is nothing to do or the conversion succeeded, and a failing exit status
// otherwise.
int RunUpgrade(const std::string& file) {
  RunUnattended(file);
  const TipFileResult probe = OpenExistingTipFile(file);
  if (probe.ok) {
    VISTIP.Close();
    std::cout << file << ": already a tip file of the current layout; nothing to do\n";
    return 0;
  }
  // A file that is neither of the current layout nor of the old one fails with the probe's own
  // message.
  if (!probe.old_layout) return Fail(probe.error);
  TerminalProgress bar(stderr);
  // The wait window's bar: its counter starts at 1 and counts each read.
  SetUpgradeHooks({.after_step = [&bar](UpgradeStep step, const rt::Window& wait) {
    // Only the step that shows a record moves the bar; every other step leaves it as it is.
    if (step != UpgradeStep::kRecordShown) return;
    const int32_t bar_field = UpgradeWaitWindow::kProgressField;
    // For example, a counter of 1 with a range of 200 draws 0 of 200.
    bar.Show(wait.GetPropInt(bar_field, rt::kPropProgress) - 1,
             wait.GetPropInt(bar_field, rt::kPropRangeHigh));
  }});
  ConvertOldTipFile(file);
  // The hook captures `bar` by reference, so it is cleared before `bar` goes out of scope.
  SetUpgradeHooks({});
  bar.Finish();
  if (UnattendedMessages() > 0) return kExitError;  // the message said why; nothing changed
  // Reopens the converted file to check it and to count its records, which must be read before the
  // close.
  const TipFileResult done = OpenExistingTipFile(file);
  if (!done.ok) return Fail(done.error);
  const int32_t records = VISTIP.Records();
  VISTIP.Close();
  std::cout << file << ": converted " << records << " tips; the old file is kept as "
            << kUpgradeCopyName << " in the current directory\n";
  return 0;
}

}  // namespace

void AddUpgradeCommand(CLI::App& app, int& status) {
  CLI::App* sub =
      AddFileCommand(app, status, "upgrade", "Convert a tip file of the old layout", RunUpgrade);
  // The copy's name appears here as literal text, apart from kUpgradeCopyName, which the success
  // message uses.
  sub->footer(
      "Converts in place as the tip window does on meeting an old file, keeping a copy of the\n"
      "old file as \"vtTemp$).)$(\" in the current directory. A progress bar is drawn on\n"
      "standard error when it is a terminal. Nobody else may have the file open meanwhile.");
}

}  // namespace vistip
