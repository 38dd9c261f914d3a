// SPDX-License-Identifier: MIT
// The text of a session as students save it, line by line: UTF-8 (with or
// without a byte order mark), UTF-16 with a byte order mark, or GBK and
// GB18030, with full-width forms, dashes and spaces read as ASCII; files
// that are no text told by their first bytes; and a line shown in a
// message.

#ifndef OILDROP_REPORT_INPUT_TEXT_HPP
#define OILDROP_REPORT_INPUT_TEXT_HPP

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

namespace oildrop::report {

// The longest line read, in bytes of UTF-8 (or of the input, for UTF-8 and
// GBK text). A session's lines are a few dozen bytes, a spreadsheet's
// header a few hundred; the bound keeps the memory that one line can take
// small, whatever the input.
inline constexpr std::size_t max_line_length = 4096;

// What reading a line gave: a line; a fault of the text; the end; or, at
// line 1, a file of another kind than text, which refusal_of names.
enum class line_read {
  line,
  too_long,
  half_character,
  end,
  workbook,       // a spreadsheet's: .xlsx, .ods, .xls
  word_document,  // a word processor's: .docx, .odt, .doc
  office_file,    // a ZIP or an OLE file that does not tell which
  pdf,
  image,   // PNG, JPEG, GIF, BMP
  binary,  // any other input whose first block holds a NUL byte
};

// Reads `input` (opened in binary mode) one line at a time, in blocks of
// what its buffer holds rather than a byte at a time. The first bytes
// decide the encoding: FF FE is UTF-16LE, FE FF UTF-16BE, whose text is
// turned into UTF-8 (a lone surrogate into U+FFFD); anything else is read as
// bytes, UTF-8 or GBK, a UTF-8 byte order mark dropped from line 1. Unless
// it is UTF-16, the first block read tells a file that is no text by its
// signature (ZIP, OLE, PDF, PNG, JPEG, GIF, BMP) or a NUL byte in it: the
// first line is then that kind of line_read, and the next ones `end`. A
// line ends at LF, at CR LF, or at a CR alone.
class line_reader {
 public:
  explicit line_reader(std::istream& input);

  // Makes `text` the next line, without its line break. A line longer than
  // max_line_length is `too_long`, found as soon as the bound is passed,
  // with nothing more of it asked of the stream (for byte text: past its
  // first byte beyond the bound), so that input without a line break
  // cannot keep the reader going for ever. UTF-16 that ends in an odd byte
  // is `half_character`; the end of the input, or a read error
  // (input.bad()), is `end`. Only bytes that
  // the stream holds ready are taken ahead of need (std::istream::readsome),
  // so a stream is never waited on for bytes that no line needs yet.
  [[nodiscard]] line_read next(std::string& text);

 private:
  line_read next_bytes(std::string& text);
  line_read next_utf16(std::string& text);
  // The next UTF-16 code unit, or -1 at the end, or -2 after an odd byte.
  long next_unit();
  // Makes `unit` the next that next_unit gives.
  void read_again(long unit);
  // The code point that `unit` starts, taking the low surrogate after a
  // high one; U+FFFD for a surrogate alone.
  char32_t code_point_of(long unit);
  // Whether `count` bytes are in the block, reading more where fewer are;
  // false where the input ends first.
  bool have(std::size_t count);
  // The next byte, taken or not, or -1 at the end.
  int next_byte();
  int peek_byte();
  // The kind of file the first block shows, or `line` for text.
  line_read binary_kind();

  std::istream& input_;
  std::string block_;  // bytes read and not yet taken: [taken_, held_)
  std::size_t taken_ = 0;
  std::size_t held_ = 0;
  bool started_ = false;
  bool ended_ = false;     // after a file that is no text
  bool after_cr_ = false;  // a LF next is the end of a CR LF
  bool utf16_ = false;
  bool big_endian_ = false;
  long pending_unit_ = 0;  // a unit read after a lone high surrogate
  bool has_pending_unit_ = false;
};

// Whether `text` is all ASCII, as most sessions' lines are: ascii_forms
// leaves such a line as it is.
[[nodiscard]] bool is_ascii(std::string_view text);

// `line` with the full-width forms of ASCII (U+FF01 to U+FF5E) as ASCII,
// the ideographic space U+3000 and the no-break space U+00A0 as a space,
// and the minus sign U+2212 and the dashes U+2012 to U+2015 as '-': read as
// UTF-8 if it is valid UTF-8, else as GB18030 (GBK and its four-byte
// sequences, each one character), where they are A3A1 to A3FE, A1A1,
// 81308432, 8136D331, 8136A533, A843, A1AA and A844. Any other character
// stays as it is.
[[nodiscard]] std::string ascii_forms(std::string_view line);

// ascii_forms(line) into `out`, whose room is kept from line to line.
// `line` must not lie in `out`.
void ascii_forms(std::string_view line, std::string& out);

// `found` in the input, for a message on standard error, which is UTF-8 in
// every build: as text::quoted_in_utf8 (quote.hpp) shows it, GBK and
// GB18030 turned into UTF-8 by the system (gb18030.hpp).
[[nodiscard]] std::string quoted(std::string_view found);

// What a file of the kind `got` is and how to save it as CSV, for the
// fault at its line 1, in UTF-8 as every message is; nullptr where `got`
// is no kind of file.
[[nodiscard]] const char* refusal_of(line_read got);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_INPUT_TEXT_HPP
