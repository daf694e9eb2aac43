// The real POSIX calls behind the driver's table.
#include "runtime/file/syscalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace rt::file {
namespace {

// These wrappers give each call the exact pointer type that the table field expects; ::open itself
// is variadic.
int RealOpen(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}
int RealStat(const char* path, struct stat* out) {
  return ::stat(path, out);
}
int RealLstat(const char* path, struct stat* out) {
  return ::lstat(path, out);
}

const Syscalls kReal = {RealOpen, ::close,   ::fsync,   ::rename,  ::unlink,
                        RealStat, RealLstat, ::opendir, ::readdir, ::closedir};

// Sys() reads this pointer without a data race. The acquire and release pair makes a table's
// entries visible to the thread that loads it.
std::atomic<const Syscalls*> current{&kReal};

}  // namespace

const Syscalls& RealSyscalls() {
  return kReal;
}
const Syscalls& Sys() {
  return *current.load(std::memory_order_acquire);
}
void SetSyscalls(const Syscalls* table) {
  // Passing nullptr puts the real table back.
  current.store(table ? table : &kReal, std::memory_order_release);
}

}  // namespace rt::file
