// The tip store tests' fixture and their tip files.
#include "tests/tipstore/fixture.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "runtime/backend.h"
#include "runtime/errors.h"
#include "tipstore/old_tip_file.h"
#include "tipstore/upgrade.h"

namespace vistip::testing {
namespace {

// Hands the parent's directory to the child of a death test, which runs the test again.
constexpr const char* kDirVariable = "VISTIP_TIPSTORE_TEST_DIR";

// `seed` repeated and cut to `size`, its last character non-blank so nothing of it is padding.
std::string Filled(const std::string& seed, size_t size) {
  // Appends whole copies of `seed` until there are at least `size` characters, then cuts the
  // excess: seed "ab" with size 5 gives "ababa", and the next line makes it "ababZ".
  std::string s;
  while (s.size() < size) s += seed;
  s.resize(size);
  s.back() = 'Z';
  return s;
}

// Closes the three declarations and zeroes their use counters, so the next test does not start
// with a file already counted as held by some window.
void CloseAll() {
  for (DeclaredFile* file : {&VISTIP, &LINKTIP, &VISTIPOLD}) {
    file->Close();
    file->USED = 0;
  }
}

}  // namespace

// Each test runs in its own temporary directory, which becomes the working directory, with a fresh
// runtime thread and the three declarations left without file names.
void TipStoreTest::SetUp() {
  // With the "threadsafe" style, a death test's child re-executes the test binary and runs SetUp
  // again, which is why the directory has to reach the child through the environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Saved so TearDown can return the process to the directory it started in.
  previous_dir_ = std::filesystem::current_path().string();
  // The variable is already set only in a death test's child, so the child reuses the parent's
  // directory and the files made there.
  if (const char* inherited = std::getenv(kDirVariable)) {
    dir_ = inherited;
    child_ = true;
  } else {
    // mkdtemp replaces the trailing XXXXXX in place and creates the directory; on failure the
    // ASSERT ends SetUp early.
    std::string pattern = (std::filesystem::temp_directory_path() / "tipstore-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Overwrite is on, so any death test started from this test inherits exactly this directory.
    setenv(kDirVariable, dir_.c_str(), 1);
  }
  // Relative names such as "Vistip.Tps" and the upgrade's copy now land inside the test's own
  // directory.
  std::filesystem::current_path(dir_);
  rt::UseHeadlessBackend();
  thread_.emplace();
  for (DeclaredFile* file : {&VISTIP, &LINKTIP, &VISTIPOLD}) file->SetFileName("");
}

// Hooks are cleared and files closed before the runtime thread goes. Only the parent unsets the
// variable and deletes the directory, because a death test's child shares it with the parent.
void TipStoreTest::TearDown() {
  SetUpgradeHooks({});
  CloseAll();
  thread_.reset();
  std::filesystem::current_path(previous_dir_);
  if (InParent()) {
    unsetenv(kDirVariable);
    std::error_code ignored;
    // Owner permissions are added back first so remove_all can also clear directories that a test
    // left unreadable; errors go into `ignored`, so cleanup neither throws nor fails the test.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
  }
}

// Depends only on `n`, so ExpectConverted can rebuild every expected record. For example, n=15
// gives an empty procedure name (15%5==0), "?Field15", "BUTTON" and the short tip. n=22 gets a
// 50-character control name, and n=10 (10%7==3) gets a 900-character tip and 1500 characters of
// settings with non-ASCII bytes.
void FillOldTip(int32_t n, OldTipBuffer& record) {
  const std::string id = std::to_string(n);
  record.PROCEDURENAME = n % 5 == 0 ? std::string() : "Proc" + std::to_string(n % 97);
  record.CONTROLNAME = n % 11 == 0 ? Filled("?LongControlName" + id, 50) : "?Field" + id;
  record.CONTROLTYPE = n % 3 == 0 ? "BUTTON" : "ENTRY";
  if (n % 7 == 3) {
    record.HELPTIP = Filled("Text of tip " + id + " {b}bold{/b} caf\xe9 ", 900);
    record.SETTINGS = Filled("[" + id + "]FONT=Arial,10,0,700;TIP=\xabhint\xbb;", 1500);
  } else {
    record.HELPTIP = "Tip " + id + " for {u}" + record.CONTROLNAME.str() + "{/u}";
    record.SETTINGS = "[1]URL=http://example.com/" + id + ";";
  }
}

// WriteOldTipFile gets FillOldTip as the source of each record. A failing ASSERT returns only from
// this helper, with the runtime's error text attached.
void MakeOldTipFile(const std::string& name, int32_t count) {
  ASSERT_EQ(WriteOldTipFile(name, count, FillOldTip), 0) << rt::Error();
}

// The record occupies the first kTipRecordSize bytes of `buffer`, and HELPTIP, SETTINGS and OTHER
// are handed over as separate spans. `name` is moved into the lambda so the string_view it returns
// stays valid as long as the file does. The caller's buffer must outlive the returned file.
std::unique_ptr<rt::File> OwnTipFile(TipBuffer& buffer, std::string name) {
  auto bytes = [](auto& field) {
    return std::span<std::byte>(reinterpret_cast<std::byte*>(&field), sizeof field);
  };
  return std::make_unique<rt::File>(
      TipFileDecl("TST"), bytes(buffer).first(kTipRecordSize),
      std::vector<rt::ByteSpan>{bytes(buffer.HELPTIP), bytes(buffer.SETTINGS), bytes(buffer.OTHER)},
      [name = std::move(name)] { return std::string_view(name); });
}

// The old layout maps the whole buffer as its record and has no separate fields.
std::unique_ptr<rt::File> OwnOldTipFile(OldTipBuffer& buffer, std::string name) {
  return std::make_unique<rt::File>(
      OldTipFileDecl(), std::span<std::byte>(reinterpret_cast<std::byte*>(&buffer), sizeof buffer),
      std::vector<rt::ByteSpan>{}, [name = std::move(name)] { return std::string_view(name); });
}

void MakeTipFile(const std::string& name, int32_t count) {
  TipBuffer buffer;
  const std::unique_ptr<rt::File> owned = OwnTipFile(buffer, name);
  rt::File& file = *owned;
  ASSERT_EQ(file.Create(), 0) << rt::Error();
  ASSERT_EQ(file.Open(rt::kOpenExclusive), 0) << rt::Error();
  for (int32_t n = 1; n <= count; ++n) {
    // Each record starts from a default buffer, so nothing left over from the previous record is
    // added.
    buffer = TipBuffer{};
    buffer.PROCEDURENAME = "Proc" + std::to_string(n);
    buffer.CONTROLNAME = "?Field" + std::to_string(n);
    buffer.CONTROLTYPE = "ENTRY";
    buffer.HELPTIP = "Tip " + std::to_string(n);
    ASSERT_EQ(file.Add(), 0) << rt::Error();
  }
  ASSERT_EQ(file.Close(), 0);
}

// Reads the converted file in stored order with Set and Next and compares each record with
// FillOldTip's record of the same number. The new fields must come out fixed: `today` as the edit
// date and zero flags.
void ExpectConverted(const std::string& name, int32_t count, int32_t today) {
  TipBuffer got;
  const auto file = OwnTipFile(got, name);
  ASSERT_EQ(file->Open(rt::kOpenShared), 0) << rt::Error();
  ASSERT_EQ(file->Records(), count);
  ASSERT_EQ(file->Set(), 0);
  for (int32_t n = 1; n <= count; ++n) {
    SCOPED_TRACE("record " + std::to_string(n));
    OldTipBuffer old;
    FillOldTip(n, old);
    ASSERT_EQ(file->Next(), 0);
    EXPECT_EQ(got.PROCEDURENAME.view(), old.PROCEDURENAME.view());
    EXPECT_EQ(got.CONTROLNAME.view(), old.CONTROLNAME.view());
    EXPECT_EQ(got.CONTROLTYPE.view(), old.CONTROLTYPE.view());
    EXPECT_EQ(got.HELPTIP.view(), rt::String<10000>(old.HELPTIP).view());
    EXPECT_EQ(got.SETTINGS.view(), rt::String<10000>(old.SETTINGS).view());
    EXPECT_EQ(got.LASTEDITDATE, today);
    EXPECT_EQ(got.READONLY, 0);
    EXPECT_EQ(got.ARCHIVE, 0);
    EXPECT_EQ(got.TIPSTYLE, 0);
    EXPECT_EQ(got.OTHER.view(), std::string(1000, ' '));
    EXPECT_EQ(StoredWidth(got.OTHER), 8224);
    // Stops at the first record that fails, so one bad conversion reports a single record instead
    // of a thousand.
    if (::testing::Test::HasFailure()) return;
  }
  // One read past `count` must find nothing, so extra records also fail.
  EXPECT_EQ(file->Next(), rt::kNoMoreRecords);
}

// Only opens the file with the old layout's declaration and counts its records.
void ExpectOldFile(const std::string& name, int32_t count) {
  OldTipBuffer buffer;
  const auto file = OwnOldTipFile(buffer, name);
  ASSERT_EQ(file->Open(rt::kOpenShared), 0) << rt::Error();
  EXPECT_EQ(file->Records(), count);
}

// SQLITE_OPEN_READWRITE without CREATE, so a missing path fails instead of producing an empty
// database. The error text is copied before sqlite3_free, and the database is closed before the
// assertion can return.
void RunSql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Removes the row with the lowest id from key_2 and leaves every other table as it was.
void DamageKey(const std::string& path) {
  RunSql(path, "DELETE FROM key_2 WHERE id = (SELECT min(id) FROM key_2)");
}

// A missing file yields an empty string, because the unopened stream copies nothing. The
// unreadable-file tests rely on this when they compare "before" with "after".
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Any existing content is discarded.
void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Exists(const std::string& path) {
  return std::filesystem::exists(path);
}

// Compares the files in 1 MiB pieces. A piece that differs in length or content gives false, and
// both reads returning zero bytes at once gives true. A file that cannot be opened counts as
// different.
bool SameBytes(const std::string& a, const std::string& b) {
  std::ifstream in_a(a, std::ios::binary), in_b(b, std::ios::binary);
  if (!in_a || !in_b) return false;
  std::vector<char> piece_a(1 << 20), piece_b(1 << 20);
  for (;;) {
    in_a.read(piece_a.data(), static_cast<std::streamsize>(piece_a.size()));
    in_b.read(piece_b.data(), static_cast<std::streamsize>(piece_b.size()));
    if (in_a.gcount() != in_b.gcount() ||
        !std::equal(piece_a.begin(), piece_a.begin() + in_a.gcount(), piece_b.begin())) {
      return false;
    }
    if (in_a.gcount() == 0) return true;
  }
}

}  // namespace vistip::testing
