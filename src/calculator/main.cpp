// SPDX-License-Identifier: MIT
// The calculator: the dialogue on the console.
#include <cstdio>
#include <iostream>

#include "bounded_input.hpp"
#include "console.hpp"
#include "dialogue.hpp"
#include "encoding.hpp"

// Prepares standard output for the texts' code page, then runs the dialogue and returns how it
// ended as the exit status.
int main() {
  oildrop::use_console_for_standard_output(oildrop::texts::code_page);
  oildrop::bounded_input standard_input(stdin);
  // The stream does not own its buffer, so the buffer must outlive it.
  std::istream input(&standard_input);
  const oildrop::input_kind kind = oildrop::standard_input_is_terminal()
                                       ? oildrop::input_kind::typed
                                       : oildrop::input_kind::data;
  return static_cast<int>(oildrop::run_dialogue(input, std::cout, kind));
}
