// The calculator's console dialogue over any pair of streams.
//
// main only hands it std::cin and std::cout; keeping the dialogue apart
// lets the tests and the fuzzer drive it in-process over string streams.

#ifndef OILDROP_DIALOGUE_HPP
#define OILDROP_DIALOGUE_HPP

#include <iosfwd>

namespace oildrop {

// Asks for one drop after another on `output`, reading each drop's
// balancing voltage and fall time from `input` with the stream's own
// formatted input of a double, and writes the drop's charge, count of
// elementary charges and charge per elementary charge, then an empty line.
// The texts are GBK bytes; each prompt is flushed before the read it
// announces, each result line when it ends.
//
// It runs until the input or the output gives out, and returns the
// program's exit status:
// - 0 when the input ends (after nothing, or after only white space) where
//   a drop's voltage would begin;
// - 1 when the input ends after a voltage, before its time, or holds an
//   entry that is not a number (a letter, a NUL byte, a number too large
//   for a double);
// - 2 as soon as writing to `output` fails, before anything more is read.
// It writes nothing after the prompt at which it stopped.
[[nodiscard]] int run_dialogue(std::istream& input, std::ostream& output);

}  // namespace oildrop

#endif  // OILDROP_DIALOGUE_HPP
