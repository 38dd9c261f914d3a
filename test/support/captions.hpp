// SPDX-License-Identifier: MIT
// The dialogue's five texts as strings, for the tests and the fuzzers that
// spell out what it writes.

#ifndef OILDROP_TEST_CAPTIONS_HPP
#define OILDROP_TEST_CAPTIONS_HPP

#include <string>

#include "dialogue_texts.hpp"

namespace oildrop::test {

inline const std::string voltage_prompt = texts::voltage_prompt;
inline const std::string time_prompt = texts::time_prompt;
inline const std::string charge_label = texts::electric_charge_label;
inline const std::string number_label = texts::number_label;
inline const std::string electron_label = texts::electron_label;

}  // namespace oildrop::test

#endif  // OILDROP_TEST_CAPTIONS_HPP
