// A host that asks for a tip through vtCALLHELPTIP and closes it, thousands of times over, on an
// X server: what each tip window and each tip thread's display connection takes must all be
// given back. Resident memory after the last tip is within 1 MB of what it was after the 50th;
// descriptors and threads are back where they were.
#include <dirent.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "api/call_help_tip.h"
#include "runtime/codes.h"
#include "runtime/harness.h"
#include "runtime/thread.h"
#include "runtime/window.h"
#include "runtime/x11/x11_backend.h"
#include "state/state.h"
#include "tests/x11/x11_fixture.h"
#include "tests/x11/x11_host.h"

namespace x11test {
namespace {

constexpr int32_t kAskForTip = 0x401;  // the host's own event: ask for the entry's tip
constexpr int32_t kEntry = 2;

struct Usage {
  long resident_kb = 0;
  int descriptors = 0;
  int threads = 0;
};

int CountEntries(const char* dir) {
  int n = 0;
  if (DIR* d = opendir(dir)) {
    while (readdir(d) != nullptr) ++n;
    closedir(d);
  }
  return n;
}

// Resident memory is read after malloc_trim: each tip runs on a thread of its own, and glibc's
// per-thread arenas keep pages freed by ended threads until trimmed. What is still in use (a
// leak) stays resident; what the allocator merely caches does not count.
Usage Measure() {
  malloc_trim(0);
  Usage u;
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  u.resident_kb = resident * (sysconf(_SC_PAGESIZE) / 1024);
  u.descriptors = CountEntries("/proc/self/fd");
  u.threads = CountEntries("/proc/self/task");
  return u;
}

// The host: a form with an entry, on its own runtime thread; each kAskForTip asks for the
// entry's tip as a "What's This" pick does.
void RunHost(rt::Window** shown) {
  rt::WindowDesc d;
  d.caption = "Soak";
  d.x = 100;
  d.y = 100;
  d.w = 120;
  d.h = 40;
  d.controls = {{.field = kEntry, .type = rt::kCreateEntry, .x = 10, .y = 10, .w = 80, .h = 11}};
  rt::Window w(d);
  w.Open();
  *shown = &w;
  while (w.Accept()) {
    if (rt::Event() != kAskForTip) continue;
    vistip::POS.CONTROL = kEntry;
    vistip::vtCALLHELPTIP("tips.tps", "OrderEntry", "Customer", "ENTRY");
  }
  *shown = nullptr;
}

class SoakTest : public X11Test {};

TEST_F(SoakTest, ThousandsOfTipsShownAndClosedLeaveNothingBehind) {
  const int tips =
      std::getenv("VISTIP_SOAK_TIPS") ? std::atoi(std::getenv("VISTIP_SOAK_TIPS")) : 4000;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vistip_soak_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path old_dir = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ASSERT_TRUE(BuildSampleTips(dir / "tips.tps"));
  rt::Window* host = nullptr;
  const int32_t host_thread = rt::Start([&host] { RunHost(&host); });
  ASSERT_TRUE(rt::WaitFor([&] { return host != nullptr && rt::X11Painted(*host); }));

  Usage first;
  const auto started = std::chrono::steady_clock::now();
  for (int i = 1; i <= tips; ++i) {
    ASSERT_TRUE(rt::Post(kAskForTip, 0, host_thread));
    rt::Window* tip = rt::harness::WaitForWindow([&](const rt::Window& w) {
      return w.kind() == rt::WindowKind::kTool && w.thread() != host_thread;
    });
    ASSERT_NE(tip, nullptr) << "tip " << i;
    const int32_t thread = tip->thread();
    // The first timer tick builds the tip: bring it forward rather than wait for it.
    rt::Post(rt::kEventTimer, 0, thread);
    ASSERT_TRUE(rt::WaitFor([&] { return !tip->hidden() && rt::X11Painted(*tip); })) << "tip " << i;
    rt::harness::CloseWindow(*tip);
    ASSERT_TRUE(rt::Join(thread)) << "tip " << i;
    if (i == 50) first = Measure();
  }
  // The last tip's system thread may still be on its way out after its runtime thread ended.
  Usage last = Measure();
  rt::WaitFor([&] {
    last = Measure();
    return last.threads <= first.threads && last.descriptors <= first.descriptors;
  });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d tips in %.1f s; resident after the 50th %ld kB, after the last %ld kB\n", tips,
              seconds, first.resident_kb, last.resident_kb);
  EXPECT_LE(last.resident_kb - first.resident_kb, 1024);
  // A thread may still have been on its way out at the 50th tip: none more, maybe one fewer.
  EXPECT_LE(last.descriptors, first.descriptors);
  EXPECT_LE(last.threads, first.threads);

  rt::harness::CloseWindow(*host);
  EXPECT_TRUE(rt::Join(host_thread));
  std::filesystem::current_path(old_dir);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace x11test
