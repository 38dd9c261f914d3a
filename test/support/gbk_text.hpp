// SPDX-License-Identifier: MIT
// Text of the tests in GBK, as a GBK build's user saves a file.

#ifndef OILDROP_TEST_GBK_TEXT_HPP
#define OILDROP_TEST_GBK_TEXT_HPP

#include <cstddef>
#include <string>

#include "encoding.hpp"
#include "utf8.hpp"

namespace oildrop::test {

// `utf8` in GBK, by the table of encoding.hpp (which encoding_test.cpp
// holds to iconv's), as a GBK build's user saves a file.
inline std::string gbk(const std::string& utf8) {
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const oildrop::text::utf8_character character = oildrop::text::decode_utf8(utf8, at);
    if (character.length == 0 || character.code < 0x80) {
      out += utf8[at];
      at += 1;
      continue;
    }
    {
      for (const oildrop::texts::gbk_character& each : oildrop::texts::gbk_characters) {
        if (each.code_point == character.code) {
          out += std::string(each.gbk, 2);
        }
      }
    }
    at += character.length;
  }
  return out;
}

}  // namespace oildrop::test

#endif  // OILDROP_TEST_GBK_TEXT_HPP
