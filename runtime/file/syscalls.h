// Every system call of the driver's whole-file replace goes through this one table, so that
// tests can put in a table whose entries fail on purpose (a refused rename, a failed sync).
// The table in use is replaced only while no other thread uses the driver.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace rt::file {

struct Syscalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  int (*fsync)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*stat)(const char* path, struct stat* out);
  int (*lstat)(const char* path, struct stat* out);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* dir);
  int (*closedir)(DIR* dir);
};

// The table of the real calls.
const Syscalls& RealSyscalls();
// The table in use.
const Syscalls& Sys();
// Puts `table` in use (it must outlive its use); nullptr restores the real calls.
void SetSyscalls(const Syscalls* table);

}  // namespace rt::file
