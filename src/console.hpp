// SPDX-License-Identifier: MIT
// What the programs need to know of the console they run on: the only
// platform calls they make.

#ifndef OILDROP_CONSOLE_HPP
#define OILDROP_CONSOLE_HPP

namespace oildrop {

// True when standard input is typed at a terminal: a tty, or on Windows a
// console. False for a pipe, a file, a device, or a closed descriptor.
[[nodiscard]] bool standard_input_is_terminal();

// On Windows, when standard output is a console (GetConsoleMode succeeds on
// it) whose output code page is not the one the texts were built in (936
// for GBK, 65001 for UTF-8), points std::cout at a buffer that turns the
// bytes from the texts' code page into UTF-16 and writes them with
// WriteConsoleW, so that the captions show whatever the console's code
// page. The console's code page is never changed. std::flush and std::endl
// write what is buffered; a failed write makes the stream bad, as any
// failed write does. Everywhere else (other platforms, a console already in
// the texts' code page, a pipe, a file) it does nothing, and the bytes go
// out as they are. Call it once, before anything is written.
void use_console_for_standard_output();

// On Windows, switches standard input, or standard output, from text mode
// (CR LF read as '\n' and written for it, Ctrl-Z the end of input) to
// binary, so that a data file's bytes pass as they are. Elsewhere, where
// there is no difference, they do nothing.
void use_binary_standard_input();
void use_binary_standard_output();

}  // namespace oildrop

#endif  // OILDROP_CONSOLE_HPP
