// SPDX-License-Identifier: MIT
// Characters in the bytes of a text: UTF-8 decoded and encoded, GBK's
// double-byte characters told apart, and the columns a text takes on a
// console. The one home of these rules for every room of the report.

#ifndef OILDROP_TEXT_UTF8_HPP
#define OILDROP_TEXT_UTF8_HPP

#include <cstddef>
#include <string>
#include <string_view>

namespace oildrop::text {

// The two encodings that the report's own texts come in.
enum class text_encoding { utf8, gbk };

// A character read from UTF-8: its length in bytes, 0 where none starts,
// and its code point.
struct utf8_character {
  std::size_t length = 0;
  char32_t code = 0;
};

// The well-formed UTF-8 character that starts at byte `at` of `text` (`at`
// below its size): length 1 to 4, or 0 for a continuation byte, an overlong
// form, a surrogate, a code point beyond U+10FFFF or a sequence cut short by
// the end of `text`.
[[nodiscard]] utf8_character decode_utf8(std::string_view text, std::size_t at = 0);

// Whether all of `text` is well-formed UTF-8 (decode_utf8 finds a character
// at each step); true for an empty text.
[[nodiscard]] bool is_utf8(std::string_view text);

// Whether `code` is a control character: C0, DEL or C1 (U+0080 to U+009F).
[[nodiscard]] bool is_control(char32_t code);

// The length of the printable character that starts `text` (not empty):
// that of decode_utf8 where it is not a control character, else 0.
[[nodiscard]] std::size_t printable_length(std::string_view text);

// Appends `code` (below U+110000) to `out` in UTF-8. A surrogate is written
// as the three bytes of its code unit, as WTF-8 writes a lone one: a caller
// that needs well-formed UTF-8 replaces it with U+FFFD first.
void append_utf8(std::string& out, char32_t code);

// The length of the GB18030 character that starts at byte `at` of `text`:
// 2 for a GBK double-byte character (a lead byte 0x81 to 0xFE before a
// trail byte 0x40 to 0xFE other than 0x7F), 4 for a four-byte sequence (a
// byte 0x81 to 0xFE, a digit 0x30 to 0x39, a byte 0x81 to 0xFE and a digit
// again), else 1. So the digits of a four-byte sequence are never taken
// for ASCII ones.
[[nodiscard]] std::size_t gbk_length(std::string_view text, std::size_t at);

// The console columns that `text`, in `encoding`, takes where every
// character beyond ASCII is a Chinese one, two columns wide: in UTF-8 each
// lead byte counts two and its continuation bytes none; in GBK each byte
// counts one, as a Chinese character is two bytes.
[[nodiscard]] std::size_t display_width(std::string_view text, text_encoding encoding);

}  // namespace oildrop::text

#endif  // OILDROP_TEXT_UTF8_HPP
