// SPDX-License-Identifier: MIT
// How much of an output the report's writers gather before they write it.

#ifndef OILDROP_REPORT_OUTPUT_BLOCK_HPP
#define OILDROP_REPORT_OUTPUT_BLOCK_HPP

#include <cstddef>

namespace oildrop::report {

// The bytes (64 KiB) a writer gathers before each write to its stream: a
// write costs more than a row's text, and standard error writes each at once.
inline constexpr std::size_t output_block_size = std::size_t{64} << 10U;

}  // namespace oildrop::report

#endif  // OILDROP_REPORT_OUTPUT_BLOCK_HPP
