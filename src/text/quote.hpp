// SPDX-License-Identifier: MIT
// Text from outside shown in a message so that no control byte reaches the
// terminal: a line of the input in double quotes, a name as a POSIX shell
// reads it back.

#ifndef OILDROP_TEXT_QUOTE_HPP
#define OILDROP_TEXT_QUOTE_HPP

#include <functional>
#include <string>
#include <string_view>

namespace oildrop::text {

// `text` for a message: in double quotes, with `"` and `\` escaped,
// well-formed UTF-8 as it is, and control characters (C0, DEL, C1) and
// every other byte as \xNN, so that no run of the bytes written is a
// control in UTF-8. Cut short after 60 bytes, between characters, with
// "..." after the closing quote.
[[nodiscard]] std::string quoted(std::string_view text);

// Appends one GB18030 character of two or four bytes (`character`) to
// `out` in UTF-8 and returns true, or returns false where it has none.
using gb18030_conversion = std::function<bool(std::string_view character, std::string& out)>;

// `text` for a message in UTF-8 whatever its own encoding: where all of it
// is well-formed UTF-8, as quoted(text); else read as GB18030 (GBK's
// pairs and the four-byte sequences, gbk_length), each character of two or
// four bytes as `to_utf8` makes it, unless it fails or gives a control
// character. Those, and every other byte that is no printable ASCII, are
// escaped as \xNN, every byte of the character. Cut short as quoted is.
[[nodiscard]] std::string quoted_in_utf8(std::string_view text, const gb18030_conversion& to_utf8);

// A name in a message, as coreutils quotes it. It needs quoting when it is
// empty or holds a byte that is not printable (printable_length) or that a
// POSIX shell reads specially: white space or one of !"#$&'()*;<=>?[\]^`{|}~.
// Quoted, it reads back in a POSIX shell with $'...' (bash, zsh, ksh): each
// run of printable characters in single quotes, a single quote as \', and
// each run of unprintable bytes as one $'...' of escape_unprintable's
// escapes. So a\033b.csv shows as 'a'$'\033''b.csv' and it's as 'it'\''s'.
// quote_always quotes every name; quote_if_needed only one that needs it.
[[nodiscard]] std::string quote_always(std::string_view name);
[[nodiscard]] std::string quote_if_needed(std::string_view name);

// `text` with every unprintable byte as \a \b \t \n \v \f \r or else as
// three octal digits (\033), and the rest as it is: for a text that is not
// a name, such as the words of an error that nothing foresaw.
[[nodiscard]] std::string escape_unprintable(std::string_view text);

}  // namespace oildrop::text

#endif  // OILDROP_TEXT_QUOTE_HPP
