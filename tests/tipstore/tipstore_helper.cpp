// The tip store tests' second process. Commands:
//   hold <file>            opens the tip file (old layout) shared, says "held", waits for EOF
//   lock <file> <ms>       holds SQLite's exclusive lock on it, says "locked", releases after ms
//   upgrade <dir> <file> [step [n]]  converts the tip file with the current directory <dir>;
//                          with a step's name, kills itself after that step (for RecordShown
//                          just before record n is read)
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/backend.h"
#include "runtime/harness.h"
#include "runtime/thread.h"
#include "tipstore/declarations.h"
#include "tipstore/upgrade.h"

namespace {

void Say(const char* word) {
  std::printf("%s\n", word);
  std::fflush(stdout);
}

void WaitForEndOfInput() {
  char c;
  while (read(STDIN_FILENO, &c, 1) > 0) {
  }
}

int Hold(const char* file) {
  vistip::VISTIPOLD.SetFileName(file);
  if (vistip::VISTIPOLD.Open(rt::kOpenShared) != 0) return 2;
  Say("held");
  WaitForEndOfInput();
  return 0;
}

int Lock(const char* file, int ms) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 2;
  if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return 3;
  Say("locked");
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return 0;
}

// Converts `file` in `dir`. With `kill_at` (a step's name) the process kills itself with
// SIGKILL right after that step; for RecordShown, just before record `record` is read.
int Upgrade(const char* dir, const char* file, std::string kill_at, int32_t record) {
  if (chdir(dir) != 0) return 2;
  rt::UseHeadlessBackend();
  rt::RuntimeThread thread;
  if (!kill_at.empty()) {
    vistip::SetUpgradeHooks(
        {.after_step = [kill_at, record](vistip::UpgradeStep step, const rt::Window& w) {
          if (vistip::UpgradeStepName(step) != kill_at) return;
          // The counter is n + 1 just before record n is read.
          if (step == vistip::UpgradeStep::kRecordShown &&
              rt::harness::ShownText(w, 2) != std::to_string(record + 1))
            return;
          raise(SIGKILL);
        }});
  }
  vistip::ConvertOldTipFile(file);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold" && argc == 3) return Hold(argv[2]);
  if (command == "lock" && argc == 4) return Lock(argv[2], std::atoi(argv[3]));
  if (command == "upgrade" && argc >= 4 && argc <= 6) {
    return Upgrade(argv[2], argv[3], argc >= 5 ? argv[4] : "", argc == 6 ? std::atoi(argv[5]) : 0);
  }
  std::fprintf(stderr, "usage: tipstore_helper hold|lock|upgrade ...\n");
  return 1;
}
