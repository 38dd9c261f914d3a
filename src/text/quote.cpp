// SPDX-License-Identifier: MIT
#include "quote.hpp"

#include <cstddef>
#include <string>
#include <string_view>

#include "utf8.hpp"

namespace oildrop::text {

namespace {

// How much of a text a message quotes, in bytes of the input.
constexpr std::size_t quoted_length = 60;

// What a POSIX shell reads specially in a word, white space apart.
constexpr std::string_view shell_specials = "!\"#$&'()*;<=>?[\\]^`{|}~";

bool needs_quoting(std::string_view name) {
  if (name.empty()) {
    return true;
  }
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = printable_length(name.substr(at));
    if (length == 0 || name[at] == ' ' || shell_specials.find(name[at]) != std::string_view::npos) {
      return true;
    }
    at += length;
  }
  return false;
}

// Whether the GBK pair that starts at byte `at` of `text` may be written as
// it is. Its trail byte 0xC2 leads the C1 controls of UTF-8 (C2 80 to C2 9F),
// and the byte written after the pair is the text's next one or ASCII, so
// such a pair is kept only where the next byte is not 0x80 to 0x9F.
bool gbk_pair_shown(std::string_view text, std::size_t at) {
  if (gbk_length(text, at) != 2) {
    return false;
  }
  if (static_cast<unsigned char>(text[at + 1]) != 0xc2U || at + 2 == text.size()) {
    return true;
  }
  const auto next = static_cast<unsigned char>(text[at + 2]);
  return next < 0x80U || next > 0x9fU;
}

}  // namespace

std::string quoted(std::string_view text, text_encoding encoding) {
  constexpr char hex[] = "0123456789abcdef";
  std::string out = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const auto first = static_cast<unsigned char>(text[at]);
    const utf8_character character = decode_utf8(text, at);
    const bool control = character.length > 0 && is_control(character.code);
    std::size_t length = character.length;
    if (length == 0 && encoding == text_encoding::gbk) {
      length = gbk_pair_shown(text, at) ? 2 : 0;
    }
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

std::string escape_unprintable(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    const std::size_t length = printable_length(text);
    if (length > 0) {
      out += text.substr(0, length);
      text.remove_prefix(length);
      continue;
    }
    // The escapes of C, which the shell's $'...' reads too.
    const auto byte = static_cast<unsigned char>(text.front());
    constexpr std::string_view named = "abtnvfr";
    out += '\\';
    if (byte >= '\a' && byte <= '\r') {
      out += named[static_cast<std::size_t>(byte - '\a')];
    } else {
      out += static_cast<char>('0' + (byte >> 6U));
      out += static_cast<char>('0' + ((byte >> 3U) & 7U));
      out += static_cast<char>('0' + (byte & 7U));
    }
    text.remove_prefix(1);
  }
  return out;
}

std::string quote_always(std::string_view name) {
  if (name.empty()) {
    return "''";
  }
  std::string out;
  while (!name.empty()) {
    if (name.front() == '\'') {
      out += "\\'";
      name.remove_prefix(1);
      continue;
    }
    // A run of printable characters but the single quote, or of unprintable
    // bytes, each in quotes of its own kind.
    const bool printable = printable_length(name) > 0;
    std::size_t run = 0;
    while (run < name.size() && name[run] != '\'') {
      const std::size_t length = printable_length(name.substr(run));
      if ((length > 0) != printable) {
        break;
      }
      run += printable ? length : 1;
    }
    out += printable ? "'" : "$'";
    out += escape_unprintable(name.substr(0, run));
    out += '\'';
    name.remove_prefix(run);
  }
  return out;
}

std::string quote_if_needed(std::string_view name) {
  if (needs_quoting(name)) {
    return quote_always(name);
  }
  return std::string(name);
}

}  // namespace oildrop::text
