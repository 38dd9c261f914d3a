// SPDX-License-Identifier: MIT
// Files written whole or not at all: through a temporary file of a name
// of its own beside the file, never through a name that someone else may
// have put there, and renamed over the file once complete and on disk.

#ifndef OILDROP_REPORT_FILE_OUTPUT_HPP
#define OILDROP_REPORT_FILE_OUTPUT_HPP

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace oildrop {

// Why write_file_whole failed, for a message such as
// "oildrop-report: 'FILE': cannot STEP: REASON".
struct write_failure {
  std::string step;    // what could not be done, to follow "cannot ", e.g. "write it"
  std::string reason;  // why: the system's words (strerror, or the Windows message)
};

// A source of names for temporary files: each call gives a plain file name
// (no directory) that the next call is unlikely to give again.
using temporary_name_source = std::function<std::string()>;

// How many names in a row write_file_whole tries while each is taken.
inline constexpr std::size_t temporary_name_attempts = 100;

// Names ".oildrop-XXXXXXXXXXXX.tmp", where the X are lower-case letters
// and digits drawn from an engine seeded from std::random_device: a name
// of its own rather than one made from the file's, so that a file name as
// long as the system allows still leaves room for it.
[[nodiscard]] temporary_name_source random_temporary_names();

// Writes the file `path` through `write`, whole or not at all:
// 1. creates a temporary file in the directory of `path` (the current one
//    when `path` has none) under a name from `names`, with O_CREAT|O_EXCL
//    (on Windows _O_CREAT|_O_EXCL), so that no file or link already there
//    is followed, truncated or shared; a name that is taken is passed
//    over for the next, up to temporary_name_attempts names;
// 2. hands it to `write` as a binary stream, and flushes that; `write`
//    returning false, the stream going bad, or `write` throwing a
//    std::exception is a failure;
// 3. gives it the permission bits (rwx for user, group and others) of the
//    file that `path` names, if one does (POSIX only); a new file keeps
//    the 0666 less the umask it was created with. Its owner is the caller;
// 4. fsyncs it (_commit on Windows) and closes it;
// 5. renames it over `path` (MoveFileExW on Windows, replacing and writing
//    through), which replaces a link at `path`, not what the link names;
// 6. on POSIX, fsyncs the directory, so that the new name is on disk too.
// Result: nothing when `path` is written; else which step failed and why,
// with the temporary file removed and `path` as it was. Only a failure to
// sync the directory comes after `path` is replaced: the new content is
// then under its name but perhaps not yet on disk. An exception that is no
// std::exception passes on, after the temporary file is removed.
[[nodiscard]] std::optional<write_failure> write_file_whole(
    const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
    const temporary_name_source& names = random_temporary_names());

// True when standard input is an existing file (not a pipe or a terminal)
// that `path` names too, as is_same_file tells; false otherwise, or when
// either cannot be looked at (standard input closed, say). Never throws.
[[nodiscard]] bool is_standard_input(const std::filesystem::path& path) noexcept;

// True when `a` and `b` name one existing file (the same device and inode,
// or Windows' file index), through links or not; false when they name two,
// or either names none or cannot be looked at. Never throws.
[[nodiscard]] bool is_same_file(const std::filesystem::path& a,
                                const std::filesystem::path& b) noexcept;

}  // namespace oildrop

#endif  // OILDROP_REPORT_FILE_OUTPUT_HPP
