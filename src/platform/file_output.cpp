// SPDX-License-Identifier: MIT
#include "file_output.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>

#if defined(_WIN32)
// clang-format off
#include <windows.h>  // before the other Windows headers, which need its macros
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
// clang-format on
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temporary_signals.hpp"
#endif

namespace oildrop {

namespace {

constexpr char create_step[] = "create a temporary file beside it";
constexpr char write_step[] = "write it";

// The words for a failed call of the C library's kind, which returns
// nonzero and leaves the reason in errno; empty for one that succeeded.
std::string errno_reason(int result) {
  if (result == 0) {
    return {};
  }
  return std::strerror(errno);
}

// The failure of `step` for `reason`, filled in member by member so that
// nothing half-made needs undoing should a string fail to allocate.
std::optional<write_failure> failed(const char* step, std::string reason) {
  std::optional<write_failure> failure(std::in_place);
  failure->step = step;
  failure->reason = std::move(reason);
  return failure;
}

#if defined(_WIN32)

std::string last_error_reason() {
  return std::system_category().message(static_cast<int>(GetLastError()));
}

// Held while a temporary file is kept and renamed: a console's end event
// waits for it, so that the process ends with the file renamed or removed,
// never kept under its temporary name.
SRWLOCK keeping = SRWLOCK_INIT;

BOOL WINAPI wait_for_keeping(DWORD /*event*/) {
  AcquireSRWLockExclusive(&keeping);
  ReleaseSRWLockExclusive(&keeping);
  return FALSE;  // the handlers after this one, the default's ending the process
}

class console_end_held {
 public:
  console_end_held() {
    AcquireSRWLockExclusive(&keeping);
    (void)SetConsoleCtrlHandler(wait_for_keeping, TRUE);
  }
  console_end_held(const console_end_held&) = delete;
  console_end_held& operator=(const console_end_held&) = delete;
  console_end_held(console_end_held&&) = delete;
  console_end_held& operator=(console_end_held&&) = delete;
  ~console_end_held() {
    ReleaseSRWLockExclusive(&keeping);
    (void)SetConsoleCtrlHandler(wait_for_keeping, FALSE);
  }
};

using write_count = int;

write_count write_some(int descriptor, const char* bytes, std::size_t size) {
  // _write counts in unsigned int; the buffer below is far smaller.
  return _write(descriptor, bytes, static_cast<unsigned>(size));
}

#else

using write_count = ssize_t;

// A signal cannot cut a write to a regular file short on the systems this
// runs on, so EINTR is not retried: were it to come, it is a failure
// reported, never a file left short.
write_count write_some(int descriptor, const char* bytes, std::size_t size) {
  return ::write(descriptor, bytes, size);
}

#endif

// A stream buffer that writes to a file descriptor it does not own. The
// first failed write is kept, with its errno for the message, and every
// flush after it fails too, so that bytes lost to it cannot go unnoticed
// even by a writer that clears the stream's state.
class descriptor_output : public std::streambuf {
 public:
  explicit descriptor_output(int descriptor) : descriptor_(descriptor) { reset(); }

  // The errno of the first failed write; 0 while none has failed.
  [[nodiscard]] int error() const { return error_; }

 protected:
  // The buffer keeps one byte spare past the end it shows, for `c`; eof,
  // which asks for a drain alone, takes no room.
  int_type overflow(int_type c) override {
    *pptr() = traits_type::to_char_type(c);
    pbump(static_cast<int>(!traits_type::eq_int_type(c, traits_type::eof())));
    return drain() ? traits_type::not_eof(c) : traits_type::eof();
  }

  int sync() override { return drain() ? 0 : -1; }

 private:
  void reset() { setp(buffer_.data(), buffer_.data() + buffer_.size() - 1); }

  bool drain() {
    const char* at = pbase();
    while (error_ == 0 && at < pptr()) {
      const write_count written =
          write_some(descriptor_, at, static_cast<std::size_t>(pptr() - at));
      if (written < 0) {
        error_ = errno;
      } else {
        at += written;
      }
    }
    reset();
    return error_ == 0;
  }

  int descriptor_;
  int error_ = 0;
  std::array<char, 8192> buffer_{};
};

// A temporary file of ours: open until closed, and removed when it goes
// unless it was renamed over its file.
class temporary_file {
 public:
#if defined(_WIN32)
  temporary_file(std::filesystem::path path, int descriptor)
      : path_(std::move(path)), descriptor_(descriptor) {}
#else
  temporary_file(int directory, std::string name, int descriptor)
      : directory_(directory), name_(std::move(name)), descriptor_(descriptor) {}
#endif

  temporary_file(const temporary_file&) = delete;
  temporary_file& operator=(const temporary_file&) = delete;
  temporary_file(temporary_file&&) = delete;
  temporary_file& operator=(temporary_file&&) = delete;

  // Windows removes no file that is open, so it is closed first.
  ~temporary_file() {
    if (descriptor_ >= 0) {
      (void)close();
    }
#if defined(_WIN32)
    if (!renamed_) {
      (void)_wunlink(path_.c_str());
    }
#else
    const signals_held held;
    if (!renamed_) {
      (void)unlinkat(directory_, name_.c_str(), 0);
    }
    keep_on_signal();
#endif
  }

  [[nodiscard]] int descriptor() const { return descriptor_; }

  // Each of these is empty when done, else the system's words for why not.
#if defined(_WIN32)
  [[nodiscard]] std::string sync() const { return errno_reason(_commit(descriptor_)); }

  [[nodiscard]] HANDLE handle() const {
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor_));
  }
#else
  [[nodiscard]] std::string sync() const { return errno_reason(fsync(descriptor_)); }

  [[nodiscard]] std::string set_permissions(mode_t permissions) const {
    return errno_reason(fchmod(descriptor_, permissions));
  }
#endif

  // The descriptor is given up even when closing fails: it is released,
  // or in an unknown state that a second close could not mend.
  [[nodiscard]] std::string close() {
#if defined(_WIN32)
    const int result = _close(descriptor_);
#else
    const int result = ::close(descriptor_);
#endif
    descriptor_ = -1;
    return errno_reason(result);
  }

#if defined(_WIN32)
  // Keeps the file from going with its handle, closes it, and renames it;
  // a console's Ctrl+C, Ctrl+Break or closing waits for all three.
  [[nodiscard]] std::string keep_and_rename_over(const std::filesystem::path& target) {
    const console_end_held held;
    FILE_DISPOSITION_INFO keep{};
    keep.DeleteFile = FALSE;
    if (SetFileInformationByHandle(handle(), FileDispositionInfo, &keep, sizeof keep) == 0) {
      return last_error_reason();  // still removed as it closes
    }
    std::string reason = close();
    if (reason.empty() && MoveFileExW(path_.c_str(), target.c_str(),
                                      MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
      reason = last_error_reason();
    }
    renamed_ = reason.empty();
    if (!renamed_) {
      (void)_wunlink(path_.c_str());
    }
    return reason;
  }
#else
  // Once renamed, no signal removes the name: another may have it by then.
  [[nodiscard]] std::string rename_over(const char* target) {
    const signals_held held;
    const int result = renameat(directory_, name_.c_str(), directory_, target);
    std::string reason = errno_reason(result);
    renamed_ = result == 0;
    if (renamed_) {
      keep_on_signal();
    }
    return reason;
  }
#endif

 private:
#if defined(_WIN32)
  std::filesystem::path path_;
#else
  int directory_;
  std::string name_;
#endif
  int descriptor_;
  bool renamed_ = false;
};

// The words for the failure of writing the content: the system's for a
// failed write, else those of the writer's exception, else plain ones.
std::string write_reason(const descriptor_output& output, const std::string& complaint) {
  if (output.error() != 0) {
    return std::strerror(output.error());
  }
  if (complaint.empty()) {
    return "write error";
  }
  return complaint;
}

// Hands the temporary file to `write`; empty when all of it was written.
std::optional<write_failure> write_content(const temporary_file& file,
                                           const std::function<bool(std::ostream&)>& write) {
  descriptor_output buffer(file.descriptor());
  std::ostream output(&buffer);
  bool written = false;
  std::string complaint;
  try {
    written = write(output);
  } catch (const std::exception& exception) {
    complaint = exception.what();
  }
  output.flush();
  if (written && output) {
    return std::nullopt;
  }
  return failed(write_step, write_reason(buffer, complaint));
}

// Runs `call`, which gives the system's words for why `step` failed or
// nothing, unless an earlier step has failed: the steps after the content
// are checked and reported alike, and the first that fails ends the write.
void then(std::optional<write_failure>& failure, const char* step,
          const std::function<std::string()>& call) {
  if (failure) {
    return;
  }
  std::string reason = call();
  if (!reason.empty()) {
    failure = failed(step, std::move(reason));
  }
}

}  // namespace

temporary_name_source random_temporary_names() {
  std::random_device device;
  std::seed_seq seeds{device(), device(), device(), device()};
  return [engine = std::mt19937_64(seeds)]() mutable {
    static constexpr char symbols[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof symbols - 2);
    std::string name = ".oildrop-";
    for (int i = 0; i < 12; ++i) {
      name += symbols[pick(engine)];
    }
    return name + ".tmp";
  };
}

#if defined(_WIN32)

namespace {

// What stands at `path` where it is no regular file: "a directory" or "a
// device"; empty for a regular file, or a name that names nothing. No
// handle is opened on it, which would stand in the way of another
// program's rename over it: a device is told by its reserved name (CON,
// PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9, CONIN$, CONOUT$, in any
// case), which names it in every directory.
std::string kind_at(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return {};
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return "a directory";
  }
  std::wstring stem = path.filename().wstring();
  for (wchar_t& character : stem) {
    character = static_cast<wchar_t>(std::towupper(character));
  }
  static constexpr std::array<const wchar_t*, 6> devices = {L"CON", L"PRN",    L"AUX",
                                                            L"NUL", L"CONIN$", L"CONOUT$"};
  const bool numbered = stem.size() == 4 &&
                        (stem.rfind(L"COM", 0) == 0 || stem.rfind(L"LPT", 0) == 0) &&
                        stem[3] >= L'0' && stem[3] <= L'9';
  if (numbered || std::find(devices.begin(), devices.end(), stem) != devices.end()) {
    return "a device";
  }
  return {};
}

// The errno that the C runtime's _wopen gives for the system's `error` in
// creating a file, so that a failure is told in the same words as every
// other of the write's.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
      return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EINVAL;
  }
}

// Creates the new file `path`, shared with no one, for writing, and marks it
// to be removed when its handle closes, as it is when the process ends in
// any way before the file is kept: by Ctrl+C, by its console closing, or
// killed. Result: empty with `descriptor` the file's, or empty with
// `descriptor` -1 where `path` is taken, or the system's words for another
// failure.
std::string create_removed_on_close(const std::filesystem::path& path, int& descriptor) {
  descriptor = -1;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = errno_of(GetLastError());
    return error == EEXIST ? std::string() : std::strerror(error);
  }
  FILE_DISPOSITION_INFO remove{};
  remove.DeleteFile = TRUE;
  if (SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove) == 0) {
    std::string reason = last_error_reason();
    (void)CloseHandle(handle);
    (void)DeleteFileW(path.c_str());
    return reason;
  }
  descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_WRONLY | _O_BINARY);
  if (descriptor < 0) {
    (void)CloseHandle(handle);    // GCOVR_EXCL_LINE: only when the C runtime has no descriptor left
    return std::strerror(errno);  // GCOVR_EXCL_LINE
  }
  return {};
}

}  // namespace

std::optional<write_failure> write_file_whole(const std::filesystem::path& path,
                                              const std::function<bool(std::ostream&)>& write,
                                              const temporary_name_source& names) {
  std::string kind = kind_at(path);
  if (!kind.empty()) {
    std::optional<write_failure> failure(std::in_place);
    failure->kind = std::move(kind);
    return failure;
  }
  std::filesystem::path temporary;
  int descriptor = -1;
  std::size_t attempt = 0;
  std::string reason;
  do {
    temporary = path.parent_path() / names();
    reason = create_removed_on_close(temporary, descriptor);
  } while (descriptor < 0 && reason.empty() && ++attempt < temporary_name_attempts);
  if (descriptor < 0) {
    return failed(create_step, reason.empty() ? std::strerror(EEXIST) : std::move(reason));
  }
  temporary_file file(std::move(temporary), descriptor);
  std::optional<write_failure> failure = write_content(file, write);
  then(failure, "sync its temporary file", [&] { return file.sync(); });
  then(failure, "rename its temporary file over it",
       [&] { return file.keep_and_rename_over(path); });
  return failure;
}

#else

namespace {

// A directory, open for as long as a file is written in it.
class open_directory {
 public:
  explicit open_directory(int descriptor) : descriptor_(descriptor) {}
  open_directory(const open_directory&) = delete;
  open_directory& operator=(const open_directory&) = delete;
  open_directory(open_directory&&) = delete;
  open_directory& operator=(open_directory&&) = delete;
  // Nothing was written through it that closing could lose.
  ~open_directory() { (void)close(descriptor_); }

  [[nodiscard]] int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

// What a file of the type in `mode` is, for "is ..., not a regular file".
const char* kind_of(mode_t mode) {
  using kind = std::pair<mode_t, const char*>;  // a type, and what a file of it is
  static constexpr std::array<kind, 5> kinds = {{{S_IFDIR, "a directory"},
                                                 {S_IFIFO, "a FIFO"},
                                                 {S_IFCHR, "a device"},
                                                 {S_IFBLK, "a device"},
                                                 {S_IFSOCK, "a socket"}}};
  const auto* const found = std::find_if(kinds.begin(), kinds.end(), [mode](const kind& each) {
    return (mode & S_IFMT) == each.first;
  });
  // Every type but a regular file and a link is in the table.
  return found == kinds.end() ? "of no type known" : found->second;  // GCOVR_EXCL_BR_LINE: so
}

// What stands at `name` in `directory`, as the write treats it.
struct target {
  bool regular = false;  // a regular file itself, not through a link
  mode_t permissions{};  // its bits, where it is one
  std::string kind;      // what it is where it is neither that, nor nothing, nor a link to either
};

// A name that cannot be looked at is taken to name nothing, and so is a
// link that leads nowhere: the steps after fail on it, or replace the link.
target look_at(int directory, const char* name) {
  target found;
  struct stat status {};
  if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return found;
  }
  if (S_ISREG(status.st_mode)) {
    found.regular = true;
    found.permissions = status.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO);
  } else if (!S_ISLNK(status.st_mode)) {
    found.kind = kind_of(status.st_mode);
  } else if (fstatat(directory, name, &status, 0) == 0 && !S_ISREG(status.st_mode)) {
    found.kind = std::string("a link to ") + kind_of(status.st_mode);
  }
  return found;
}

// The bits that a new file of mode 0666 gets.
mode_t new_file_permissions() {
  const mode_t mask = umask(0);
  (void)umask(mask);
  return 0666U & ~mask;
}

}  // namespace

std::optional<write_failure> write_file_whole(const std::filesystem::path& path,
                                              const std::function<bool(std::ostream&)>& write,
                                              const temporary_name_source& names) {
  // Held open, the directory stays the one that every step below works
  // in, even if its name is moved meanwhile. "dir/." names "dir", and "."
  // alone the current directory for a path without one.
  const int directory_descriptor =
      open((path.parent_path() / ".").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory_descriptor < 0) {
    return failed(create_step, std::strerror(errno));
  }
  const open_directory directory(directory_descriptor);
  const std::string target_name = path.filename().string();
  target there = look_at(directory.descriptor(), target_name.c_str());
  if (!there.kind.empty()) {
    std::optional<write_failure> failure(std::in_place);
    failure->kind = std::move(there.kind);
    return failure;
  }

  std::string name;
  int descriptor = -1;
  int error = 0;
  std::size_t attempt = 0;
  do {
    name = names();
    // Created and known to the handler at once, or neither.
    const signals_held held;
    descriptor =
        openat(directory.descriptor(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    error = errno;
    if (descriptor >= 0) {
      remove_on_signal(directory.descriptor(), name);
    }
  } while (descriptor < 0 && error == EEXIST && ++attempt < temporary_name_attempts);
  if (descriptor < 0) {
    return failed(create_step, std::strerror(error));
  }
  temporary_file file(directory.descriptor(), std::move(name), descriptor);
  std::optional<write_failure> failure = write_content(file, write);
  then(failure, "set the permissions of its temporary file", [&] {
    return file.set_permissions(there.regular ? there.permissions : new_file_permissions());
  });
  then(failure, "sync its temporary file", [&] { return file.sync(); });
  then(failure, "close its temporary file", [&] { return file.close(); });
  then(failure, "rename its temporary file over it",
       [&] { return file.rename_over(target_name.c_str()); });
  then(failure, "sync its directory", [&] { return errno_reason(fsync(directory.descriptor())); });
  return failure;
}

#endif

}  // namespace oildrop
