// SPDX-License-Identifier: MIT
#include "text_quantum.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <ostream>
#include <vector>

#include "labels.hpp"
#include "oildrop/charge.hpp"
#include "quantum.hpp"
#include "quantum_drops.hpp"
#include "report_texts.hpp"
#include "rounding.hpp"

namespace oildrop::report {

namespace {

// e = (x +- u) x 10^-19 C, with its relative error from 1.602e-19, as the
// summary writes its results; a tentative one says so.
void write_result_line(std::ostream& output, const quantum_estimate& estimate) {
  // Precondition: the estimate holds a peak, as this is dereferenced unchecked.
  // write_quantum_section calls here only inside its own test for one.
  const quantum_peak& peak = *estimate.peak;
  output << texts::quantum_result_label << ": ";
  const std::optional<text::rounded_result> rounded =
      text::round_to_uncertainty(peak.estimate, peak.estimate_error, -19);
  // The sign is dropped, so the line tells how far off e is but not in which direction: with
  // 1.602e-19 as reference, 1.634e-19 and 1.570e-19 both come to about 2.0 %.
  const double relative =
      std::fabs((peak.estimate - elementary_charge) / elementary_charge * 100.0);
  // Without a rounded pair the relative error is left out as well, but the tentative note and the
  // line's end below are still written.
  if (!rounded) {
    output << texts::not_available_text;
  } else {
    output << "e = (" << rounded->value << texts::plus_minus << rounded->uncertainty << ')'
           << texts::result_unit << ", " << texts::relative_error_label << ": ";
    // Two digits of nothing would claim a place that 0 does not have.
    if (relative == 0.0) {
      output << '0';
    } else {
      output << text::two_significant_digits(relative);
    }
    output << " %";
  }
  if (estimate.status == quantum_status::tentative) {
    output << " (" << texts::quantum_tentative_note << ')';
  }
  output << '\n';
}

// Ends a list of drops that named `named` of them: with how many more
// there were, and the line's end.
void end_list(std::ostream& output, std::size_t named) {
  // `named` counts the drops past the limit too, so the difference is the number left unprinted:
  // three over the limit gives " and 3 more". At 0 no list was begun, and not even an empty line
  // is written.
  if (named > doubted_drops_named) {
    output << " and " << named - doubted_drops_named << " more";
  }
  if (named > 0) {
    output << '\n';
  }
}

// The drops off the comb, and the summary's outliers on it, the first
// doubted_drops_named of each by their lines.
void write_doubted_drops(std::ostream& output, const std::vector<estimate_drop>& drops) {
  std::size_t named = 0;
  for (const estimate_drop& drop : drops) {
    // The order of the tests matters: `named` goes up only for a drop off the comb, and goes on
    // rising past the limit for end_list. It is 1 just for the first drop printed, which therefore
    // carries the label.
    if (!drop.off_comb || named++ >= doubted_drops_named) {
      continue;
    }
    output << (named == 1 ? texts::quantum_off_comb_label : "") << (named == 1 ? ": " : ", ")
           << "line " << drop.line << " (" << drop.charge << " C";
    // An outlier gets only the outlier's note, even if it is counted; a drop that is neither gets
    // no note.
    if (drop.outlier) {
      output << "; " << texts::quantum_also_outlier_text;
    } else if (drop.counted) {
      output << "; " << texts::quantum_still_counted_text;
    }
    output << ')';
  }
  end_list(output, named);
  named = 0;
  for (const estimate_drop& drop : drops) {
    // Nothing here tests drop.outlier: a drop on the comb is taken for an outlier because of what
    // the list is meant to hold.
    if (drop.off_comb || named++ >= doubted_drops_named) {
      continue;
    }
    output << (named == 1 ? texts::quantum_outlier_on_comb_label : "") << (named == 1 ? ": " : ", ")
           << "line " << drop.line;
  }
  end_list(output, named);
}

// Writes one reason as one line, adding figures for two of the reasons.
void write_reason(std::ostream& output, const quantum_estimate& estimate, quantum_reason reason) {
  output << texts::quantum_reason_label << ": " << label_of(reason).text;
  if (reason == quantum_reason::too_few_drops) {
    // The std::min keeps the number still needed from going below 0 when there are already enough
    // drops.
    output << " (N = " << estimate.drops << "; " << texts::more_drops_label << ": "
           << quantum_fewest_drops_determined -
                  std::min(estimate.drops, quantum_fewest_drops_determined)
           << ')';
  }
  // Reasons are written even for an estimate without a peak, so it must be tested before its
  // rivals are read.
  if (reason == quantum_reason::probability_too_low && estimate.peak) {
    const char* between = " ";
    for (const quantum_segment& rival : estimate.peak->rivals) {
      output << between << "e = " << rival.estimate << " C (P = " << share_text(rival.mass) << ')';
      between = ", ";
    }
  }
  output << '\n';
}

}  // namespace

void write_quantum_section(std::ostream& output, const std::vector<row>& rows,
                           const analysis& session) {
  const quantum_estimate& estimate = session.quantum;
  output << '\n' << texts::quantum_heading << '\n';
  output << texts::quantum_status_label << ": " << label_of(estimate.status).text << '\n';
  if (estimate.peak) {
    const quantum_peak& peak = *estimate.peak;
    // An undecided quantum goes out unrounded with its P, and without an uncertainty or relative
    // error that would make it look like a result.
    if (estimate.status == quantum_status::cannot_decide) {
      output << texts::quantum_no_result_text << " e = " << peak.estimate
             << " C (P = " << share_text(peak.probability) << ")\n";
    } else {
      write_result_line(output, estimate);
      output << texts::quantum_probability_label << ": " << share_text(peak.probability) << '\n';
      output << texts::quantum_agreeing_label << ": " << session.agreeing << " / "
             << peak.counts.size() << '\n';
    }
    write_doubted_drops(output, doubted_drops(rows, session));
    if (const std::optional<double> constant = agreeing_charge_constant(session)) {
      output << texts::quantum_disagrees_text << " K = " << *constant << '\n';
    }
  }
  // This stands outside the test for a peak, so that an estimate which found none still says why.
  for (const quantum_reason reason : estimate.reasons) {
    write_reason(output, estimate, reason);
  }
}

}  // namespace oildrop::report
