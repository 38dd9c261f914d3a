// SPDX-License-Identifier: MIT
#include "input_text.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "encoding.hpp"
#include "gb18030.hpp"
#include "quote.hpp"
#include "report_texts.hpp"
#include "utf8.hpp"

namespace oildrop::report {

using text::append_utf8;
using text::decode_utf8;
using text::gbk_length;
using text::is_utf8;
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

// The ASCII form of a full-width character, a space or a dash, or 0 for
// any other: the spaces (ideographic, no-break) as a space, and the minus
// sign and the dashes U+2012 to U+2015 as '-', which the eye takes for a
// sign and a word processor puts for one.
char ascii_form_of_utf8(const utf8_character& character) {
  const char32_t code = character.code;
  if (code == 0x3000 || code == 0xa0) {
    return ' ';
  }
  if (code == 0x2212 || in_range(code, 0x2012, 0x2015)) {
    return '-';
  }
  return in_range(code, 0xff01, 0xff5e) ? static_cast<char>(code - 0xfee0) : '\0';
}

// The same characters in GB18030 (GBK's pairs and the four-byte
// sequences), as iconv gives them: the bytes, and their ASCII form.
constexpr std::array<std::pair<std::string_view, char>, 7> gb18030_forms = {{
    {"\xa1\xa1", ' '},          // U+3000
    {"\x81\x30\x84\x32", ' '},  // U+00A0
    {"\x81\x36\xa5\x33", '-'},  // U+2012
    {"\xa8\x43", '-'},          // U+2013
    {"\xa1\xaa", '-'},          // U+2014
    {"\xa8\x44", '-'},          // U+2015
    {"\x81\x36\xd3\x31", '-'},  // U+2212
}};

char ascii_form_of_gbk(std::string_view character) {
  if (character.size() == 2 && byte_at(character, 0) == 0xa3 && byte_at(character, 1) >= 0xa1) {
    return static_cast<char>(byte_at(character, 1) - 0x80);
  }
  const auto* const form = std::find_if(gb18030_forms.begin(), gb18030_forms.end(),
                                        [character](const std::pair<std::string_view, char>& each) {
                                          return character == each.first;
                                        });
  return form != gb18030_forms.end() ? form->second : '\0';
}

// Signatures of the files that students take for a session, and what they
// are; a ZIP or an OLE file is told apart by the names of its parts.
struct signature {
  std::string_view bytes;
  line_read kind;
};
constexpr std::array<signature, 8> signatures = {{
    {"PK\x03\x04", line_read::office_file},
    {"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", line_read::office_file},
    {"%PDF-", line_read::pdf},
    {"\x89PNG\r\n\x1a\n", line_read::image},
    {"\xff\xd8\xff", line_read::image},
    {"GIF87a", line_read::image},
    {"GIF89a", line_read::image},
    // A bitmap's header holds NUL bytes, which the check below needs.
    {"BM", line_read::image},
}};

// What tells a workbook from a word processor's document: the names of
// a ZIP's parts (Office Open XML), or its "mimetype" part (OpenDocument),
// and the streams an OLE file's directory names, in UTF-16LE.
constexpr std::string_view zip_signature = "PK\x03\x04";
constexpr std::array<std::string_view, 2> zip_workbook_names = {
    "xl/", "mimetypeapplication/vnd.oasis.opendocument.spreadsheet"};
constexpr std::array<std::string_view, 2> zip_document_names = {
    "word/", "mimetypeapplication/vnd.oasis.opendocument.text"};
constexpr std::string_view ole_workbook_name("W\0o\0r\0k\0b\0o\0o\0k\0", 16);
constexpr std::string_view ole_document_name("W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0", 24);

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool starts_any(std::string_view text, const std::array<std::string_view, 2>& starts) {
  return std::any_of(starts.begin(), starts.end(),
                     [text](std::string_view start) { return starts_with(text, start); });
}

// What an Office file (a ZIP or an OLE file) whose first bytes are `block`
// is, by the names found there: each part of a ZIP is named 30 bytes after
// the "PK\3\4" of its local header. office_file where none tells.
line_read office_kind(std::string_view block) {
  constexpr std::size_t name_offset = 30;
  const bool zip = starts_with(block, zip_signature);
  for (std::size_t at = 0; at < block.size(); ++at) {
    std::string_view rest = block.substr(at);
    if (zip) {
      if (!starts_with(rest, zip_signature)) {
        continue;
      }
      rest.remove_prefix(std::min(rest.size(), name_offset));
    }
    if (zip ? starts_any(rest, zip_workbook_names) : starts_with(rest, ole_workbook_name)) {
      return line_read::workbook;
    }
    if (zip ? starts_any(rest, zip_document_names) : starts_with(rest, ole_document_name)) {
      return line_read::word_document;
    }
  }
  return line_read::office_file;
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
  if (ended_) {
    return line_read::end;
  }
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
  if (first >= 0) {
    const line_read kind = binary_kind();
    if (kind != line_read::line) {
      ended_ = true;
      return kind;
    }
  }
  const line_read got = next_bytes(text);
  if (text.compare(0, byte_order_mark.size(), byte_order_mark) == 0) {
    text.erase(0, byte_order_mark.size());
  }
  return got;
}

line_read line_reader::binary_kind() {
  // A signature cut short by the bytes ready waits for the rest of it, or
  // the end; text seldom begins like one, and stops looking like it soon.
  for (const signature& each : signatures) {
    const std::size_t ready = held_ - taken_;
    if (ready < each.bytes.size() &&
        std::string_view(block_).substr(taken_, ready) == each.bytes.substr(0, ready)) {
      (void)have(each.bytes.size());
    }
  }
  const std::string_view block = std::string_view(block_).substr(taken_, held_ - taken_);
  const bool nul = block.find('\0') != std::string_view::npos;
  for (const signature& each : signatures) {
    if (block.substr(0, each.bytes.size()) != each.bytes || (each.bytes == "BM" && !nul)) {
      continue;
    }
    return each.kind == line_read::office_file ? office_kind(block) : each.kind;
  }
  return nul ? line_read::binary : line_read::line;
}

line_read line_reader::next_bytes(std::string& text) {
  if (after_cr_) {
    after_cr_ = false;
    if (peek_byte() == '\n') {
      ++taken_;
    }
  }
  bool any = false;
  while (have(1)) {
    any = true;
    // The line so far may take this many bytes more before the bound.
    const std::size_t look = std::min(held_ - taken_, max_line_length - text.size());
    const char* const start = block_.data() + taken_;
    const auto* const line_feed = static_cast<const char*>(std::memchr(start, '\n', look));
    const std::size_t before =
        line_feed != nullptr ? static_cast<std::size_t>(line_feed - start) : look;
    // A CR ends a line too, alone (as old Macs and some exports end them)
    // or before its LF.
    const auto* const line_break = static_cast<const char*>(std::memchr(start, '\r', before));
    if (line_break != nullptr || line_feed != nullptr) {
      const auto length =
          static_cast<std::size_t>((line_break != nullptr ? line_break : line_feed) - start);
      text.append(start, length);
      taken_ += length + 1;
      after_cr_ = line_break != nullptr;
      return line_read::line;
    }
    text.append(start, look);
    taken_ += look;
    if (text.size() == max_line_length) {
      const int byte = peek_byte();
      if (byte < 0) {
        break;
      }
      // Only a line break may follow.
      if (byte != '\n' && byte != '\r') {
        return line_read::too_long;
      }
      ++taken_;
      after_cr_ = byte == '\r';
      break;
    }
  }
  return any ? line_read::line : line_read::end;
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

void line_reader::read_again(long unit) {
  pending_unit_ = unit;
  has_pending_unit_ = true;
}

char32_t line_reader::code_point_of(long unit) {
  if (unit >= 0xd800 && unit < 0xdc00) {
    const long low = next_unit();
    if (low >= 0xdc00 && low < 0xe000) {
      return static_cast<char32_t>(0x10000 + (unit - 0xd800) * 1024 + (low - 0xdc00));
    }
    read_again(low);  // a high surrogate alone: what follows is read again
    return 0xfffd;
  }
  return unit >= 0xdc00 && unit < 0xe000 ? 0xfffd : static_cast<char32_t>(unit);
}

line_read line_reader::next_utf16(std::string& text) {
  if (after_cr_) {
    after_cr_ = false;
    const long unit = next_unit();
    if (unit != '\n') {
      read_again(unit);
    }
  }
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
    if (unit == '\n' || unit == '\r') {
      after_cr_ = unit == '\r';
      break;
    }
    append_utf8(text, code_point_of(unit));
    if (text.size() > max_line_length) {
      return line_read::too_long;
    }
  }
  return line_read::line;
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

std::string quoted(std::string_view found) {
  return text::quoted_in_utf8(found, append_gb18030_as_utf8);
}

const char* refusal_of(line_read got) {
  switch (got) {
    case line_read::workbook:
      return texts::utf8::workbook_refusal;
    case line_read::word_document:
      return texts::utf8::word_document_refusal;
    case line_read::office_file:
      return texts::utf8::office_file_refusal;
    case line_read::pdf:
      return texts::utf8::pdf_refusal;
    case line_read::image:
      return texts::utf8::image_refusal;
    case line_read::binary:
      return texts::utf8::binary_refusal;
    default:
      return nullptr;
  }
}

}  // namespace oildrop::report
