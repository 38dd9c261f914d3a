// SPDX-License-Identifier: MIT
// What the GoogleTest suites share: doubles compared to the bit, and tables
// of named cases.

#ifndef OILDROP_TEST_SUPPORT_HPP
#define OILDROP_TEST_SUPPORT_HPP

#include <gtest/gtest.h>

#include <ios>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "bits.hpp"

namespace oildrop::test {

// Passes when same_bits does; else says both values in hexadecimal.
inline testing::AssertionResult same_double(double expected, double actual) {
  if (same_bits(expected, actual)) {
    return testing::AssertionSuccess();
  }
  std::ostringstream message;
  message << std::hexfloat << "expected " << expected << ", got " << actual;
  return testing::AssertionFailure() << message.str();
}

// A table's case, a struct whose first member is `std::string name`, by
// its name: as GoogleTest names the test (the fourth argument of
// INSTANTIATE_TEST_SUITE_P)...
template <typename Case>
std::string case_name(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

// ...and as its messages show the parameter. A suite in an anonymous
// namespace takes it in with `using oildrop::test::operator<<;`.
template <typename Case, typename = decltype(std::declval<const Case&>().name)>
std::ostream& operator<<(std::ostream& out, const Case& named) {
  return out << named.name;
}

}  // namespace oildrop::test

#endif  // OILDROP_TEST_SUPPORT_HPP
