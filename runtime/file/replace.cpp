// Replacing a whole file: the target's journal settled, the new file synced and renamed into
// place, the temporary removed on failure; and the public ReplaceFile and RemoveFile over it.
#include "runtime/file/replace.h"

#include <sys/stat.h>

#include <cerrno>

#include "runtime/file.h"
#include "runtime/file/file_impl.h"
#include "runtime/file/syscalls.h"

namespace rt::file {
namespace {

const ShareMode kAlone{.read = true, .write = true, .deny_read = true, .deny_write = true};

bool Exists(const std::string& path) {
  struct stat st;
  return Sys().lstat(path.c_str(), &st) == 0;
}

// A journal beside the target belongs to the file being replaced: after a writer died in a
// transaction it holds what undoes it. Left there it would be rolled back into the new file
// when that opens, so it is settled first: reading the old file rolls it back; without an old
// file, or once read, it has nothing to undo and goes.
Status SettleJournal(const FilePath& target) {
  const std::string journal = JournalPath(target.path);
  if (!Exists(journal)) return Ok();
  if (Exists(target.path)) {
    Connection db;
    Status status = db.Open(target.path, true, false, kLockWaitMs);
    if (status.ok()) status = db.Exec("SELECT count(*) FROM sqlite_master");
    if (!status.ok()) return status;
  }
  if (Sys().unlink(journal.c_str()) != 0 && errno != ENOENT) return SystemError(errno, journal);
  return Ok();
}

}  // namespace

Status ClaimTarget(const FilePath& target, ShareLock& claim) {
  Status status = claim.Acquire(target, kAlone);
  return status.code == kFileNotFound ? Ok() : status;
}

Status ReplaceTarget(const FilePath& built, const FilePath& target) {
  Status status = SettleJournal(target);
  if (status.ok()) status = ReplaceWith(built.path, target);
  if (!status.ok()) RemoveTemp(built.path);
  return status;
}

Status ReplaceBeside(const FilePath& target, const std::function<Status(Connection&)>& fill) {
  FilePath temp = target;
  Status status = CreateTempBeside(target, temp.path);
  if (!status.ok()) return status;
  {
    Connection db;
    status = db.Open(temp.path, true, false, kLockWaitMs);
    if (status.ok()) status = fill(db);
  }
  if (status.ok()) return ReplaceTarget(temp, target);
  RemoveTemp(temp.path);
  return status;
}

}  // namespace rt::file

namespace rt {

int32_t ReplaceFile(std::string_view built, std::string_view target) {
  file::FilePath from, to;
  file::Status status = file::ResolveName(built, from);
  if (!status.ok()) return file::Report(status);
  status = file::ResolveName(target, to);
  file::ShareLock claim;
  if (status.ok()) status = file::ClaimTarget(to, claim);
  if (status.ok()) return file::Report(file::ReplaceTarget(from, to));
  file::RemoveTemp(from.path);
  return file::Report(status);
}

int32_t RemoveFile(std::string_view name) {
  file::FilePath path;
  file::Status status = file::ResolveName(name, path);
  if (status.ok() && file::Sys().unlink(path.path.c_str()) != 0 && errno != ENOENT) {
    status = file::SystemError(errno, path.name);
  }
  if (status.ok()) file::RemoveTemp(path.path);  // the journal, should one be left
  return file::Report(status);
}

}  // namespace rt
