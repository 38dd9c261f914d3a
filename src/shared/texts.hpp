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
#endif

}  // namespace oildrop::texts

#endif  // OILDROP_TEXTS_HPP
