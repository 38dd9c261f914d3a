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
// Three of them hold a number of the method or of its advice, which the
// report puts between the words before and after it (labels.cpp).
inline constexpr char too_few_drops_before[] = "油滴太少 too few drops: fewer than ";
inline constexpr char too_few_drops_after[] =
    " can never decide it, however well measured; measure more drops";
inline constexpr char charge_not_positive_text[] =
    "电荷不为正 a charge is zero, negative or not a number";
inline constexpr char no_peak_text[] =
    "没有量子化 no trial quantum fits the charges better than no comb of multiples at all: check "
    "the drops, and measure more";
inline constexpr char weak_evidence_text[] =
    "证据不足 the comb of the best quantum is not clearly better than no comb at all (log B below "
    "ln 20): measure more drops, and time each fall several times";
inline constexpr char counts_too_large_before[] =
    "电荷太大 the counts cannot be resolved: the drops are too highly charged for the noise, or "
    "all on one count with a spread beyond timing noise; choose smaller drops, balanced at around ";
inline constexpr char counts_too_large_after[] = " V or higher, and drops of different sizes";
inline constexpr char one_count_only_text[] =
    "只有一个电子数 one count only: fewer than two drops on the comb have a clear count other than "
    "the most common one, so nothing tests the quantisation and the quantum could as well be any "
    "fraction of it; measure more drops, of different sizes";
inline constexpr char noise_too_large_before[] =
    "离散太大 the best quantum is spread over more than ";
inline constexpr char noise_too_large_after[] = " % in e: time each fall several times";
inline constexpr char rivals_text[] =
    "另有竞争值 the best quantum and its rivals compete (with their shares P):";
// After too few drops: how many more would help.
inline constexpr char more_drops_label[] = "至少还需油滴数 more drops needed at the least";
// The result withheld where most counted drops are doubtful, and the
// likely cause that the charges show.
inline constexpr char result_withheld_label[] = "不给出结果 no result for the lab report";
inline constexpr char result_withheld_text[] =
    "存疑的计入油滴过半 more than half of the counted drops are doubtful, and a result from them "
    "would mislead (the warnings name them)";
inline constexpr char likely_cause_label[] = "可能原因 likely cause";
inline constexpr char kilovolts_before_text[] = "电压单位 the voltages look typed in kV: times ";
inline constexpr char kilovolts_after_text[] =
    " they give counts that can be decided; write the voltages in V";
inline constexpr char milliseconds_before_text[] = "时间单位 the times look typed in ms: over ";
inline constexpr char milliseconds_after_text[] =
    " they give counts that can be decided; write the times in s";
inline constexpr char apparatus_cause_text[] =
    "仪器常数 the apparatus constants: most doubtful drops lie between two counts; give those of "
    "your apparatus with --charge-constant and --correction-coefficient";
inline constexpr char heavy_drops_cause_text[] =
    "电子数太大 the drops are too heavy: most doubtful counts are too large to be decided; choose "
    "smaller drops (a higher balancing voltage)";
inline constexpr char unclear_cause_text[] =
    "原因无法判定 no one cause shows in the charges: check the lines that the warnings name";
inline constexpr char median_quotient_label[] = "电荷/元电荷 the median of";
// e from the charges alone: the lines of its verdict, the drops off its
// comb, and its quantum against 1.602e-19.
inline constexpr char quantum_tentative_note[] = "暂定 tentative, not yet a result to rely on";
inline constexpr char quantum_no_result_text[] =
    "无结果 no result: the charges alone cannot decide (see the reason); the best quantum found is";
inline constexpr char quantum_off_comb_label[] =
    "偏离梳齿 off the comb at the quantum found, left out of its checks";
inline constexpr char quantum_also_outlier_text[] =
    "也是离群值 also an outlier of the summary: check this drop";
inline constexpr char quantum_still_counted_text[] =
    "仍计入平均值 the summary still counts it: its result rests on this drop too";
inline constexpr char quantum_outlier_on_comb_label[] =
    "离群值在梳齿上 outliers of the summary that lie on the comb; the charges alone keep them";
inline constexpr char quantum_disagrees_text[] =
    "与1.602e-19不符 the quantum differs from 1.602e-19 by more than three standard errors and 3 "
    "%: "
    "the apparatus constants (plate spacing, fall distance, oil density, viscosity) are the likely "
    "cause; the charge constant that would make them agree is";

// A file that is no text, refused at its line 1: what it is, and how to
// save it as CSV. Messages on standard error are UTF-8 in every build, so
// these are used as they are written here.
inline constexpr char workbook_refusal[] =
    "这是电子表格工作簿,不是文本 this is a spreadsheet workbook (.xlsx, .xls, .ods), not text -- "
    "打开它,文件 → 另存为 → CSV UTF-8 open it and choose File → Save As → CSV UTF-8";
inline constexpr char word_document_refusal[] =
    "这是 Word 文档,不是文本 this is a Word document (.docx, .doc, .odt), not text -- "
    "把表格复制到 Excel 或 WPS 表格,再 文件 → 另存为 → CSV UTF-8 copy its table into Excel or "
    "WPS, then File → Save As → CSV UTF-8";
inline constexpr char office_file_refusal[] =
    "这是 Office 文件,不是文本 this is an Office file (a workbook or a Word document), not text -- "
    "打开它,文件 → 另存为 → CSV UTF-8 open it and choose File → Save As → CSV UTF-8";
inline constexpr char pdf_refusal[] =
    "这是 PDF 文件,不是文本 this is a PDF file, not text -- 把数据录入表格,再 文件 → 另存为 → "
    "CSV UTF-8 type the numbers into a spreadsheet, then File → Save As → CSV UTF-8";
inline constexpr char image_refusal[] =
    "这是图片,不是文本 this is an image (PNG, JPEG, GIF or BMP), not text -- 把数据录入表格,再 "
    "文件 → 另存为 → CSV UTF-8 type the numbers into a spreadsheet, then File → Save As → CSV "
    "UTF-8";
inline constexpr char binary_refusal[] =
    "这不是文本文件 this is not a text file: it holds NUL bytes -- 用表格软件打开,文件 → 另存为 → "
    "CSV UTF-8 open it in a spreadsheet and choose File → Save As → CSV UTF-8";

// Said at a terminal when the session is typed there, with how to end it
// on each system. UTF-8, as every message on standard error is.
inline constexpr char keyboard_hint[] =
    "从键盘读取测量数据,输完后按 Ctrl+D 结束 reading the session from the keyboard: end it with "
    "Ctrl+D";
inline constexpr char keyboard_hint_windows[] =
    "从键盘读取测量数据,输完后按 Ctrl+Z 再按 Enter 结束 reading the session from the keyboard: "
    "end it with Ctrl+Z, then Enter";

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
// A charge between two whole counts: the charge in elementary charges,
// then the two counts around it.
inline constexpr char page_between_counts_text[] = "电子数定不下来 neither count is sure";
inline constexpr char page_charge_is_label[] = "电荷为 the charge is";
inline constexpr char page_between_label[] = "介于 between the counts";
inline constexpr char page_between_advice[] =
    "检查这一行有无输入错误，以及仪器常数 check the line for a typo, and the apparatus constants";
inline constexpr char page_exclude_advice[] = "勾选“排除”即不计入此滴 tick exclude to leave it out";

// --- The web page: why the calculator cannot read an entry -----------------
inline constexpr char page_empty_entry_text[] = "未填数字 empty -- type a number, such as 21.60";
// Before the reader's own words of the fault.
inline constexpr char page_unreadable_label[] = "无法读作数字 not read as a number:";
// Before the entry, which holds several numbers where one voltage belongs.
inline constexpr char page_one_voltage_label[] = "只能填一个电压 one voltage only:";
inline constexpr char page_one_voltage_advice[] =
    "holds more than one number -- give the drop its one balancing voltage";
inline constexpr char page_mean_too_large_text[] =
    "平均值超出范围 the mean of these timings is beyond the range of a double -- check their "
    "exponents";

// --- The web page: why an apparatus constant cannot be used -----------------
// The constant, then the text given for it, then why not.
inline constexpr char page_charge_constant_label[] = "电荷常数 charge constant";
inline constexpr char page_correction_coefficient_label[] = "修正系数 correction coefficient";
inline constexpr char page_constant_advice[] =
    "不是正数 is not a positive number -- write it as a decimal number, such as 9.273e-15";
// A session of charges (--charges): the table's captions of the charge,
// the count the estimate gives and the charge per count, and the unit.
inline constexpr char charge_header[] = "电荷";
inline constexpr char count_header[] = "电子数";
inline constexpr char per_count_header[] = "电荷值";
inline constexpr char charges_unit_label[] = "电荷单位 unit of the charges";
inline constexpr char input_unit_text[] = "原单位 in the unit of the input";
inline constexpr char charges_on_comb_label[] = "在梳齿上 drops on the comb of the quantum found";
// Before the power of ten of a quantum in the unit of the input.
inline constexpr char times_ten_to[] = " × 10^";
// The figure of a session of charges (--charges), always in UTF-8: what
// its charge axes show, in which unit, the counts that e-hat gives, their
// dashed line, and the note where e-hat gives none.
inline constexpr char charges_figure_charge[] = "电荷 charge";
inline constexpr char charges_figure_input_unit[] = "原单位 unit of the input";
inline constexpr char charges_figure_count_axis[] = "电子数 count (from ê, the quantum found)";
inline constexpr char charges_figure_count_line[] = "电子数 × ê count × ê";
inline constexpr char charges_figure_no_counts[] =
    "没有电子数 no counts: the charges alone found no quantum (see why below)";
// --- The figure's count panel, always in UTF-8 -------------------------------
// The drops of a count past either end of its axis, drawn as arrows at that
// end; and, for a session of charges, the drops off the comb of e-hat, in
// a mark's title and in the legend.
inline constexpr char figure_count_beyond_axis[] = "电子数过大 count beyond the axis";
inline constexpr char figure_count_before_axis[] = "电子数过小 count before the axis";
inline constexpr char figure_off_comb_title[] = "偏离梳齿 off the comb at ê";
inline constexpr char figure_off_comb_legend[] =
    "偏离梳齿 off the comb at ê (its title names its line)";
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
inline constexpr const auto& too_few_drops_before = in_chosen_encoding<utf8::too_few_drops_before>;
inline constexpr const auto& too_few_drops_after = in_chosen_encoding<utf8::too_few_drops_after>;
inline constexpr const auto& charge_not_positive_text =
    in_chosen_encoding<utf8::charge_not_positive_text>;
inline constexpr const auto& no_peak_text = in_chosen_encoding<utf8::no_peak_text>;
inline constexpr const auto& weak_evidence_text = in_chosen_encoding<utf8::weak_evidence_text>;
inline constexpr const auto& counts_too_large_before =
    in_chosen_encoding<utf8::counts_too_large_before>;
inline constexpr const auto& counts_too_large_after =
    in_chosen_encoding<utf8::counts_too_large_after>;
inline constexpr const auto& noise_too_large_before =
    in_chosen_encoding<utf8::noise_too_large_before>;
inline constexpr const auto& noise_too_large_after =
    in_chosen_encoding<utf8::noise_too_large_after>;
inline constexpr const auto& one_count_only_text = in_chosen_encoding<utf8::one_count_only_text>;
inline constexpr const auto& rivals_text = in_chosen_encoding<utf8::rivals_text>;
inline constexpr const auto& more_drops_label = in_chosen_encoding<utf8::more_drops_label>;

// The result withheld, and its likely cause.
inline constexpr const auto& result_withheld_label =
    in_chosen_encoding<utf8::result_withheld_label>;
inline constexpr const auto& result_withheld_text = in_chosen_encoding<utf8::result_withheld_text>;
inline constexpr const auto& likely_cause_label = in_chosen_encoding<utf8::likely_cause_label>;
inline constexpr const auto& kilovolts_before_text =
    in_chosen_encoding<utf8::kilovolts_before_text>;
inline constexpr const auto& kilovolts_after_text = in_chosen_encoding<utf8::kilovolts_after_text>;
inline constexpr const auto& milliseconds_before_text =
    in_chosen_encoding<utf8::milliseconds_before_text>;
inline constexpr const auto& milliseconds_after_text =
    in_chosen_encoding<utf8::milliseconds_after_text>;
inline constexpr const auto& apparatus_cause_text = in_chosen_encoding<utf8::apparatus_cause_text>;
inline constexpr const auto& heavy_drops_cause_text =
    in_chosen_encoding<utf8::heavy_drops_cause_text>;
inline constexpr const auto& unclear_cause_text = in_chosen_encoding<utf8::unclear_cause_text>;
inline constexpr const auto& median_quotient_label =
    in_chosen_encoding<utf8::median_quotient_label>;

// The reader: the columns taken by their captions, and the lines left out.
// Messages on standard error are UTF-8 in every build, so these are used
// as they are written here.
namespace utf8 {
inline constexpr char unknown_caption_text[] = "未知的列名 unknown caption";
inline constexpr char no_voltage_column_text[] =
    "表头缺少电压列 these captions name no voltage column";
inline constexpr char no_time_column_text[] = "表头缺少时间列 these captions name no time column";
inline constexpr char counting_column_text[] =
    "第一列是序号 the first column counts 1, 2, ... line by line: drop numbers, not voltages? -- "
    "give the file a header, such as 序号,平衡电压U/V,下落时间t/s, or give each column's role "
    "with --columns, such as --columns drop,U,t";
inline constexpr char title_note_text[] =
    "跳过标题 a title, not a drop, skipped: none of its cells is a caption known -- if it names "
    "the columns, give each column's role with --columns";
inline constexpr char header_again_note_text[] = "跳过表头 the header again, skipped";
inline constexpr char summary_row_note_text[] =
    "跳过汇总行 a row of means, totals or results, not a drop, skipped";
inline constexpr char template_row_note_text[] = "跳过空行 a row without values, skipped";
inline constexpr char mean_differs_text[] = "平均值不符 the mean time";
inline constexpr char more_notes_text[] = "更多 more lines were skipped than are named here";
}  // namespace utf8

// The reader: comment lines named, a numbered list of one line refused, and
// the drops of a table across named by their columns. UTF-8, as every
// message on standard error is.
namespace utf8 {
inline constexpr char comment_note_text[] = "跳过注释 a comment line, not a drop, skipped";
inline constexpr char numbered_line_text[] =
    "第一个数是序号 the one line of numbers begins with 1: a drop number, not a voltage? -- "
    "give the file a header, such as 序号,平衡电压U/V,下落时间t/s, or give each column's role "
    "with --columns, such as --columns drop,U,t";
inline constexpr char across_note_text[] =
    "油滴按列编号 the drops run across the columns: each is named by its column (the captions "
    "being column 1) in place of its line, in the table, the JSON, the warnings and "
    "--exclude";
}  // namespace utf8
// e from the charges alone: the lines of its verdict, the drops off its comb.
inline constexpr const auto& quantum_tentative_note =
    in_chosen_encoding<utf8::quantum_tentative_note>;
inline constexpr const auto& quantum_no_result_text =
    in_chosen_encoding<utf8::quantum_no_result_text>;
inline constexpr const auto& quantum_off_comb_label =
    in_chosen_encoding<utf8::quantum_off_comb_label>;
inline constexpr const auto& quantum_also_outlier_text =
    in_chosen_encoding<utf8::quantum_also_outlier_text>;
inline constexpr const auto& quantum_still_counted_text =
    in_chosen_encoding<utf8::quantum_still_counted_text>;
inline constexpr const auto& quantum_outlier_on_comb_label =
    in_chosen_encoding<utf8::quantum_outlier_on_comb_label>;
inline constexpr const auto& quantum_disagrees_text =
    in_chosen_encoding<utf8::quantum_disagrees_text>;

// A session of charges.
inline constexpr const auto& charge_header = in_chosen_encoding<utf8::charge_header>;
inline constexpr const auto& count_header = in_chosen_encoding<utf8::count_header>;
inline constexpr const auto& per_count_header = in_chosen_encoding<utf8::per_count_header>;
inline constexpr const auto& charges_unit_label = in_chosen_encoding<utf8::charges_unit_label>;
inline constexpr const auto& input_unit_text = in_chosen_encoding<utf8::input_unit_text>;
inline constexpr const auto& charges_on_comb_label =
    in_chosen_encoding<utf8::charges_on_comb_label>;
inline constexpr const auto& times_ten_to = in_chosen_encoding<utf8::times_ten_to>;

}  // namespace oildrop::texts

#endif  // OILDROP_REPORT_TEXTS_HPP
