// The upgrade on real files: every record converted in order, the wait window's progress, the
// export's name argument, the copy left in the current directory, and each way it stops.
#include "tipstore/upgrade.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "api/upgrade_tip_file.h"
#include "runtime/errors.h"
#include "runtime/harness.h"
#include "runtime/process.h"
#include "runtime/thread.h"
#include "state/state.h"
#include "tests/tipstore/fixture.h"
#include "tests/tipstore/helper_process.h"
#include "tests/tipstore/messages.h"

namespace vistip::testing {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

constexpr const char* kTipFile = "Vistip.Tps";
// The name the upgrade gives to the copy of the old file it leaves in the working directory.
const std::string kCopy(kUpgradeCopyName);

// What the wait window showed at each step of the record loop.
struct Progress {
  // Only the last value is kept, because the label does not change during the loop.
  std::string text;
  // The numbers shown in control 2 each time the loop reports a record.
  std::vector<int32_t> counters;
  std::vector<int32_t> bar_values;  // what the bar draws
  // The bar's range high, one entry per report.
  std::vector<int32_t> upper_bounds;
};

class UpgradeTest : public TipStoreTest {
 protected:
  void SetUp() override {
    TipStoreTest::SetUp();
    // When the argument is omitted or blank, the file named here is the one converted.
    GLO.VTAPPNAME = kTipFile;
  }

  // Runs the upgrade as the export does, on a runtime thread of its own; false when a message
  // box came up.
  bool Upgrade(const char* name) {
    // The hook records only at RecordShown: the label in control 1, the number in control 2, and
    // the bar's progress and range high.
    SetUpgradeHooks({.after_step = [this](UpgradeStep step, const rt::Window& w) {
      if (step != UpgradeStep::kRecordShown) return;
      progress_.text = rt::harness::ShownText(w, 1);
      progress_.counters.push_back(std::stoi(rt::harness::ShownText(w, 2)));
      progress_.bar_values.push_back(w.GetPropInt(2, rt::kPropProgress));
      progress_.upper_bounds.push_back(w.GetPropInt(2, rt::kPropRangeHigh));
    }});
    std::string seen;
    // RunWithoutMessage writes the text of any message box that came up into `seen`.
    const bool ok = RunWithoutMessage([name] { UpgradeTipFile(name); }, &seen);
    EXPECT_TRUE(ok) << seen;
    return ok;
  }

  Progress progress_;
};

// Checks that both declarations are closed, no window is left, and no file with the new-file
// suffix remains beside the tip file.
void ExpectNothingLeftOpen() {
  EXPECT_FALSE(VISTIP.IsOpen());
  EXPECT_FALSE(VISTIPOLD.IsOpen());
  EXPECT_TRUE(rt::OpenWindows().empty());
  EXPECT_FALSE(Exists(std::string(kTipFile) + std::string(kUpgradeNewSuffix)));
}

TEST_F(UpgradeTest, AnEmptyOldFileBecomesAnEmptyFileOfTheCurrentLayout) {
  MakeOldTipFile(kTipFile, 0);
  const int32_t today = rt::Today();
  ASSERT_TRUE(Upgrade(kTipFile));
  ExpectConverted(kTipFile, 0, today);
  EXPECT_EQ(progress_.upper_bounds, std::vector<int32_t>{0});
  // The counter starts at 2 and goes up once for each record and once for the read that finds
  // none.
  EXPECT_EQ(progress_.counters, std::vector<int32_t>{2});  // 1 + 0 records + the final read
  ExpectOldFile(kCopy, 0);
  ExpectNothingLeftOpen();
}

TEST_F(UpgradeTest, AThousandRecordsArriveWholeInRecordOrder) {
  MakeOldTipFile(kTipFile, 1000);
  const std::string old_bytes = ReadBytes(kTipFile);
  const int32_t today = rt::Today();
  ASSERT_TRUE(Upgrade(nullptr));
  ExpectConverted(kTipFile, 1000, today);
  EXPECT_EQ(progress_.text, "Please wait... upgrading Vistip Tip file...");
  std::vector<int32_t> expected_counters;
  // For 1000 records the counters run from 2 to 1002, which is 1001 reports, each with the upper
  // bound 1000.
  for (int32_t c = 2; c <= 1002; ++c) expected_counters.push_back(c);
  EXPECT_EQ(progress_.counters, expected_counters);
  EXPECT_EQ(progress_.bar_values, expected_counters);
  EXPECT_EQ(progress_.upper_bounds, std::vector<int32_t>(1001, 1000));
  // The copy of the old file stays in the current directory and is named by VTAPPNAMEOLD.
  ExpectOldFile(kCopy, 1000);
  EXPECT_EQ(GLO.VTAPPNAMEOLD, kCopy);
  EXPECT_EQ(GLO.VTAPPNAME, kTipFile);
  ExpectNothingLeftOpen();
}

TEST_F(UpgradeTest, TheNextUpgradeReplacesTheCopy) {
  MakeOldTipFile(kTipFile, 3);
  MakeOldTipFile("Other.Tps", 5);
  ASSERT_TRUE(Upgrade(kTipFile));
  ExpectOldFile(kCopy, 3);
  ASSERT_TRUE(Upgrade("Other.Tps"));
  // The second run overwrites the first copy, so it now holds Other.Tps's 5 records.
  ExpectOldFile(kCopy, 5);
}

struct NameCase {
  const char* label;
  const char* argument;
  const char* converted;  // the file converted, and GLO.VTAPPNAME afterwards
};

// Omitted and blank arguments both fall back to GLO.VTAPPNAME, which SetUp set to kTipFile.
const NameCase kNameCases[] = {
    {"Omitted", nullptr, kTipFile},
    {"Blank", "   ", kTipFile},
    {"Named", "Other.Tps", "Other.Tps"},
};

class UpgradeNameTest : public UpgradeTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(UpgradeNameTest, ConvertsTheNamedOrCurrentFile) {
  const NameCase& c = GetParam();
  MakeOldTipFile(kTipFile, 4);
  MakeOldTipFile("Other.Tps", 6);
  // The file that is not converted must keep its bytes. In the Named case, Other.Tps is converted
  // with 6 records and Vistip.Tps is the one that must not change.
  const std::string other = std::string(c.converted) == kTipFile ? "Other.Tps" : kTipFile;
  const std::string other_bytes = ReadBytes(other);
  const int32_t today = rt::Today();
  ASSERT_TRUE(Upgrade(c.argument));
  ExpectConverted(c.converted, std::string(c.converted) == kTipFile ? 4 : 6, today);
  EXPECT_EQ(GLO.VTAPPNAME, c.converted);
  EXPECT_EQ(ReadBytes(other), other_bytes);
}

INSTANTIATE_TEST_SUITE_P(Arguments, UpgradeNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& p) { return std::string(p.param.label); });

// Files the upgrade cannot read: a message, then it returns with nothing changed.
struct UnreadableCase {
  const char* label;
  // Makes the unreadable file in the working directory. Missing makes nothing.
  void (*make)();
  const char* reason;
};

const UnreadableCase kUnreadable[] = {
    {"Missing", [] {}, "File Not Found"},
    {"AlreadyCurrentLayout", [] { MakeTipFile(kTipFile, 2); }, "Invalid Record Declaration"},
    {"NotADatabase", [] { WriteBytes(kTipFile, std::string(4096, 'x')); },
     "file is not a database"},
};

class UpgradeUnreadableTest : public UpgradeTest,
                              public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UpgradeUnreadableTest, SaysWhyAndChangesNothing) {
  GetParam().make();
  const bool existed = Exists(kTipFile);
  const std::string before = ReadBytes(kTipFile);
  bool returned = false;
  // The conversion runs on another runtime thread because it waits on the message box that
  // AnswerMessage answers from here. `returned` shows that it came back instead of ending the
  // program.
  rt::Start([&] {
    ConvertOldTipFile(kTipFile);
    returned = true;
  });
  const std::optional<MessageSeen> seen = AnswerMessage("", "&OK");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->Describe(), std::string("[] Unable to access Tip file : Vistip.Tps because ") +
                                  GetParam().reason + " {} <&OK> default &OK");
  ASSERT_TRUE(rt::WaitFor([&] { return returned; }));
  EXPECT_EQ(Exists(kTipFile), existed);
  EXPECT_EQ(ReadBytes(kTipFile), before);
  EXPECT_FALSE(Exists(kCopy));
  ExpectNothingLeftOpen();
}

INSTANTIATE_TEST_SUITE_P(Files, UpgradeUnreadableTest, ::testing::ValuesIn(kUnreadable),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(UpgradeTest, ACopyThatCannotBeMadeStopsBeforeAnythingChanges) {
  MakeOldTipFile(kTipFile, 3);
  // Making the copy fails, so the message must appear before the tip file is touched.
  std::filesystem::create_directory(kCopy);  // the copy's name is taken by a directory
  const std::string before = ReadBytes(kTipFile);
  bool returned = false;
  rt::Start([&] {
    ConvertOldTipFile(kTipFile);
    returned = true;
  });
  const std::optional<MessageSeen> seen = AnswerMessage("", "&OK");
  ASSERT_TRUE(seen.has_value());
  EXPECT_EQ(seen->text, "Unable to access Tip file : Vistip.Tps because Access Denied");
  ASSERT_TRUE(rt::WaitFor([&] { return returned; }));
  EXPECT_EQ(ReadBytes(kTipFile), before);
  ExpectNothingLeftOpen();
}

TEST_F(UpgradeTest, AFileHeldByAnotherProcessEndsTheProgramUnchanged) {
  // The death test's child reruns this body in the same directory, so only the parent makes the
  // file and starts the holder. The holder keeps the file open shared until its input ends.
  if (InParent()) MakeOldTipFile(kTipFile, 10);
  const std::string before = ReadBytes(kTipFile);
  std::optional<HelperProcess> holder;
  if (InParent()) {
    holder.emplace(std::vector<std::string>{"hold", kTipFile});
    ASSERT_EQ(holder->ReadLine(), "held");
  }
  // The conversion must end the whole program with code 0, and the message box's description must
  // be the last thing it prints.
  EXPECT_EXIT(
      {
        rt::Start([] { ConvertOldTipFile(kTipFile); });
        AnswerAndAwaitEnd("", "&OK");
      },
      ::testing::ExitedWithCode(0),
      EndsWith("[] Unable to access Tip file : Vistip.Tps because someone else is using it. {} "
               "<&OK> default &OK\n"));
  EXPECT_EQ(ReadBytes(kTipFile), before);
  EXPECT_FALSE(Exists(kCopy));
}

TEST_F(UpgradeTest, AFailedAddLeavesTheOldFileExactlyAsItWas) {
  if (InParent()) MakeOldTipFile(kTipFile, 1000);
  const std::string before = ReadBytes(kTipFile);
  EXPECT_EXIT(
      {
        SetUpgradeHooks(
            {.fail_add = [](int32_t n) { return n == 500 ? rt::kAccessDenied : rt::kNoError; }});
        rt::Start([] { ConvertOldTipFile(kTipFile); });
        AnswerAndAwaitEnd("", "&OK");
      },
      ::testing::ExitedWithCode(0),
      EndsWith("[] Error Upgrading file : Access Denied {} <&OK> default &OK\n"));
  EXPECT_EQ(ReadBytes(kTipFile), before);
  EXPECT_FALSE(Exists(std::string(kTipFile) + std::string(kUpgradeNewSuffix)));
  ExpectOldFile(kCopy, 1000);
}

// A name that fills GLO.VTAPPNAME: the converted file is built under a longer name beside it.
TEST_F(UpgradeTest, ATipFileNamedWith255CharactersIsConverted) {
  // 100 + 1 + 150 + 4 = 255 characters, checked against the size of GLO.VTAPPNAME. The directory
  // must exist before the old file can be written into it.
  const std::string dir(100, 'd');
  const std::string name = dir + "/" + std::string(150, 'n') + ".Tps";
  ASSERT_EQ(name.size(), GLO.VTAPPNAME.size());
  std::filesystem::create_directory(dir);
  MakeOldTipFile(name, 3);
  const int32_t today = rt::Today();
  ASSERT_TRUE(Upgrade(name.c_str()));
  ExpectConverted(name, 3, today);
  EXPECT_EQ(GLO.VTAPPNAME, name);
}

// The tip window's first step on each kind of file.
TEST_F(UpgradeTest, TheTipWindowsCheckConvertsOnlyAnOldFile) {
  MakeOldTipFile(kTipFile, 7);
  const int32_t today = rt::Today();
  std::string seen;
  bool converted_now = false;
  // UpgradeIfOldLayout returns true only when it converted. On the second call the file already
  // has the current layout, so it returns false and must leave the bytes as they are.
  const auto check = [&converted_now] { converted_now = UpgradeIfOldLayout(kTipFile); };
  ASSERT_TRUE(RunWithoutMessage(check, &seen)) << seen;
  EXPECT_TRUE(converted_now);
  ExpectConverted(kTipFile, 7, today);
  ExpectNothingLeftOpen();

  const std::string converted = ReadBytes(kTipFile);
  ASSERT_TRUE(RunWithoutMessage(check, &seen)) << seen;
  EXPECT_FALSE(converted_now);
  EXPECT_EQ(ReadBytes(kTipFile), converted);
  ExpectNothingLeftOpen();
}

// A missing file brings up no message and is not created.
TEST_F(UpgradeTest, TheTipWindowsCheckLeavesAMissingFileToCheckOpen) {
  std::string seen;
  ASSERT_TRUE(RunWithoutMessage([] { UpgradeIfOldLayout(kTipFile); }, &seen)) << seen;
  EXPECT_FALSE(Exists(kTipFile));
  ExpectNothingLeftOpen();
}

TEST_F(UpgradeTest, TheTipWindowsCheckKeepsAFileOtherWindowsHaveOpen) {
  MakeTipFile(kTipFile, 2);
  VISTIP.SetFileName(kTipFile);
  ASSERT_EQ(VISTIP.Open(rt::kOpenShared), 0);
  // Simulates another window holding the file. The check must leave it open and still readable
  // with both records.
  VISTIP.USED = 1;
  std::string seen;
  ASSERT_TRUE(RunWithoutMessage([] { UpgradeIfOldLayout(kTipFile); }, &seen)) << seen;
  EXPECT_TRUE(VISTIP.IsOpen());
  EXPECT_EQ(VISTIP.Records(), 2);
}

}  // namespace
}  // namespace vistip::testing
