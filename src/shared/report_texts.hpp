// SPDX-License-Identifier: MIT
// The words of the report: the labels of its summary and of its table's
// columns, why a drop is left out, and the section that finds e from the
// charges alone, each in Chinese and then in English. Each is written here
// in UTF-8 and comes out in the build's encoding (encoding.hpp).

#ifndef OILDROP_REPORT_TEXTS_HPP
#define OILDROP_REPORT_TEXTS_HPP

#include "encoding.hpp"

namespace oildrop::texts {

namespace utf8 {
// How many rows the session has.
inline constexpr char read_label[] = "测量数 measurements read";
// How many of them count towards e.
inline constexpr char counted_label[] = "计入数 counted (number >= 1)";
// Before a row's line and why it does not count.
inline constexpr char left_out_label[] = "舍去 left out";
// The summary's statistics, in the order the report gives them.
inline constexpr char mean_label[] = "平均值 mean electron";
inline constexpr char deviation_label[] = "标准差 sample standard deviation (N - 1)";
inline constexpr char error_of_mean_label[] = "平均值的标准误差 standard error of the mean";
inline constexpr char fit_label[] = "最小二乘拟合 least-squares e (charge = number * e)";
inline constexpr char fit_error_label[] = "拟合的标准误差 standard error of e";
inline constexpr char elementary_charge_label[] = "元电荷 elementary_charge";
inline constexpr char apparatus_label[] = "仪器常数 apparatus constants";
inline constexpr char mean_deviation_label[] =
    "平均值的偏差 deviation of the mean from elementary_charge";
inline constexpr char fit_deviation_label[] = "拟合的偏差 deviation of e from elementary_charge";
// In place of a statistic that needs two counted rows.
inline constexpr char not_available_text[] = "无法给出 not available (one measurement counted)";
inline constexpr char none_counted_text[] =
    "没有计入的测量 no measurement is counted, so there is no elementary charge to give";
// The lines for the lab report: e rounded to its uncertainty.
inline constexpr char mean_result_label[] = "结果(平均值) result (mean, each drop weighted alike)";
inline constexpr char fit_result_label[] =
    "结果(拟合,按n^2加权) result (fit, each drop weighted by n^2)";
inline constexpr char relative_error_label[] = "相对误差 relative error";
inline constexpr char recommendation_text[] =
    "推荐平均值 recommended: the mean, which weighs every drop alike; the fit through the origin "
    "weighs each drop by n^2, so the largest drops, whose counts are the least sure, dominate it";
// ± between a result and its uncertainty.
inline constexpr char plus_minus[] = " ± ";
// The unit of a result, and as a GBK build writes it: GBK has no
// superscript digits.
inline constexpr char result_unit[] = " × 10⁻¹⁹ C";
inline constexpr char result_unit_without_superscripts[] = " × 10^-19 C";
// The table's two header lines: a Chinese caption above an English name.
inline constexpr char line_header[] = "行号";
// How many fall times a drop's time is the mean of.
inline constexpr char times_header[] = "次数";
// Their sample standard deviation, in seconds.
inline constexpr char time_deviation_header[] = "标准差";
// The charge's uncertainty from that spread, to first order, in coulombs.
inline constexpr char charge_error_header[] = "误差";
// Why a row is left out of the summary.
inline constexpr char not_finite_text[] = "非有限值 not finite";
inline constexpr char negative_text[] = "负电荷 negative charge";
inline constexpr char count_of_zero_text[] = "电子数为0 count of 0";
inline constexpr char count_too_large_text[] = "电子数过大 count too large";
inline constexpr char excluded_text[] = "已排除 excluded (--exclude)";
// The section that finds e from the charges alone.
inline constexpr char quantum_heading[] =
    "由电荷本身求元电荷 e from the charges alone, without presupposing 1.602e-19";
inline constexpr char quantum_status_label[] = "判定 status";
inline constexpr char determined_text[] = "确定 determined";
inline constexpr char tentative_text[] = "暂定 tentative";
inline constexpr char cannot_decide_text[] = "无法判定 cannot decide";
inline constexpr char quantum_result_label[] = "结果(仅由电荷) result (charges alone)";
inline constexpr char quantum_probability_label[] =
    "概率 P, the share of the evidence on this quantum";
inline constexpr char quantum_agreeing_label[] =
    "电子数一致 counts that agree with those from 1.602e-19";
inline constexpr char quantum_reason_label[] = "原因 reason";
// Why the charges alone do not decide e, and what to do.
inline constexpr char too_few_drops_text[] =
    "油滴太少 too few drops: fewer than 7 can never decide it, however well measured; measure more "
    "drops";
inline constexpr char charge_not_positive_text[] =
    "电荷不为正 a counted charge is not positive and finite";
inline constexpr char charges_too_spread_text[] =
    "电荷相差太大 the largest charge is more than 230 times the smallest: check the drops at both "
    "ends";
inline constexpr char weak_evidence_text[] =
    "证据不足 the charges show too little sign of one quantum: measure more drops, and time each "
    "fall several times";
inline constexpr char counts_too_large_text[] =
    "电荷太大 the charges are too large to resolve: choose smaller drops, balanced at around 200 V "
    "or higher";
inline constexpr char noise_too_large_text[] =
    "离散太大 the charges scatter too much: time each fall several times";
inline constexpr char rivals_text[] = "另有竞争值 other quanta compete:";
// After too few drops: how many more would help.
inline constexpr char more_drops_label[] = "至少还需油滴数 more drops needed at the least";

// --- The web page: the note beside a doubtful drop's row -------------------
// What is doubtful, how much, and what to do; only the page, always UTF-8,
// shows them.
inline constexpr char page_undecidable_text[] =
    "电子数太大，定不下来 a count this large cannot be decided";
// The cause of the uncertainty, then the uncertainty in elementary charges.
inline constexpr char page_spread_of_timings_text[] =
    "按各次计时的离散 from the spread of its timings";
inline constexpr char page_one_percent_text[] = "按下落时间误差 1 % at 1 % in the fall time";
inline constexpr char page_uncertain_by_label[] = "电荷的不确定度 the charge is uncertain by";
inline constexpr char page_elementary_charges_unit[] = "个元电荷 elementary charges";
inline constexpr char page_undecidable_advice[] =
    "换一个小些的油滴（平衡电压高些），电子数才定得下来 a smaller drop (a higher balancing "
    "voltage) gives a count that can be decided";
inline constexpr char page_outlier_text[] = "电荷值远离中位数 electron far from the median";
// The distance from the median, in median absolute deviations.
inline constexpr char page_outlier_by_label[] = "距中位数 it lies";
inline constexpr char page_deviations_unit[] =
    "个中位绝对偏差 median absolute deviations from the median";
inline constexpr char page_outlier_advice[] = "检查这一行有无输入错误 check the line for a typo";
inline constexpr char page_exclude_advice[] = "勾选“排除”即不计入此滴 tick exclude to leave it out";
}  // namespace utf8

inline constexpr const auto& read_label = in_chosen_encoding<utf8::read_label>;
inline constexpr const auto& counted_label = in_chosen_encoding<utf8::counted_label>;
inline constexpr const auto& left_out_label = in_chosen_encoding<utf8::left_out_label>;
inline constexpr const auto& mean_label = in_chosen_encoding<utf8::mean_label>;
inline constexpr const auto& deviation_label = in_chosen_encoding<utf8::deviation_label>;
inline constexpr const auto& error_of_mean_label = in_chosen_encoding<utf8::error_of_mean_label>;
inline constexpr const auto& fit_label = in_chosen_encoding<utf8::fit_label>;
inline constexpr const auto& fit_error_label = in_chosen_encoding<utf8::fit_error_label>;
inline constexpr const auto& elementary_charge_label =
    in_chosen_encoding<utf8::elementary_charge_label>;
inline constexpr const auto& apparatus_label = in_chosen_encoding<utf8::apparatus_label>;
inline constexpr const auto& mean_deviation_label = in_chosen_encoding<utf8::mean_deviation_label>;
inline constexpr const auto& fit_deviation_label = in_chosen_encoding<utf8::fit_deviation_label>;
inline constexpr const auto& not_available_text = in_chosen_encoding<utf8::not_available_text>;
inline constexpr const auto& none_counted_text = in_chosen_encoding<utf8::none_counted_text>;
inline constexpr const auto& mean_result_label = in_chosen_encoding<utf8::mean_result_label>;
inline constexpr const auto& fit_result_label = in_chosen_encoding<utf8::fit_result_label>;
inline constexpr const auto& relative_error_label = in_chosen_encoding<utf8::relative_error_label>;
inline constexpr const auto& recommendation_text = in_chosen_encoding<utf8::recommendation_text>;
inline constexpr const auto& plus_minus = in_chosen_encoding<utf8::plus_minus>;
inline constexpr const auto& result_unit =
    in_chosen_encoding<utf8::result_unit, utf8::result_unit_without_superscripts>;
inline constexpr const auto& line_header = in_chosen_encoding<utf8::line_header>;
inline constexpr const auto& times_header = in_chosen_encoding<utf8::times_header>;
inline constexpr const auto& time_deviation_header =
    in_chosen_encoding<utf8::time_deviation_header>;
inline constexpr const auto& charge_error_header = in_chosen_encoding<utf8::charge_error_header>;
inline constexpr const auto& not_finite_text = in_chosen_encoding<utf8::not_finite_text>;
inline constexpr const auto& negative_text = in_chosen_encoding<utf8::negative_text>;
inline constexpr const auto& count_of_zero_text = in_chosen_encoding<utf8::count_of_zero_text>;
inline constexpr const auto& count_too_large_text = in_chosen_encoding<utf8::count_too_large_text>;
inline constexpr const auto& excluded_text = in_chosen_encoding<utf8::excluded_text>;
inline constexpr const auto& quantum_heading = in_chosen_encoding<utf8::quantum_heading>;
inline constexpr const auto& quantum_status_label = in_chosen_encoding<utf8::quantum_status_label>;
inline constexpr const auto& determined_text = in_chosen_encoding<utf8::determined_text>;
inline constexpr const auto& tentative_text = in_chosen_encoding<utf8::tentative_text>;
inline constexpr const auto& cannot_decide_text = in_chosen_encoding<utf8::cannot_decide_text>;
inline constexpr const auto& quantum_result_label = in_chosen_encoding<utf8::quantum_result_label>;
inline constexpr const auto& quantum_probability_label =
    in_chosen_encoding<utf8::quantum_probability_label>;
inline constexpr const auto& quantum_agreeing_label =
    in_chosen_encoding<utf8::quantum_agreeing_label>;
inline constexpr const auto& quantum_reason_label = in_chosen_encoding<utf8::quantum_reason_label>;
inline constexpr const auto& too_few_drops_text = in_chosen_encoding<utf8::too_few_drops_text>;
inline constexpr const auto& charge_not_positive_text =
    in_chosen_encoding<utf8::charge_not_positive_text>;
inline constexpr const auto& charges_too_spread_text =
    in_chosen_encoding<utf8::charges_too_spread_text>;
inline constexpr const auto& weak_evidence_text = in_chosen_encoding<utf8::weak_evidence_text>;
inline constexpr const auto& counts_too_large_text =
    in_chosen_encoding<utf8::counts_too_large_text>;
inline constexpr const auto& noise_too_large_text = in_chosen_encoding<utf8::noise_too_large_text>;
inline constexpr const auto& rivals_text = in_chosen_encoding<utf8::rivals_text>;
inline constexpr const auto& more_drops_label = in_chosen_encoding<utf8::more_drops_label>;

}  // namespace oildrop::texts

#endif  // OILDROP_REPORT_TEXTS_HPP
