// SPDX-License-Identifier: MIT
// Rows of the report made up for the suites of its analysis and writers.

#ifndef OILDROP_TEST_REPORT_ROWS_HPP
#define OILDROP_TEST_REPORT_ROWS_HPP

#include <cstddef>
#include <cstdint>

#include "rows.hpp"

namespace oildrop::test {

// A row as compute_charge would give it for a charge and a count, on the
// line `line`, with no voltage or time of its own.
inline report::row counted_row(std::size_t line, double charge, std::int32_t number) {
  return {{line, 0.0, 0.0}, {charge, number, charge / static_cast<double>(number)}};
}

}  // namespace oildrop::test

#endif  // OILDROP_TEST_REPORT_ROWS_HPP
