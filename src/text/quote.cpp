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

// Each byte of `bytes` as \xNN.
void append_escapes(std::string& out, std::string_view bytes) {
  constexpr char hex[] = "0123456789abcdef";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += hex[byte >> 4U];
    out += hex[byte & 0xfU];
  }
}

// A character shown as it is, a quote or a backslash after a backslash.
void append_shown(std::string& out, std::string_view character) {
  if (character[0] == '"' || character[0] == '\\') {
    out += '\\';
  }
  out += character;
}

// The closing quote, and "..." after it where the text was cut short.
void close_quote(std::string& out, bool cut_short) {
  out += '"';
  if (cut_short) {
    out += "...";
  }
}

}  // namespace

std::string quoted(std::string_view text) {
  std::string out = "\"";
  std::size_t at = 0;
  while (at < text.size()) {
    const utf8_character character = decode_utf8(text, at);
    const bool shown = character.length > 0 && !is_control(character.code);
    const std::size_t taken = shown ? character.length : 1;
    if (at + taken > quoted_length) {
      break;
    }
    if (shown) {
      append_shown(out, text.substr(at, taken));
    } else {
      append_escapes(out, text.substr(at, taken));
    }
    at += taken;
  }
  close_quote(out, at < text.size());
  return out;
}

std::string quoted_in_utf8(std::string_view text, const gb18030_conversion& to_utf8) {
  if (is_utf8(text)) {
    return quoted(text);
  }
  std::string out = "\"";
  std::string converted;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = gbk_length(text, at);
    if (at + length > quoted_length) {
      break;
    }
    const std::string_view character = text.substr(at, length);
    converted.clear();
    // A conversion may give a control character (GB18030 has U+0080 to
    // U+009F), which is escaped as a byte that does not convert is.
    if (length > 1 && to_utf8(character, converted) && !converted.empty() &&
        printable_length(converted) == converted.size()) {
      out += converted;
    } else if (length == 1 && static_cast<unsigned char>(character[0]) < 0x80U &&
               printable_length(character) == 1) {
      append_shown(out, character);
    } else {
      append_escapes(out, character);
    }
    at += length;
  }
  close_quote(out, at < text.size());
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
