// SPDX-License-Identifier: MIT
#include "apparatus.hpp"

#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>

#include "charconv.hpp"

namespace oildrop::report {

std::optional<double> read_constant(std::string_view text) {
  const char* start = text.data();
  const char* const end = text.data() + text.size();
  // from_chars takes no '+', so one is passed over where a number follows
  // it, and only then: "+-2", "++2" and "+inf" stay refused.
  if (end - start > 1 && *start == '+' &&
      (start[1] == '.' || (start[1] >= '0' && start[1] <= '9'))) {
    ++start;
  }
  double value = 0.0;
  const auto [stop, error] = oildrop::charconv::from_chars(start, end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value) || value <= 0.0) {
    return std::nullopt;
  }
  return value;
}

}  // namespace oildrop::report
