// SPDX-License-Identifier: MIT
#include "encoding.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <iomanip>
#include <ios>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dialogue_texts.hpp"
#include "report_texts.hpp"
#include "test_support.hpp"

#if __has_include(<iconv.h>)
#include <iconv.h>
#endif

// A character of the table as a failure shows it: U+7535.
namespace oildrop::texts {
// GoogleTest finds this function by argument-dependent lookup when it prints a parameter, so it
// has to stay in the namespace of gbk_character; in the anonymous namespace below it would not be
// found. Four digits are the least written: code point 0xb1 shows as U+00B1.
void PrintTo(const gbk_character& character, std::ostream* out) {
  // Hex and uppercase stay set on a stream, and this one belongs to GoogleTest: left set, they
  // would change the numbers it prints afterwards. The width needs no restoring, as it lasts for
  // one output only.
  const std::ios_base::fmtflags flags = out->flags();
  *out << "U+" << std::hex << std::uppercase << std::setw(4) << std::setfill('0')
       << static_cast<unsigned>(character.code_point);
  out->flags(flags);
}
}  // namespace oildrop::texts

namespace {

namespace texts = oildrop::texts;
namespace utf8 = oildrop::texts::utf8;
using oildrop::test::operator<<;
using oildrop::texts::gbk;
using oildrop::texts::gbk_character;

// `text` in GBK as the C library's iconv makes it; nothing where the C
// library has no iconv or no GBK (MinGW-w64's, run under Wine).
std::optional<std::string> iconv_gbk(std::string text) {
#if __has_include(<iconv.h>)
  // iconv_open takes the target encoding first and the source second.
  const iconv_t converter = iconv_open("GBK", "UTF-8");
  // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open's failure value
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    // No value means that there is nothing to compare with, and the tests skip on it. A text that
    // fails to convert is told apart further down.
    return std::nullopt;
  }
  // Two bytes for each byte of UTF-8 are more than enough: ASCII stays one byte, and a character
  // of two or more bytes becomes two in GBK.
  std::string gbk(text.size() * 2, '\0');
  // iconv wants a pointer to writable characters, which is why `text` is taken by value. It moves
  // the pointers and lowers the counts as it goes, but leaves the bytes of `text` as they were, so
  // the failure message can still show them.
  char* in = text.data();
  std::size_t in_left = text.size();
  char* out = gbk.data();
  std::size_t out_left = gbk.size();
  // iconv returns how many characters it converted irreversibly, or -1 as a size_t on an error.
  // Asking for 0 turns down both, so a character replaced by a lookalike does not count as
  // converted.
  const bool converted = iconv(converter, &in, &in_left, &out, &out_left) == 0;
  (void)iconv_close(converter);
  if (!converted) {
    // A message in place of the bytes makes the caller's comparison fail and show which text it
    // was; an empty optional would have skipped the test instead.
    return "(iconv finds no GBK for " + text + ")";
  }
  // Cuts off the part that iconv left unfilled: one character of three bytes gets a buffer of 6,
  // leaves 4 over and gives a string of 2.
  gbk.resize(gbk.size() - out_left);
  return gbk;
#else
  (void)text;
  return std::nullopt;
#endif
}

// The UTF-8 of one character, made here apart from encoding.hpp's reader.
std::string utf8_of(char32_t code_point) {
  std::string bytes;
  if (code_point < 0x80U) {
    bytes += static_cast<char>(code_point);
  } else if (code_point < 0x800U) {
    // Two bytes, of 5 and 6 bits: U+00B1 gives C2 B1.
    bytes += static_cast<char>(0xc0U | (code_point >> 6U));
    bytes += static_cast<char>(0x80U | (code_point & 0x3fU));
  } else if (code_point < 0x10000U) {
    // Three bytes, of 4, 6 and 6 bits: U+7535 gives E7 94 B5.
    bytes += static_cast<char>(0xe0U | (code_point >> 12U));
    bytes += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3fU));
    bytes += static_cast<char>(0x80U | (code_point & 0x3fU));
  } else {
    // Four bytes, of 3, 6, 6 and 6 bits: U+1F600 gives F0 9F 98 80.
    bytes += static_cast<char>(0xf0U | (code_point >> 18U));
    bytes += static_cast<char>(0x80U | ((code_point >> 12U) & 0x3fU));
    bytes += static_cast<char>(0x80U | ((code_point >> 6U) & 0x3fU));
    bytes += static_cast<char>(0x80U | (code_point & 0x3fU));
  }
  return bytes;
}

// Each character of the table, named by its code point (U4E00), has the
// two bytes that iconv gives it: a pair mistyped in the table makes a text
// show another character on the console.
class GbkCharacters : public testing::TestWithParam<gbk_character> {};

TEST_P(GbkCharacters, AreWhatIconvMakes) {
  const gbk_character& character = GetParam();
  const std::optional<std::string> expected = iconv_gbk(utf8_of(character.code_point));
  if (!expected) {
    // GTEST_SKIP returns from the test, so `expected` holds a value wherever it is dereferenced
    // below.
    GTEST_SKIP() << "this C library's iconv has no GBK";
  }
  EXPECT_EQ(*expected, std::string(character.gbk));
}

// GoogleTest takes only letters, digits and underscores in a test's name, so the plus sign that
// PrintTo writes is left out. It also refuses duplicate names, so a code point may stand in the
// table only once.
std::string code_point_name(const testing::TestParamInfo<gbk_character>& info) {
  // Room for the longest name of a Unicode code point, U and six digits, with the NUL that sizeof
  // counts as well.
  char name[sizeof "U10FFFF"];
  (void)std::snprintf(name, sizeof name, "U%04X", static_cast<unsigned>(info.param.code_point));
  return name;
}

// Makes one test for each entry of the table, with names such as
// Table/GbkCharacters.AreWhatIconvMakes/U4E00.
INSTANTIATE_TEST_SUITE_P(Table, GbkCharacters, testing::ValuesIn(texts::gbk_characters),
                         code_point_name);

// A text as it is written, what a GBK build makes of it, and what this
// build writes: every byte of each array but the NUL that ends it, so that
// an array of the wrong size shows.
struct text_case {
  // Comes first and differs from case to case: case_name makes the test's name of it, and
  // operator<< prints it in place of the bytes.
  std::string name;
  std::string utf8;
  // What the GBK is made from. It is the same as `utf8` unless the case names a second source, as
  // ResultUnit does.
  std::string utf8_for_gbk;
  std::string gbk;
  std::string written;
};

// Taking the array by reference lets the compiler deduce its size, and the string is built from
// that size rather than up to the first NUL. "ab" is an array of 3 and gives 2 bytes; the same
// text in an array of 4 would give a third byte, a NUL, and compare unequal.
template <std::size_t size>
std::string bytes_of(const char (&text)[size]) {
  return {text, size - 1};
}

// The sources are template arguments because gbk<> takes its text as one; `size` is deduced from
// `written`. A text whose GBK is made from another spelling passes that as the second argument.
template <const auto& source, const auto& source_for_gbk = source, std::size_t size>
text_case text(std::string name, const char (&written)[size]) {
  // The order is that of text_case's members. Four of them are plain strings, so two swapped here
  // would still compile.
  return {std::move(name), bytes_of(source), bytes_of(source_for_gbk),
          bytes_of(gbk<source_for_gbk>), bytes_of(written)};
}

// Two tests share these cases. The first ties the GBK to iconv whatever the build's encoding; the
// second ties the written arrays to the build's encoding and needs no iconv.
class Texts : public testing::TestWithParam<text_case> {};

// The GBK of every text is iconv's: the characters are read from their
// UTF-8 and looked up as they should be, and the ASCII between them is
// left as it is.
TEST_P(Texts, InGbkAreWhatIconvMakes) {
  const text_case& text = GetParam();
  // Converts the spelling that the GBK was made from, not `utf8`, which may hold characters that
  // the GBK spelling replaces.
  const std::optional<std::string> expected = iconv_gbk(text.utf8_for_gbk);
  if (!expected) {
    GTEST_SKIP() << "this C library's iconv has no GBK";
  }
  EXPECT_EQ(*expected, text.gbk);
}

// The programs write each text in the encoding this build was configured
// with: its UTF-8 as written, or its GBK.
TEST_P(Texts, AreWrittenInTheBuildsEncoding) {
  const text_case& text = GetParam();
  // in_utf8 belongs to the build, so one run checks the written arrays against one encoding only;
  // the other takes a build configured for it.
  EXPECT_EQ(texts::in_utf8 ? text.utf8 : text.gbk, text.written);
}

// A new text is checked by both tests once it has a line here. The array from utf8:: and the one
// from texts:: must be the same text, as the second test compares them.
const std::vector<text_case> every_text = {
    text<utf8::voltage_prompt>("VoltagePrompt", texts::voltage_prompt),
    text<utf8::time_prompt>("TimePrompt", texts::time_prompt),
    text<utf8::electric_charge_label>("ElectricChargeLabel", texts::electric_charge_label),
    text<utf8::number_label>("NumberLabel", texts::number_label),
    text<utf8::electron_label>("ElectronLabel", texts::electron_label),
    text<utf8::read_label>("ReadLabel", texts::read_label),
    text<utf8::counted_label>("CountedLabel", texts::counted_label),
    text<utf8::left_out_label>("LeftOutLabel", texts::left_out_label),
    text<utf8::mean_label>("MeanLabel", texts::mean_label),
    text<utf8::deviation_label>("DeviationLabel", texts::deviation_label),
    text<utf8::error_of_mean_label>("ErrorOfMeanLabel", texts::error_of_mean_label),
    text<utf8::fit_label>("FitLabel", texts::fit_label),
    text<utf8::fit_error_label>("FitErrorLabel", texts::fit_error_label),
    text<utf8::elementary_charge_label>("ElementaryChargeLabel", texts::elementary_charge_label),
    text<utf8::apparatus_label>("ApparatusLabel", texts::apparatus_label),
    text<utf8::mean_deviation_label>("MeanDeviationLabel", texts::mean_deviation_label),
    text<utf8::fit_deviation_label>("FitDeviationLabel", texts::fit_deviation_label),
    text<utf8::not_available_text>("NotAvailableText", texts::not_available_text),
    text<utf8::none_counted_text>("NoneCountedText", texts::none_counted_text),
    text<utf8::mean_result_label>("MeanResultLabel", texts::mean_result_label),
    text<utf8::fit_result_label>("FitResultLabel", texts::fit_result_label),
    text<utf8::relative_error_label>("RelativeErrorLabel", texts::relative_error_label),
    text<utf8::recommendation_text>("RecommendationText", texts::recommendation_text),
    text<utf8::plus_minus>("PlusMinus", texts::plus_minus),
    text<utf8::result_unit, utf8::result_unit_without_superscripts>("ResultUnit",
                                                                    texts::result_unit),
    text<utf8::line_header>("LineHeader", texts::line_header),
    text<utf8::times_header>("TimesHeader", texts::times_header),
    text<utf8::time_deviation_header>("TimeDeviationHeader", texts::time_deviation_header),
    text<utf8::charge_error_header>("ChargeErrorHeader", texts::charge_error_header),
    text<utf8::not_finite_text>("NotFiniteText", texts::not_finite_text),
    text<utf8::negative_text>("NegativeText", texts::negative_text),
    text<utf8::count_of_zero_text>("CountOfZeroText", texts::count_of_zero_text),
    text<utf8::count_too_large_text>("CountTooLargeText", texts::count_too_large_text),
    text<utf8::excluded_text>("ExcludedText", texts::excluded_text),
    text<utf8::quantum_heading>("QuantumHeading", texts::quantum_heading),
    text<utf8::quantum_status_label>("QuantumStatusLabel", texts::quantum_status_label),
    text<utf8::determined_text>("DeterminedText", texts::determined_text),
    text<utf8::tentative_text>("TentativeText", texts::tentative_text),
    text<utf8::cannot_decide_text>("CannotDecideText", texts::cannot_decide_text),
    text<utf8::quantum_result_label>("QuantumResultLabel", texts::quantum_result_label),
    text<utf8::quantum_probability_label>("QuantumProbabilityLabel",
                                          texts::quantum_probability_label),
    text<utf8::quantum_agreeing_label>("QuantumAgreeingLabel", texts::quantum_agreeing_label),
    text<utf8::quantum_reason_label>("QuantumReasonLabel", texts::quantum_reason_label),
    text<utf8::too_few_drops_before>("TooFewDropsBefore", texts::too_few_drops_before),
    text<utf8::too_few_drops_after>("TooFewDropsAfter", texts::too_few_drops_after),
    text<utf8::charge_not_positive_text>("ChargeNotPositiveText", texts::charge_not_positive_text),
    text<utf8::no_peak_text>("NoPeakText", texts::no_peak_text),
    text<utf8::weak_evidence_text>("WeakEvidenceText", texts::weak_evidence_text),
    text<utf8::counts_too_large_before>("CountsTooLargeBefore", texts::counts_too_large_before),
    text<utf8::counts_too_large_after>("CountsTooLargeAfter", texts::counts_too_large_after),
    text<utf8::noise_too_large_before>("NoiseTooLargeBefore", texts::noise_too_large_before),
    text<utf8::noise_too_large_after>("NoiseTooLargeAfter", texts::noise_too_large_after),
    text<utf8::one_count_only_text>("OneCountOnlyText", texts::one_count_only_text),
    text<utf8::rivals_text>("RivalsText", texts::rivals_text),
    text<utf8::more_drops_label>("MoreDropsLabel", texts::more_drops_label),
    text<utf8::quantum_tentative_note>("QuantumTentativeNote", texts::quantum_tentative_note),
    text<utf8::quantum_no_result_text>("QuantumNoResultText", texts::quantum_no_result_text),
    text<utf8::quantum_off_comb_label>("QuantumOffCombLabel", texts::quantum_off_comb_label),
    text<utf8::quantum_also_outlier_text>("QuantumAlsoOutlierText",
                                          texts::quantum_also_outlier_text),
    text<utf8::quantum_still_counted_text>("QuantumStillCountedText",
                                           texts::quantum_still_counted_text),
    text<utf8::quantum_outlier_on_comb_label>("QuantumOutlierOnCombLabel",
                                              texts::quantum_outlier_on_comb_label),
    text<utf8::quantum_disagrees_text>("QuantumDisagreesText", texts::quantum_disagrees_text),
};
// Each case runs in both tests of Texts, under names such as
// Every/Texts.InGbkAreWhatIconvMakes/VoltagePrompt.
INSTANTIATE_TEST_SUITE_P(Every, Texts, testing::ValuesIn(every_text),
                         oildrop::test::case_name<text_case>);

}  // namespace
