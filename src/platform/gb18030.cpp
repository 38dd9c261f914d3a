// SPDX-License-Identifier: MIT
#include "gb18030.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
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

bool append_gb18030_as_utf8(std::string_view character, std::string& out) {
  constexpr unsigned gb18030_code_page = 54936;
  if (character.empty() || character.size() > longest_character) {
    return false;
  }
  std::array<wchar_t, 2> wide{};
  const int units = MultiByteToWideChar(gb18030_code_page, MB_ERR_INVALID_CHARS, character.data(),
                                        static_cast<int>(character.size()), wide.data(),
                                        static_cast<int>(wide.size()));
  // One character: one unit, or a surrogate pair.
  const bool one = units == 1 || (units == 2 && wide[0] >= 0xD800 && wide[0] < 0xDC00);
  if (!one) {
    return false;
  }
  std::array<char, longest_character> utf8{};
  const int bytes =
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), units, utf8.data(),
                          static_cast<int>(utf8.size()), nullptr, nullptr);
  if (bytes <= 0) {
    return false;
  }
  out.append(utf8.data(), static_cast<std::size_t>(bytes));
  return true;
}

#else

bool append_gb18030_as_utf8(std::string_view character, std::string& out) {
  if (character.empty() || character.size() > longest_character) {
    return false;
  }
  const iconv_t converter = iconv_open("UTF-8", "GB18030");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    return false;  // GCOVR_EXCL_LINE: every C library the tests run on has GB18030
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
  // Whole: every byte taken, into a single character of UTF-8.
  const auto bytes = static_cast<std::size_t>(at - utf8.data());
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead >= 0xF0U ? 4 : lead >= 0xE0U ? 3 : lead >= 0xC0U ? 2 : 1;
  if (!converted || in_left != 0 || bytes != length) {
    return false;
  }
  out.append(utf8.data(), bytes);
  return true;
}

#endif

}  // namespace oildrop
