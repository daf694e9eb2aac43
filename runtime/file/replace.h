// The driver's one way of replacing a whole file: a new file built beside the target under a
// temporary name, synced, renamed over the target, the directory synced; on failure the
// temporary goes and the target stays as it was.
#pragma once

#include <functional>

#include "runtime/file/names.h"
#include "runtime/file/share_lock.h"
#include "runtime/file/sqlite_db.h"
#include "runtime/file/status.h"

namespace rt::file {

// Claims a file that is about to be replaced, alone; a missing file needs no claim.
Status ClaimTarget(const FilePath& target, ShareLock& claim);

// Builds a new database beside `target` with `fill`, then puts it in the target's place.
Status ReplaceBeside(const FilePath& target, const std::function<Status(Connection&)>& fill);

// Puts the complete database `built` in the claimed target's place; removes it on failure.
Status ReplaceTarget(const FilePath& built, const FilePath& target);

}  // namespace rt::file
