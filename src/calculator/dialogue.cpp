// SPDX-License-Identifier: MIT
#include "dialogue.hpp"

#include <istream>
#include <limits>
#include <optional>
#include <ostream>

#include "dialogue_texts.hpp"
#include "oildrop/charge.hpp"

namespace oildrop {

namespace {

// Writes `prompt` and flushes it, so that it is on the screen before the
// program waits. False when the output can no longer be written.
bool show_prompt(std::ostream& output, const char* prompt) {
  output << prompt << std::flush;
  return static_cast<bool>(output);
}

// Where in a drop a quantity is asked for, which decides what the end of
// the input means there.
enum class place {
  drop_begins,  // the end of the input is the normal way out
  inside_drop,  // the end of the input leaves the drop unfinished
};

// Shows `prompt` and reads a double into `value`, asking again after each
// slip that `kind` forgives. Returns nothing once `value` is read, or the
// status to end with.
std::optional<exit_status> ask(std::istream& input, std::ostream& output, const char* prompt,
                               place where, input_kind kind, double& value) {
  for (;;) {
    if (!show_prompt(output, prompt)) {
      return exit_status::output_failed;
    }
    if (where == place::drop_begins) {
      // Skipping the white space first tells the end of the input apart
      // from a stray "-" or "1e" at the end.
      input >> std::ws;
      if (input.bad()) {
        return exit_status::input_failed;
      }
      if (input.eof()) {
        return exit_status::finished;
      }
    }
    if (input >> value) {
      return std::nullopt;
    }
    // A failed read is never a slip, nor is the input ending in a number.
    if (input.bad() || input.eof() || kind == input_kind::data) {
      return exit_status::input_failed;
    }
    input.clear();
    input.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    if (input.bad()) {
      return exit_status::input_failed;
    }
  }
}

}  // namespace

void write_results(std::ostream& output, const charge_result& result) {
  output << texts::electric_charge_label << result.electric_charge << std::endl;
  output << texts::number_label << result.number << std::endl;
  output << texts::electron_label << result.electron << std::endl;
  output << std::endl;
}

exit_status run_dialogue(std::istream& input, std::ostream& output, input_kind kind) {
  for (;;) {
    double voltage = 0.0;
    if (const auto end =
            ask(input, output, texts::voltage_prompt, place::drop_begins, kind, voltage)) {
      return *end;
    }
    double time = 0.0;
    if (const auto end = ask(input, output, texts::time_prompt, place::inside_drop, kind, time)) {
      return *end;
    }

    write_results(output, compute_charge(voltage, time));
    if (!output) {
      return exit_status::output_failed;
    }
  }
}

}  // namespace oildrop
