// SPDX-License-Identifier: MIT
// GB18030 text, which GBK is part of, turned into UTF-8 by the system's
// own tables: iconv of the C library, the code page 54936 on Windows, and
// the browser's TextDecoder in the web page.

#ifndef OILDROP_GB18030_HPP
#define OILDROP_GB18030_HPP

#include <string>
#include <string_view>

namespace oildrop {

// Appends `character`, the bytes of one GB18030 character (a GBK pair or a
// four-byte sequence), to `out` in UTF-8 and returns true; returns false,
// with `out` as it was, where `character` is not one whole character that
// the system can convert (a byte alone, a pair cut short, two characters,
// or no conversion at all on this system).
[[nodiscard]] bool append_gb18030_as_utf8(std::string_view character, std::string& out);

// Whether append_gb18030_as_utf8 takes GB18030's four-byte sequences: true
// but on a Windows without its code page 54936 (Wine's), where it converts
// GBK's pairs alone, through the code page 936.
[[nodiscard]] bool converts_four_bytes();

}  // namespace oildrop

#endif  // OILDROP_GB18030_HPP
