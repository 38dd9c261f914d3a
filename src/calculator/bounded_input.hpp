// SPDX-License-Identifier: MIT
// The program's standard input as the dialogue reads it: the bytes of a C
// stream passed through unchanged, except that no entry may grow without
// bound.

#ifndef OILDROP_BOUNDED_INPUT_HPP
#define OILDROP_BOUNDED_INPUT_HPP

#include <array>
#include <cstddef>
#include <cstdio>
#include <streambuf>

namespace oildrop {

// The longest entry (a run of bytes without white space) that is read as it
// stands. No double needs more: the longest exact decimal of one has 767
// significant digits, and with a sign, a point, leading zeros and an
// exponent an entry typed or written by any program stays far below it.
// The stream's number reading keeps every byte of an entry while it reads
// it, and some runtimes take quadratic time over it, so without a bound one
// long entry could cost any amount of memory and time.
inline constexpr std::size_t max_entry_length = 4096;

// A stream buffer that reads `source` (standard input, in the program) one
// byte at a time, so that a terminal's line is used as soon as it is typed,
// and hands the bytes on as they are, with two exceptions:
// - An entry longer than max_entry_length bytes is handed on as a single
//   NUL byte, which no number begins with, so that reading a number there
//   fails as it does for any other unreadable entry. The NUL goes out as
//   soon as the entry's first byte past the bound has been read, and
//   nothing more is read for it then, so that an entry without end (such
//   as /dev/zero) cannot keep the program reading for ever. Only if the
//   reader asks for more after the NUL is the rest of the entry read and
//   dropped; the white space after it is then handed on as usual. The
//   bytes handed on are thus the same as if the whole entry had been
//   dropped at once.
// - A read error on `source` (std::ferror) is not the end of the input: the
//   read throws std::ios_base::failure, which the istream turns into its
//   badbit. An entry cut short by the error is not handed on.
// White space is that of the "C" locale, as the stream's number reading
// knows it. `source` must outlive the buffer; nothing is ever put back to
// it, so the buffer must be its only reader.
class bounded_input : public std::streambuf {
 public:
  explicit bounded_input(std::FILE* source) : source_(source) {}

 protected:
  int_type underflow() override;

 private:
  // Returns the next byte of `source_`, or EOF at its end; throws on a read
  // error.
  int next_byte();

  std::FILE* source_;
  // One entry and the white space byte that ended it.
  std::array<char, max_entry_length + 1> entry_{};
  // Set once an over-long entry's NUL is handed on while the rest of the
  // entry is still unread.
  bool skipping_ = false;
};

}  // namespace oildrop

#endif  // OILDROP_BOUNDED_INPUT_HPP
