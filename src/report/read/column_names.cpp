// SPDX-License-Identifier: MIT
#include "column_names.hpp"

#include <algorithm>
#include <string>

namespace oildrop::report {

std::optional<column> column_named(std::string_view title) {
  std::string_view name = title.substr(0, title.find_first_of("/(["));
  const auto trim = [&name](std::string_view characters) {
    while (!name.empty() && characters.find(name.back()) != std::string_view::npos) {
      name.remove_suffix(1);
    }
  };
  trim(" \t");
  trim("0123456789");
  trim(" \t");
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
    name.remove_prefix(1);
  }
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  const auto* const known =
      std::find_if(column_names.begin(), column_names.end(), [&lower](const column_name& each) {
        return lower == each.utf8 || (!each.gbk.empty() && lower == each.gbk);
      });
  if (known == column_names.end()) {
    return std::nullopt;
  }
  return known->meaning;
}

}  // namespace oildrop::report
