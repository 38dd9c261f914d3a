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
// "oildrop-report: 'FILE': cannot STEP: REASON", or, where `kind` is not
// empty, "oildrop-report: 'FILE': is KIND, not a regular file".
struct write_failure {
  std::string step;    // what could not be done, to follow "cannot ", e.g. "write it"
  std::string reason;  // why: the system's words (strerror, or the Windows message)
  std::string kind;    // what stands at the name instead of a regular file, e.g. "a FIFO",
                       // "a link to a device"; step and reason are then empty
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
// 1. looks at what `path` names: where that is neither a regular file nor
//    nothing nor a link to either (a directory, a FIFO, a device, a
//    socket, or a link to one; on Windows a directory, or a device by its
//    reserved name, such as NUL), fails with `kind` saying which, having
//    created and replaced nothing; a name that cannot be looked at counts
//    as naming nothing, and the steps below fail on it as they would;
// 2. creates a temporary file in the directory of `path` (the current one
//    when `path` has none) under a name from `names`, with O_CREAT|O_EXCL
//    (on Windows CREATE_NEW, shared with no one) and mode 0600, so that no file or link
//    already there is followed, truncated or shared, and no one else can
//    read it while it is written; a name that is taken is passed over for
//    the next, up to temporary_name_attempts names;
// 3. hands it to `write` as a binary stream, and flushes that; `write`
//    returning false, the stream going bad, or `write` throwing a
//    std::exception is a failure;
// 4. gives it (POSIX only) the permission bits (rwx for user, group and
//    others) of the regular file at `path`, if one is there itself; else,
//    for a new file or one that replaces a link, 0666 less the umask
//    (read by setting it and setting it back, so not while another thread
//    creates files). A link's target never lends its bits. Its owner is
//    the caller;
// 5. fsyncs it (_commit on Windows) and closes it (on Windows as step 6 begins);
// 6. renames it over `path` (MoveFileExW on Windows, replacing and writing
//    through), which replaces a link at `path`, not what the link names;
// 7. on POSIX, fsyncs the directory, so that the new name is on disk too.
// Result: nothing when `path` is written; else which step failed and why,
// with the temporary file removed and `path` as it was. Only a failure to
// sync the directory comes after `path` is replaced: the new content is
// then under its name but perhaps not yet on disk. An exception that is no
// std::exception passes on, after the temporary file is removed.
// On POSIX, SIGHUP, SIGINT and SIGTERM whose action is the default are
// caught from the temporary file's creation to its rename or removal: the
// handler removes it, restores the default action and raises the signal
// again, so the process ends of it as it would have, leaving nothing
// behind. One write at a time per process: the handler knows one name.
// On Windows the temporary file is marked at its creation to be removed as
// its handle closes, which the system does however the process ends
// (Ctrl+C, its console closed, killed); the mark is lifted just before the
// close and rename of step 6, and a console's end event waits for those.
[[nodiscard]] std::optional<write_failure> write_file_whole(
    const std::filesystem::path& path, const std::function<bool(std::ostream&)>& write,
    const temporary_name_source& names = random_temporary_names());

// Whether the file that a name names is another one too: standard input's,
// standard output's, or that of a second name.
enum class file_match {
  different,  // two files, or the first name names none that can be looked at
  same,       // one file: the same device and inode, or Windows' volume and file index
  unknown,    // the first name names a file; the other's identity cannot be read
};

// Whether `path` names the file that standard input reads. Standard input
// closed, or not a file (a pipe, a terminal, a device on Windows), is
// another. A name that names nothing, or nothing that can be looked at, is
// different: nothing there can then be replaced through it either (its
// directory cannot be searched). Never throws.
[[nodiscard]] file_match same_file_as_standard_input(const std::filesystem::path& path) noexcept;

// Likewise for the file that standard output writes.
[[nodiscard]] file_match same_file_as_standard_output(const std::filesystem::path& path) noexcept;

// Whether `path` and `other` name one file, through links or not; `path`
// as above, and `other` naming nothing (no such file or directory) is
// different. Never throws.
[[nodiscard]] file_match same_file(const std::filesystem::path& path,
                                   const std::filesystem::path& other) noexcept;

}  // namespace oildrop

#endif  // OILDROP_REPORT_FILE_OUTPUT_HPP
