// SPDX-License-Identifier: MIT
// The column names that a session's header may use, in English and in
// Chinese (UTF-8 and GBK), so that a spreadsheet's columns are taken by
// name whatever their order.

#ifndef OILDROP_REPORT_COLUMN_NAMES_HPP
#define OILDROP_REPORT_COLUMN_NAMES_HPP

#include <array>
#include <optional>
#include <string_view>

namespace oildrop::report {

// What a column holds: the balancing voltage, a fall time (a session may
// have several time columns, one per timing), the drop's number, or the
// trial's number (which the reader does not use).
enum class column { voltage, time, drop, trial };

struct column_name {
  column meaning;
  std::string_view utf8;  // ASCII names in lower case
  std::string_view gbk;   // the same in GBK, empty for an ASCII name
};

// The one list of names; the man page shows it under Input.
inline constexpr std::array<column_name, 15> column_names = {{
    {column::voltage, "voltage", ""},
    {column::voltage, "u", ""},
    {column::voltage, "\xe7\x94\xb5\xe5\x8e\x8b", "\xb5\xe7\xd1\xb9"},  // 电压
    {column::voltage, "\xe5\xb9\xb3\xe8\xa1\xa1\xe7\x94\xb5\xe5\x8e\x8b",
     "\xc6\xbd\xba\xe2\xb5\xe7\xd1\xb9"},  // 平衡电压
    {column::time, "time", ""},
    {column::time, "t", ""},
    {column::time, "\xe6\x97\xb6\xe9\x97\xb4", "\xca\xb1\xbc\xe4"},  // 时间
    {column::time, "\xe4\xb8\x8b\xe8\x90\xbd\xe6\x97\xb6\xe9\x97\xb4",
     "\xcf\xc2\xc2\xe4\xca\xb1\xbc\xe4"},  // 下落时间
    {column::drop, "drop", ""},
    {column::drop, "no.", ""},
    {column::drop, "\xe5\xba\x8f\xe5\x8f\xb7", "\xd0\xf2\xba\xc5"},  // 序号
    {column::drop, "\xe7\xbc\x96\xe5\x8f\xb7", "\xb1\xe0\xba\xc5"},  // 编号
    {column::drop, "\xe6\xb2\xb9\xe6\xbb\xb4", "\xd3\xcd\xb5\xce"},  // 油滴
    {column::trial, "trial", ""},
    {column::trial, "\xe6\xac\xa1\xe6\x95\xb0", "\xb4\xce\xca\xfd"},  // 次数
}};

// What the header field `title` (full-width forms already read as ASCII)
// names: its name is the text before any unit ("U/V", "voltage (V)",
// "电压[V]"), without white space around it or a timing's number after it
// ("t1", "time 2"), compared with ASCII letters in any case. Empty for a
// name not in the list.
[[nodiscard]] std::optional<column> column_named(std::string_view title);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_COLUMN_NAMES_HPP
