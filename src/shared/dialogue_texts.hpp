// SPDX-License-Identifier: MIT
// The five texts of the calculator's dialogue, each a Chinese caption and
// an English name: the only words the calculator ever writes. The report
// heads its table's columns with them. Each is written here in UTF-8 and
// comes out in the build's encoding (encoding.hpp).

#ifndef OILDROP_DIALOGUE_TEXTS_HPP
#define OILDROP_DIALOGUE_TEXTS_HPP

#include "encoding.hpp"

namespace oildrop::texts {

namespace utf8 {
inline constexpr char voltage_prompt[] = "平衡电压voltage=";
inline constexpr char time_prompt[] = "下落时间time=";
inline constexpr char electric_charge_label[] = "电荷电压electric_charge=";
inline constexpr char number_label[] = "电子数number=";
inline constexpr char electron_label[] = "电荷值electron=";
}  // namespace utf8

inline constexpr const auto& voltage_prompt = in_chosen_encoding<utf8::voltage_prompt>;
inline constexpr const auto& time_prompt = in_chosen_encoding<utf8::time_prompt>;
inline constexpr const auto& electric_charge_label =
    in_chosen_encoding<utf8::electric_charge_label>;
inline constexpr const auto& number_label = in_chosen_encoding<utf8::number_label>;
inline constexpr const auto& electron_label = in_chosen_encoding<utf8::electron_label>;

}  // namespace oildrop::texts

#endif  // OILDROP_DIALOGUE_TEXTS_HPP
