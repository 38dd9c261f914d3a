// SPDX-License-Identifier: MIT
#include "csv.hpp"

#include <cstddef>
#include <string>

#include "number_format.hpp"
#include "output_block.hpp"

namespace oildrop::report {

using text::append_integer;
using text::append_shortest;

// Formats rows into a string and passes it to the stream whenever it reaches output_block_size, so
// memory stays bounded for any number of rows. No rows still gives the header.
void write_csv(std::ostream& output, const std::vector<row>& rows) {
  std::string block = "voltage,time,electric_charge,number,electron\r\n";
  // A block is tested only after a whole row, so it can overshoot by one; the extra 256 characters
  // hold that.
  block.reserve(output_block_size + 256);
  for (const row& each : rows) {
    append_shortest(block, each.drop.voltage);
    block += ',';
    append_shortest(block, each.drop.time);
    block += ',';
    append_shortest(block, each.result.electric_charge);
    block += ',';
    append_integer(block, each.result.number);
    block += ',';
    append_shortest(block, each.result.electron);
    block += "\r\n";
    // A write a block, not five a row.
    if (block.size() >= output_block_size) {
      output.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  // Writes the rows left since the last full block.
  output.write(block.data(), static_cast<std::streamsize>(block.size()));
}

}  // namespace oildrop::report
