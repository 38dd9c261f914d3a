// SPDX-License-Identifier: MIT
// The encoding of the programs' texts, and how they are made in it. Every
// text is written once, in UTF-8, in dialogue_texts.hpp or
// report_texts.hpp; a build for the Chinese Windows console the programs
// are made for (the default) writes GBK (code page 936), one for other
// terminals (OILDROP_TEXT_ENCODING=UTF-8) the UTF-8 itself. The GBK bytes
// are worked out at compile time from the table below, which holds every
// character the texts use: a text with a character that it lacks does not
// compile, so that no text can come out as bytes that mean something else.
//
// This is the one place that reads the build's choice: code elsewhere asks
// texts::in_utf8.

#ifndef OILDROP_ENCODING_HPP
#define OILDROP_ENCODING_HPP

#include <cstddef>
#include <iterator>

namespace oildrop::texts {

// Whether the texts are UTF-8 rather than GBK.
#if defined(OILDROP_UTF8_TEXTS)
inline constexpr bool in_utf8 = true;
#else
inline constexpr bool in_utf8 = false;
#endif

// The code page of the texts, as Windows numbers it.
inline constexpr unsigned code_page = in_utf8 ? 65001U : 936U;

// The texts are read as UTF-8 from their source and kept so in the program
// (-finput-charset and -fexec-charset, /utf-8 for MSVC): a compiler that
// took them in another character set would make every text wrong.
static_assert(sizeof("电") == 4 && "电"[0] == '\xe7' && "电"[1] == '\x94' && "电"[2] == '\xb5',
              "the sources must be compiled as UTF-8, into UTF-8 literals");

// A character of the texts beyond ASCII and its two bytes in GBK.
struct gbk_character {
  char32_t code_point;
  char gbk[3];
};

// Every character the texts use beyond ASCII, in the order of their code
// points.
inline constexpr gbk_character gbk_characters[] = {
    {U'±', "\xa1\xc0"},  {U'×', "\xa1\xc1"},  {U'、', "\xa1\xa2"}, {U'一', "\xd2\xbb"},
    {U'上', "\xc9\xcf"}, {U'下', "\xcf\xc2"}, {U'不', "\xb2\xbb"}, {U'与', "\xd3\xeb"},
    {U'个', "\xb8\xf6"}, {U'为', "\xce\xaa"}, {U'乘', "\xb3\xcb"}, {U'也', "\xd2\xb2"},
    {U'争', "\xd5\xf9"}, {U'二', "\xb6\xfe"}, {U'仅', "\xbd\xf6"}, {U'仍', "\xc8\xd4"},
    {U'仪', "\xd2\xc7"}, {U'位', "\xce\xbb"}, {U'個', "\x82\x80"}, {U'值', "\xd6\xb5"},
    {U'偏', "\xc6\xab"}, {U'備', "\x82\xe4"}, {U'元', "\xd4\xaa"}, {U'入', "\xc8\xeb"},
    {U'准', "\xd7\xbc"}, {U'出', "\xb3\xf6"}, {U'列', "\xc1\xd0"}, {U'判', "\xc5\xd0"},
    {U'加', "\xbc\xd3"}, {U'化', "\xbb\xaf"}, {U'半', "\xb0\xeb"}, {U'单', "\xb5\xa5"},
    {U'压', "\xd1\xb9"}, {U'原', "\xd4\xad"}, {U'去', "\xc8\xa5"}, {U'另', "\xc1\xed"},
    {U'只', "\xd6\xbb"}, {U'可', "\xbf\xc9"}, {U'号', "\xba\xc5"}, {U'合', "\xba\xcf"},
    {U'名', "\xc3\xfb"}, {U'器', "\xc6\xf7"}, {U'因', "\xd2\xf2"}, {U'在', "\xd4\xda"},
    {U'均', "\xbe\xf9"}, {U'壓', "\x89\xba"}, {U'备', "\xb1\xb8"}, {U'多', "\xb6\xe0"},
    {U'大', "\xb4\xf3"}, {U'太', "\xcc\xab"}, {U'头', "\xcd\xb7"}, {U'子', "\xd7\xd3"},
    {U'存', "\xb4\xe6"}, {U'定', "\xb6\xa8"}, {U'对', "\xb6\xd4"}, {U'小', "\xd0\xa1"},
    {U'少', "\xc9\xd9"}, {U'差', "\xb2\xee"}, {U'已', "\xd2\xd1"}, {U'常', "\xb3\xa3"},
    {U'平', "\xc6\xbd"}, {U'序', "\xd0\xf2"}, {U'总', "\xd7\xdc"}, {U'拟', "\xc4\xe2"},
    {U'按', "\xb0\xb4"}, {U'据', "\xbe\xdd"}, {U'排', "\xc5\xc5"}, {U'推', "\xcd\xc6"},
    {U'散', "\xc9\xa2"}, {U'数', "\xca\xfd"}, {U'數', "\x94\xb5"}, {U'无', "\xce\xde"},
    {U'时', "\xca\xb1"}, {U'是', "\xca\xc7"}, {U'時', "\x95\x72"}, {U'暂', "\xd4\xdd"},
    {U'更', "\xb8\xfc"}, {U'最', "\xd7\xee"}, {U'有', "\xd3\xd0"}, {U'未', "\xce\xb4"},
    {U'本', "\xb1\xbe"}, {U'权', "\xc8\xa8"}, {U'果', "\xb9\xfb"}, {U'标', "\xb1\xea"},
    {U'梳', "\xca\xe1"}, {U'概', "\xb8\xc5"}, {U'次', "\xb4\xce"}, {U'正', "\xd5\xfd"},
    {U'求', "\xc7\xf3"}, {U'汇', "\xbb\xe3"}, {U'没', "\xc3\xbb"}, {U'油', "\xd3\xcd"},
    {U'法', "\xb7\xa8"}, {U'注', "\xd7\xa2"}, {U'测', "\xb2\xe2"}, {U'滴', "\xb5\xce"},
    {U'率', "\xc2\xca"}, {U'由', "\xd3\xc9"}, {U'电', "\xb5\xe7"}, {U'疑', "\xd2\xc9"},
    {U'的', "\xb5\xc4"}, {U'相', "\xcf\xe0"}, {U'知', "\xd6\xaa"}, {U'确', "\xc8\xb7"},
    {U'离', "\xc0\xeb"}, {U'空', "\xbf\xd5"}, {U'竞', "\xbe\xba"}, {U'符', "\xb7\xfb"},
    {U'第', "\xb5\xda"}, {U'結', "\xbd\x59"}, {U'編', "\xbe\x8e"}, {U'總', "\xbf\x82"},
    {U'结', "\xbd\xe1"}, {U'给', "\xb8\xf8"}, {U'编', "\xb1\xe0"}, {U'缺', "\xc8\xb1"},
    {U'群', "\xc8\xba"}, {U'能', "\xc4\xdc"}, {U'至', "\xd6\xc1"}, {U'致', "\xd6\xc2"},
    {U'舍', "\xc9\xe1"}, {U'荐', "\xbc\xf6"}, {U'荷', "\xba\xc9"}, {U'落', "\xc2\xe4"},
    {U'號', "\xcc\x96"}, {U'行', "\xd0\xd0"}, {U'衡', "\xba\xe2"}, {U'表', "\xb1\xed"},
    {U'計', "\xd3\x8b"}, {U'註', "\xd4\x5d"}, {U'计', "\xbc\xc6"}, {U'证', "\xd6\xa4"},
    {U'误', "\xce\xf3"}, {U'负', "\xb8\xba"}, {U'足', "\xd7\xe3"}, {U'跳', "\xcc\xf8"},
    {U'身', "\xc9\xed"}, {U'过', "\xb9\xfd"}, {U'还', "\xbb\xb9"}, {U'量', "\xc1\xbf"},
    {U'間', "\xe9\x67"}, {U'间', "\xbc\xe4"}, {U'降', "\xbd\xb5"}, {U'限', "\xcf\xde"},
    {U'除', "\xb3\xfd"}, {U'電', "\xeb\x8a"}, {U'需', "\xd0\xe8"}, {U'非', "\xb7\xc7"},
    {U'题', "\xcc\xe2"}, {U'齿', "\xb3\xdd"},
};

namespace encoding {

// Never defined, and not constexpr: a text that comes to one of them fails
// to compile, with the function's name in the compiler's message.
void character_missing_from_gbk_characters();
void text_that_is_not_utf8();

constexpr bool is_gbk_pair(const char* gbk) {
  const auto lead = static_cast<unsigned char>(gbk[0]);
  const auto trail = static_cast<unsigned char>(gbk[1]);
  return lead >= 0x81U && lead <= 0xfeU && trail >= 0x40U && trail <= 0xfeU && trail != 0x7fU;
}

// gbk_of finds a character by the table's order, which also puts a
// character given twice beside itself.
constexpr bool gbk_characters_are_sound() {
  char32_t previous = 0x7f;
  for (const gbk_character& character : gbk_characters) {
    if (character.code_point <= previous || !is_gbk_pair(character.gbk)) {
      return false;
    }
    previous = character.code_point;
  }
  return true;
}
static_assert(gbk_characters_are_sound(),
              "gbk_characters: beyond ASCII, in ascending order, once each, with two GBK bytes");

struct decoded {
  char32_t code_point;
  std::size_t length;  // in bytes
};

// The character whose UTF-8 begins at `at`; a text's terminating NUL ends
// a character cut short.
constexpr decoded decode_utf8(const char* utf8, std::size_t at) {
  const auto first = static_cast<unsigned char>(utf8[at]);
  if (first < 0x80U) {
    return {first, 1};
  }
  std::size_t length = 0;
  if (first >= 0xc2U && first < 0xe0U) {
    length = 2;
  } else if (first >= 0xe0U && first < 0xf0U) {
    length = 3;
  } else if (first >= 0xf0U && first < 0xf5U) {
    length = 4;
  } else {
    text_that_is_not_utf8();
  }
  char32_t code_point = first & (0x7fU >> length);
  for (std::size_t next = 1; next < length; ++next) {
    const auto byte = static_cast<unsigned char>(utf8[at + next]);
    if ((byte & 0xc0U) != 0x80U) {
      text_that_is_not_utf8();
    }
    code_point = (code_point << 6U) | (byte & 0x3fU);
  }
  return {code_point, length};
}

// The table's entry for `code_point`, found by halving.
constexpr const gbk_character& gbk_of(char32_t code_point) {
  std::size_t low = 0;
  std::size_t high = std::size(gbk_characters);
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (gbk_characters[middle].code_point < code_point) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low < std::size(gbk_characters) && gbk_characters[low].code_point == code_point) {
    return gbk_characters[low];
  }
  character_missing_from_gbk_characters();
  return gbk_characters[0];
}

// How many bytes the GBK of `utf8` takes, with its terminating NUL.
template <std::size_t size>
constexpr std::size_t gbk_size(const char (&utf8)[size]) {
  std::size_t gbk = 1;
  for (std::size_t at = 0; at + 1 < size;) {
    const decoded character = decode_utf8(utf8, at);
    gbk += character.length == 1 ? 1 : 2;
    at += character.length;
  }
  return gbk;
}

template <std::size_t size>
struct bytes {
  char text[size];
};

template <std::size_t gbk_size, std::size_t utf8_size>
constexpr bytes<gbk_size> to_gbk(const char (&utf8)[utf8_size]) {
  bytes<gbk_size> gbk{};
  std::size_t out = 0;
  for (std::size_t at = 0; at + 1 < utf8_size;) {
    const decoded character = decode_utf8(utf8, at);
    if (character.length == 1) {
      gbk.text[out++] = utf8[at];
    } else {
      const gbk_character& pair = gbk_of(character.code_point);
      gbk.text[out++] = pair.gbk[0];
      gbk.text[out++] = pair.gbk[1];
    }
    at += character.length;
  }
  return gbk;
}

template <const auto& utf8>
inline constexpr bytes<gbk_size(utf8)> gbk_bytes = to_gbk<gbk_size(utf8)>(utf8);

}  // namespace encoding

// The text `utf8` in GBK, a char array like the literal it comes from.
template <const auto& utf8>
inline constexpr const auto& gbk = encoding::gbk_bytes<utf8>.text;

namespace encoding {

template <const auto& utf8, const auto& utf8_for_gbk>
constexpr const auto& chosen() {
  if constexpr (in_utf8) {
    return utf8;
  } else {
    return gbk<utf8_for_gbk>;
  }
}

}  // namespace encoding

// The text `utf8` in the encoding of the build; `utf8_for_gbk` is what a
// GBK build writes in its place, where the text has characters that GBK
// lacks.
template <const auto& utf8, const auto& utf8_for_gbk = utf8>
inline constexpr const auto& in_chosen_encoding = encoding::chosen<utf8, utf8_for_gbk>();

}  // namespace oildrop::texts

#endif  // OILDROP_ENCODING_HPP
