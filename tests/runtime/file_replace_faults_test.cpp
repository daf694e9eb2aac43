// The whole-file replace with its system calls failing on purpose, through the driver's call
// table: for CREATE, BUILD, COPY and ReplaceFile, a failed open, sync or rename is reported,
// the target keeps the old file (readable, every record), and no temporary is left beside it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/file/syscalls.h"
#include "tests/runtime/file_test_fixture.h"

namespace {

using filetest::AddTip;
using filetest::TempDir;
using filetest::TipFile;

// The call that fails, told apart by what it is called on.
enum class Call { kCreateTemp, kOpenFile, kOpenDirectory, kSyncFile, kSyncDirectory, kRename };

struct Fault {
  const char* label;
  Call call;
  int err;
  int32_t code;       // what the statement returns
  bool after_rename;  // the new file is in place (only the directory's sync failed)
};

const Fault kFaults[] = {
    {"CreateTempDenied", Call::kCreateTemp, EACCES, rt::kAccessDenied, false},
    {"CreateTempDiskFull", Call::kCreateTemp, ENOSPC, rt::kDriverError, false},
    {"OpenNewFileForSyncFails", Call::kOpenFile, EIO, rt::kDriverError, false},
    {"SyncNewFileFails", Call::kSyncFile, EIO, rt::kDriverError, false},
    {"RenameFails", Call::kRename, EIO, rt::kDriverError, false},
    {"RenameDenied", Call::kRename, EPERM, rt::kAccessDenied, false},
    {"OpenDirectoryDenied", Call::kOpenDirectory, EACCES, rt::kAccessDenied, true},
    {"SyncDirectoryFails", Call::kSyncDirectory, EIO, rt::kDriverError, true},
};

// The table in use while a case runs: the real calls, but for the first of the failing kind.
struct FailingTable {
  static inline Fault fault;
  static inline int failures = 0;

  static bool Fails(Call call) {
    if (call != fault.call || failures > 0) return false;
    ++failures;
    errno = fault.err;
    return true;
  }
  static int Open(const char* path, int flags, mode_t mode) {
    const Call call = (flags & O_CREAT) != 0       ? Call::kCreateTemp
                      : (flags & O_DIRECTORY) != 0 ? Call::kOpenDirectory
                                                   : Call::kOpenFile;
    return Fails(call) ? -1 : rt::file::RealSyscalls().open(path, flags, mode);
  }
  static int Fsync(int fd) {
    struct stat st;
    const bool dir = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    return Fails(dir ? Call::kSyncDirectory : Call::kSyncFile) ? -1
                                                               : rt::file::RealSyscalls().fsync(fd);
  }
  static int Rename(const char* from, const char* to) {
    return Fails(Call::kRename) ? -1 : rt::file::RealSyscalls().rename(from, to);
  }

  explicit FailingTable(const Fault& f) : table_(rt::file::RealSyscalls()) {
    fault = f;
    failures = 0;
    table_.open = Open;
    table_.fsync = Fsync;
    table_.rename = Rename;
    rt::file::SetSyscalls(&table_);
  }
  ~FailingTable() { rt::file::SetSyscalls(nullptr); }
  FailingTable(const FailingTable&) = delete;
  FailingTable& operator=(const FailingTable&) = delete;

 private:
  rt::file::Syscalls table_;
};

constexpr int32_t kOldTips = 5;
constexpr int32_t kNewTips = 3;

// A tip file of `count` tips named "<tag><n>".
void MakeTips(const std::string& path, int32_t count, const std::string& tag) {
  TipFile tip(path);
  ASSERT_EQ(tip->Create(), 0) << rt::Error();
  ASSERT_EQ(tip->Open(rt::kOpenExclusive), 0) << rt::Error();
  for (int32_t n = 1; n <= count; ++n) ASSERT_EQ(AddTip(tip, "P", tag + std::to_string(n), "T"), 0);
  ASSERT_EQ(tip->Close(), 0);
}

// What a statement turns the target into: its tip count when it succeeds.
struct Statement {
  const char* label;
  int32_t (*run)(const TempDir& dir);
  int32_t new_count;
  bool builds_temp = true;  // ReplaceFile is given a file built already
};

const Statement kStatements[] = {
    {"Create", [](const TempDir& dir) { return TipFile(dir.Path("tips.tps"))->Create(); }, 0},
    {"Build", [](const TempDir& dir) { return TipFile(dir.Path("tips.tps"))->Build(); }, kOldTips},
    {"Copy",
     [](const TempDir& dir) { return TipFile(dir.Path("other.tps"))->Copy(dir.Path("tips.tps")); },
     kNewTips},
    {"ReplaceFile",
     [](const TempDir& dir) {
       return rt::ReplaceFile(dir.Path("other.tps"), dir.Path("tips.tps"));
     },
     kNewTips, false},
};

// Every statement with every fault it can meet.
std::vector<std::tuple<Statement, Fault>> Cases() {
  std::vector<std::tuple<Statement, Fault>> cases;
  for (const Statement& statement : kStatements) {
    for (const Fault& fault : kFaults) {
      if (statement.builds_temp || fault.call != Call::kCreateTemp)
        cases.emplace_back(statement, fault);
    }
  }
  return cases;
}

class ReplaceFaultTest : public ::testing::TestWithParam<std::tuple<Statement, Fault>> {
 protected:
  void SetUp() override {
    MakeTips(dir_.Path("tips.tps"), kOldTips, "old");
    MakeTips(dir_.Path("other.tps"), kNewTips, "new");
  }

  // The names in the directory.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  TempDir dir_;
};

TEST_P(ReplaceFaultTest, ReportsTheFailureAndKeepsTheTargetWhole) {
  const auto& [statement, fault] = GetParam();
  {
    FailingTable table(fault);
    EXPECT_EQ(statement.run(dir_), fault.code);
    EXPECT_EQ(rt::ErrorCode(), fault.code);
    EXPECT_EQ(FailingTable::failures, 1);
  }
  TipFile target(dir_.Path("tips.tps"));
  ASSERT_EQ(target->Open(rt::kOpenShared), 0) << rt::Error();
  EXPECT_EQ(target->Verify(), 0) << rt::Error();
  // A replaced file is only the new one where the rename itself happened.
  const bool replaced = fault.after_rename;
  EXPECT_EQ(target->Records(), replaced ? statement.new_count : kOldTips);
  if (!replaced || statement.new_count > 0) {
    target.SetTip("P", (replaced && statement.new_count == kNewTips ? "new1" : "old1"), "T");
    EXPECT_EQ(target->Get(filetest::kProcedureKey), 0);
  }
  ASSERT_EQ(target->Close(), 0);
  // Nothing but the two files: no temporary, no journal. ReplaceFile gives up its source
  // file once it failed, as it does once it succeeded.
  std::set<std::string> expected = {"tips.tps", "other.tps"};
  if (std::string(statement.label) == "ReplaceFile") expected.erase("other.tps");
  EXPECT_EQ(Names(), expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, ReplaceFaultTest, ::testing::ValuesIn(Cases()), [](const auto& p) {
  return std::string(std::get<0>(p.param).label) + "_" + std::get<1>(p.param).label;
});

// Without faults each statement replaces the target and leaves nothing beside it.
TEST(ReplaceFileTest, PutsTheBuiltFileInPlaceAndLeavesNothingElse) {
  TempDir dir;
  MakeTips(dir.Path("tips.tps"), kOldTips, "old");
  MakeTips(dir.Path("tips.tps.new"), kNewTips, "new");
  ASSERT_EQ(rt::ReplaceFile(dir.Path("tips.tps.new"), dir.Path("tips.tps")), 0) << rt::Error();
  TipFile target(dir.Path("tips.tps"));
  ASSERT_EQ(target->Open(rt::kOpenShared), 0);
  EXPECT_EQ(target->Records(), kNewTips);
  ASSERT_EQ(target->Close(), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("tips.tps.new")));
}

// Another opener of the target keeps the replace out: 5, and both files as they were.
TEST(ReplaceFileTest, ATargetInUseIsNotReplaced) {
  TempDir dir;
  MakeTips(dir.Path("tips.tps"), kOldTips, "old");
  MakeTips(dir.Path("built.tps"), kNewTips, "new");
  TipFile holder(dir.Path("tips.tps"));
  ASSERT_EQ(holder->Open(rt::kOpenShared), 0);
  EXPECT_EQ(rt::ReplaceFile(dir.Path("built.tps"), dir.Path("tips.tps")), rt::kAccessDenied);
  EXPECT_EQ(holder->Records(), kOldTips);
  EXPECT_FALSE(std::filesystem::exists(dir.Path("built.tps")));
}

// A journal left beside the target by a writer that died mid-batch is settled before the
// replace (rolled back into the old file, or dropped with no old file), so it is never rolled
// back into the new file: CREATE gives a sound empty file, with the old one present or not.
class LeftJournalTest : public ::testing::TestWithParam<bool> {};

TEST_P(LeftJournalTest, IsNeverRolledIntoTheNewFile) {
  const bool target_kept = GetParam();
  TempDir dir;
  const std::string path = dir.Path("tips.tps");
  MakeTips(path, kOldTips, "old");
  filetest::Child writer([&](filetest::Child&) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 2;
    // A one-page cache spills the batch into the file, so the journal holds what it changed.
    sqlite3_exec(db, "PRAGMA cache_size=1", nullptr, nullptr, nullptr);
    const char* batch =
        "BEGIN; DELETE FROM records; CREATE TABLE filler(x BLOB);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
        " INSERT INTO filler SELECT randomblob(4000) FROM n;";
    if (sqlite3_exec(db, batch, nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
    return 0;  // ends without commit or rollback
  });
  ASSERT_EQ(writer.Wait(), 0);
  ASSERT_TRUE(std::filesystem::exists(path + "-journal"));
  if (!target_kept) std::filesystem::remove(path);

  TipFile fresh(path);
  ASSERT_EQ(fresh->Create(), 0) << rt::Error();
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
  ASSERT_EQ(fresh->Open(rt::kOpenShared), 0) << rt::Error();
  EXPECT_EQ(fresh->Verify(), 0) << rt::Error();
  EXPECT_EQ(fresh->Records(), 0);
  ASSERT_EQ(AddTip(fresh, "P", "after", "T"), 0) << rt::Error();
  EXPECT_EQ(fresh->Close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Target, LeftJournalTest, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "Kept" : "Missing"; });

}  // namespace
