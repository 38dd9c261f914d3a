// SPDX-License-Identifier: MIT
#include "utf8.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace oildrop::text {

namespace {

// Works on characters at the byte level and keeps no state between calls. decode_utf8 checks a
// UTF-8 sequence against one table of lead bytes; is_utf8 walks a text by the lengths it returns,
// and printable_length passes its code point on to is_control. Bytes are compared as unsigned
// values, since a plain char may be signed and would put 0x80 and above outside every range.
unsigned byte_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

bool in_range(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }

// The lead bytes of UTF-8 sequences longer than one byte, each with the
// range its second byte must be in: the narrower ranges keep out overlong
// forms, surrogates and code points beyond U+10FFFF.
struct utf8_lead {
  unsigned first;
  unsigned last;
  unsigned low;
  unsigned high;
  std::size_t length;
};
constexpr std::array<utf8_lead, 8> utf8_leads = {{
    {0xc2, 0xdf, 0x80, 0xbf, 2},
    {0xe0, 0xe0, 0xa0, 0xbf, 3},
    {0xe1, 0xec, 0x80, 0xbf, 3},
    {0xed, 0xed, 0x80, 0x9f, 3},
    {0xee, 0xef, 0x80, 0xbf, 3},
    {0xf0, 0xf0, 0x90, 0xbf, 4},
    {0xf1, 0xf3, 0x80, 0xbf, 4},
    {0xf4, 0xf4, 0x80, 0x8f, 4},
}};

}  // namespace

utf8_character decode_utf8(std::string_view text, std::size_t at) {
  const unsigned first = byte_at(text, at);
  if (first < 0x80U) {
    return {1, first};
  }
  for (const utf8_lead& lead : utf8_leads) {
    if (!in_range(first, lead.first, lead.last)) {
      continue;
    }
    // The length test comes first, so that the byte at + 1 is read only where it exists; `at`
    // below the size keeps the subtraction from wrapping.
    if (text.size() - at < lead.length || !in_range(byte_at(text, at + 1), lead.low, lead.high)) {
      return {};
    }
    // The mask keeps the lead byte's payload bits, 0x0f for length 3: e4 b8 ad gives 4, then
    // 0x138, then U+4E2D.
    char32_t code = first & (0x7fU >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
      const unsigned next = byte_at(text, at + i);
      if (!in_range(next, 0x80, 0xbf)) {
        return {};
      }
      code = (code << 6U) | (next & 0x3fU);
    }
    return {lead.length, code};
  }
  return {};
}

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = decode_utf8(text, at).length;
    // Without this exit a length of 0 would leave `at` in place and the loop would not end.
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

bool is_control(char32_t code) { return code < 0x20U || in_range(code, 0x7f, 0x9f); }

std::size_t printable_length(std::string_view text) {
  const utf8_character character = decode_utf8(text);
  // A malformed start decodes to code 0, itself a control character, so both cases give 0.
  return is_control(character.code) ? 0 : character.length;
}

void append_utf8(std::string& out, char32_t code) {
  const auto put = [&out](char32_t byte) { out += static_cast<char>(byte); };
  if (code < 0x80U) {
    put(code);
  } else if (code < 0x800U) {
    // U+00E9 becomes c3 a9: the upper bits 3, then the low six bits 0x29.
    put(0xc0U | (code >> 6U));
    put(0x80U | (code & 0x3fU));
  } else if (code < 0x10000U) {
    put(0xe0U | (code >> 12U));
    put(0x80U | ((code >> 6U) & 0x3fU));
    put(0x80U | (code & 0x3fU));
  } else {
    put(0xf0U | (code >> 18U));
    put(0x80U | ((code >> 12U) & 0x3fU));
    put(0x80U | ((code >> 6U) & 0x3fU));
    put(0x80U | (code & 0x3fU));
  }
}

std::size_t gbk_length(std::string_view text, std::size_t at) {
  if (in_range(byte_at(text, at), 0x81, 0xfe) && at + 1 < text.size()) {
    const unsigned second = byte_at(text, at + 1);
    if (in_range(second, 0x40, 0xfe) && second != 0x7f) {
      return 2;
    }
    if (in_range(second, 0x30, 0x39) && at + 3 < text.size() &&
        in_range(byte_at(text, at + 2), 0x81, 0xfe) &&
        in_range(byte_at(text, at + 3), 0x30, 0x39)) {
      return 4;
    }
  }
  // A lead byte without a fitting trail counts as one byte, so a caller stepping by the result
  // still advances.
  return 1;
}

std::size_t display_width(std::string_view text, text_encoding encoding) {
  if (encoding == text_encoding::gbk) {
    return text.size();
  }
  std::size_t width = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80U) {
      ++width;
    } else if (byte >= 0xc0U) {
      width += 2;
    }
  }
  return width;
}

}  // namespace oildrop::text
