// SPDX-License-Identifier: MIT
// The captions that a session's header may give its columns, in English and
// in Chinese (simplified and traditional, UTF-8 and GBK), and the role each
// names, so that every column is taken by what its caption says, whatever
// their order, and a caption that names nothing known is found.

#ifndef OILDROP_REPORT_COLUMN_NAMES_HPP
#define OILDROP_REPORT_COLUMN_NAMES_HPP

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace oildrop::report {

// What a column holds:
// - drop: the drop's label, any text (consecutive rows with one label are
//   one drop);
// - trial: the number of a timing, read past;
// - voltage: the balancing voltage (several such columns are averaged);
// - time: a fall time (several such columns are a drop's timings);
// - mean_time: the student's own mean of the timings, checked against them;
// - charge, count, per_count: the student's own charge, count of elementary
//   charges and charge per count, kept for the check of the results;
// - notes: text, read past;
// - ignored: nothing to read (`-` in --columns; no caption names it).
enum class column {
  drop,
  trial,
  voltage,
  time,
  mean_time,
  charge,
  count,
  per_count,
  notes,
  ignored
};

struct column_word {
  column meaning;
  std::string_view utf8;  // ASCII in lower case
};

// The one vocabulary of captions. A caption names a role when, normalised
// (normalised_caption), it is a run of these words whose roles agree: a
// drop word beside another role gives way to it ("油滴电荷q"), and a mean
// word with time words makes a mean time ("平均时间", "t/s(平均)"). The
// manual pages and the READMEs show it under Input. Every character beyond
// ASCII is in the GBK table of encoding.hpp, so that a GBK header matches.
inline constexpr std::array<column_word, 46> column_words = {{
    {column::drop, "序号"},
    {column::drop, "编号"},
    {column::drop, "油滴"},
    {column::drop, "no."},
    {column::drop, "no"},
    {column::drop, "drop"},
    {column::drop, "#"},
    {column::trial, "次数"},
    {column::trial, "trial"},
    {column::voltage, "平衡电压"},
    {column::voltage, "电压"},
    {column::voltage, "u"},
    {column::voltage, "v"},
    {column::voltage, "voltage"},
    {column::voltage, "balancing voltage"},
    {column::time, "下落时间"},
    {column::time, "下降时间"},
    {column::time, "时间"},
    {column::time, "t"},
    {column::time, "tg"},
    {column::time, "t_g"},
    {column::time, "fall time"},
    {column::time, "time"},
    {column::mean_time, "平均"},
    {column::mean_time, "平均值"},
    {column::mean_time, "t\xcc\x84"},  // t with a macron, t̄
    {column::mean_time, "mean"},
    {column::mean_time, "average"},
    {column::mean_time, "avg"},
    {column::charge, "电荷"},
    {column::charge, "电荷量"},
    {column::charge, "电量"},
    {column::charge, "q"},
    {column::charge, "charge"},
    {column::charge, "electric_charge"},
    {column::count, "电子数"},
    {column::count, "n"},
    {column::count, "number"},
    {column::per_count, "电荷值"},
    {column::per_count, "e"},
    {column::per_count, "electron"},
    {column::notes, "备注"},
    {column::notes, "note"},
    {column::notes, "notes"},
    {column::notes, "remark"},
    {column::notes, "remarks"},
}};

// The words of a row that is not a drop but a summary of the rows above
// it: means, totals, results. Matched as captions are.
inline constexpr std::array<std::string_view, 11> summary_row_words = {
    "平均", "平均值", "合计", "总计", "结果", "mean", "average", "avg", "total", "sum", "result"};

// `caption` normalised for matching, in UTF-8: read as UTF-8 where it is
// valid UTF-8, else as GBK (a pair the GBK table lacks as U+FFFD);
// traditional characters of the vocabulary as their simplified forms;
// ASCII letters in lower case; a unit dropped where it follows '/', stands
// in "()" or "[]", or is a unit word (V, s, C, kV, mV, ms) after a space,
// but a mean word there kept ("t/s(平均)" is "t平均"); white space dropped;
// a timing's number at the end dropped ("t1", "时间 2", "t_3").
[[nodiscard]] std::string normalised_caption(std::string_view caption);

// What the header field `caption` names, with the unit it gives for the
// student's charges: `coulombs` is what one unit written is in coulombs
// (1 for C, 1e-19 for 10^-19 C, ×10⁻¹⁹C and the like), 1 where no unit is
// given or the role is not a charge.
struct caption_meaning {
  std::optional<column> role;  // none for a caption that names nothing known
  double coulombs = 1.0;
};
[[nodiscard]] caption_meaning read_caption(std::string_view caption);

// read_caption(caption).role, for a caption alone.
[[nodiscard]] std::optional<column> column_named(std::string_view caption);

// Whether `field` (a row's first cell or its label) is a word of
// summary_row_words, normalised as a caption is.
[[nodiscard]] bool is_summary_row_word(std::string_view field);

// Each role with its words, for a message that lists them: in UTF-8, as
// every message on standard error is, whatever the texts' encoding.
[[nodiscard]] std::string roles_text();

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_COLUMN_NAMES_HPP
