// SPDX-License-Identifier: MIT
// How either program ends. oildrop and oildrop-report give the same status
// for the same kind of end, so that a script that runs one can take the
// other's status the same way.

#ifndef OILDROP_EXIT_STATUS_HPP
#define OILDROP_EXIT_STATUS_HPP

namespace oildrop {

// The value is the exit status.
enum class exit_status : int {
  // All that was asked is done: oildrop's input ended where a drop's
  // voltage would begin; oildrop-report wrote its report (even with no drop
  // counted), or its help or version.
  finished = 0,
  // The input could not be used: it could not be opened or read, or held
  // what the program cannot take. For oildrop-report the command line is
  // input too, so a usage error ends with this status.
  input_failed = 1,
  // Writing the output failed: standard output, or oildrop-report's figure.
  output_failed = 2,
};

}  // namespace oildrop

#endif  // OILDROP_EXIT_STATUS_HPP
