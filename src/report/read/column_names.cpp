// SPDX-License-Identifier: MIT
#include "column_names.hpp"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "charconv.hpp"
#include "encoding.hpp"
#include "utf8.hpp"

namespace oildrop::report {

namespace {

// Every vocabulary word's characters beyond ASCII are in the GBK table, so
// that a GBK caption reads as its UTF-8 does; the macron of t̄ has no GBK
// form, and a GBK file cannot hold it.
constexpr bool vocabulary_in_gbk_table() {
  for (const column_word& word : column_words) {
    for (std::size_t at = 0; at < word.utf8.size();) {
      const auto first = static_cast<unsigned char>(word.utf8[at]);
      if (first < 0x80U) {
        ++at;
        continue;
      }
      const std::size_t length = first < 0xe0U ? 2 : first < 0xf0U ? 3 : 4;
      char32_t code = first & (0x7fU >> length);
      for (std::size_t next = 1; next < length; ++next) {
        code = (code << 6U) | (static_cast<unsigned char>(word.utf8[at + next]) & 0x3fU);
      }
      if (code != U'\u0304') {
        (void)texts::encoding::gbk_of(code);
      }
      at += length;
    }
  }
  return true;
}
static_assert(vocabulary_in_gbk_table(), "a vocabulary word has a character not in GBK's table");

// The traditional forms of the vocabulary's characters, each with its
// simplified form.
constexpr std::pair<char32_t, char32_t> simplified_forms[] = {
    {U'個', U'个'}, {U'備', U'备'}, {U'壓', U'压'}, {U'數', U'数'}, {U'時', U'时'},
    {U'總', U'总'}, {U'編', U'编'}, {U'結', U'结'}, {U'號', U'号'}, {U'計', U'计'},
    {U'註', U'注'}, {U'間', U'间'}, {U'電', U'电'},
};

// The character of the GBK table whose pair is `lead` `trail`, or U+FFFD.
char32_t from_gbk(char lead, char trail) {
  const auto* const found =
      std::find_if(std::begin(texts::gbk_characters), std::end(texts::gbk_characters),
                   [lead, trail](const texts::gbk_character& character) {
                     return character.gbk[0] == lead && character.gbk[1] == trail;
                   });
  return found != std::end(texts::gbk_characters) ? found->code_point : U'\ufffd';
}

// `caption`'s characters: as UTF-8 where it is valid UTF-8, else as GBK.
std::u32string characters_of(std::string_view caption) {
  std::u32string out;
  for (std::size_t at = 0; at < caption.size();) {
    const text::utf8_character character = text::decode_utf8(caption, at);
    if (character.length == 0) {
      out.clear();
      for (std::size_t gbk = 0; gbk < caption.size();) {
        const auto byte = static_cast<unsigned char>(caption[gbk]);
        if (text::gbk_length(caption, gbk) == 2) {
          out += from_gbk(caption[gbk], caption[gbk + 1]);
          gbk += 2;
        } else {
          out += byte < 0x80U ? static_cast<char32_t>(byte) : U'\ufffd';
          ++gbk;
        }
      }
      return out;
    }
    out += character.code;
    at += character.length;
  }
  return out;
}

// Quotes in a caption ("voltage \"U\"") are no part of its words.
bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'"'; }

std::u32string without_blanks(std::u32string text) {
  text.erase(std::remove_if(text.begin(), text.end(), is_blank), text.end());
  return text;
}

std::string to_utf8(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    text::append_utf8(out, c);
  }
  return out;
}

// The length of `word` at `at` of `name`, the spaces of `word` passed
// over (a normalised caption has none), or 0 where it is not there.
std::size_t word_at(std::string_view name, std::size_t at, std::string_view word) {
  const std::size_t start = at;
  for (const char c : word) {
    if (c == ' ') {
      continue;
    }
    if (at == name.size() || name[at] != c) {
      return 0;
    }
    ++at;
  }
  return at - start;
}

// A caption split into its name, in UTF-8, and its units.
struct caption_parts {
  std::string name;
  std::vector<std::u32string> units;
};

// `text` with the traditional characters of the vocabulary as simplified
// ones and ASCII letters in lower case.
void fold(std::u32string& text) {
  for (char32_t& c : text) {
    const auto* const traditional =
        std::find_if(std::begin(simplified_forms), std::end(simplified_forms),
                     [c](const std::pair<char32_t, char32_t>& form) { return form.first == c; });
    if (traditional != std::end(simplified_forms)) {
      c = traditional->second;
    } else if (c >= U'A' && c <= U'Z') {
      c = c - U'A' + U'a';
    }
  }
}

// Moves the units of `text` (after '/', in "()" or "[]") into `units`,
// and returns the rest.
std::u32string without_units(const std::u32string& text, std::vector<std::u32string>& units) {
  std::u32string name;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = text[at];
    if (c == U'/') {
      const std::size_t end = std::min(text.find_first_of(U"([", at + 1), text.size());
      units.push_back(text.substr(at + 1, end - at - 1));
      at = end;
    } else if (c == U'(' || c == U'[') {
      const std::size_t end = std::min(text.find(c == U'(' ? U')' : U']', at + 1), text.size());
      units.push_back(text.substr(at + 1, end - at - 1));
      at = std::min(end + 1, text.size());
    } else {
      name += c;
      ++at;
    }
  }
  return name;
}

// Moves a unit word after the last space of `name` ("time s", "U V") into
// `units`.
void drop_unit_word(std::u32string& name, std::vector<std::u32string>& units) {
  while (!name.empty() && is_blank(name.back())) {
    name.pop_back();
  }
  const std::size_t blank = name.find_last_of(U" \t");
  if (blank == std::u32string::npos) {
    return;
  }
  const std::u32string last = name.substr(blank + 1);
  constexpr std::u32string_view unit_words[] = {U"v", U"s", U"c", U"kv", U"mv", U"ms"};
  if (std::find(std::begin(unit_words), std::end(unit_words), last) != std::end(unit_words)) {
    units.push_back(last);
    name.erase(blank);
  }
}

// `name` without a timing's number at its end ("t1", "t_3").
void drop_number(std::u32string& name) {
  while (!name.empty() && name.back() >= U'0' && name.back() <= U'9') {
    name.pop_back();
  }
  if (name.size() > 1 && name.back() == U'_') {
    name.pop_back();
  }
}

// The first mean word among `units`, or nothing.
std::string_view mean_word_in(const std::vector<std::u32string>& units) {
  for (const std::u32string& unit : units) {
    const std::string text = to_utf8(without_blanks(unit));
    for (const column_word& word : column_words) {
      if (word.meaning == column::mean_time && text.find(word.utf8) != std::string::npos) {
        return word.utf8;
      }
    }
  }
  return {};
}

caption_parts split_caption(std::string_view caption) {
  std::u32string text = characters_of(caption);
  fold(text);
  caption_parts parts;
  std::u32string name = without_units(text, parts.units);
  drop_unit_word(name, parts.units);
  name = without_blanks(name);
  drop_number(name);
  parts.name = to_utf8(name);
  // A mean word among the units still says what the column is.
  parts.name += mean_word_in(parts.units);
  return parts;
}

constexpr unsigned bit(column role) { return 1U << static_cast<unsigned>(role); }

// The role that the words of `name` agree on, found by taking the longest
// word of the vocabulary at each place; none where a place holds no word or
// the words disagree.
std::optional<column> role_of(std::string_view name) {
  unsigned roles = 0;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t longest = 0;
    column meaning = column::ignored;
    for (const column_word& word : column_words) {
      const std::size_t length = word_at(name, at, word.utf8);
      if (length > longest) {
        longest = length;
        meaning = word.meaning;
      }
    }
    if (longest == 0) {
      return std::nullopt;
    }
    roles |= bit(meaning);
    at += longest;
  }
  if (roles == 0) {
    return std::nullopt;
  }
  if ((roles & bit(column::mean_time)) != 0) {
    roles &= ~(bit(column::time) | bit(column::drop));
  } else if (roles != bit(column::drop)) {
    roles &= ~bit(column::drop);
  }
  for (unsigned role = 0; role <= static_cast<unsigned>(column::ignored); ++role) {
    if (roles == (1U << role)) {
      return static_cast<column>(role);
    }
  }
  return std::nullopt;
}

// What one unit of `unit` is in coulombs: C, 10^-19 C, ×10⁻¹⁹C, 1e-19 C and
// the like; 1 for a unit not of that form.
double coulombs_of(const std::u32string& unit) {
  std::string ascii;
  constexpr char32_t superscripts[] = U"⁰¹²³⁴⁵⁶⁷⁸⁹";
  for (const char32_t c : unit) {
    const char32_t* const digit = std::char_traits<char32_t>::find(superscripts, 10, c);
    if (digit != nullptr) {
      ascii += static_cast<char>('0' + (digit - superscripts));
    } else if (c == U'⁻' || c == U'\u2212') {
      ascii += '-';
    } else if (c < 0x80 && std::string_view("0123456789-ec").find(static_cast<char>(c)) !=
                               std::string_view::npos) {
      ascii += static_cast<char>(c);  // the rest (×, x, ^, brackets, spaces) says nothing
    }
  }
  if (!ascii.empty() && ascii.back() == 'c') {
    ascii.pop_back();
  }
  std::string_view exponent = ascii;
  constexpr std::string_view bases[] = {"10", "1e", "e"};
  const auto* const base = std::find_if(
      std::begin(bases), std::end(bases),
      [exponent](std::string_view each) { return exponent.substr(0, each.size()) == each; });
  if (base != std::end(bases)) {
    exponent.remove_prefix(base->size());
  }
  if (exponent.size() < 2 || exponent.front() != '-' || exponent.size() == ascii.size()) {
    return 1.0;
  }
  const std::string power = "1e" + std::string(exponent);
  double value = 1.0;
  const auto [stop, error] = charconv::from_chars(power.data(), power.data() + power.size(), value);
  return error == std::errc() && stop == power.data() + power.size() ? value : 1.0;
}

}  // namespace

std::string normalised_caption(std::string_view caption) { return split_caption(caption).name; }

caption_meaning read_caption(std::string_view caption) {
  const caption_parts parts = split_caption(caption);
  caption_meaning meaning{role_of(parts.name)};
  if ((meaning.role == column::charge || meaning.role == column::per_count) &&
      !parts.units.empty()) {
    std::u32string units;
    for (const std::u32string& unit : parts.units) {
      units += unit;
    }
    meaning.coulombs = coulombs_of(units);
  }
  return meaning;
}

std::optional<column> column_named(std::string_view caption) { return read_caption(caption).role; }

bool is_summary_row_word(std::string_view field) {
  const std::string name = split_caption(field).name;
  return std::any_of(summary_row_words.begin(), summary_row_words.end(),
                     [&name](std::string_view word) { return word == name; });
}

std::string roles_text() {
  constexpr std::array<std::string_view, 9> names = {
      "drop",   "trial", "voltage",          "time", "mean time",
      "charge", "count", "charge per count", "notes"};
  std::string out;
  for (std::size_t role = 0; role < names.size(); ++role) {
    out += role == 0 ? "" : "; ";
    out += names[role];
    const char* between = ": ";
    for (const column_word& word : column_words) {
      if (static_cast<std::size_t>(word.meaning) == role) {
        out += between;
        out += word.utf8;
        between = ", ";
      }
    }
  }
  return out;
}

}  // namespace oildrop::report
