// SPDX-License-Identifier: MIT
// The five texts of the calculator's dialogue, each a Chinese caption and
// an English name: the only words the program ever writes. They are GBK
// bytes (code page 936), for the Chinese Windows console the program is
// made for, or UTF-8 bytes in a build for other terminals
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
#endif

}  // namespace oildrop::texts

#endif  // OILDROP_TEXTS_HPP
