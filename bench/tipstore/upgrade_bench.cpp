// Converting an old-layout tip file with UpgradeTipFile, copy and wait window included, on the
// headless backend. Each iteration converts a fresh copy of the same old file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "runtime/backend.h"
#include "runtime/thread.h"
#include "tipstore/old_tip_file.h"
#include "tipstore/upgrade.h"

namespace {

// A temporary directory as the current directory, holding an old file of `records` tips.
class OldFileDirectory {
 public:
  // Makes the temporary directory current, so the relative names kOld and "Vistip.Tps" both land
  // in it. If mkdtemp fails, dir_ stays empty and ok_ stays false, and the destructor then does
  // nothing.
  explicit OldFileDirectory(int32_t records) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tipbench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    // ok_ holds only when WriteOldTipFile returns 0. The callback fills record n: n % 50 spreads
    // the records over 50 procedure names, and n % 2 alternates BUTTON and ENTRY.
    ok_ = vistip::WriteOldTipFile(kOld, records, [](int32_t n, vistip::OldTipBuffer& r) {
            const std::string id = std::to_string(n);
            r.PROCEDURENAME = "Procedure" + std::to_string(n % 50);
            r.CONTROLNAME = "?Control" + id;
            r.CONTROLTYPE = n % 2 ? "BUTTON" : "ENTRY";
            r.HELPTIP = "A tip of an ordinary length for control " + id + ", with {b}markup{/b}.";
            r.SETTINGS = "[1]FONT=Arial,10,0,700;";
          }) == 0;
  }
  // The previous directory is made current again before the temporary one is removed.
  ~OldFileDirectory() {
    if (dir_.empty()) return;
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }
  static constexpr const char* kOld = "Old.Tps";

 private:
  std::filesystem::path dir_, previous_;
  bool ok_ = false;
};

void BM_UpgradeTipFile(benchmark::State& state) {
  rt::UseHeadlessBackend();
  rt::RuntimeThread thread;
  const auto records = static_cast<int32_t>(state.range(0));
  OldFileDirectory files(records);
  if (!files.ok()) {
    state.SkipWithError("the old file could not be made");
    return;
  }
  // Only the conversion is timed. The copy overwrites the file the last iteration converted, so
  // every iteration starts from the old layout.
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(OldFileDirectory::kOld, "Vistip.Tps",
                               std::filesystem::copy_options::overwrite_existing);
    state.ResumeTiming();
    vistip::ConvertOldTipFile("Vistip.Tps");
  }
  // Counts one item per record per iteration: 3 iterations of 100000 records report 300000 items.
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_UpgradeTipFile)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

}  // namespace
