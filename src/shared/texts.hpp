// SPDX-License-Identifier: MIT
// The five texts of the calculator's dialogue, each a Chinese caption and
// an English name: the only words the calculator ever writes; then the
// labels of the report's summary, each in Chinese and then in English.
// They are GBK bytes (code page 936), for the Chinese Windows console the
// programs are made for, or UTF-8 bytes in a build for other terminals
// (OILDROP_TEXT_ENCODING=UTF-8).
//
// Each literal is split after its last escape, since a hex escape would
// swallow the hex digits that follow it ("\xb9" "e...").

#ifndef OILDROP_TEXTS_HPP
#define OILDROP_TEXTS_HPP

namespace oildrop::texts {

#if defined(OILDROP_UTF8_TEXTS)
// The code page of the bytes below, as Windows numbers it.
inline constexpr unsigned code_page = 65001;
// 平衡电压voltage=
inline constexpr char voltage_prompt[] =
    "\xe5\xb9\xb3\xe8\xa1\xa1\xe7\x94\xb5\xe5\x8e\x8b"
    "voltage=";
// 下落时间time=
inline constexpr char time_prompt[] =
    "\xe4\xb8\x8b\xe8\x90\xbd\xe6\x97\xb6\xe9\x97\xb4"
    "time=";
// 电荷电压electric_charge=
inline constexpr char electric_charge_label[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe7\x94\xb5\xe5\x8e\x8b"
    "electric_charge=";
// 电子数number=
inline constexpr char number_label[] =
    "\xe7\x94\xb5\xe5\xad\x90\xe6\x95\xb0"
    "number=";
// 电荷值electron=
inline constexpr char electron_label[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe5\x80\xbc"
    "electron=";
// How many rows the session has.
// 测量数 measurements read
inline constexpr char read_label[] =
    "\xe6\xb5\x8b\xe9\x87\x8f\xe6\x95\xb0"
    " measurements read";
// How many of them count towards e.
// 计入数 counted (number >= 1)
inline constexpr char counted_label[] =
    "\xe8\xae\xa1\xe5\x85\xa5\xe6\x95\xb0"
    " counted (number >= 1)";
// Before a row's line and why it does not count.
// 舍去 left out
inline constexpr char left_out_label[] =
    "\xe8\x88\x8d\xe5\x8e\xbb"
    " left out";
// The summary's statistics, in the order the report gives them.
// 平均值 mean electron
inline constexpr char mean_label[] =
    "\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc"
    " mean electron";
// 标准差 sample standard deviation (N - 1)
inline constexpr char deviation_label[] =
    "\xe6\xa0\x87\xe5\x87\x86\xe5\xb7\xae"
    " sample standard deviation (N - 1)";
// 平均值的标准误差 standard error of the mean
inline constexpr char error_of_mean_label[] =
    "\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc\xe7\x9a\x84\xe6\xa0\x87\xe5\x87\x86\xe8\xaf\xaf\xe5\xb7"
    "\xae"
    " standard error of the mean";
// 最小二乘拟合 least-squares e (charge = number * e)
inline constexpr char fit_label[] =
    "\xe6\x9c\x80\xe5\xb0\x8f\xe4\xba\x8c\xe4\xb9\x98\xe6\x8b\x9f\xe5\x90\x88"
    " least-squares e (charge = number * e)";
// 拟合的标准误差 standard error of e
inline constexpr char fit_error_label[] =
    "\xe6\x8b\x9f\xe5\x90\x88\xe7\x9a\x84\xe6\xa0\x87\xe5\x87\x86\xe8\xaf\xaf\xe5\xb7\xae"
    " standard error of e";
// 元电荷 elementary_charge
inline constexpr char elementary_charge_label[] =
    "\xe5\x85\x83\xe7\x94\xb5\xe8\x8d\xb7"
    " elementary_charge";
// 仪器常数 apparatus constants
inline constexpr char apparatus_label[] =
    "\xe4\xbb\xaa\xe5\x99\xa8\xe5\xb8\xb8\xe6\x95\xb0"
    " apparatus constants";
// 平均值的偏差 deviation of the mean from elementary_charge
inline constexpr char mean_deviation_label[] =
    "\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc\xe7\x9a\x84\xe5\x81\x8f\xe5\xb7\xae"
    " deviation of the mean from elementary_charge";
// 拟合的偏差 deviation of e from elementary_charge
inline constexpr char fit_deviation_label[] =
    "\xe6\x8b\x9f\xe5\x90\x88\xe7\x9a\x84\xe5\x81\x8f\xe5\xb7\xae"
    " deviation of e from elementary_charge";
// In place of a statistic that needs two counted rows.
// 无法给出 not available (one measurement counted)
inline constexpr char not_available_text[] =
    "\xe6\x97\xa0\xe6\xb3\x95\xe7\xbb\x99\xe5\x87\xba"
    " not available (one measurement counted)";
// 没有计入的测量 no measurement is counted, so there is no elementary charge to give
inline constexpr char none_counted_text[] =
    "\xe6\xb2\xa1\xe6\x9c\x89\xe8\xae\xa1\xe5\x85\xa5\xe7\x9a\x84\xe6\xb5\x8b\xe9\x87\x8f"
    " no measurement is counted, so there is no elementary charge to give";
// The lines for the lab report: e rounded to its uncertainty.
// 结果(平均值) result (mean, each drop weighted alike)
inline constexpr char mean_result_label[] =
    "\xe7\xbb\x93\xe6\x9e\x9c\x28\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc\x29"
    " result (mean, each drop weighted alike)";
// 结果(拟合,按n^2加权) result (fit, each drop weighted by n^2)
inline constexpr char fit_result_label[] =
    "\xe7\xbb\x93\xe6\x9e\x9c\x28\xe6\x8b\x9f\xe5\x90\x88\x2c\xe6\x8c\x89\x6e\x5e\x32\xe5\x8a\xa0"
    "\xe6\x9d\x83\x29"
    " result (fit, each drop weighted by n^2)";
// 相对误差 relative error
inline constexpr char relative_error_label[] =
    "\xe7\x9b\xb8\xe5\xaf\xb9\xe8\xaf\xaf\xe5\xb7\xae"
    " relative error";
// 推荐平均值 recommended: the mean, which weighs every drop alike; the fit through the origin
// weighs each drop by n^2, so the largest drops, whose counts are the least sure, dominate it
inline constexpr char recommendation_text[] =
    "\xe6\x8e\xa8\xe8\x8d\x90\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc"
    " recommended: the mean, which weighs every drop alike; the fit through the origin weighs each "
    "drop by n^2, so the largest drops, whose counts are the least sure, dominate it";
// ± between a result and its uncertainty.
inline constexpr char plus_minus[] = " \xc2\xb1 ";
// × 10⁻¹⁹ C, the unit of a result.
inline constexpr char result_unit[] =
    " \xc3\x97 10\xe2\x81\xbb\xc2\xb9\xe2\x81\xb9"
    " C";
// The table's two header lines: a Chinese caption above an English name.
// 行号
inline constexpr char line_header[] = "\xe8\xa1\x8c\xe5\x8f\xb7";
// How many fall times a drop's time is the mean of.
// 次数
inline constexpr char times_header[] = "\xe6\xac\xa1\xe6\x95\xb0";
// Their sample standard deviation, in seconds.
// 标准差
inline constexpr char time_deviation_header[] = "\xe6\xa0\x87\xe5\x87\x86\xe5\xb7\xae";
// The charge's uncertainty from that spread, to first order, in coulombs.
// 误差
inline constexpr char charge_error_header[] = "\xe8\xaf\xaf\xe5\xb7\xae";
// Why a row is left out of the summary.
// 非有限值 not finite
inline constexpr char not_finite_text[] =
    "\xe9\x9d\x9e\xe6\x9c\x89\xe9\x99\x90\xe5\x80\xbc"
    " not finite";
// 负电荷 negative charge
inline constexpr char negative_text[] =
    "\xe8\xb4\x9f\xe7\x94\xb5\xe8\x8d\xb7"
    " negative charge";
// 电子数为0 count of 0
inline constexpr char count_of_zero_text[] =
    "\xe7\x94\xb5\xe5\xad\x90\xe6\x95\xb0\xe4\xb8\xba"
    "0 count of 0";
// 电子数过大 count too large
inline constexpr char count_too_large_text[] =
    "\xe7\x94\xb5\xe5\xad\x90\xe6\x95\xb0\xe8\xbf\x87\xe5\xa4\xa7"
    " count too large";
// 已排除 excluded (--exclude)
inline constexpr char excluded_text[] =
    "\xe5\xb7\xb2\xe6\x8e\x92\xe9\x99\xa4"
    " excluded (--exclude)";
// The section that finds e from the charges alone.
// 由电荷本身求元电荷 e from the charges alone, without presupposing 1.602e-19
inline constexpr char quantum_heading[] =
    "\xe7\x94\xb1\xe7\x94\xb5\xe8\x8d\xb7\xe6\x9c\xac\xe8\xba\xab\xe6\xb1\x82\xe5\x85\x83\xe7\x94"
    "\xb5\xe8\x8d\xb7"
    " e from the charges alone, without presupposing 1.602e-19";
// 判定 status
inline constexpr char quantum_status_label[] =
    "\xe5\x88\xa4\xe5\xae\x9a"
    " status";
// 确定 determined
inline constexpr char determined_text[] =
    "\xe7\xa1\xae\xe5\xae\x9a"
    " determined";
// 暂定 tentative
inline constexpr char tentative_text[] =
    "\xe6\x9a\x82\xe5\xae\x9a"
    " tentative";
// 无法判定 cannot decide
inline constexpr char cannot_decide_text[] =
    "\xe6\x97\xa0\xe6\xb3\x95\xe5\x88\xa4\xe5\xae\x9a"
    " cannot decide";
// 结果(仅由电荷) result (charges alone)
inline constexpr char quantum_result_label[] =
    "\xe7\xbb\x93\xe6\x9e\x9c\x28\xe4\xbb\x85\xe7\x94\xb1\xe7\x94\xb5\xe8\x8d\xb7"
    ") result (charges alone)";
// 概率 P, the share of the evidence on this quantum
inline constexpr char quantum_probability_label[] =
    "\xe6\xa6\x82\xe7\x8e\x87"
    " P, the share of the evidence on this quantum";
// 电子数一致 counts that agree with those from 1.602e-19
inline constexpr char quantum_agreeing_label[] =
    "\xe7\x94\xb5\xe5\xad\x90\xe6\x95\xb0\xe4\xb8\x80\xe8\x87\xb4"
    " counts that agree with those from 1.602e-19";
// 原因 reason
inline constexpr char quantum_reason_label[] =
    "\xe5\x8e\x9f\xe5\x9b\xa0"
    " reason";
// Why the charges alone do not decide e, and what to do.
// 油滴太少 too few drops: fewer than 7 can never decide it, however well measured; measure more
// drops
inline constexpr char too_few_drops_text[] =
    "\xe6\xb2\xb9\xe6\xbb\xb4\xe5\xa4\xaa\xe5\xb0\x91"
    " too few drops: fewer than 7 can never decide it, however well measured; measure more drops";
// 电荷不为正 a counted charge is not positive and finite
inline constexpr char charge_not_positive_text[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe4\xb8\x8d\xe4\xb8\xba\xe6\xad\xa3"
    " a counted charge is not positive and finite";
// 电荷相差太大 the largest charge is more than 230 times the smallest: check the drops at both ends
inline constexpr char charges_too_spread_text[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe7\x9b\xb8\xe5\xb7\xae\xe5\xa4\xaa\xe5\xa4\xa7"
    " the largest charge is more than 230 times the smallest: check the drops at both ends";
// 证据不足 the charges show too little sign of one quantum: measure more drops, and time each fall
// several times
inline constexpr char weak_evidence_text[] =
    "\xe8\xaf\x81\xe6\x8d\xae\xe4\xb8\x8d\xe8\xb6\xb3"
    " the charges show too little sign of one quantum: measure more drops, and time each fall "
    "several times";
// 电荷太大 the charges are too large to resolve: choose smaller drops, balanced at around 200 V or
// higher
inline constexpr char counts_too_large_text[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe5\xa4\xaa\xe5\xa4\xa7"
    " the charges are too large to resolve: choose smaller drops, balanced at around 200 V or "
    "higher";
// 离散太大 the charges scatter too much: time each fall several times
inline constexpr char noise_too_large_text[] =
    "\xe7\xa6\xbb\xe6\x95\xa3\xe5\xa4\xaa\xe5\xa4\xa7"
    " the charges scatter too much: time each fall several times";
// 另有竞争值 other quanta compete:
inline constexpr char rivals_text[] =
    "\xe5\x8f\xa6\xe6\x9c\x89\xe7\xab\x9e\xe4\xba\x89\xe5\x80\xbc"
    " other quanta compete:";
// After too few drops: how many more would help.
// 至少还需油滴数 more drops needed at the least
inline constexpr char more_drops_label[] =
    "\xe8\x87\xb3\xe5\xb0\x91\xe8\xbf\x98\xe9\x9c\x80\xe6\xb2\xb9\xe6\xbb\xb4\xe6\x95\xb0"
    " more drops needed at the least";
#else
// The code page of the bytes below, as Windows numbers it.
inline constexpr unsigned code_page = 936;
// 平衡电压voltage=
inline constexpr char voltage_prompt[] =
    "\xc6\xbd\xba\xe2\xb5\xe7\xd1\xb9"
    "voltage=";
// 下落时间time=
inline constexpr char time_prompt[] =
    "\xcf\xc2\xc2\xe4\xca\xb1\xbc\xe4"
    "time=";
// 电荷电压electric_charge=
inline constexpr char electric_charge_label[] =
    "\xb5\xe7\xba\xc9\xb5\xe7\xd1\xb9"
    "electric_charge=";
// 电子数number=
inline constexpr char number_label[] =
    "\xb5\xe7\xd7\xd3\xca\xfd"
    "number=";
// 电荷值electron=
inline constexpr char electron_label[] =
    "\xb5\xe7\xba\xc9\xd6\xb5"
    "electron=";
// How many rows the session has.
// 测量数 measurements read
inline constexpr char read_label[] =
    "\xb2\xe2\xc1\xbf\xca\xfd"
    " measurements read";
// How many of them count towards e.
// 计入数 counted (number >= 1)
inline constexpr char counted_label[] =
    "\xbc\xc6\xc8\xeb\xca\xfd"
    " counted (number >= 1)";
// Before a row's line and why it does not count.
// 舍去 left out
inline constexpr char left_out_label[] =
    "\xc9\xe1\xc8\xa5"
    " left out";
// The summary's statistics, in the order the report gives them.
// 平均值 mean electron
inline constexpr char mean_label[] =
    "\xc6\xbd\xbe\xf9\xd6\xb5"
    " mean electron";
// 标准差 sample standard deviation (N - 1)
inline constexpr char deviation_label[] =
    "\xb1\xea\xd7\xbc\xb2\xee"
    " sample standard deviation (N - 1)";
// 平均值的标准误差 standard error of the mean
inline constexpr char error_of_mean_label[] =
    "\xc6\xbd\xbe\xf9\xd6\xb5\xb5\xc4\xb1\xea\xd7\xbc\xce\xf3\xb2\xee"
    " standard error of the mean";
// 最小二乘拟合 least-squares e (charge = number * e)
inline constexpr char fit_label[] =
    "\xd7\xee\xd0\xa1\xb6\xfe\xb3\xcb\xc4\xe2\xba\xcf"
    " least-squares e (charge = number * e)";
// 拟合的标准误差 standard error of e
inline constexpr char fit_error_label[] =
    "\xc4\xe2\xba\xcf\xb5\xc4\xb1\xea\xd7\xbc\xce\xf3\xb2\xee"
    " standard error of e";
// 元电荷 elementary_charge
inline constexpr char elementary_charge_label[] =
    "\xd4\xaa\xb5\xe7\xba\xc9"
    " elementary_charge";
// 仪器常数 apparatus constants
inline constexpr char apparatus_label[] =
    "\xd2\xc7\xc6\xf7\xb3\xa3\xca\xfd"
    " apparatus constants";
// 平均值的偏差 deviation of the mean from elementary_charge
inline constexpr char mean_deviation_label[] =
    "\xc6\xbd\xbe\xf9\xd6\xb5\xb5\xc4\xc6\xab\xb2\xee"
    " deviation of the mean from elementary_charge";
// 拟合的偏差 deviation of e from elementary_charge
inline constexpr char fit_deviation_label[] =
    "\xc4\xe2\xba\xcf\xb5\xc4\xc6\xab\xb2\xee"
    " deviation of e from elementary_charge";
// In place of a statistic that needs two counted rows.
// 无法给出 not available (one measurement counted)
inline constexpr char not_available_text[] =
    "\xce\xde\xb7\xa8\xb8\xf8\xb3\xf6"
    " not available (one measurement counted)";
// 没有计入的测量 no measurement is counted, so there is no elementary charge to give
inline constexpr char none_counted_text[] =
    "\xc3\xbb\xd3\xd0\xbc\xc6\xc8\xeb\xb5\xc4\xb2\xe2\xc1\xbf"
    " no measurement is counted, so there is no elementary charge to give";
// The lines for the lab report: e rounded to its uncertainty.
// 结果(平均值) result (mean, each drop weighted alike)
inline constexpr char mean_result_label[] =
    "\xbd\xe1\xb9\xfb\x28\xc6\xbd\xbe\xf9\xd6\xb5\x29"
    " result (mean, each drop weighted alike)";
// 结果(拟合,按n^2加权) result (fit, each drop weighted by n^2)
inline constexpr char fit_result_label[] =
    "\xbd\xe1\xb9\xfb\x28\xc4\xe2\xba\xcf\x2c\xb0\xb4\x6e\x5e\x32\xbc\xd3\xc8\xa8\x29"
    " result (fit, each drop weighted by n^2)";
// 相对误差 relative error
inline constexpr char relative_error_label[] =
    "\xcf\xe0\xb6\xd4\xce\xf3\xb2\xee"
    " relative error";
// 推荐平均值 recommended: the mean, which weighs every drop alike; the fit through the origin
// weighs each drop by n^2, so the largest drops, whose counts are the least sure, dominate it
inline constexpr char recommendation_text[] =
    "\xcd\xc6\xbc\xf6\xc6\xbd\xbe\xf9\xd6\xb5"
    " recommended: the mean, which weighs every drop alike; the fit through the origin weighs each "
    "drop by n^2, so the largest drops, whose counts are the least sure, dominate it";
// ± between a result and its uncertainty.
inline constexpr char plus_minus[] = " \xa1\xc0 ";
// × 10^-19 C, the unit of a result: GBK has no superscript digits.
inline constexpr char result_unit[] =
    " \xa1\xc1"
    " 10^-19 C";
// The table's two header lines: a Chinese caption above an English name.
// 行号
inline constexpr char line_header[] = "\xd0\xd0\xba\xc5";
// How many fall times a drop's time is the mean of.
// 次数
inline constexpr char times_header[] = "\xb4\xce\xca\xfd";
// Their sample standard deviation, in seconds.
// 标准差
inline constexpr char time_deviation_header[] = "\xb1\xea\xd7\xbc\xb2\xee";
// The charge's uncertainty from that spread, to first order, in coulombs.
// 误差
inline constexpr char charge_error_header[] = "\xce\xf3\xb2\xee";
// Why a row is left out of the summary.
// 非有限值 not finite
inline constexpr char not_finite_text[] =
    "\xb7\xc7\xd3\xd0\xcf\xde\xd6\xb5"
    " not finite";
// 负电荷 negative charge
inline constexpr char negative_text[] =
    "\xb8\xba\xb5\xe7\xba\xc9"
    " negative charge";
// 电子数为0 count of 0
inline constexpr char count_of_zero_text[] =
    "\xb5\xe7\xd7\xd3\xca\xfd\xce\xaa"
    "0 count of 0";
// 电子数过大 count too large
inline constexpr char count_too_large_text[] =
    "\xb5\xe7\xd7\xd3\xca\xfd\xb9\xfd\xb4\xf3"
    " count too large";
// 已排除 excluded (--exclude)
inline constexpr char excluded_text[] =
    "\xd2\xd1\xc5\xc5\xb3\xfd"
    " excluded (--exclude)";
// The section that finds e from the charges alone.
// 由电荷本身求元电荷 e from the charges alone, without presupposing 1.602e-19
inline constexpr char quantum_heading[] =
    "\xd3\xc9\xb5\xe7\xba\xc9\xb1\xbe\xc9\xed\xc7\xf3\xd4\xaa\xb5\xe7\xba\xc9"
    " e from the charges alone, without presupposing 1.602e-19";
// 判定 status
inline constexpr char quantum_status_label[] =
    "\xc5\xd0\xb6\xa8"
    " status";
// 确定 determined
inline constexpr char determined_text[] =
    "\xc8\xb7\xb6\xa8"
    " determined";
// 暂定 tentative
inline constexpr char tentative_text[] =
    "\xd4\xdd\xb6\xa8"
    " tentative";
// 无法判定 cannot decide
inline constexpr char cannot_decide_text[] =
    "\xce\xde\xb7\xa8\xc5\xd0\xb6\xa8"
    " cannot decide";
// 结果(仅由电荷) result (charges alone)
inline constexpr char quantum_result_label[] =
    "\xbd\xe1\xb9\xfb\x28\xbd\xf6\xd3\xc9\xb5\xe7\xba\xc9"
    ") result (charges alone)";
// 概率 P, the share of the evidence on this quantum
inline constexpr char quantum_probability_label[] =
    "\xb8\xc5\xc2\xca"
    " P, the share of the evidence on this quantum";
// 电子数一致 counts that agree with those from 1.602e-19
inline constexpr char quantum_agreeing_label[] =
    "\xb5\xe7\xd7\xd3\xca\xfd\xd2\xbb\xd6\xc2"
    " counts that agree with those from 1.602e-19";
// 原因 reason
inline constexpr char quantum_reason_label[] =
    "\xd4\xad\xd2\xf2"
    " reason";
// Why the charges alone do not decide e, and what to do.
// 油滴太少 too few drops: fewer than 7 can never decide it, however well measured; measure more
// drops
inline constexpr char too_few_drops_text[] =
    "\xd3\xcd\xb5\xce\xcc\xab\xc9\xd9"
    " too few drops: fewer than 7 can never decide it, however well measured; measure more drops";
// 电荷不为正 a counted charge is not positive and finite
inline constexpr char charge_not_positive_text[] =
    "\xb5\xe7\xba\xc9\xb2\xbb\xce\xaa\xd5\xfd"
    " a counted charge is not positive and finite";
// 电荷相差太大 the largest charge is more than 230 times the smallest: check the drops at both ends
inline constexpr char charges_too_spread_text[] =
    "\xb5\xe7\xba\xc9\xcf\xe0\xb2\xee\xcc\xab\xb4\xf3"
    " the largest charge is more than 230 times the smallest: check the drops at both ends";
// 证据不足 the charges show too little sign of one quantum: measure more drops, and time each fall
// several times
inline constexpr char weak_evidence_text[] =
    "\xd6\xa4\xbe\xdd\xb2\xbb\xd7\xe3"
    " the charges show too little sign of one quantum: measure more drops, and time each fall "
    "several times";
// 电荷太大 the charges are too large to resolve: choose smaller drops, balanced at around 200 V or
// higher
inline constexpr char counts_too_large_text[] =
    "\xb5\xe7\xba\xc9\xcc\xab\xb4\xf3"
    " the charges are too large to resolve: choose smaller drops, balanced at around 200 V or "
    "higher";
// 离散太大 the charges scatter too much: time each fall several times
inline constexpr char noise_too_large_text[] =
    "\xc0\xeb\xc9\xa2\xcc\xab\xb4\xf3"
    " the charges scatter too much: time each fall several times";
// 另有竞争值 other quanta compete:
inline constexpr char rivals_text[] =
    "\xc1\xed\xd3\xd0\xbe\xba\xd5\xf9\xd6\xb5"
    " other quanta compete:";
// After too few drops: how many more would help.
// 至少还需油滴数 more drops needed at the least
inline constexpr char more_drops_label[] =
    "\xd6\xc1\xc9\xd9\xbb\xb9\xd0\xe8\xd3\xcd\xb5\xce\xca\xfd"
    " more drops needed at the least";
#endif

}  // namespace oildrop::texts

#endif  // OILDROP_TEXTS_HPP
