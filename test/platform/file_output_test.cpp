// SPDX-License-Identifier: MIT
#include "file_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "test_support.hpp"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace {

namespace fs = std::filesystem;
using oildrop::file_match;
using oildrop::same_file;
using oildrop::temporary_name_source;
using oildrop::write_failure;
using oildrop::write_file_whole;
using oildrop::test::operator<<;

using writer = std::function<bool(std::ostream&)>;

std::string contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  ASSERT_TRUE(file) << path;
}

// The names in `directory`, sorted: what a write left there.
std::vector<std::string> names_in(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// All that a test can see of `path` without following a link there: its
// kind, its content (by its size and hash), its link's target or its
// directory's names, and on POSIX its inode, link count, permissions and
// time of change, so that a file rewritten in place, replaced or touched
// compares unequal.
std::string snapshot(const fs::path& path) {
  std::ostringstream out;
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  out << "type " << static_cast<int>(status.type());
  if (fs::is_symlink(status)) {
    out << " to " << fs::read_symlink(path).string();
  } else if (fs::is_regular_file(status)) {
    const std::string content = contents(path);
    out << " holding " << content.size() << " bytes hashed " << std::hash<std::string>()(content);
  } else if (fs::is_directory(status)) {
    for (const std::string& name : names_in(path)) {
      out << ' ' << name;
    }
  }
#if !defined(_WIN32)
  struct stat state {};
  if (lstat(path.c_str(), &state) == 0) {
    out << " inode " << state.st_ino << " links " << state.st_nlink << " mode " << std::oct
        << state.st_mode << std::dec << " changed " << state.st_ctim.tv_sec << '.'
        << state.st_ctim.tv_nsec;
  }
#endif
  return out.str();
}

// What the caller would say after "oildrop-report: 'FILE': ".
std::string said(const std::optional<write_failure>& failure) {
  if (!failure) {
    return "written";
  }
  if (!failure->kind.empty()) {
    // Step and reason, which are empty then, would show as extra words.
    return "is " + failure->kind + ", not a regular file" + failure->step + failure->reason;
  }
  return "cannot " + failure->step + ": " + failure->reason;
}

writer writing(std::string text) {
  return [text = std::move(text)](std::ostream& out) {
    out << text;
    return true;
  };
}

// Gives `names` in turn, counting in `asked` how many were asked for;
// past the last it gives the last again.
temporary_name_source scripted(std::vector<std::string> names, std::size_t& asked) {
  return [names = std::move(names), &asked]() {
    const std::string& name = names[std::min(asked, names.size() - 1)];
    ++asked;
    return name;
  };
}

// Every test works in a directory of its own, removed afterwards with all
// in it, and ends in the working directory it began in.
class FileOutput : public testing::Test {
 protected:
  void SetUp() override {
#if defined(_WIN32)
    const unsigned long process = GetCurrentProcessId();
#else
    const long process = getpid();
#endif
    directory_ = fs::temp_directory_path() / ("oildrop-file-output-" + std::to_string(process));
    fs::remove_all(directory_);
    ASSERT_TRUE(fs::create_directory(directory_));
    directory_ = fs::canonical(directory_);
    working_directory_ = fs::current_path();
  }

  void TearDown() override {
    fs::current_path(working_directory_);
    fs::remove_all(directory_);
  }

  [[nodiscard]] const fs::path& directory() const { return directory_; }

 private:
  fs::path directory_;
  fs::path working_directory_;
};

// --- Writing -----------------------------------------------------------------

struct content_case {
  std::string name;
  std::string content;
};

class WrittenContent : public FileOutput, public testing::WithParamInterface<content_case> {};

TEST_P(WrittenContent, IsTheFileAloneNewOrReplaced) {
  const std::string& content = GetParam().content;
  const fs::path path = directory() / "figure.svg";
  EXPECT_EQ("written", said(write_file_whole(path, writing(content))));
  EXPECT_EQ(content, contents(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));

  // A replacement is a new file: what stood there, still linked under
  // another name, keeps all it had.
  const std::string old(20000, 'o');
  put(path, old);
  std::error_code error;
  fs::create_hard_link(path, directory() / "old.svg", error);
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ("written", said(write_file_whole(path, writing(content))));
  EXPECT_EQ(content, contents(path));
  EXPECT_EQ(old, contents(directory() / "old.svg"));
  EXPECT_EQ((std::vector<std::string>{"figure.svg", "old.svg"}), names_in(directory()));
}

std::string every_byte() {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    bytes += static_cast<char>(i);
  }
  return bytes;
}

std::string counting(std::size_t size) {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) {
    text += std::to_string(i) + '\n';
  }
  return text;
}

const std::vector<content_case> contents_written = {
    {"Empty", ""},
    {"Line", "<svg/>\n"},
    // No CR is added before a LF, and no Ctrl-Z ends it, on Windows too.
    {"EveryByte", every_byte() + "\r\n\n\x1a" + every_byte()},
    {"ManyBuffersFull", counting(100000)},
};
INSTANTIATE_TEST_SUITE_P(Contents, WrittenContent, testing::ValuesIn(contents_written),
                         oildrop::test::case_name<content_case>);

TEST_F(FileOutput, NameWithoutDirectoryIsInTheWorkingDirectory) {
  fs::current_path(directory());
  EXPECT_EQ("written", said(write_file_whole("figure.svg", writing("<svg/>"))));
  EXPECT_EQ("<svg/>", contents(directory() / "figure.svg"));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

TEST(RandomTemporaryNames, AreHiddenAndDrawnAnewEachTime) {
  const temporary_name_source names = oildrop::random_temporary_names();
  const std::regex form(R"(\.oildrop-[0-9a-z]{12}\.tmp)");
  const std::string first = names();
  const std::string second = names();
  EXPECT_TRUE(std::regex_match(first, form)) << first;
  EXPECT_TRUE(std::regex_match(second, form)) << second;
  EXPECT_NE(first, second);
  // Two sources do not follow one sequence.
  EXPECT_NE(first, oildrop::random_temporary_names()());
}

// --- What is found at the temporary's names -----------------------------------

// Something put at a name the temporary file is offered, and what it
// points to, if anything, in `directory`.
struct planted_case {
  std::string name;
  std::function<void(const fs::path& at, const fs::path& directory)> plant;
};

class PlantedAtTemporaryNames : public FileOutput,
                                public testing::WithParamInterface<planted_case> {};

// The first three names offered are taken; the fourth is free. Nothing
// taken is followed, truncated or written: the victim, the things planted
// and what a dangling link names stay as they were.
TEST_P(PlantedAtTemporaryNames, AreLeftAsTheyWere) {
  put(directory() / "victim", "victim's own");
  const std::vector<std::string> names = {".t1.tmp", ".t2.tmp", ".t3.tmp", ".t4.tmp"};
  std::vector<std::string> expected_names = {"figure.svg", "victim"};
  std::vector<std::string> before;
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    GetParam().plant(directory() / names[i], directory());
    expected_names.push_back(names[i]);
  }
  std::sort(expected_names.begin(), expected_names.end());
  for (const std::string& name : names_in(directory())) {
    before.push_back(name + ": " + snapshot(directory() / name));
  }

  std::size_t asked = 0;
  EXPECT_EQ("written", said(write_file_whole(directory() / "figure.svg", writing("<svg/>"),
                                             scripted(names, asked))));
  EXPECT_EQ(names.size(), asked);
  EXPECT_EQ("<svg/>", contents(directory() / "figure.svg"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(directory() / "figure.svg")));
  EXPECT_EQ(expected_names, names_in(directory()));
  std::vector<std::string> after;
  for (const std::string& name : names_in(directory())) {
    if (name != "figure.svg") {
      after.push_back(name + ": " + snapshot(directory() / name));
    }
  }
  EXPECT_EQ(before, after);
}

const std::vector<planted_case> planted = {
    {"RegularFile", [](const fs::path& at, const fs::path&) { put(at, "someone's"); }},
    {"Directory",
     [](const fs::path& at, const fs::path&) {
       fs::create_directory(at);
       put(at / "inside", "kept");
     }},
    {"HardLinkToAFile",
     [](const fs::path& at, const fs::path& directory) {
       fs::create_hard_link(directory / "victim", at);
     }},
#if !defined(_WIN32)
    {"SymbolicLinkToAFile",
     [](const fs::path& at, const fs::path& directory) {
       fs::create_symlink(directory / "victim", at);
     }},
    // O_CREAT alone would make the file it names.
    {"DanglingSymbolicLink",
     [](const fs::path& at, const fs::path& directory) {
       fs::create_symlink(directory / "never", at);
     }},
    {"SymbolicLinkToADirectory",
     [](const fs::path& at, const fs::path& directory) {
       fs::create_directory_symlink(directory, at);
     }},
#endif
};
INSTANTIATE_TEST_SUITE_P(Links, PlantedAtTemporaryNames, testing::ValuesIn(planted),
                         oildrop::test::case_name<planted_case>);

TEST_F(FileOutput, GivesUpWhenEveryNameIsTaken) {
  put(directory() / ".taken.tmp", "someone's");
  const std::string taken = snapshot(directory() / ".taken.tmp");
  std::size_t asked = 0;
  EXPECT_EQ(std::string("cannot create a temporary file beside it: ") + std::strerror(EEXIST),
            said(write_file_whole(directory() / "figure.svg", writing("<svg/>"),
                                  scripted({".taken.tmp"}, asked))));
  EXPECT_EQ(oildrop::temporary_name_attempts, asked);
  EXPECT_EQ(taken, snapshot(directory() / ".taken.tmp"));
  EXPECT_EQ(std::vector<std::string>{".taken.tmp"}, names_in(directory()));
}

// Only a taken name is worth another try: here one too long for the
// file system.
TEST_F(FileOutput, OtherFailureToCreateIsNotRetried) {
  std::size_t asked = 0;
  const std::string failure =
      said(write_file_whole(directory() / "figure.svg", writing("<svg/>"),
                            scripted({"." + std::string(300, 't'), ".t.tmp"}, asked)));
  const std::string cannot = "cannot create a temporary file beside it: ";
#if defined(_WIN32)
  // Windows' C library turns the system's error into an errno of its
  // choice (ENOENT under Wine): any but that of a taken name.
  EXPECT_EQ(0U, failure.rfind(cannot, 0)) << failure;
  EXPECT_NE(cannot + std::strerror(EEXIST), failure);
#else
  EXPECT_EQ(cannot + std::strerror(ENAMETOOLONG), failure);
#endif
  EXPECT_EQ(1U, asked);
  EXPECT_TRUE(names_in(directory()).empty());
}

// --- Failures that leave all as it was ----------------------------------------

struct failing_writer_case {
  std::string name;
  writer write;
  std::string reason;
};

class FailingWriter : public FileOutput, public testing::WithParamInterface<failing_writer_case> {};

TEST_P(FailingWriter, LeavesNoFileOrTheOldOne) {
  const failing_writer_case& failing = GetParam();
  const fs::path path = directory() / "figure.svg";
  const std::string expected = "cannot write it: " + failing.reason;
  EXPECT_EQ(expected, said(write_file_whole(path, failing.write)));
  EXPECT_TRUE(names_in(directory()).empty());

  put(path, "<svg>old</svg>");
  const std::string old = snapshot(path);
  EXPECT_EQ(expected, said(write_file_whole(path, failing.write)));
  EXPECT_EQ(old, snapshot(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

const std::vector<failing_writer_case> failing_writers = {
    {"ReturnsFalse",
     [](std::ostream& out) {
       out << "<svg>half";
       return false;
     },
     "write error"},
    {"ReturnsFalseWritingNothing", [](std::ostream&) { return false; }, "write error"},
    {"Throws",
     [](std::ostream& out) -> bool {
       out << std::string(10000, 'x');
       throw std::runtime_error("no figure to draw");
     },
     "no figure to draw"},
    {"LeavesTheStreamBad",
     [](std::ostream& out) {
       out << "<svg>";
       out.setstate(std::ios::badbit);
       return true;
     },
     "write error"},
    {"LeavesTheStreamFailed",
     [](std::ostream& out) {
       out.setstate(std::ios::failbit);
       return true;
     },
     "write error"},
};
INSTANTIATE_TEST_SUITE_P(Writers, FailingWriter, testing::ValuesIn(failing_writers),
                         oildrop::test::case_name<failing_writer_case>);

TEST_F(FileOutput, OtherExceptionPassesOnAfterTheTemporaryIsRemoved) {
  const fs::path path = directory() / "figure.svg";
  put(path, "<svg>old</svg>");
  const std::string old = snapshot(path);
  EXPECT_THROW((void)write_file_whole(path,
                                      [](std::ostream& out) -> bool {
                                        out << "<svg>";
                                        throw 42;
                                      }),
               int);
  EXPECT_EQ(old, snapshot(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

// A directory put at the name while the figure is written.
TEST_F(FileOutput, FailedRenameLeavesWhatIsThere) {
  const fs::path path = directory() / "figure.svg";
  std::string there;
  const auto write = [&](std::ostream& out) {
    fs::create_directory(path);
    put(path / "inside", "kept");
    there = snapshot(path);
    out << "<svg/>";
    return true;
  };
#if defined(_WIN32)
  const std::string reason = std::system_category().message(ERROR_ACCESS_DENIED);
#else
  const std::string reason = std::strerror(EISDIR);
#endif
  EXPECT_EQ("cannot rename its temporary file over it: " + reason,
            said(write_file_whole(path, write)));
  EXPECT_EQ(there, snapshot(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

// --- What is found at the file's name ------------------------------------------

// Something at the name that is no regular file, and what the write says
// it is.
struct not_regular_case {
  std::string name;
  std::function<void(const fs::path& at)> plant;
  std::string said;
};

class NotRegular : public FileOutput, public testing::WithParamInterface<not_regular_case> {};

// Refused before a temporary file is made: nothing is created, written or
// replaced, and the writer is never called.
TEST_P(NotRegular, IsLeftAsItIs) {
  const fs::path path = directory() / "figure.svg";
  GetParam().plant(path);
  const std::string before = snapshot(directory());
  const std::string there = snapshot(path);
  bool called = false;
  EXPECT_EQ(GetParam().said, said(write_file_whole(path, [&](std::ostream&) {
              called = true;
              return true;
            })));
  EXPECT_FALSE(called);
  EXPECT_EQ(there, snapshot(path));
  EXPECT_EQ(before, snapshot(directory()));
}

const std::vector<not_regular_case> not_regular = {
    {"Directory",
     [](const fs::path& at) {
       fs::create_directory(at);
       put(at / "inside", "kept");
     },
     "is a directory, not a regular file"},
#if !defined(_WIN32)
    {"Fifo", [](const fs::path& at) { ASSERT_EQ(0, mkfifo(at.c_str(), 0644)); },
     "is a FIFO, not a regular file"},
    {"Socket",
     [](const fs::path& at) {
       const int socket_descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
       ASSERT_LE(0, socket_descriptor);
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       ASSERT_LT(at.string().size(), sizeof address.sun_path);
       at.string().copy(static_cast<char*>(address.sun_path), sizeof address.sun_path - 1);
       // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
       EXPECT_EQ(
           0, bind(socket_descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address));
       close(socket_descriptor);
     },
     "is a socket, not a regular file"},
    {"SymbolicLinkToADevice", [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
     "is a link to a device, not a regular file"},
    {"SymbolicLinkToAFifo",
     [](const fs::path& at) {
       const fs::path fifo = at.parent_path() / "fifo";
       ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
       fs::create_symlink(fifo, at);
     },
     "is a link to a FIFO, not a regular file"},
    {"SymbolicLinkToADirectory",
     [](const fs::path& at) { fs::create_directory_symlink(at.parent_path(), at); },
     "is a link to a directory, not a regular file"},
#endif
};
INSTANTIATE_TEST_SUITE_P(Kinds, NotRegular, testing::ValuesIn(not_regular),
                         oildrop::test::case_name<not_regular_case>);

#if defined(_WIN32)
// A reserved name names its device in every directory, in any case.
TEST_F(FileOutput, DeviceNameIsLeftAsItIs) {
  for (const char* name : {"NUL", "nul", "COM1", "CONOUT$"}) {
    EXPECT_EQ("is a device, not a regular file",
              said(write_file_whole(directory() / name, writing("<svg/>"))))
        << name;
  }
  EXPECT_TRUE(names_in(directory()).empty());
}
#endif

// A directory that is not there, or is a file.
struct missing_directory_case {
  std::string name;
  std::string file;  // made in the test's directory, if named
  fs::path path;     // written, in the test's directory
  int error;         // whose words give the reason
};

class MissingDirectory : public FileOutput,
                         public testing::WithParamInterface<missing_directory_case> {};

TEST_P(MissingDirectory, IsNotMade) {
  const missing_directory_case& missing = GetParam();
  if (!missing.file.empty()) {
    put(directory() / missing.file, "a file");
  }
  const std::string before = snapshot(directory());
  EXPECT_EQ(
      std::string("cannot create a temporary file beside it: ") + std::strerror(missing.error),
      said(write_file_whole(directory() / missing.path, writing("<svg/>"))));
  EXPECT_EQ(before, snapshot(directory()));
}

const std::vector<missing_directory_case> missing_directories = {
    {"NotThere", "", fs::path("missing") / "figure.svg", ENOENT},
    {"NotThereTwice", "", fs::path("missing") / "deeper" / "figure.svg", ENOENT},
#if defined(_WIN32)
    {"AFile", "file", fs::path("file") / "figure.svg", ENOENT},
#else
    {"AFile", "file", fs::path("file") / "figure.svg", ENOTDIR},
#endif
};
INSTANTIATE_TEST_SUITE_P(Directories, MissingDirectory, testing::ValuesIn(missing_directories),
                         oildrop::test::case_name<missing_directory_case>);

#if !defined(_WIN32)

// --- Permissions and links at the file's name (POSIX) -------------------------

struct permissions_case {
  std::string name;
  std::optional<mode_t> existing;  // the file's mode before, if there is one
  mode_t umask;
  mode_t expected;
};

class Permissions : public FileOutput, public testing::WithParamInterface<permissions_case> {
 protected:
  void TearDown() override {
    (void)::umask(umask_);
    FileOutput::TearDown();
  }

 private:
  // The process's umask as the test found it, which each case changes.
  mode_t umask_ = ::umask(022);
};

mode_t permissions_of(const fs::path& path) {
  struct stat state {};
  EXPECT_EQ(0, lstat(path.c_str(), &state)) << path;
  return state.st_mode & 07777U;
}

TEST_P(Permissions, AreTheOldFilesOrTheUmasks) {
  const permissions_case& permissions = GetParam();
  const fs::path path = directory() / "figure.svg";
  if (permissions.existing) {
    put(path, "<svg>old</svg>");
    ASSERT_EQ(0, chmod(path.c_str(), *permissions.existing));
  }
  (void)::umask(permissions.umask);
  EXPECT_EQ("written", said(write_file_whole(path, writing("<svg/>"))));
  EXPECT_EQ("<svg/>", contents(path));
  EXPECT_EQ(permissions.expected, permissions_of(path));
}

const std::vector<permissions_case> permission_cases = {
    {"NewFileUmask022", std::nullopt, 022, 0644},
    {"NewFileUmask077", std::nullopt, 077, 0600},
    {"NewFileUmask0", std::nullopt, 0, 0666},
    {"KeptOwnerOnly", 0600, 022, 0600},
    {"KeptGroupWritableAgainstTheUmask", 0664, 022, 0664},
    {"KeptWorldWritableAgainstTheUmask", 0666, 077, 0666},
    {"KeptReadOnly", 0444, 022, 0444},
    {"KeptExecutable", 0755, 022, 0755},
    {"KeptNone", 0, 022, 0},
    // Set-user-ID, set-group-ID and sticky bits do not pass to a file that
    // the caller now owns.
    {"SetUserIdDropped", 04755, 022, 0755},
    {"StickyAndSetGroupIdDropped", 03770, 022, 0770},
};
INSTANTIATE_TEST_SUITE_P(Modes, Permissions, testing::ValuesIn(permission_cases),
                         oildrop::test::case_name<permissions_case>);

// A link at the file's name is replaced; the file it names is not written,
// nor lends its bits: the figure is a new file.
TEST_F(FileOutput, LinkAtTheNameIsReplacedNotFollowed) {
  const fs::path victim = directory() / "victim";
  put(victim, "victim's own");
  ASSERT_EQ(0, chmod(victim.c_str(), 0600));
  const std::string before = snapshot(victim);
  const fs::path path = directory() / "figure.svg";
  fs::create_symlink(victim, path);
  const mode_t umask = ::umask(022);
  EXPECT_EQ("written", said(write_file_whole(path, writing("<svg/>"))));
  (void)::umask(umask);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  EXPECT_EQ("<svg/>", contents(path));
  EXPECT_EQ(0644U, permissions_of(path));
  EXPECT_EQ(before, snapshot(victim));
  EXPECT_EQ((std::vector<std::string>{"figure.svg", "victim"}), names_in(directory()));
}

// However open the bits to come, and however loose the umask, the
// temporary file is the owner's alone while it is written.
TEST_P(Permissions, AreTheOwnersAloneWhileWritten) {
  const permissions_case& permissions = GetParam();
  const fs::path path = directory() / "figure.svg";
  if (permissions.existing) {
    put(path, "<svg>old</svg>");
    ASSERT_EQ(0, chmod(path.c_str(), *permissions.existing));
  }
  (void)::umask(0);
  std::vector<std::string> seen;
  EXPECT_EQ("written", said(write_file_whole(path, [&](std::ostream& out) {
              for (const std::string& name : names_in(directory())) {
                if (name != "figure.svg") {
                  std::ostringstream mode;
                  mode << std::oct << permissions_of(directory() / name);
                  seen.push_back(mode.str());
                }
              }
              out << "<svg/>";
              return true;
            })));
  EXPECT_EQ(std::vector<std::string>{"600"}, seen);
}

// A link that leads round in a circle leads to no file.
TEST_F(FileOutput, LoopingLinkAtTheNameIsReplacedAsANewFile) {
  const fs::path path = directory() / "figure.svg";
  fs::create_symlink(path, path);
  const mode_t umask = ::umask(077);
  EXPECT_EQ("written", said(write_file_whole(path, writing("<svg/>"))));
  (void)::umask(umask);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  EXPECT_EQ(0600U, permissions_of(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

TEST_F(FileOutput, DanglingLinkAtTheNameIsReplacedAsANewFile) {
  const fs::path path = directory() / "figure.svg";
  fs::create_symlink(directory() / "never", path);
  const mode_t umask = ::umask(027);
  EXPECT_EQ("written", said(write_file_whole(path, writing("<svg/>"))));
  (void)::umask(umask);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
  EXPECT_EQ(0640U, permissions_of(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

// --- Failed writes (POSIX: a file size limit) ----------------------------------

// While it lives, no file grows past `limit` bytes and going past it
// fails with EFBIG rather than killing the process.
class file_size_limit {
 public:
  explicit file_size_limit(rlim_t limit) {
    EXPECT_EQ(0, getrlimit(RLIMIT_FSIZE, &old_));
    const rlimit lower{limit, old_.rlim_max};
    EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &lower));
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  file_size_limit(const file_size_limit&) = delete;
  file_size_limit& operator=(const file_size_limit&) = delete;
  file_size_limit(file_size_limit&&) = delete;
  file_size_limit& operator=(file_size_limit&&) = delete;
  ~file_size_limit() {
    lift();
    (void)std::signal(SIGXFSZ, old_handler_);
  }

  // Files may grow as before again.
  void lift() { EXPECT_EQ(0, setrlimit(RLIMIT_FSIZE, &old_)); }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

struct too_large_case {
  std::string name;
  writer write;
};

class TooLarge : public FileOutput, public testing::WithParamInterface<too_large_case> {};

// The system's reason wins over the writer's view of it, whatever that is.
TEST_P(TooLarge, IsAFailedWriteWithTheSystemsWords) {
  const fs::path path = directory() / "figure.svg";
  put(path, "<svg>old</svg>");
  const std::string old = snapshot(path);
  std::optional<write_failure> failure;
  {
    const file_size_limit limit(4096);
    failure = write_file_whole(path, GetParam().write);
  }
  EXPECT_EQ(std::string("cannot write it: ") + std::strerror(EFBIG), said(failure));
  EXPECT_EQ(old, snapshot(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

const std::vector<too_large_case> too_large = {
    {"WriterUnaware", writing(counting(100000))},
    // Past a lost write even a clean stream cannot be flushed.
    {"WriterClearsTheStream",
     [](std::ostream& out) {
       out << counting(100000);
       out.clear();
       out << "</svg>";
       return true;
     }},
    {"WriterGivesUp",
     [](std::ostream& out) {
       out << counting(100000);
       return static_cast<bool>(out);
     }},
    {"WriterThrows",
     [](std::ostream& out) -> bool {
       out << counting(100000);
       throw std::runtime_error("stream went bad");
     }},
    // The limit is reached only by the flush after the writer.
    {"OnlyTheLastBytes", writing(std::string(4097, 'x'))},
};
INSTANTIATE_TEST_SUITE_P(Limits, TooLarge, testing::ValuesIn(too_large),
                         oildrop::test::case_name<too_large_case>);

// Bytes lost to a failure that has passed still fail the write, though
// the writer's last bytes and the flush after them go through.
TEST_F(FileOutput, BytesLostToAPassedFailureStillFailIt) {
  const fs::path path = directory() / "figure.svg";
  std::optional<write_failure> failure;
  {
    file_size_limit limit(4096);
    failure = write_file_whole(path, [&limit](std::ostream& out) {
      out << counting(100000);
      limit.lift();
      out.clear();
      out << "</svg>";
      return true;
    });
  }
  EXPECT_EQ(std::string("cannot write it: ") + std::strerror(EFBIG), said(failure));
  EXPECT_TRUE(names_in(directory()).empty());
}

#endif

// --- The same file ------------------------------------------------------------

struct same_file_case {
  std::string name;
  fs::path path;   // in the test's directory, which is the working directory
  fs::path other;  // likewise, or made absolute when `other_absolute`
  file_match expected;
  bool other_absolute = false;
};

class SameFile : public FileOutput, public testing::WithParamInterface<same_file_case> {};

TEST_P(SameFile, IsOneExistingFileByBothNames) {
  const same_file_case& names = GetParam();
  fs::current_path(directory());
  put("figure.svg", "<svg/>");
  put("twin.svg", "<svg/>");  // another file with the same content
  ASSERT_TRUE(fs::create_directory("sub"));
  std::error_code error;
  fs::create_hard_link("figure.svg", "link.svg", error);
  ASSERT_FALSE(error) << error.message();
#if !defined(_WIN32)
  fs::create_symlink("figure.svg", "symbolic.svg");
  fs::create_symlink("loop.svg", "loop.svg");
#endif
  const fs::path other = names.other_absolute ? directory() / names.other : names.other;
  EXPECT_EQ(names.expected, same_file(names.path, other));
}

const std::vector<same_file_case> same_files = {
    {"OneName", "figure.svg", "figure.svg", file_match::same},
    {"HardLink", "figure.svg", "link.svg", file_match::same},
    {"HardLinkTheOtherWay", "link.svg", "figure.svg", file_match::same},
    {"RelativeAndAbsolute", "figure.svg", "figure.svg", file_match::same, true},
    {"ThroughADirectory", "figure.svg", fs::path("sub") / ".." / "figure.svg", file_match::same},
    {"TwoFilesAlike", "figure.svg", "twin.svg", file_match::different},
    {"FileAndItsDirectory", "figure.svg", ".", file_match::different},
    {"DirectoryAndAFileInIt", ".", "figure.svg", file_match::different},
    {"OtherMissing", "figure.svg", "missing.svg", file_match::different},
    {"PathMissing", "missing.svg", "figure.svg", file_match::different},
    {"BothMissing", "missing.svg", "other.svg", file_match::different},
    {"OneMissingNameTwice", "missing.svg", "missing.svg", file_match::different},
    {"OtherUnderAFile", "figure.svg", fs::path("figure.svg") / "x", file_match::different},
    {"PathUnderAFile", fs::path("figure.svg") / "x", "figure.svg", file_match::different},
#if !defined(_WIN32)
    {"SymbolicLink", "symbolic.svg", "figure.svg", file_match::same},
    // A figure that names a file, beside a session that cannot be looked
    // at, may be that session.
    {"OtherCannotBeLookedAt", "figure.svg", "loop.svg", file_match::unknown},
    {"OtherNameTooLong", "figure.svg", std::string(300, 'x'), file_match::unknown},
    // A name that cannot be looked at cannot be written through either.
    {"PathCannotBeLookedAt", "loop.svg", "figure.svg", file_match::different},
#endif
};
INSTANTIATE_TEST_SUITE_P(Names, SameFile, testing::ValuesIn(same_files),
                         oildrop::test::case_name<same_file_case>);

// --- Standard input and output ---------------------------------------------------

// Descriptors redirect standard input and output here; the Windows half is
// left to the process tests, which redirect them as a shell does.
#if !defined(_WIN32)

// The descriptor `standard`, while this lives, open on `path` (for reading
// when it is standard input, else for writing), or closed where `path` is
// empty; what it was before afterwards.
class redirected {
 public:
  redirected(int standard, const fs::path& path) : standard_(standard), saved_(dup(standard)) {
    if (path.empty()) {
      close(standard_);
      return;
    }
    // The lowest free descriptor, so `standard` itself where it was closed.
    const int file =
        open(path.c_str(), (standard == STDIN_FILENO ? O_RDONLY : O_WRONLY) | O_CLOEXEC);
    if (file != standard_) {
      dup2(file, standard_);
      close(file);
    }
  }
  ~redirected() {
    if (saved_ < 0) {
      close(standard_);
      return;
    }
    dup2(saved_, standard_);
    close(saved_);
  }
  redirected(const redirected&) = delete;
  redirected(redirected&&) = delete;
  redirected& operator=(const redirected&) = delete;
  redirected& operator=(redirected&&) = delete;

 private:
  int standard_;
  int saved_;
};

struct standard_stream_case {
  std::string name;
  fs::path stream;  // what standard input or output is open on, in the test's directory;
                    // closed when empty
  fs::path path;    // the name asked about, likewise
  file_match expected;
};

class StandardStream : public FileOutput,
                       public testing::WithParamInterface<std::tuple<int, standard_stream_case>> {};

TEST_P(StandardStream, IsTheFileThePathNames) {
  const auto& [standard, names] = GetParam();
  fs::current_path(directory());
  put("figure.svg", "<svg/>");
  put("twin.svg", "<svg/>");
  std::error_code error;
  fs::create_hard_link("figure.svg", "link.svg", error);
  ASSERT_FALSE(error) << error.message();
  // Nothing of this test's own output is to go where standard output is sent.
  std::cout.flush();
  (void)std::fflush(stdout);
  file_match found = file_match::unknown;
  bool open_as_asked = false;
  {
    const redirected stream(standard, names.stream);
    open_as_asked = (fcntl(standard, F_GETFD) != -1) == !names.stream.empty();
    found = standard == STDIN_FILENO ? oildrop::same_file_as_standard_input(names.path)
                                     : oildrop::same_file_as_standard_output(names.path);
  }
  ASSERT_TRUE(open_as_asked);
  EXPECT_EQ(names.expected, found);
}

const std::vector<standard_stream_case> standard_streams = {
    {"ItsFile", "figure.svg", "figure.svg", file_match::same},
    {"ItsFileByAnotherLink", "figure.svg", "link.svg", file_match::same},
    {"AnotherFileAlike", "figure.svg", "twin.svg", file_match::different},
    {"ANameOfNone", "figure.svg", "missing.svg", file_match::different},
    {"Closed", "", "figure.svg", file_match::different},
    // No regular file: what the name is, the write itself says.
    {"ADevice", "/dev/null", "/dev/null", file_match::different},
};

std::string standard_stream_name(
    const testing::TestParamInfo<std::tuple<int, standard_stream_case>>& info) {
  return std::string(std::get<0>(info.param) == STDIN_FILENO ? "Input" : "Output") +
         std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Names, StandardStream,
                         testing::Combine(testing::Values(STDIN_FILENO, STDOUT_FILENO),
                                          testing::ValuesIn(standard_streams)),
                         standard_stream_name);

// --- Signals during the write (POSIX) -----------------------------------------------

// How `signal_number` is handled now: "default", "ignored" or "caught".
std::string action_of(int signal_number) {
  struct sigaction action {};
  EXPECT_EQ(0, sigaction(signal_number, nullptr, &action));
  if (action.sa_handler == SIG_DFL) {
    return "default";
  }
  return action.sa_handler == SIG_IGN ? "ignored" : "caught";
}

// Each signal's action, set for the test and put back after it.
class signal_action {
 public:
  signal_action(int signal_number, void (*handler)(int)) : signal_number_(signal_number) {
    struct sigaction action {};
    action.sa_handler = handler;
    (void)sigemptyset(&action.sa_mask);
    EXPECT_EQ(0, sigaction(signal_number, &action, &before_));
  }
  ~signal_action() { (void)sigaction(signal_number_, &before_, nullptr); }
  signal_action(const signal_action&) = delete;
  signal_action(signal_action&&) = delete;
  signal_action& operator=(const signal_action&) = delete;
  signal_action& operator=(signal_action&&) = delete;

 private:
  int signal_number_;
  struct sigaction before_ {};
};

// Caught from the temporary file's creation to its rename or removal where
// their action is the default; ignored, a signal stays ignored. Afterwards
// each is as it was, whether the write succeeded or failed.
TEST_F(FileOutput, EndingSignalsAreCaughtOnlyWhileWriting) {
  const signal_action hang_up(SIGHUP, SIG_IGN);
  const signal_action interrupt(SIGINT, SIG_DFL);
  const signal_action terminate(SIGTERM, SIG_DFL);
  const std::vector<std::string> outside = {"ignored", "default", "default"};
  const auto actions = [] {
    return std::vector<std::string>{action_of(SIGHUP), action_of(SIGINT), action_of(SIGTERM)};
  };
  for (const bool succeeds : {true, false}) {
    std::vector<std::string> during;
    (void)write_file_whole(directory() / "figure.svg", [&](std::ostream& out) {
      during = actions();
      out << "<svg/>";
      return succeeds;
    });
    EXPECT_EQ((std::vector<std::string>{"ignored", "caught", "caught"}), during) << succeeds;
    EXPECT_EQ(outside, actions()) << succeeds;
  }
}

struct signal_case {
  std::string name;
  int signal_number;
};

class EndingSignal : public FileOutput, public testing::WithParamInterface<signal_case> {};

// A child process writes the file, and its writer raises the signal half
// way through: the child dies of it, the temporary file goes with it, and
// the old file stays as it was.
TEST_P(EndingSignal, RemovesTheTemporaryAndEndsTheProcess) {
  const fs::path path = directory() / "figure.svg";
  put(path, "<svg>old</svg>");
  const std::string old = snapshot(path);
  const int signal_number = GetParam().signal_number;
  const pid_t child = fork();
  ASSERT_LE(0, child);
  if (child == 0) {
    (void)std::signal(signal_number, SIG_DFL);
    (void)write_file_whole(path, [&](std::ostream& out) {
      out << counting(100000);
      out.flush();
      (void)std::raise(signal_number);
      return true;
    });
    _exit(0);  // reached only where the signal did not end it
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(signal_number, WTERMSIG(status));
  EXPECT_EQ(old, snapshot(path));
  EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory()));
}

const std::vector<signal_case> ending_signals = {
    {"HangUp", SIGHUP},
    {"Interrupt", SIGINT},
    {"Terminate", SIGTERM},
};
INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, testing::ValuesIn(ending_signals),
                         oildrop::test::case_name<signal_case>);

#else

// A console's Ctrl+C ends a process with ExitProcess, and its closing or a
// kill with TerminateProcess: either way, half way through the write, the
// temporary file goes with the process and the old file stays as it was.
// The child re-runs this body up to its own death test, so the directory is
// one name for both, made alike in each.
TEST(EndedProcess, LeavesNoTemporaryBehind) {
  const fs::path directory = fs::temp_directory_path() / "oildrop-file-output-ended";
  const fs::path path = directory / "figure.svg";
  for (const bool killed : {false, true}) {
    fs::remove_all(directory);
    ASSERT_TRUE(fs::create_directory(directory));
    put(path, "<svg>old</svg>");
    const std::string old = snapshot(path);
    EXPECT_EXIT((void)write_file_whole(path,
                                       [&](std::ostream& out) {
                                         out << counting(100000);
                                         out.flush();
                                         if (killed) {
                                           (void)TerminateProcess(GetCurrentProcess(), 3);
                                         }
                                         ExitProcess(3);
                                         return true;
                                       }),
                testing::ExitedWithCode(3), "")
        << killed;
    EXPECT_EQ(old, snapshot(path)) << killed;
    EXPECT_EQ(std::vector<std::string>{"figure.svg"}, names_in(directory)) << killed;
  }
  fs::remove_all(directory);
}

#endif

}  // namespace
