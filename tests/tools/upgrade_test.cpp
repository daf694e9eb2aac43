// vistip upgrade: an old-layout file converted in place, a progress bar on a terminal and none
// elsewhere, the copy left in the current directory, and refusals that change nothing.
#include "tipstore/upgrade.h"

#include <gtest/gtest.h>

#include "runtime/errors.h"
#include "tests/tools/run_vistip.h"
#include "tests/tools/tool_fixture.h"
#include "tipstore/old_tip_file.h"

namespace vistip::testing {
namespace {

using UpgradeTest = ToolTest;

// Fills old record n. records[1] holding Control2 shows that the numbering starts at 1.
void FillOld(int32_t n, OldTipBuffer& r) {
  r.PROCEDURENAME = "Form";
  r.CONTROLNAME = "Control" + std::to_string(n);
  r.CONTROLTYPE = "ENTRY";
  r.HELPTIP = "Old tip " + std::to_string(n);
  r.SETTINGS = "[S  1]FONT;Arial,9,0,400\xAB";
}

// Nothing goes to stderr when stdout is not a terminal. The records keep their order and content,
// and the copy stays in dir_.
TEST_F(UpgradeTest, ConvertsWithoutABarWhenTheOutputIsNoTerminal) {
  const std::string file = Path("old.tps");
  ASSERT_EQ(WriteOldTipFile(file, 3, FillOld), 0);
  // Running in dir_ puts the copy in the test's directory, which the fixture removes.
  const Ran ran = RunVistip({"upgrade", file}, {.cwd = dir_.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");  // no bar
  EXPECT_EQ(ran.out, file +
                         ": converted 3 tips; the old file is kept as vtTemp$).)$( in the "
                         "current directory\n");
  const std::vector<TipBuffer> records = ReadRecords(file);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].CONTROLNAME.clip(), "Control2");
  EXPECT_EQ(records[1].HELPTIP.clip(), "Old tip 2");
  EXPECT_EQ(records[1].SETTINGS.clip(), "[S  1]FONT;Arial,9,0,400\xAB");
  EXPECT_TRUE(std::filesystem::exists(dir_ / std::string(kUpgradeCopyName)));
}

// With 40 records the bar is redrawn in place after a carriage return and ends at 100% 40/40.
TEST_F(UpgradeTest, DrawsAProgressBarOnATerminal) {
  const std::string file = Path("old.tps");
  ASSERT_EQ(WriteOldTipFile(file, 40, FillOld), 0);
  const Ran ran = RunVistipOnTerminal({"upgrade", file}, dir_.string());
  EXPECT_EQ(ran.status, 0) << ran.out;
  EXPECT_NE(ran.out.find("\r[###"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("] 100% 40/40"), std::string::npos) << ran.out;
  EXPECT_NE(ran.out.find("converted 40 tips"), std::string::npos) << ran.out;
  EXPECT_EQ(ReadRecords(file).size(), 40u);
}

// A file already in the current layout gets "nothing to do", and no copy is made.
TEST_F(UpgradeTest, ACurrentFileIsLeftAlone) {
  const std::string file = Path("tips.tps");
  WriteTips(file, {Tip("Form", "Name", "ENTRY", "x")});
  const Ran ran = RunVistip({"upgrade", file}, {.cwd = dir_.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("nothing to do"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_ / std::string(kUpgradeCopyName)));
}

// Another user of the file keeps the upgrade out: the tip window's message, exit 2, and the
// file still in the old layout.
TEST_F(UpgradeTest, AFileInUseIsNotConverted) {
  const std::string file = Path("old.tps");
  ASSERT_EQ(WriteOldTipFile(file, 2, FillOld), 0);
  // Holding the old file open in shared mode is what makes it in use during the run.
  VISTIPOLD.SetFileName(file);
  ASSERT_EQ(VISTIPOLD.Open(rt::kOpenShared), 0);
  const Ran ran = RunVistip({"upgrade", file}, {.cwd = dir_.string()});
  // It is only closed after the run, so the file is busy for the whole upgrade.
  VISTIPOLD.Close();
  EXPECT_EQ(ran.status, 2);
  EXPECT_EQ(ran.err, "vistip: Unable to access Tip file : " + file +
                         " because someone else is using it. (error 5)\n");
  // The current layout still rejects the file with kLayoutMismatch, so it was not converted.
  VISTIP.SetFileName(file);
  EXPECT_EQ(VISTIP.Open(rt::kOpenShared), rt::kLayoutMismatch);
}

}  // namespace
}  // namespace vistip::testing
