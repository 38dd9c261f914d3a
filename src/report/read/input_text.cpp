// SPDX-License-Identifier: MIT
#include "input_text.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "encoding.hpp"
#include "quote.hpp"
#include "texts_encoding.hpp"
#include "utf8.hpp"

namespace oildrop::report {

using text::append_utf8;
using text::decode_utf8;
using text::gbk_length;
using text::utf8_character;

namespace {

constexpr std::string_view byte_order_mark = "\xef\xbb\xbf";

// How much is read at a time: many lines, and little memory.
constexpr std::size_t block_size = std::size_t{64} << 10U;

// What the units of UTF-16 read as where the input ends, or ends in half a
// unit.
constexpr long end_of_units = -1;
constexpr long odd_byte = -2;

unsigned byte_at(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

bool in_range(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }

bool is_utf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = decode_utf8(text, at).length;
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

// The ASCII form of a full-width character, or 0 for any other.
char ascii_form_of_utf8(const utf8_character& character) {
  const char32_t code = character.code;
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
    append_utf8(text, static_cast<char32_t>(code));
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
    const utf8_character decoded =
        utf8 ? decode_utf8(line, at) : utf8_character{gbk_length(line, at), 0};
    const std::size_t length = decoded.length;
    const std::string_view character = line.substr(at, length);
    const char ascii = utf8 ? ascii_form_of_utf8(decoded) : ascii_form_of_gbk(character);
    if (ascii != '\0') {
      out += ascii;
    } else {
      out += character;
    }
    at += length;
  }
}

std::string quoted(std::string_view found) { return text::quoted(found, texts::texts_encoding); }

}  // namespace oildrop::report
