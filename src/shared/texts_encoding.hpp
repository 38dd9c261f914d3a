// SPDX-License-Identifier: MIT
// The texts' encoding as the text room's functions take it, for the rooms
// of the report that measure, decode or quote text in it; they see both
// rooms, as a room that includes this header must.

#ifndef OILDROP_TEXTS_ENCODING_HPP
#define OILDROP_TEXTS_ENCODING_HPP

#include "encoding.hpp"
#include "utf8.hpp"

namespace oildrop::texts {

// The encoding of the texts of this build: UTF-8 where texts::in_utf8,
// else GBK.
inline constexpr text::text_encoding texts_encoding =
    in_utf8 ? text::text_encoding::utf8 : text::text_encoding::gbk;

}  // namespace oildrop::texts

#endif  // OILDROP_TEXTS_ENCODING_HPP
