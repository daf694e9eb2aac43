// The upgrade killed at each of its named steps, in a real child process that kills itself
// from the step's hook: the tip file's name holds the old file, untouched, up to the rename and
// the whole converted file from then on, never a partial or damaged one; and a next run
// converts what is left. The kill point is fixed by the case, so a failing run replays.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "runtime/errors.h"
#include "runtime/process.h"
#include "tests/tipstore/fixture.h"
#include "tests/tipstore/helper_process.h"
#include "tipstore/upgrade.h"

namespace vistip::testing {
namespace {

constexpr const char* kTipFile = "Vistip.Tps";
constexpr int32_t kRecords = 300;
constexpr int kRunTimeoutMs = 120000;

struct KillCase {
  UpgradeStep step;
  int32_t record;  // for RecordShown: killed just before this record is read
};

std::string Label(const KillCase& c) {
  std::string label(UpgradeStepName(c.step));
  if (c.step == UpgradeStep::kRecordShown) label += std::to_string(c.record);
  return label;
}

// Every step, the record loop at its first, a middle and its last record and at the final
// read that finds none.
std::vector<KillCase> Cases() {
  std::vector<KillCase> cases;
  for (UpgradeStep step : kUpgradeSteps) {
    if (step != UpgradeStep::kRecordShown) {
      cases.push_back({step, 0});
      continue;
    }
    for (int32_t record : {1, kRecords / 2, kRecords, kRecords + 1})
      cases.push_back({step, record});
  }
  return cases;
}

// The tip file after a kill: the old file byte for byte, or the whole converted one, every
// page sound and the last record found through its key.
void ExpectWholeConverted(const std::string& name) {
  TipBuffer tip;
  const auto file = OwnTipFile(tip, name);
  ASSERT_EQ(file->Open(rt::kOpenShared), 0) << rt::Error();
  EXPECT_EQ(file->Verify(), 0) << rt::Error();
  EXPECT_EQ(file->Records(), kRecords);
  OldTipBuffer last;
  FillOldTip(kRecords, last);
  tip.PROCEDURENAME = last.PROCEDURENAME;
  tip.CONTROLNAME = last.CONTROLNAME;
  EXPECT_EQ(file->Get(TipBuffer::PROCEDURENAMEKEY), 0);
  EXPECT_EQ(tip.HELPTIP, rt::String<10000>(last.HELPTIP));
}

class UpgradeCrashTest : public TipStoreTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(UpgradeCrashTest, AKillLeavesTheOldFileOrTheWholeConvertedOne) {
  const KillCase& c = GetParam();
  MakeOldTipFile(kTipFile, kRecords);
  const std::string old_bytes = ReadBytes(kTipFile);

  std::vector<std::string> args = {"upgrade", dir(), kTipFile,
                                   std::string(UpgradeStepName(c.step))};
  if (c.step == UpgradeStep::kRecordShown) args.push_back(std::to_string(c.record));
  HelperProcess run(args);
  ASSERT_TRUE(run.started());
  const int status = run.Wait(kRunTimeoutMs);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the run was to be killed at " << Label(c) << "; status " << status;

  if (c.step == UpgradeStep::kTipFileReplaced) {
    ExpectWholeConverted(kTipFile);
    return;
  }
  EXPECT_EQ(ReadBytes(kTipFile), old_bytes);
  ExpectOldFile(kTipFile, kRecords);
  // Whatever the kill left beside it, the next run converts the file whole.
  HelperProcess next({"upgrade", dir(), kTipFile});
  ASSERT_EQ(next.Wait(kRunTimeoutMs), 0);
  ExpectWholeConverted(kTipFile);
}

INSTANTIATE_TEST_SUITE_P(Steps, UpgradeCrashTest, ::testing::ValuesIn(Cases()),
                         [](const auto& p) { return Label(p.param); });

}  // namespace
}  // namespace vistip::testing
