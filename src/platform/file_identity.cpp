// SPDX-License-Identifier: MIT
// The same-file checks of file_output.hpp.
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "file_output.hpp"  // IWYU pragma: associated

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace oildrop {

namespace {

// What is known of a file's identity: whether there is one, and if so,
// which it is.
struct identity {
  enum class state { found, none, unknown } known = state::unknown;
  std::pair<std::uintmax_t, std::uintmax_t> key{};  // device and inode, or volume and index
};

identity identity_of_name(const std::filesystem::path& path);

// `path` as same_file_as_standard_input says. It is looked at only where
// `other` is a file: on Windows an open handle, even one without access,
// would stand in the way of another program's rename over it.
file_match compare(const std::filesystem::path& path, const identity& other) {
  if (other.known == identity::state::none) {
    return file_match::different;
  }
  const identity named = identity_of_name(path);
  if (named.known != identity::state::found) {
    return file_match::different;
  }
  if (other.known == identity::state::unknown) {
    return file_match::unknown;
  }
  return named.key == other.key ? file_match::same : file_match::different;
}

#if defined(_WIN32)

// The identity of an open handle's file; none for no handle, or one that
// is no file on disk.
identity identity_of_handle(HANDLE handle) {
  identity found;
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    found.known = identity::state::none;
  } else if (GetFileInformationByHandle(handle, &information) != 0) {
    found.known = identity::state::found;
    found.key = {information.dwVolumeSerialNumber,
                 (std::uintmax_t{information.nFileIndexHigh} << 32U) | information.nFileIndexLow};
  }
  return found;
}

identity identity_of_name(const std::filesystem::path& path) {
  // Neither read nor write access: only its identity is asked for.
  HANDLE named =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (named == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    identity found;
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
      found.known = identity::state::none;
    }
    return found;
  }
  const identity found = identity_of_handle(named);
  CloseHandle(named);
  return found;
}

identity identity_of_standard(DWORD stream) { return identity_of_handle(GetStdHandle(stream)); }

constexpr DWORD standard_input = STD_INPUT_HANDLE;
constexpr DWORD standard_output = STD_OUTPUT_HANDLE;

#else

identity identity_of(int result, const struct stat& status, bool none) {
  identity found;
  if (result == 0) {
    found.known = identity::state::found;
    found.key = {status.st_dev, status.st_ino};
  } else if (none) {
    found.known = identity::state::none;
  }
  return found;
}

identity identity_of_name(const std::filesystem::path& path) {
  struct stat status {};
  const int result = stat(path.c_str(), &status);
  return identity_of(result, status, result != 0 && (errno == ENOENT || errno == ENOTDIR));
}

// A closed descriptor has no file, nor has one that is no regular file: a
// pipe, a terminal or a device is left to the write's own look at the name.
identity identity_of_standard(int descriptor) {
  struct stat status {};
  const int result = fstat(descriptor, &status);
  // fstat fails on an open descriptor only for want of memory.
  const bool closed = result != 0 && errno == EBADF;  // GCOVR_EXCL_BR_LINE: as above
  identity found = identity_of(result, status, closed);
  if (result == 0 && !S_ISREG(status.st_mode)) {
    found.known = identity::state::none;
  }
  return found;
}

constexpr int standard_input = STDIN_FILENO;
constexpr int standard_output = STDOUT_FILENO;

#endif

}  // namespace

file_match same_file_as_standard_input(const std::filesystem::path& path) noexcept {
  return compare(path, identity_of_standard(standard_input));
}

file_match same_file_as_standard_output(const std::filesystem::path& path) noexcept {
  return compare(path, identity_of_standard(standard_output));
}

file_match same_file(const std::filesystem::path& path,
                     const std::filesystem::path& other) noexcept {
  return compare(path, identity_of_name(other));
}

}  // namespace oildrop
