#include "dialogue.hpp"

#include <istream>
#include <ostream>

#include "oildrop/charge.hpp"

namespace oildrop {

namespace {

// The texts, in GBK unless the program was built for UTF-8 terminals. Each
// literal is split after its last escape, since a hex escape would swallow
// the hex digits that follow it ("\xb9" "e...").
#if defined(OILDROP_UTF8_TEXTS)
// 平衡电压voltage=
constexpr char voltage_prompt[] =
    "\xe5\xb9\xb3\xe8\xa1\xa1\xe7\x94\xb5\xe5\x8e\x8b"
    "voltage=";
// 下落时间time=
constexpr char time_prompt[] =
    "\xe4\xb8\x8b\xe8\x90\xbd\xe6\x97\xb6\xe9\x97\xb4"
    "time=";
// 电荷电压electric_charge=
constexpr char electric_charge_label[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe7\x94\xb5\xe5\x8e\x8b"
    "electric_charge=";
// 电子数number=
constexpr char number_label[] =
    "\xe7\x94\xb5\xe5\xad\x90\xe6\x95\xb0"
    "number=";
// 电荷值electron=
constexpr char electron_label[] =
    "\xe7\x94\xb5\xe8\x8d\xb7\xe5\x80\xbc"
    "electron=";
#else
// 平衡电压voltage=
constexpr char voltage_prompt[] =
    "\xc6\xbd\xba\xe2\xb5\xe7\xd1\xb9"
    "voltage=";
// 下落时间time=
constexpr char time_prompt[] =
    "\xcf\xc2\xc2\xe4\xca\xb1\xbc\xe4"
    "time=";
// 电荷电压electric_charge=
constexpr char electric_charge_label[] =
    "\xb5\xe7\xba\xc9\xb5\xe7\xd1\xb9"
    "electric_charge=";
// 电子数number=
constexpr char number_label[] =
    "\xb5\xe7\xd7\xd3\xca\xfd"
    "number=";
// 电荷值electron=
constexpr char electron_label[] =
    "\xb5\xe7\xba\xc9\xd6\xb5"
    "electron=";
#endif

constexpr int input_ended = 0;
constexpr int input_unreadable = 1;
constexpr int output_failed = 2;

// Writes `prompt` and flushes it, so that it is on the screen before the
// program waits. False when the output can no longer be written.
bool show_prompt(std::ostream& output, const char* prompt) {
  output << prompt << std::flush;
  return static_cast<bool>(output);
}

}  // namespace

int run_dialogue(std::istream& input, std::ostream& output) {
  for (;;) {
    if (!show_prompt(output, voltage_prompt)) {
      return output_failed;
    }
    // End of input where a drop would begin is the normal way out; skipping
    // the white space first tells it apart from a stray "-" or "1e" at the end.
    if ((input >> std::ws).eof()) {
      return input_ended;
    }
    double voltage = 0.0;
    if (!(input >> voltage)) {
      return input_unreadable;
    }

    if (!show_prompt(output, time_prompt)) {
      return output_failed;
    }
    double time = 0.0;
    if (!(input >> time)) {
      return input_unreadable;
    }

    const charge_result result = compute_charge(voltage, time);
    output << electric_charge_label << result.electric_charge << std::endl;
    output << number_label << result.number << std::endl;
    output << electron_label << result.electron << std::endl;
    output << std::endl;
    if (!output) {
      return output_failed;
    }
  }
}

}  // namespace oildrop
