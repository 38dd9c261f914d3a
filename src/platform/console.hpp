// SPDX-License-Identifier: MIT
// What the programs need to know of the terminal or console they run on,
// and of its command line: the only platform calls they make.

#ifndef OILDROP_CONSOLE_HPP
#define OILDROP_CONSOLE_HPP

#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

namespace oildrop {

// Code pages as Windows numbers them, for the functions below.
inline constexpr unsigned gbk_code_page = 936;
inline constexpr unsigned utf8_code_page = 65001;

// True when standard input is typed at a terminal: a tty, or on Windows a
// console. False for a pipe, a file, a device, or a closed descriptor.
[[nodiscard]] bool standard_input_is_terminal();

// Makes std::cout show text written in `code_page` (gbk_code_page or
// utf8_code_page) as its characters on the terminal or console it goes to,
// without changing the terminal's settings or the program's locale:
// - On Windows, when standard output is a console (GetConsoleMode succeeds
//   on it) whose output code page is not `code_page`, std::cout then turns
//   the bytes into UTF-16 and writes them with WriteConsoleW. The console's
//   code page is never changed.
// - Elsewhere, when standard output is a terminal (isatty) and the
//   character set of the locale that the environment names (LC_ALL,
//   LC_CTYPE, LANG) is UTF-8 but `code_page` is not, std::cout then turns
//   the bytes into UTF-8 (iconv). Bytes that are not text in `code_page`
//   pass as they are.
// A character is never split between two writes; std::flush and std::endl
// write what is buffered; a failed write makes the stream bad, as any
// failed write does. Pipes, files and terminals that already take
// `code_page` get the bytes as they are. Call it once, before anything is
// written to std::cout.
void use_console_for_standard_output(unsigned code_page);

// The same for std::cerr and standard error.
void use_console_for_standard_error(unsigned code_page);

#if !defined(_WIN32)
// The stream buffer that use_console_for_standard_output puts before a
// UTF-8 terminal: it turns text in `code_page` into UTF-8 and writes it to
// `terminal`, which must outlive it, passing bytes that are not text in
// `code_page` as they are, and every byte as it is where the C library
// cannot convert from `code_page`.
[[nodiscard]] std::unique_ptr<std::streambuf> utf8_output(unsigned code_page,
                                                          std::streambuf& terminal);
#endif

// On Windows, switches standard input, or standard output, from text mode
// (CR LF read as '\n' and written for it, Ctrl-Z the end of input) to
// binary, so that a data file's bytes pass as they are. Elsewhere, where
// there is no difference, they do nothing.
void use_binary_standard_input();
void use_binary_standard_output();

// The program's arguments after its name. On Windows they are taken
// from the wide command line (CommandLineToArgvW), not from `argv`, whose
// ANSI code page cannot spell every file name, and given in WTF-8: UTF-8
// that also carries the unpaired surrogates a Windows name may hold, so
// that every name Windows allows comes through whole. Elsewhere they are
// `argv` as it is.
[[nodiscard]] std::vector<std::string> command_line_arguments(int argc, char** argv);

// The file named by `name`, an argument from command_line_arguments, as a
// path for opening, renaming and removing: on Windows the UTF-16 name,
// elsewhere the bytes as they are.
[[nodiscard]] std::filesystem::path path_of(const std::string& name);

}  // namespace oildrop

#endif  // OILDROP_CONSOLE_HPP
