// SPDX-License-Identifier: MIT
#include "console.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iostream>
#include <memory>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>

#if defined(_WIN32)
// clang-format off
#include <windows.h>  // before the other Windows headers, which need its macros
#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>

#include "utf8.hpp"
#else
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>  // and POSIX's newlocale
#include <cstring>
#endif

namespace oildrop {

namespace {

// A stream buffer that collects what is written and hands it to
// `write_text` in pieces that end on a character boundary, so that no
// character is split between two conversions. `Converter` provides
// `std::size_t whole_characters(const char*, std::size_t)`,
// `bool write_text(const char*, std::size_t)` and `bool flush()`, each
// false when the output failed.
template <typename Converter>
class converting_output : public std::streambuf {
 public:
  explicit converting_output(Converter converter) : converter_(std::move(converter)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

 protected:
  int_type overflow(int_type c) override {
    if (!write(converter_.whole_characters(pbase(), used()))) {
      return traits_type::eof();
    }
    // Only a derived class could ask to make room alone; the streams pass
    // a character.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {  // GCOVR_EXCL_BR_LINE
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override {
    return write(converter_.whole_characters(pbase(), used())) && converter_.flush() ? 0 : -1;
  }

 private:
  [[nodiscard]] std::size_t used() const { return static_cast<std::size_t>(pptr() - pbase()); }

  // Writes the first `size` buffered bytes, keeping the rest (at most the
  // start of one character) at the front of the buffer.
  bool write(std::size_t size) {
    const bool written = size == 0 || converter_.write_text(pbase(), size);
    const std::size_t rest = used() - size;
    std::char_traits<char>::move(pbase(), pbase() + size, rest);
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    pbump(static_cast<int>(rest));
    return written;
  }

  Converter converter_;
  std::array<char, 4096> buffer_{};
};

}  // namespace

#if defined(_WIN32)

namespace {

// Text in a code page, written to a console as UTF-16.
class wide_console {
 public:
  wide_console(HANDLE console, unsigned code_page) : console_(console), code_page_(code_page) {}

  // The length of the longest prefix of `bytes` that ends on a character
  // boundary.
  [[nodiscard]] std::size_t whole_characters(const char* bytes, std::size_t size) const {
    if (code_page_ == CP_UTF8) {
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
          IsDBCSLeadByteEx(code_page_, static_cast<BYTE>(bytes[at])) != 0 ? 2 : 1;
      if (at + length > size) {
        break;
      }
      at += length;
    }
    return at;
  }

  bool write_text(const char* bytes, std::size_t size) {
    const int length = static_cast<int>(size);
    const int wide_size = MultiByteToWideChar(code_page_, 0, bytes, length, nullptr, 0);
    wide_.resize(static_cast<std::size_t>(wide_size > 0 ? wide_size : 0));
    bool written = wide_size > 0 && MultiByteToWideChar(code_page_, 0, bytes, length, wide_.data(),
                                                        wide_size) == wide_size;
    const wchar_t* at = wide_.data();
    DWORD left = static_cast<DWORD>(wide_.size());
    while (written && left > 0) {
      DWORD done = 0;
      written = WriteConsoleW(console_, at, left, &done, nullptr) != 0 && done > 0 && done <= left;
      if (written) {
        at += done;
        left -= done;
      }
    }
    return written;
  }

  static bool flush() { return true; }

 private:
  HANDLE console_;
  unsigned code_page_;
  std::wstring wide_;
};

void use_console_for(std::ostream& stream, DWORD which, unsigned code_page) {
  const HANDLE console = GetStdHandle(which);
  DWORD mode = 0;
  if (GetConsoleMode(console, &mode) == 0 || GetConsoleOutputCP() == code_page) {
    return;
  }
  stream.flush();
  // Never destroyed: the standard streams are flushed once more as the
  // program ends, after every static object of main's time has gone.
  stream.rdbuf(new converting_output<wide_console>(wide_console(console, code_page)));
}

// Unpaired surrogates, which UTF-8 cannot carry, are written as the three
// bytes of their code unit, as WTF-8 does (text::append_utf8).
std::string wtf8_of(const wchar_t* wide) {
  std::string text;
  for (const wchar_t* at = wide; *at != L'\0'; ++at) {
    const auto unit = static_cast<unsigned>(*at);
    const auto next = static_cast<unsigned>(at[1]);
    if (unit >= 0xD800U && unit < 0xDC00U && next >= 0xDC00U && next < 0xE000U) {
      text::append_utf8(text, 0x10000U + ((unit - 0xD800U) << 10U) + (next - 0xDC00U));
      ++at;
    } else {
      text::append_utf8(text, unit);
    }
  }
  return text;
}

// The inverse of wtf8_of. A byte that does not start a sequence stands for
// itself, as in Latin-1; a name from the command line has none.
std::wstring wide_of(const std::string& text) {
  std::wstring wide;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0U ? 4 : lead >= 0xE0U ? 3 : lead >= 0xC0U ? 2 : 1;
    unsigned code_point = lead;
    if (length > 1 && at + length <= text.size()) {
      code_point = lead & (0x7FU >> length);
      for (std::size_t i = 1; i < length; ++i) {
        code_point = (code_point << 6U) | (static_cast<unsigned char>(text[at + i]) & 0x3FU);
      }
    }
    if (code_point >= 0x10000U) {
      wide += static_cast<wchar_t>(0xD800U + ((code_point - 0x10000U) >> 10U));
      wide += static_cast<wchar_t>(0xDC00U + ((code_point - 0x10000U) & 0x3FFU));
    } else {
      wide += static_cast<wchar_t>(code_point);
    }
    at += code_point == lead ? 1 : length;
  }
  return wide;
}

}  // namespace

bool standard_input_is_terminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void use_console_for_standard_output(unsigned code_page) {
  use_console_for(std::cout, STD_OUTPUT_HANDLE, code_page);
}

void use_console_for_standard_error(unsigned code_page) {
  use_console_for(std::cerr, STD_ERROR_HANDLE, code_page);
}

void use_binary_standard_input() { (void)_setmode(_fileno(stdin), _O_BINARY); }

void use_binary_standard_output() { (void)_setmode(_fileno(stdout), _O_BINARY); }

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** const wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return {argv + std::min(argc, 1), argv + argc};
  }
  std::vector<std::string> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i < count; ++i) {
    arguments.push_back(wtf8_of(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

std::filesystem::path path_of(const std::string& name) { return wide_of(name); }

#else

namespace {

struct iconv_closer {
  void operator()(iconv_t converter) const { (void)iconv_close(converter); }
};
using iconv_handle = std::unique_ptr<std::remove_pointer_t<iconv_t>, iconv_closer>;

// Text in a code page, written as UTF-8 to another stream buffer.
class utf8_terminal {
 public:
  utf8_terminal(iconv_handle converter, unsigned code_page, std::streambuf& terminal)
      : converter_(std::move(converter)), code_page_(code_page), terminal_(&terminal) {}

  // The length of the longest prefix of `bytes` that ends on a character
  // boundary: in GBK a byte from 0x81 on leads a character of two.
  [[nodiscard]] std::size_t whole_characters(const char* bytes, std::size_t size) const {
    if (code_page_ != gbk_code_page) {
      return size;
    }
    std::size_t at = 0;
    while (at < size) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      const std::size_t length = byte >= 0x81U && byte <= 0xFEU ? 2 : 1;
      if (at + length > size) {
        break;
      }
      at += length;
    }
    return at;
  }

  bool write_text(const char* bytes, std::size_t size) {
    if (!converter_) {
      return put(bytes, size);
    }
    // iconv's interface takes char*, though it never writes the input.
    char* in = const_cast<char*>(bytes);
    std::size_t in_left = size;
    bool written = true;
    while (written && in_left > 0) {
      std::array<char, 1024> out{};
      char* out_at = out.data();
      std::size_t out_left = out.size();
      const bool stopped = iconv(converter_.get(), &in, &in_left, &out_at, &out_left) ==
                           static_cast<std::size_t>(-1);
      written = put(out.data(), static_cast<std::size_t>(out_at - out.data()));
      if (stopped && errno == EILSEQ) {
        // Not text in the code page: the byte as it is.
        written = written && put(in, 1);
        ++in;
        --in_left;
      }
    }
    return written;
  }

  bool flush() { return terminal_->pubsync() == 0; }

 private:
  bool put(const char* bytes, std::size_t size) {
    return terminal_->sputn(bytes, static_cast<std::streamsize>(size)) ==
           static_cast<std::streamsize>(size);
  }

  iconv_handle converter_;
  unsigned code_page_;
  std::streambuf* terminal_;
};

// Whether the character set of the locale the environment names is UTF-8.
// The program's own locale stays "C".
bool environment_wants_utf8() {
  const locale_t environment = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (environment == static_cast<locale_t>(nullptr)) {
    return false;
  }
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, environment), "UTF-8") == 0;
  freelocale(environment);
  return utf8;
}

void use_terminal_for(std::ostream& stream, int descriptor, unsigned code_page) {
  if (code_page == utf8_code_page || isatty(descriptor) != 1 || !environment_wants_utf8()) {
    return;
  }
  stream.flush();
  // Never destroyed: the standard streams are flushed once more as the
  // program ends, after every static object of main's time has gone.
  stream.rdbuf(utf8_output(code_page, *stream.rdbuf()).release());
}

}  // namespace

std::unique_ptr<std::streambuf> utf8_output(unsigned code_page, std::streambuf& terminal) {
  const std::string name = "CP" + std::to_string(code_page);
  const iconv_t converter = iconv_open("UTF-8", name.c_str());
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure value
  const bool converts = converter != reinterpret_cast<iconv_t>(-1);
  return std::make_unique<converting_output<utf8_terminal> >(
      utf8_terminal(iconv_handle(converts ? converter : nullptr), code_page, terminal));
}

bool standard_input_is_terminal() { return isatty(STDIN_FILENO) == 1; }

void use_console_for_standard_output(unsigned code_page) {
  use_terminal_for(std::cout, STDOUT_FILENO, code_page);
}

void use_console_for_standard_error(unsigned code_page) {
  use_terminal_for(std::cerr, STDERR_FILENO, code_page);
}

void use_binary_standard_input() {}

void use_binary_standard_output() {}

std::vector<std::string> command_line_arguments(int argc, char** argv) {
  return {argv + std::min(argc, 1), argv + argc};
}

std::filesystem::path path_of(const std::string& name) { return name; }

#endif

}  // namespace oildrop
