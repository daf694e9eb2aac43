// The conversion of an old-layout tip file: the steps of UpgradeTipFile, with the converted
// file built under a name of its own beside the tip file and renamed over it when complete.
#include "tipstore/upgrade.h"

#include <iterator>
#include <string>

#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/file.h"
#include "runtime/process.h"
#include "runtime/strings.h"
#include "runtime/thread.h"
#include "tipstore/declarations.h"
#include "tipstore/upgrade_window.h"

namespace vistip {
namespace {

UpgradeHooks& Hooks() {
  static UpgradeHooks hooks;
  return hooks;
}

// One run of the upgrade; its members are the procedure's locals.
class TipFileUpgrade {
 public:
  // Sets the counter to 1 and opens the wait window.
  explicit TipFileUpgrade(std::string_view tip_file)
      : tip_name_(rt::Clip(tip_file)),
        new_name_(tip_name_ + std::string(kUpgradeNewSuffix)),
        wait_(counter_) {}

  void Run();

 private:
  bool OpenOldFile();
  bool CopyOldFile();
  void ReportAccessError();
  void CreateNewFile();
  void ConvertRecords();
  void FillTipRecord();
  int32_t AddTipRecord(int32_t n);
  void ReplaceTipFile();
  void Reached(UpgradeStep step);
  [[noreturn]] void Fail();

  int32_t counter_ = 1;
  const std::string tip_name_;
  const std::string new_name_;  // the converted file until it is complete
  UpgradeWaitWindow wait_;
  bool created_ = false;  // the new file is this run's to discard
};

void TipFileUpgrade::Run() {
  VISTIPOLD.SetFileName(tip_name_);
  if (!OpenOldFile()) return;
  VISTIPOLD.Close();
  Reached(UpgradeStep::kOldFileChecked);
  if (!CopyOldFile()) return;
  CreateNewFile();
  Reached(UpgradeStep::kNewFileCreated);
  ConvertRecords();
  Reached(UpgradeStep::kRecordsAdded);
  VISTIPOLD.Close();
  if (VISTIP.Flush() != rt::kNoError || VISTIP.Close() != rt::kNoError) Fail();
  Reached(UpgradeStep::kNewFileClosed);
  ReplaceTipFile();
  VISTIP.SetFileName(tip_name_);
  Reached(UpgradeStep::kTipFileReplaced);
}

void TipFileUpgrade::Reached(UpgradeStep step) {
  if (Hooks().after_step) Hooks().after_step(step, wait_.window());
}

// The tip file itself, exclusively: no other window or program may be using it.
bool TipFileUpgrade::OpenOldFile() {
  const int32_t code = VISTIPOLD.Open(rt::kOpenExclusive);
  if (code == rt::kNoError) return true;
  if (code == rt::kAccessDenied) {
    rt::Message("Unable to access Tip file : " + VISTIPOLD.Name() +
                " because someone else is using it.");
    rt::Halt(0);
  }
  ReportAccessError();
  return false;
}

// The copy in the current directory, which the conversion then reads.
bool TipFileUpgrade::CopyOldFile() {
  if (VISTIPOLD.Copy(kUpgradeCopyName) != rt::kNoError) {
    ReportAccessError();
    return false;
  }
  Reached(UpgradeStep::kCopyMade);
  VISTIPOLD.SetFileName(kUpgradeCopyName);
  if (VISTIPOLD.Open(rt::kOpenExclusive) != rt::kNoError) {
    ReportAccessError();
    return false;
  }
  return true;
}

void TipFileUpgrade::ReportAccessError() {
  rt::Message("Unable to access Tip file : " + VISTIPOLD.Name() + " because " + rt::Error());
}

// VISTIP, created empty under the new file's name and opened for one batch of additions.
void TipFileUpgrade::CreateNewFile() {
  VISTIP.SetFileName(new_name_);
  int32_t code = VISTIP.Create();
  created_ = code == rt::kNoError;
  if (code == rt::kNoError) code = VISTIP.Open(rt::kOpenExclusive);
  if (code == rt::kNoError) code = VISTIP.Stream();
  if (code != rt::kNoError) Fail();
}

// Every old record, in record order, one new record each. A record that cannot be read ends
// the upgrade like a failed add, so that no tip is dropped unnoticed.
void TipFileUpgrade::ConvertRecords() {
  wait_.SetUpperBound(VISTIPOLD.Records());
  // The copy is ours alone: reading it inside one transaction spares the driver locking and
  // revalidating it for every record. Nothing is written to it.
  VISTIPOLD.Stream();
  VISTIPOLD.Set();
  for (int32_t n = 1;; ++n) {
    rt::Yield();
    ++counter_;
    wait_.Redisplay();
    Reached(UpgradeStep::kRecordShown);
    const int32_t read = VISTIPOLD.Next();
    if (read == rt::kNoMoreRecords) return;
    if (read != rt::kNoError) Fail();
    FillTipRecord();
    if (AddTipRecord(n) != rt::kNoError) Fail();
  }
}

void TipFileUpgrade::FillTipRecord() {
  VTH.PROCEDURENAME = VTG.PROCEDURENAME;
  VTH.CONTROLNAME = VTG.CONTROLNAME;
  VTH.CONTROLTYPE = VTG.CONTROLTYPE;
  VTH.HELPTIP = VTG.HELPTIP;
  VTH.SETTINGS = VTG.SETTINGS;
  VTH.LASTEDITDATE = rt::Today();
  VTH.READONLY = 0;
  VTH.ARCHIVE = 0;
  VTH.OTHER.clear();
  VTH.TIPSTYLE = 0;
}

int32_t TipFileUpgrade::AddTipRecord(int32_t n) {
  if (Hooks().fail_add) {
    if (const int32_t code = Hooks().fail_add(n); code != rt::kNoError) {
      rt::SetError(code);
      return code;
    }
  }
  return VISTIP.Add();
}

// The complete new file takes the tip file's name in one step; the driver removes it when
// that fails.
void TipFileUpgrade::ReplaceTipFile() {
  if (rt::ReplaceFile(new_name_, tip_name_) != rt::kNoError) {
    created_ = false;
    Fail();
  }
}

// The tip file has not been touched: only the partial new file is discarded.
void TipFileUpgrade::Fail() {
  rt::Message("Error Upgrading file : " + rt::Error());
  VISTIPOLD.Close();
  VISTIP.Close();
  if (created_) rt::RemoveFile(new_name_);
  rt::Halt(0);
}

// An upgrade yields to the other runtime threads once per record, and opening a file may wait
// for a lock. Another thread that starts an upgrade or checks the tip file meanwhile would reopen
// or close the declarations the running one writes through, or convert the file a second time;
// so a check and its upgrade run as one step, and the others wait for it (runtime state: no lock).
bool upgrade_running = false;

class UpgradeTurn {
 public:
  UpgradeTurn() {
    while (upgrade_running) rt::Yield();
    upgrade_running = true;
  }
  ~UpgradeTurn() { upgrade_running = false; }
  UpgradeTurn(const UpgradeTurn&) = delete;
  UpgradeTurn& operator=(const UpgradeTurn&) = delete;
};

}  // namespace

void ConvertOldTipFile(std::string_view tip_file) {
  const UpgradeTurn turn;
  TipFileUpgrade(tip_file).Run();
}

bool UpgradeIfOldLayout(std::string_view tip_file) {
  const UpgradeTurn turn;
  if (!VISTIP.IsOpen()) VISTIP.SetFileName(tip_file);
  const int32_t code = VISTIP.Open(rt::kOpenShared);
  if (code == rt::kLayoutMismatch) {
    TipFileUpgrade(tip_file).Run();
    return true;
  }
  if (code == rt::kNoError) VISTIP.Close();
  return false;
}

std::string_view UpgradeStepName(UpgradeStep step) {
  // In the order of the enumeration.
  constexpr std::string_view kNames[] = {"OldFileChecked", "CopyMade",     "NewFileCreated",
                                         "RecordShown",    "RecordsAdded", "NewFileClosed",
                                         "TipFileReplaced"};
  static_assert(std::size(kNames) == std::size(kUpgradeSteps));
  return kNames[static_cast<size_t>(step)];
}

void SetUpgradeHooks(UpgradeHooks hooks) {
  Hooks() = std::move(hooks);
}

}  // namespace vistip
