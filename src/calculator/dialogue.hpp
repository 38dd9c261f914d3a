// SPDX-License-Identifier: MIT
// The calculator's console dialogue over any pair of streams.
//
// main only hands it the console; keeping the dialogue apart lets the tests
// and the fuzzer drive it in-process over string streams.

#ifndef OILDROP_DIALOGUE_HPP
#define OILDROP_DIALOGUE_HPP

#include <iosfwd>

#include "exit_status.hpp"
#include "oildrop/charge.hpp"

namespace oildrop {

// Where the input comes from, which decides what a typing slip does.
enum class input_kind {
  // A pipe or a file: an entry that is not a number ends the dialogue, since
  // skipping it would pair the numbers after it into the wrong drops.
  data,
  // Someone typing at a terminal: an entry that is not a number discards
  // the rest of its line and asks for the same quantity again.
  typed,
};

// Writes one drop's `result` to `output` as the dialogue shows it: the
// charge, the count of elementary charges and the charge per elementary
// charge, each after its label of dialogue_texts.hpp with the stream's
// formatting, each line flushed when it ends, then an empty line. A failure
// to write is left in `output`'s state.
void write_results(std::ostream& output, const charge_result& result);

// Asks for one drop after another on `output`, reading each drop's
// balancing voltage and fall time from `input` with the stream's own
// formatted input of a double, and writes the drop's results
// (write_results). The texts are those of dialogue_texts.hpp; each prompt is
// flushed before the read it announces.
//
// It runs until the input or the output gives out, and says how it ended:
// - finished when the input ends (after nothing, or after only white
//   space) where a drop's voltage would begin;
// - input_failed when the input ends after a voltage, before its time; when
//   an entry is not a number (a letter, a NUL byte, a number too large for
//   a double) and `kind` is data; or as soon as `input` goes bad (its
//   buffer failed to read), whatever `kind` is. A number cut short by a
//   failed read is not used.
// - output_failed as soon as writing to `output` fails, before anything
//   more is read.
// It writes nothing after the prompt at which it stopped, and nothing but
// its five texts and the results: a slip typed at a terminal only brings
// the same prompt again, and a voltage already read for the drop stays.
[[nodiscard]] exit_status run_dialogue(std::istream& input, std::ostream& output,
                                       input_kind kind = input_kind::data);

}  // namespace oildrop

#endif  // OILDROP_DIALOGUE_HPP
