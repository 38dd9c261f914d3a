// SPDX-License-Identifier: MIT
#include "input_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "encoding.hpp"

namespace oildrop::report {

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// How much is read at a time: many lines, and little memory.
constexpr std::size_t block_size = std::size_t{64} << 10U;

// How much of a text a message quotes, in bytes of the input.
constexpr std::size_t quoted_length = 60;

// What the units of UTF-16 read as where the input ends, or ends in half a
// unit.
constexpr long end_of_units = -1;
constexpr long odd_byte = -2;

unsigned byte_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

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

bool in_range(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }

// The length of the valid UTF-8 sequence at `at` (before the end of
// `text`), or 0 where none starts.
std::size_t utf8_length(std::string_view text, std::size_t at) {
  const unsigned first = byte_at(text, at);
  if (first < 0x80) {
    return 1;
  }
  for (const utf8_lead& lead : utf8_leads) {
    if (!in_range(first, lead.first, lead.last)) {
      continue;
    }
    if (text.size() - at < lead.length || !in_range(byte_at(text, at + 1), lead.low, lead.high)) {
      return 0;
    }
    for (std::size_t i = 2; i < lead.length; ++i) {
      if (!in_range(byte_at(text, at + i), 0x80, 0xbf)) {
        return 0;
      }
    }
    return lead.length;
  }
  return 0;
}

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_length(text, at);
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

// 2 where a GBK double-byte character starts at `at`, else 1.
std::size_t gbk_length(std::string_view text, std::size_t at) {
  if (in_range(byte_at(text, at), 0x81, 0xfe) && at + 1 < text.size()) {
    const unsigned second = byte_at(text, at + 1);
    if (in_range(second, 0x40, 0xfe) && second != 0x7f) {
      return 2;
    }
  }
  return 1;
}

// The length of the character at `at` that a console in the texts'
// encoding shows, given `utf8`, that of the UTF-8 sequence there: where
// none starts, a GBK build takes a GBK pair for one. 0 for neither.
std::size_t shown_length(std::string_view text, std::size_t at, std::size_t utf8) {
  if constexpr (!texts::in_utf8) {
    if (utf8 == 0) {
      return gbk_length(text, at) == 2 ? 2 : 0;
    }
  }
  return utf8;
}

// The ASCII form of a full-width character, or 0 for any other.
char ascii_form_of_utf8(std::string_view character) {
  if (character.size() != 3) {
    return '\0';
  }
  const unsigned code = ((byte_at(character, 0) & 0x0fU) << 12U) |
                        ((byte_at(character, 1) & 0x3fU) << 6U) | (byte_at(character, 2) & 0x3fU);
  if (code == 0x3000) {
    return ' ';
  }
  return in_range(code, 0xff01, 0xff5e) ? static_cast<char>(code - 0xfee0) : '\0';
}

char ascii_form_of_gbk(std::string_view character) {
  if (character.size() != 2) {
    return '\0';
  }
  if (byte_at(character, 0) == 0xa1 && byte_at(character, 1) == 0xa1) {
    return ' ';
  }
  return byte_at(character, 0) == 0xa3 && byte_at(character, 1) >= 0xa1
             ? static_cast<char>(byte_at(character, 1) - 0x80)
             : '\0';
}

void append_utf8(std::string& text, unsigned long code) {
  const auto put = [&text](unsigned long byte) { text += static_cast<char>(byte); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xc0U | (code >> 6U));
    put(0x80U | (code & 0x3fU));
  } else if (code < 0x10000) {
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

void drop_final_cr(std::string& text) {
  if (!text.empty() && text.back() == '\r') {
    text.pop_back();
  }
}

}  // namespace

line_reader::line_reader(std::istream& input) : input_(input), block_(block_size, '\0') {}

bool line_reader::have(std::size_t count) {
  while (held_ - taken_ < count) {
    // What is left moves to the front, for the bytes to come after it.
    if (taken_ > 0) {
      std::copy(block_.begin() + static_cast<std::ptrdiff_t>(taken_),
                block_.begin() + static_cast<std::ptrdiff_t>(held_), block_.begin());
      held_ -= taken_;
      taken_ = 0;
    }
    const std::streamsize got =
        input_.readsome(&block_[held_], static_cast<std::streamsize>(block_.size() - held_));
    if (got > 0) {
      held_ += static_cast<std::size_t>(got);
    } else if (input_.peek() == std::istream::traits_type::eof()) {
      // Nothing was ready: peek waits for a byte, the end or a read error.
      return false;
    }
  }
  return true;
}

int line_reader::next_byte() {
  if (!have(1)) {
    return -1;
  }
  return static_cast<unsigned char>(block_[taken_++]);
}

int line_reader::peek_byte() {
  if (!have(1)) {
    return -1;
  }
  return static_cast<unsigned char>(block_[taken_]);
}

line_read line_reader::next(std::string& text) {
  text.clear();
  if (started_) {
    return utf16_ ? next_utf16(text) : next_bytes(text);
  }
  started_ = true;
  const int first = peek_byte();
  if ((first == 0xff || first == 0xfe) && have(2) &&
      static_cast<unsigned char>(block_[taken_ + 1]) == (first ^ 0x01)) {
    taken_ += 2;
    utf16_ = true;
    big_endian_ = first == 0xfe;
    return next_utf16(text);
  }
  const line_read got = next_bytes(text);
  if (text.compare(0, byte_order_mark.size(), byte_order_mark) == 0) {
    text.erase(0, byte_order_mark.size());
  }
  return got;
}

line_read line_reader::next_bytes(std::string& text) {
  bool any = false;
  while (have(1)) {
    any = true;
    // The line so far may take this many bytes more before the bound.
    const std::size_t look = std::min(held_ - taken_, max_line_length - text.size());
    const char* const start = block_.data() + taken_;
    const auto* const line_break = static_cast<const char*>(std::memchr(start, '\n', look));
    if (line_break != nullptr) {
      const auto length = static_cast<std::size_t>(line_break - start);
      text.append(start, length);
      taken_ += length + 1;
      drop_final_cr(text);
      return line_read::line;
    }
    text.append(start, look);
    taken_ += look;
    if (text.size() == max_line_length) {
      const int byte = next_byte();
      if (byte < 0 || byte == '\n') {
        break;
      }
      // Only a CR LF may follow, as the CR before a line break is no part
      // of the line.
      if (byte != '\r' || peek_byte() != '\n') {
        return line_read::too_long;
      }
      ++taken_;
      break;
    }
  }
  if (!any) {
    return line_read::end;
  }
  drop_final_cr(text);
  return line_read::line;
}

long line_reader::next_unit() {
  if (has_pending_unit_) {
    has_pending_unit_ = false;
    return pending_unit_;
  }
  const int first = next_byte();
  if (first < 0) {
    return end_of_units;
  }
  const int second = next_byte();
  if (second < 0) {
    return odd_byte;
  }
  return big_endian_ ? (first * 256L + second) : (second * 256L + first);
}

line_read line_reader::next_utf16(std::string& text) {
  bool any = false;
  for (;;) {
    const long unit = next_unit();
    if (unit == odd_byte) {
      return line_read::half_character;
    }
    if (unit == end_of_units) {
      if (!any) {
        return line_read::end;
      }
      break;
    }
    any = true;
    if (unit == '\n') {
      break;
    }
    long code = unit;
    if (unit >= 0xd800 && unit < 0xdc00) {
      const long low = next_unit();
      if (low >= 0xdc00 && low < 0xe000) {
        code = 0x10000 + (unit - 0xd800) * 1024 + (low - 0xdc00);
      } else {
        code = 0xfffd;  // a high surrogate alone: what follows is read again
        pending_unit_ = low;
        has_pending_unit_ = true;
      }
    } else if (unit >= 0xdc00 && unit < 0xe000) {
      code = 0xfffd;
    }
    append_utf8(text, static_cast<unsigned long>(code));
    // One byte more than the bound for a CR before the line break.
    if (text.size() > max_line_length + 1) {
      return line_read::too_long;
    }
  }
  drop_final_cr(text);
  return text.size() > max_line_length ? line_read::too_long : line_read::line;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80U; });
}

std::string ascii_forms(std::string_view line) {
  std::string out;
  ascii_forms(line, out);
  return out;
}

void ascii_forms(std::string_view line, std::string& out) {
  out.clear();
  const bool utf8 = is_utf8(line);
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t length = utf8 ? utf8_length(line, at) : gbk_length(line, at);
    const std::string_view character = line.substr(at, length);
    const char ascii = utf8 ? ascii_form_of_utf8(character) : ascii_form_of_gbk(character);
    if (ascii != '\0') {
      out += ascii;
    } else {
      out += character;
    }
    at += length;
  }
}

std::string quoted(std::string_view text) {
  constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const unsigned first = byte_at(text, at);
    const std::size_t utf8 = utf8_length(text, at);
    const bool control = first < 0x20 || first == 0x7f ||
                         (utf8 == 2 && first == 0xc2 && byte_at(text, at + 1) < 0xa0);
    const std::size_t length = shown_length(text, at, utf8);
    const std::size_t taken = length == 0 || control ? 1 : length;
    if (at + taken > quoted_length) {
      break;
    }
    if (control || length == 0) {
      out += "\\x";
      out += hex[first >> 4U];
      out += hex[first & 0xfU];
    } else {
      if (first == '"' || first == '\\') {
        out += '\\';
      }
      out += text.substr(at, length);
    }
    at += taken;
  }
  out += '"';
  if (at < text.size()) {
    out += "...";
  }
  return out;
}

}  // namespace oildrop::report
