// SPDX-License-Identifier: MIT
#include "rows.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace oildrop::report {

namespace {

row row_of(const measurement& drop, const apparatus& constants) {
  return {drop, compute_charge(drop.voltage, drop.time, constants.charge_constant,
                               constants.correction_coefficient)};
}

// Measurements in pages of their own, taken from the system and given back
// to it as the block goes. The allocator would keep freed blocks for
// itself once it has freed any large one (glibc then takes them from its
// heap, and a heap gives memory back only from its top), and the session
// would take its measurements' memory and its rows' at once.
class measurement_block {
 public:
  // Room for 16 Ki measurements, 640 KiB: small beside a million drops.
  static constexpr std::size_t length = std::size_t{16} << 10U;

  measurement_block() : drops_(static_cast<measurement*>(take_pages())) {}
  ~measurement_block() { give_back(drops_); }
  measurement_block(const measurement_block&) = delete;
  measurement_block& operator=(const measurement_block&) = delete;
  measurement_block(measurement_block&&) = delete;
  measurement_block& operator=(measurement_block&&) = delete;

  [[nodiscard]] bool full() const { return size_ == length; }
  void add(const measurement& drop) { new (drops_ + size_++) measurement(drop); }
  [[nodiscard]] const measurement* begin() const { return drops_; }
  [[nodiscard]] const measurement* end() const { return drops_ + size_; }

 private:
  static constexpr std::size_t bytes = length * sizeof(measurement);

  // The pages are untouched, and so take no memory, until they are written.
  static void* take_pages() {
#if defined(_WIN32)
    void* const pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    const bool taken = pages != nullptr;
#else
    void* const pages =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool taken = pages != MAP_FAILED;
#endif
    if (!taken) {              // GCOVR_EXCL_BR_LINE: as below
      throw std::bad_alloc();  // GCOVR_EXCL_LINE: the system's memory is not made to run out
    }
    return pages;
  }

  static void give_back(void* pages) {
#if defined(_WIN32)
    VirtualFree(pages, 0, MEM_RELEASE);
#else
    munmap(pages, bytes);
#endif
  }

  measurement* drops_;
  std::size_t size_ = 0;
};

}  // namespace

std::vector<row> compute_rows(const std::vector<measurement>& measurements,
                              const apparatus& constants) {
  std::vector<row> rows(measurements.size());
  std::transform(measurements.begin(), measurements.end(), rows.begin(),
                 [&](const measurement& drop) { return row_of(drop, constants); });
  return rows;
}

row_table read_rows(std::istream& input, const apparatus& constants) {
  std::vector<std::unique_ptr<measurement_block>> blocks;
  std::size_t count = 0;
  // gcov gives the next line only the cleanup after a block that could not
  // be had, and the system's memory is not made to run out.
  read_result session = read_measurements(input, [&](const measurement& drop) {  // GCOVR_EXCL_LINE
    if (blocks.empty() || blocks.back()->full()) {
      blocks.push_back(std::make_unique<measurement_block>());
    }
    blocks.back()->add(drop);
    ++count;
  });
  row_table table{{}, std::move(session.error), session.error_line};
  if (!table.error.empty()) {
    return table;
  }
  // Reserved, not sized, so that a row's memory is touched only when it is
  // made, as the blocks before it have been given back.
  table.rows.reserve(count);
  for (std::unique_ptr<measurement_block>& block : blocks) {
    for (const measurement& drop : *block) {
      table.rows.push_back(row_of(drop, constants));
    }
    block.reset();
  }
  return table;
}

}  // namespace oildrop::report
