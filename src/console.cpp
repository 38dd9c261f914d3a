// SPDX-License-Identifier: MIT
#include "console.hpp"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include "texts.hpp"
#else
#include <unistd.h>
#endif

namespace oildrop {

#if defined(_WIN32)

namespace {

// The length of the longest prefix of `bytes` (in the texts' code page) that
// ends on a character boundary, so that no character is split between two
// conversions.
std::size_t whole_characters(const char* bytes, std::size_t size) {
  if (texts::code_page == CP_UTF8) {
    // Back over the continuation bytes of the last character to its lead.
    std::size_t lead = size;
    while (lead > 0 && size - lead < 4 &&
           (static_cast<unsigned char>(bytes[lead - 1]) & 0xC0U) == 0x80U) {
      --lead;
    }
    if (lead == 0) {
      return size;
    }
    const auto first = static_cast<unsigned char>(bytes[lead - 1]);
    const std::size_t length = first >= 0xF0U ? 4 : first >= 0xE0U ? 3 : first >= 0xC0U ? 2 : 1;
    return lead - 1 + length > size ? lead - 1 : size;
  }
  // A double-byte code page: only a walk from the start tells lead bytes
  // from trail bytes.
  std::size_t at = 0;
  while (at < size) {
    const std::size_t length =
        IsDBCSLeadByteEx(texts::code_page, static_cast<BYTE>(bytes[at])) != 0 ? 2 : 1;
    if (at + length > size) {
      break;
    }
    at += length;
  }
  return at;
}

// std::cout's buffer on a console in another code page.
class wide_console_output : public std::streambuf {
 public:
  explicit wide_console_output(HANDLE console) : console_(console) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

 protected:
  int_type overflow(int_type c) override {
    if (!write(whole_characters(pbase(), used()))) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return write(used()) ? 0 : -1; }

 private:
  [[nodiscard]] std::size_t used() const { return static_cast<std::size_t>(pptr() - pbase()); }

  // Converts and writes the first `size` buffered bytes, keeping the rest
  // (at most the start of one character) at the front of the buffer.
  bool write(std::size_t size) {
    bool written = true;
    if (size > 0) {
      const int bytes = static_cast<int>(size);
      const int wide_size = MultiByteToWideChar(texts::code_page, 0, pbase(), bytes, nullptr, 0);
      wide_.resize(static_cast<std::size_t>(wide_size > 0 ? wide_size : 0));
      written = wide_size > 0 && MultiByteToWideChar(texts::code_page, 0, pbase(), bytes,
                                                     wide_.data(), wide_size) == wide_size;
      const wchar_t* at = wide_.data();
      DWORD left = static_cast<DWORD>(wide_.size());
      while (written && left > 0) {
        DWORD done = 0;
        written =
            WriteConsoleW(console_, at, left, &done, nullptr) != 0 && done > 0 && done <= left;
        if (written) {
          at += done;
          left -= done;
        }
      }
    }
    const std::size_t rest = used() - size;
    std::char_traits<char>::move(pbase(), pbase() + size, rest);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(rest));
    return written;
  }

  HANDLE console_;
  std::array<char, 4096> buffer_{};
  std::wstring wide_;
};

}  // namespace

bool standard_input_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void use_console_for_standard_output() {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (GetConsoleMode(output, &mode) == 0 || GetConsoleOutputCP() == texts::code_page) {
    return;
  }
  // Never destroyed: std::cout is flushed once more as the program ends,
  // after every static object of main's time has gone.
  static auto* const console = new wide_console_output(output);
  std::cout.rdbuf(console);
}

void use_binary_standard_input() { (void)_setmode(_fileno(stdin), _O_BINARY); }

void use_binary_standard_output() { (void)_setmode(_fileno(stdout), _O_BINARY); }

#else

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

void use_console_for_standard_output() {}

void use_binary_standard_input() {}

void use_binary_standard_output() {}

#endif

}  // namespace oildrop
