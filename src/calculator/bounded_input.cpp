// SPDX-License-Identifier: MIT
#include "bounded_input.hpp"

#include <ios>

namespace oildrop {

namespace {

// White space as the "C" locale's ctype<char> has it, independent of any
// locale the program might be given.
bool is_c_locale_space(int byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
         byte == '\r';
}

}  // namespace

int bounded_input::next_byte() {
  const int byte = std::getc(source_);
  if (byte == EOF && std::ferror(source_) != 0) {
    throw std::ios_base::failure("read error on the input");
  }
  return byte;
}

bounded_input::int_type bounded_input::underflow() {
  int byte = next_byte();
  if (skipping_) {
    while (byte != EOF && !is_c_locale_space(byte)) {
      byte = next_byte();
    }
    // Only now: should the skip fail to read, the next read skips on.
    skipping_ = false;
  }
  std::size_t length = 0;
  while (byte != EOF && !is_c_locale_space(byte)) {
    if (length == max_entry_length) {
      // Unreadable whatever follows. The rest waits until someone reads on,
      // since an entry that never ends would never let this read return.
      entry_[0] = '\0';
      skipping_ = true;
      setg(entry_.data(), entry_.data(), entry_.data() + 1);
      return traits_type::to_int_type(entry_[0]);
    }
    entry_[length++] = static_cast<char>(byte);
    byte = next_byte();
  }
  if (byte != EOF) {
    entry_[length++] = static_cast<char>(byte);
  }
  if (length == 0) {
    return traits_type::eof();
  }
  setg(entry_.data(), entry_.data(), entry_.data() + length);
  return traits_type::to_int_type(entry_[0]);
}

}  // namespace oildrop
