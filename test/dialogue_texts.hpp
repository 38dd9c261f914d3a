// The dialogue's texts as the console shows them, in GBK or, in a build for
// UTF-8 terminals, in UTF-8; spelled out apart from the program's own so
// that a slip in either shows.

#ifndef OILDROP_TEST_DIALOGUE_TEXTS_HPP
#define OILDROP_TEST_DIALOGUE_TEXTS_HPP

#include <string>

namespace oildrop_test {

#if defined(OILDROP_UTF8_TEXTS)
// 平衡电压voltage=
inline const std::string voltage_prompt =
    "\xe5\xb9\xb3\xe8\xa1\xa1\xe7\x94\xb5\xe5\x8e\x8b"
    "voltage=";
// 下落时间time=
inline const std::string time_prompt =
    "\xe4\xb8\x8b\xe8\x90\xbd\xe6\x97\xb6\xe9\x97\xb4"
    "time=";
// 电荷电压electric_charge=
inline const std::string charge_label =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe7\x94\xb5\xe5\x8e\x8b"
    "electric_charge=";
// 电子数number=
inline const std::string number_label =
    "\xe7\x94\xb5\xe5\xad\x90\xe6\x95\xb0"
    "number=";
// 电荷值electron=
inline const std::string electron_label =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe5\x80\xbc"
    "electron=";
#else
// 平衡电压voltage=
inline const std::string voltage_prompt =
    "\xc6\xbd\xba\xe2\xb5\xe7\xd1\xb9"
    "voltage=";
// 下落时间time=
inline const std::string time_prompt =
    "\xcf\xc2\xc2\xe4\xca\xb1\xbc\xe4"
    "time=";
// 电荷电压electric_charge=
inline const std::string charge_label =
    "\xb5\xe7\xba\xc9\xb5\xe7\xd1\xb9"
    "electric_charge=";
// 电子数number=
inline const std::string number_label =
    "\xb5\xe7\xd7\xd3\xca\xfd"
    "number=";
// 电荷值electron=
inline const std::string electron_label =
    "\xb5\xe7\xba\xc9\xd6\xb5"
    "electron=";

#endif

}  // namespace oildrop_test

#endif  // OILDROP_TEST_DIALOGUE_TEXTS_HPP
