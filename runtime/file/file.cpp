// File: construction, OPEN and CLOSE, NAME, SEND, RECORDS, STREAM and FLUSH.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "runtime/errors.h"
#include "runtime/file/file_impl.h"
#include "runtime/file/layout.h"
#include "runtime/file/schema.h"

namespace rt {

using file::Code;
using file::Ok;
using file::Report;
using file::Status;

namespace {

// Caps the wait that "Recover=N" can set at one hour; a larger value is clipped, not refused.
// "Recover=5000" stores 3600 seconds and Send answers "3600".
constexpr int kMaxRecoverSeconds = 3600;

// "Recover=N" in any letter case, blanks allowed around the parts; -1 when it is not that.
int RecoverSeconds(std::string_view command) {
  // Only the blank character is trimmed, so a tab around the word or the number makes the command
  // fail to match.
  auto trim = [](std::string_view s) {
    size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  size_t eq = command.find('=');
  if (eq == std::string_view::npos) return -1;
  std::string_view word = trim(command.substr(0, eq));
  std::string_view value = trim(command.substr(eq + 1));
  // Each letter of the command is folded to lower case and compared against this, so "RECOVER" and
  // "recover" both match; a word of another length fails on the size check first.
  constexpr std::string_view kRecover = "recover";
  if (word.size() != kRecover.size() ||
      !std::equal(word.begin(), word.end(), kRecover.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
      })) {
    return -1;
  }
  int seconds = 0;
  // The whole trimmed value must parse: "12s" stops at 's', an empty value gives an error code,
  // and a number beyond int range gives result_out_of_range. Each of these returns -1 rather than
  // the cap.
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  if (ec != std::errc() || end != value.data() + value.size() || seconds < 0) return -1;
  return std::min(seconds, kMaxRecoverSeconds);
}

// A journal that SQLite did not find hot (a writer died before its first byte was written) is
// left beside the file. While this connection holds the reserved lock no other writer has a
// journal, so one that exists then is stale and can go: the file is one file again. While
// another writer is busy the journal is that writer's: no waiting for it.
void RemoveStaleJournal(file::Connection& db, const file::FilePath& path) {
  const std::string journal = file::JournalPath(path.path);
  if (access(journal.c_str(), F_OK) != 0) return;
  // With no busy wait, BEGIN IMMEDIATE fails at once while another connection holds the reserved
  // lock, and the journal is left for that writer.
  db.SetBusyTimeout(0);
  // The journal is unlinked only while the reserved lock is held; COMMIT then ends the empty
  // transaction.
  if (db.Exec("BEGIN IMMEDIATE").ok()) {
    unlink(journal.c_str());
    db.Exec("COMMIT");
  }
}

}  // namespace

File::Impl::Impl(FileDecl declaration, std::span<std::byte> record_buffer,
                 std::vector<std::span<std::byte>> memo_buffers, NameSource name)
    : decl(std::move(declaration)),
      record(record_buffer),
      memos(std::move(memo_buffers)),
      name_source(std::move(name)) {
  // On failure the buffers stay unclipped, and Usable and Opened return this status from then on.
  decl_status = file::ValidateDecl(decl, record, memos);
  if (decl_status.ok() && !name_source) decl_status = file::DriverError("no file name source");
  if (decl_status.ok()) {
    // Narrows the record view and each memo view to their declared sizes, so later copies never
    // reach buffer bytes past them.
    record = record.first(decl.record_size);
    for (size_t i = 0; i < memos.size(); ++i) memos[i] = memos[i].first(decl.memos[i].max_size);
  }
}

Status File::Impl::Usable() const {
  return decl_status;
}

Status File::Impl::Opened() const {
  if (!decl_status.ok()) return decl_status;
  return open ? Ok() : Code(kFileNotOpen);
}

Status File::Impl::Writable() const {
  Status status = Opened();
  if (status.ok() && !mode.write) return Code(kAccessDenied);
  return status;
}

Status File::Impl::CurrentPath(file::FilePath& out) const {
  return file::ResolveName(name_source(), out);
}

// Each step runs only if the one before succeeded: mode, name, share lock, connection, stored-file
// check, prepared statements. On any failure the statements, the connection and the lock are all
// let go, and the File stays closed.
Status File::Impl::OpenFile(uint8_t mode_byte, int wait_ms) {
  Status status = Usable();
  if (!status.ok()) return status;
  if (open) return Code(kAlreadyOpen);
  file::ShareMode wanted;
  file::FilePath where;
  status = file::ParseMode(mode_byte, wanted);
  if (status.ok()) status = CurrentPath(where);
  if (status.ok()) status = lock.Acquire(where, wanted);
  if (status.ok()) status = db.Open(where.path, wanted.write, false, wait_ms);
  if (status.ok()) status = file::CheckStoredFile(db, decl);
  if (status.ok()) status = store.Prepare(db, decl);
  // Only a write open clears a stale journal; how that goes does not change the status.
  if (status.ok() && wanted.write) RemoveStaleJournal(db, where);
  if (!status.ok()) {
    store = file::RecordStore();
    db.Close();
    lock.Release();
    return status;
  }
  // The open itself waited wait_ms, which may be the Recover setting; after it the connection uses
  // the standard wait.
  db.SetBusyTimeout(kLockWaitMs);
  path = std::move(where);
  mode = wanted;
  open = true;
  // The opening process is remembered so that CloseFile can tell a forked child's copy from the
  // parent's own File.
  opener = getpid();
  streaming = false;
  current = 0;
  position = 0;
  return Ok();
}

// Closing a file that is not open succeeds, so the destructor can call this after Close or without
// any Open.
Status File::Impl::CloseFile() {
  if (!open) return Ok();
  open = false;
  if (opener != getpid()) {
    // Closing the copy would roll back or release what the parent is doing with the file.
    store.Abandon();
    db.Abandon();
    lock.Abandon();
    streaming = false;
    return Ok();
  }
  Status status = Ok();
  // An open Stream batch is committed on close. If that fails and the transaction is still open,
  // it is rolled back and the COMMIT error is returned.
  if (streaming) {
    status = db.Exec("COMMIT");
    if (db.InTransaction()) db.Exec("ROLLBACK");
  }
  store = file::RecordStore();
  db.Close();
  lock.Release();
  streaming = false;
  return status;
}

// Outside a batch each step is its own transaction. Inside a Stream batch it is a savepoint, so a
// failed step undoes only its own writes and the batch's earlier writes stay.
Status File::Impl::Write(const std::function<Status()>& step) {
  Status status = Writable();
  if (!status.ok()) return status;
  status = db.Run(streaming ? "SAVEPOINT write" : "BEGIN IMMEDIATE");
  if (!status.ok()) return status;
  status = step();
  if (status.ok()) status = db.Run(streaming ? "RELEASE write" : "COMMIT");
  if (status.ok()) return status;
  if (streaming) {
    // ROLLBACK TO leaves the savepoint in place, so RELEASE is still needed to drop it.
    db.Run("ROLLBACK TO write");
    db.Run("RELEASE write");
    // SQLite ends the whole transaction on some errors: the batch is then gone.
    if (!db.InTransaction()) streaming = false;
  } else if (db.InTransaction()) {
    db.Run("ROLLBACK");
  }
  return status;
}

std::vector<file::Bytes> File::Impl::StoredMemos() const {
  std::vector<file::Bytes> stored;
  stored.reserve(memos.size());
  for (std::span<std::byte> memo : memos) stored.push_back(file::StoredBytes(memo));
  return stored;
}

void File::Impl::Fill(const file::RecordStore::Row& row) {
  file::CopyPadded(row.record, record);
  for (size_t i = 0; i < memos.size(); ++i) file::CopyPadded(row.memos[i], memos[i]);
}

File::File(FileDecl decl, ByteSpan record, std::vector<ByteSpan> memos, NameSource name)
    : impl_(std::make_unique<Impl>(std::move(decl), record,
                                   std::vector<std::span<std::byte>>(memos.begin(), memos.end()),
                                   std::move(name))) {}

File::~File() {
  impl_->CloseFile();
}

int32_t File::Open(uint8_t mode) {
  // A Recover wait set by Send covers only this one Open and is cleared before it runs, so it does
  // not carry over to the next Open even when this one fails.
  int wait_ms = impl_->recover_ms >= 0 ? impl_->recover_ms : kLockWaitMs;
  impl_->recover_ms = -1;
  return Report(impl_->OpenFile(mode, wait_ms));
}

int32_t File::Close() {
  return Report(impl_->CloseFile());
}

bool File::IsOpen() const {
  return impl_->open;
}

std::string File::Name() const {
  if (impl_->open) return impl_->path.name;
  // Without a name source, which makes a declaration error, the name is empty.
  if (!impl_->name_source) return {};
  return std::string(file::ClipName(impl_->name_source()));
}

std::string File::Send(std::string_view command) {
  ClearError();
  int seconds = RecoverSeconds(command);
  if (seconds < 0) return {};
  // The seconds are at most 3600, so the product fits in an int (3,600,000 ms). "Recover= 90 "
  // stores 90000 and returns "90"; any other command returns empty and leaves recover_ms
  // unchanged.
  impl_->recover_ms = seconds * 1000;
  return std::to_string(seconds);
}

int32_t File::Records() {
  Status status = impl_->Opened();
  int64_t records = 0;
  if (status.ok()) status = impl_->store.Count(records);
  Report(status);
  if (!status.ok()) return 0;
  // A count above the int32 range is reported as INT32_MAX; a failure returns 0 after the error is
  // reported.
  return static_cast<int32_t>(std::clamp<int64_t>(records, 0, std::numeric_limits<int32_t>::max()));
}

// Starts a batch: one long transaction with a larger cache, which Write joins through savepoints,
// until Flush, Rollback or Close. While a batch is already running this does nothing more.
int32_t File::Stream() {
  Impl& f = *impl_;
  Status status = f.Writable();
  if (status.ok() && !f.streaming) {
    status = f.db.Exec("BEGIN IMMEDIATE");
    if (status.ok()) {
      f.streaming = true;
      f.db.SetCacheKiB(kBatchCacheKiB);
    }
  }
  return Report(status);
}

int32_t File::Flush() {
  Impl& f = *impl_;
  Status status = f.Opened();
  if (status.ok() && f.streaming) {
    status = f.db.Exec("COMMIT");
    // A commit that could not finish (another reader still busy) leaves the batch open.
    f.streaming = f.db.InTransaction();
    // The normal cache returns only once the batch has really ended.
    if (!f.streaming) f.db.SetCacheKiB(kNormalCacheKiB);
  }
  return Report(status);
}

int32_t File::Rollback() {
  Impl& f = *impl_;
  Status status = f.Opened();
  if (status.ok() && f.streaming) {
    // SQLite may already have ended the transaction after an error; the flag is then cleared
    // without a ROLLBACK.
    if (f.db.InTransaction()) status = f.db.Exec("ROLLBACK");
    f.streaming = f.db.InTransaction();
    if (!f.streaming) f.db.SetCacheKiB(kNormalCacheKiB);
  }
  return Report(status);
}

int32_t File::Verify() {
  Status status = impl_->Opened();
  if (status.ok()) status = file::CheckPages(impl_->db);
  return Report(status);
}

int32_t File::Scan(const std::function<void(const StoredRecord&)>& each) {
  Status status = impl_->Opened();
  if (status.ok()) status = impl_->store.ReadAll(each);
  return Report(status);
}

}  // namespace rt
