// SPDX-License-Identifier: MIT
// The words for each outcome of a session, side by side for every output
// that names it: the text report's, the JSON's and the figure's.

#ifndef OILDROP_REPORT_LABELS_HPP
#define OILDROP_REPORT_LABELS_HPP

#include <string>
#include <string_view>

#include "quantum.hpp"
#include "summary.hpp"

namespace oildrop::report {

// One outcome's words: `text` for the text report (Chinese, then English,
// in the texts' encoding), `json` the JSON's word (the enumerator's own
// name: an interface, never renamed) and `figure` the figure's, in UTF-8.
struct outcome_label {
  const char* text;
  std::string_view json;
  std::string_view figure;
};

// The words of `status`, `reason` or `left_out`. A value outside its enum,
// which only an analysis made elsewhere than analyze can hold, has the JSON
// word "unknown"; its text and figure words are those of cannot_decide for
// a status, of weak evidence for a quantum reason, and "unknown reason" for
// a row left out.
[[nodiscard]] const outcome_label& label_of(quantum_status status);
[[nodiscard]] const outcome_label& label_of(quantum_reason reason);
[[nodiscard]] const outcome_label& label_of(left_out_reason left_out);

// A share, such as P, in four significant digits, as every output writes it.
[[nodiscard]] std::string share_text(double share);

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_LABELS_HPP
