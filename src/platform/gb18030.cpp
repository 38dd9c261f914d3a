// SPDX-License-Identifier: MIT
#include "gb18030.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <iconv.h>
#endif

namespace oildrop {

namespace {

// One character of GB18030 is at most four bytes, and at most four of
// UTF-8, or two units of UTF-16.
constexpr std::size_t longest_character = 4;

}  // namespace

#if defined(_WIN32)

namespace {

constexpr unsigned gb18030_code_page = 54936;
constexpr unsigned gbk_code_page = 936;

}  // namespace

bool converts_four_bytes() { return IsValidCodePage(gb18030_code_page) != 0; }

bool append_gb18030_as_utf8(std::string_view character, std::string& out) {
  if (character.empty() || character.size() > longest_character) {
    return false;
  }
  // Without GB18030's code page (Wine has none) GBK's still reads its pairs.
  const unsigned code_page = converts_four_bytes() ? gb18030_code_page : gbk_code_page;
  std::array<wchar_t, 2> wide{};
  const int units = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, character.data(),
                                        static_cast<int>(character.size()), wide.data(),
                                        static_cast<int>(wide.size()));
  // One character: one unit, or a surrogate pair.
  const bool one = units == 1 || (units == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00);
  if (!one) {
    return false;
  }
  std::array<char, longest_character> utf8{};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), units, utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, nullptr);
  if (bytes <= 0) {
    return false;
  }
  out.append(utf8.data(), static_cast<std::size_t>(bytes));
  return true;
}

#elif defined(__EMSCRIPTEN__)

bool converts_four_bytes() { return true; }

namespace {

// The browser's decoder, as the C library's iconv would put its tables
// for every encoding it knows into the page. The UTF-8 of the `size` bytes
// of GB18030 at `from`, into `to`: its length, or -1 where the bytes are
// not GB18030 or it takes more than `room` bytes.
// NOLINTNEXTLINE: Emscripten's macro defines a function in JavaScript
EM_JS(int, gb18030_to_utf8, (const char* from, int size, char* to, int room), {
  try {
    const text =
        new TextDecoder("gb18030", {fatal : true}).decode(HEAPU8.subarray(from, from + size));
    const bytes = new TextEncoder().encode(text);
    if (bytes.length > room) {
      return -1;
    }
    HEAPU8.set(bytes, to);
    return bytes.length;
  } catch (error) {
    return -1;
  }
});

}  // namespace

bool append_gb18030_as_utf8(std::string_view character, std::string& out) {
  if (character.empty() || character.size() > longest_character) {
    return false;
  }
  std::array<char, longest_character * 2> utf8{};
  const int bytes = gb18030_to_utf8(character.data(), static_cast<int>(character.size()),
                                    utf8.data(), static_cast<int>(utf8.size()));
  if (bytes <= 0) {
    return false;
  }
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const int length = lead >= 0xF0U ? 4 : lead >= 0xE0U ? 3 : lead >= 0xC0U ? 2 : 1;
  if (bytes != length) {
    return false;
  }
  out.append(utf8.data(), static_cast<std::size_t>(bytes));
  return true;
}

#else

bool converts_four_bytes() { return true; }

bool append_gb18030_as_utf8(std::string_view character, std::string& out) {
  if (character.empty() || character.size() > longest_character) {
    return false;
  }
  const iconv_t converter = iconv_open("UTF-8", "GB18030");
  // Every C library that the tests run on has GB18030: what follows a
  // failed iconv_open is for one that has not.
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) {  // GCOVR_EXCL_BR_LINE: as above
    return false;                                    // GCOVR_EXCL_LINE: as above
  }
  std::array<char, longest_character> in_bytes{};
  character.copy(in_bytes.data(), character.size());
  std::array<char, longest_character * 2> utf8{};
  char* in = in_bytes.data();
  std::size_t in_left = character.size();
  char* at = utf8.data();
  std::size_t out_left = utf8.size();
  const bool converted =
      iconv(converter, &in, &in_left, &at, &out_left) != static_cast<std::size_t>(-1);
  (void)iconv_close(converter);
  // Whole (iconv took every byte, or it failed), into one character of
  // UTF-8.
  const auto bytes = static_cast<std::size_t>(at - utf8.data());
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead >= 0xF0U ? 4 : lead >= 0xE0U ? 3 : lead >= 0xC0U ? 2 : 1;
  if (!converted || bytes != length) {
    return false;
  }
  out.append(utf8.data(), bytes);
  return true;
}

#endif

}  // namespace oildrop
