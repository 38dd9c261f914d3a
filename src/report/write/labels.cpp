// SPDX-License-Identifier: MIT
#include "labels.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "number_format.hpp"
#include "quantum.hpp"
#include "report_texts.hpp"
#include "summary.hpp"

namespace oildrop::report {

namespace {

// One row of a table below: an enum value and its words. Rows are found by value, not by position,
// so their order is free and need not follow the enum's.
template <typename Outcome>
struct entry {
  Outcome outcome;
  outcome_label label;
};

// The label of `outcome` in `table`, or `unknown` where the table has none.
template <typename Outcome, std::size_t size>
const outcome_label& find_label(const std::array<entry<Outcome>, size>& table, Outcome outcome,
                                const outcome_label& unknown) {
  // A linear search, which suits tables of at most eight rows; of two rows with the same outcome
  // the first would win.
  const auto* const found =
      std::find_if(table.begin(), table.end(),
                   [&](const entry<Outcome>& each) { return each.outcome == outcome; });
  // The result refers into `table` or to `unknown`, never to a copy, so both must outlive its use.
  // The callers pass constants of namespace scope, which last as long as the program.
  return found == table.end() ? unknown : found->label;
}

// The word of a value outside its enum.
constexpr std::string_view unknown_json = "unknown";

// Words with a number of the method in them, made when the program is
// compiled: `before`, `number` in decimal, then `after`, ending in a NUL.
struct numbered_words {
  // Room for both pieces of text, the digits and the NUL. A longer text makes at() fail while the
  // constant is evaluated, so it stops the build instead of being cut short.
  std::array<char, 320> chars{};
  // The bytes written, without the closing NUL.
  std::size_t size = 0;

  // Points into this object, so the object must outlive the view.
  [[nodiscard]] constexpr std::string_view view() const { return {chars.data(), size}; }
};

// Writes through at() and counts in `size` as it goes, so each part starts where the last one
// ended.
constexpr numbered_words with_number(std::string_view before, std::size_t number,
                                     std::string_view after) {
  numbered_words words;
  for (const char c : before) {
    words.chars.at(words.size++) = c;
  }
  // Twenty digits hold the largest 64-bit number, 18446744073709551615.
  std::array<char, 20> digits{};
  std::size_t count = 0;
  // Digits come out last first: 200 gives '0', '0', '2'. The test stands at the end so that a
  // number of 0 still gives one digit.
  do {
    digits.at(count++) = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  // Reads the digits backwards, which turns '0', '0', '2' into "200".
  while (count > 0) {
    words.chars.at(words.size++) = digits.at(--count);
  }
  for (const char c : after) {
    words.chars.at(words.size++) = c;
  }
  // Left out of `size`, so that view() ends with the text, while chars.data() serves as a C
  // string.
  words.chars.at(words.size) = '\0';
  return words;
}

// The balancing voltage from which the drops are small enough for their
// counts to be resolved, in volts: the advice when they are not.
constexpr std::size_t small_drops_voltage = 200;

// The widest best peak that can decide, in percent of e.
constexpr std::size_t widest_peak_percent = static_cast<std::size_t>(quantum_width_max * 100.0);
// The cast above drops any fraction: a limit of 0.125 would give 12 for 12.5, and the report would
// state a wrong limit. Such a limit fails here instead.
static_assert(static_cast<double>(widest_peak_percent) == quantum_width_max * 100.0,
              "the widest peak is a whole percentage");

// Named constants rather than temporaries, because reason_labels keeps pointers into their
// characters.
constexpr numbered_words too_few_drops_words = with_number(
    texts::too_few_drops_before, quantum_fewest_drops_determined, texts::too_few_drops_after);
constexpr numbered_words noise_too_large_words =
    with_number(texts::noise_too_large_before, widest_peak_percent, texts::noise_too_large_after);
constexpr numbered_words counts_too_large_words =
    with_number(texts::counts_too_large_before, small_drops_voltage, texts::counts_too_large_after);

// The figure's words are UTF-8 whatever the encoding of the report's texts, so they are built
// apart, but from the same number, and the two cannot disagree on it.
constexpr numbered_words too_few_drops_figure =
    with_number("油滴太少 too few drops: measure more (fewer than ",
                quantum_fewest_drops_determined, " never decide)");

constexpr numbered_words counts_too_large_figure =
    with_number("电荷太大 counts too large: smaller drops (", small_drops_voltage,
                " V or higher), of different sizes");

// An enumerator added without a row here still compiles, and label_of then gives it the unknown
// label. The array's size must grow with its rows.
constexpr std::array<entry<quantum_status>, 3> status_labels = {{
    {quantum_status::determined, {texts::determined_text, "determined", "确定 determined"}},
    {quantum_status::tentative, {texts::tentative_text, "tentative", "暂定 tentative"}},
    {quantum_status::cannot_decide,
     {texts::cannot_decide_text, "cannot_decide", "无法判定 cannot decide"}},
}};
constexpr outcome_label unknown_status = {texts::cannot_decide_text, unknown_json,
                                          "无法判定 cannot decide"};

// Shared by the row of evidence_too_weak and the fallback for an unknown reason, so that the two
// read alike in the figure.
constexpr std::string_view weak_evidence_figure =
    "证据不足 weak evidence: not clearly better than no comb; measure more drops";
constexpr outcome_label unknown_quantum_reason = {texts::weak_evidence_text, unknown_json,
                                                  weak_evidence_figure};

// Where the words hold a number, `text` takes chars.data(), which relies on the closing NUL, and
// `figure` takes view(), which carries its length. For peak_too_wide only the report's text states
// the number.
constexpr std::array<entry<quantum_reason>, 8> reason_labels = {{
    {quantum_reason::too_few_drops,
     {too_few_drops_words.chars.data(), "too_few_drops", too_few_drops_figure.view()}},
    {quantum_reason::charge_not_positive,
     {texts::charge_not_positive_text, "charge_not_positive",
      "电荷不为正 a charge is zero, negative or not a number"}},
    {quantum_reason::no_peak,
     {texts::no_peak_text, "no_peak", "没有量子化 not quantised: no trial quantum fits"}},
    {quantum_reason::peak_too_wide,
     {noise_too_large_words.chars.data(), "peak_too_wide",
      "离散太大 noise too large: time each fall several times"}},
    {quantum_reason::evidence_too_weak,
     {texts::weak_evidence_text, "evidence_too_weak", weak_evidence_figure}},
    {quantum_reason::counts_too_large,
     {counts_too_large_words.chars.data(), "counts_too_large", counts_too_large_figure.view()}},
    {quantum_reason::one_count_only,
     {texts::one_count_only_text, "one_count_only",
      "只有一个电子数 one count only: measure drops of different sizes"}},
    {quantum_reason::probability_too_low,
     {texts::rivals_text, "probability_too_low",
      "另有竞争值 rivals: other quanta (dotted) share the evidence"}},
}};

constexpr std::array<entry<left_out_reason>, 5> left_out_labels = {{
    {left_out_reason::not_finite, {texts::not_finite_text, "not_finite", "not finite"}},
    {left_out_reason::negative, {texts::negative_text, "negative", "negative"}},
    {left_out_reason::count_of_zero, {texts::count_of_zero_text, "count_of_zero", "count of 0"}},
    {left_out_reason::count_too_large,
     {texts::count_too_large_text, "count_too_large", "count too large"}},
    {left_out_reason::excluded, {texts::excluded_text, "excluded", "excluded"}},
}};
// Plain ASCII, so its bytes are the same in GBK and in UTF-8 and one literal serves both the
// report and the figure.
constexpr outcome_label unknown_left_out = {"unknown reason", unknown_json, "unknown reason"};

}  // namespace

const outcome_label& label_of(quantum_status status) {
  return find_label(status_labels, status, unknown_status);
}

const outcome_label& label_of(quantum_reason reason) {
  return find_label(reason_labels, reason, unknown_quantum_reason);
}

const outcome_label& label_of(left_out_reason left_out) {
  return find_label(left_out_labels, left_out, unknown_left_out);
}

// Trailing zeros are dropped, as %g does: 0.123456 gives "0.1235" and 0.5 gives "0.5".
std::string share_text(double share) {
  std::string text;
  text::append_general(text, share, 4);
  return text;
}

}  // namespace oildrop::report
