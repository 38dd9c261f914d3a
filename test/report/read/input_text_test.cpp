// SPDX-License-Identifier: MIT
#include "input_text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <istream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gb18030.hpp"
#include "measurements.hpp"
#include "report_texts.hpp"
#include "test_support.hpp"

namespace {

using oildrop::report::line_read;
using oildrop::test::operator<<;

// Input that gives its text one byte a read, as a pipe may: the reader
// holds only what has come, and must wait for what decides.
class trickle : public std::streambuf {
 public:
  explicit trickle(std::string text) : text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (taken_ == text_.size()) {
      return traits_type::eof();
    }
    byte_ = text_[taken_++];
    setg(&byte_, &byte_, &byte_ + 1);
    return traits_type::to_int_type(byte_);
  }

 private:
  std::string text_;
  char byte_ = '\0';
  std::size_t taken_ = 0;
};

// Every line that `reader` gives, and what ended them.
std::pair<std::vector<std::string>, line_read> lines_of(std::istream& input) {
  oildrop::report::line_reader reader(input);
  std::vector<std::string> lines;
  std::string text;
  for (;;) {
    const line_read got = reader.next(text);
    if (got != line_read::line) {
      return {lines, got};
    }
    lines.push_back(text);
  }
}

// A ZIP's local header and the name of its part, as the first bytes of
// an Office Open XML or OpenDocument file hold them.
std::string zip_part(const std::string& name, const std::string& data = "") {
  std::string header("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
  header += std::string(16, '\x01');  // time, CRC and sizes, not looked at
  header += static_cast<char>(name.size());
  header += std::string("\x00\x00\x00", 3);
  return header + name + data;
}

// The first 512 bytes of an OLE file, its header, and a directory entry
// named `stream` in UTF-16LE, as an .xls or .doc begins.
std::string ole_file(const std::string& stream) {
  std::string file("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);
  file += std::string(504, '\0');
  for (const char c : stream) {
    file += c;
    file += '\0';
  }
  return file + std::string(64, '\0');
}

struct kind_case {
  std::string name;
  std::string input;
  line_read kind;  // line for text
  // Where it differs, the kind when the input comes a byte at a time: the
  // first block is then what the signature needs, and no more.
  std::optional<line_read> slow_kind{};
};

line_read ending_of(line_read kind) { return kind == line_read::line ? line_read::end : kind; }

class FileKind : public testing::TestWithParam<kind_case> {};

// The first line tells a file that is no text; after it the input ends.
TEST_P(FileKind, IsToldByItsFirstBlock) {
  const kind_case& each = GetParam();
  std::istringstream whole(each.input);
  const auto [lines, ended] = lines_of(whole);
  EXPECT_EQ(ending_of(each.kind), ended);
  EXPECT_EQ(each.kind == line_read::line, !lines.empty() || each.input.empty());

  trickle bytes(each.input);
  std::istream slow(&bytes);
  EXPECT_EQ(ending_of(each.slow_kind.value_or(each.kind)), lines_of(slow).second);
}

const std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);

const std::vector<kind_case> kinds = {
    {"Xlsx", zip_part("[Content_Types].xml", "<x/>") + zip_part("xl/workbook.xml"),
     line_read::workbook, line_read::office_file},
    {"Docx", zip_part("[Content_Types].xml") + zip_part("word/document.xml"),
     line_read::word_document, line_read::office_file},
    {"Ods", zip_part("mimetype", "application/vnd.oasis.opendocument.spreadsheet"),
     line_read::workbook, line_read::office_file},
    {"Odt", zip_part("mimetype", "application/vnd.oasis.opendocument.text"),
     line_read::word_document, line_read::office_file},
    {"ZipOfNeither", zip_part("data.csv", "200,20\n"), line_read::office_file},
    {"ZipHeaderCutShort", std::string("PK\x03\x04\x14\x00", 6), line_read::office_file},
    // "xl/" where no header names it is data, not a name.
    {"ZipNameOutsideAHeader", zip_part("a.txt", "xl/word/"), line_read::office_file},
    {"Xls", ole_file("Workbook"), line_read::workbook, line_read::office_file},
    {"Doc", ole_file("WordDocument"), line_read::word_document, line_read::office_file},
    {"OleOfNeither", ole_file("PowerPoint Document"), line_read::office_file},
    {"OleNamesInAsciiAreNoStreams",
     std::string("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8) + "xl/Workbook", line_read::office_file},
    {"Pdf", "%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj\n", line_read::pdf},
    {"Png", png, line_read::image},
    {"Jpeg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10), line_read::image},
    {"Gif87", std::string("GIF87a\x01\x00\x01\x00", 10), line_read::image},
    {"Gif89", std::string("GIF89a\x01\x00\x01\x00", 10), line_read::image},
    {"Bmp", std::string("BM\x36\x00\x0c\x00\x00\x00\x00\x00", 10), line_read::image,
     line_read::line},
    {"NulBytes", std::string("200 20\n100\0 25\n", 15), line_read::binary, line_read::line},
    {"Utf16WithoutByteOrderMark", std::string("2\x00\x30\x00\x30\x00", 6), line_read::binary,
     line_read::line},
    // Text that begins as a signature does, or as a part of one.
    {"BmWithoutNul", "BM 200 20\n", line_read::line},
    {"PercentComment", "% session 3\n200 20\n", line_read::line},
    {"PercentPdAlone", "%PD", line_read::line},
    {"PkAlone", "PK", line_read::line},
    {"GifWord", "GIF\n200 20\n", line_read::line},
    {"Empty", "", line_read::line},
    // UTF-16 holds NUL bytes of its own.
    {"Utf16", std::string("\xff\xfe\x32\x00\x30\x00\x0a\x00", 8), line_read::line},
    {"Utf16BigEndianPng", std::string("\xfe\xff\x00\x89\x00P\x00N\x00G", 10), line_read::line},
};
INSTANTIATE_TEST_SUITE_P(Files, FileKind, testing::ValuesIn(kinds),
                         oildrop::test::case_name<kind_case>);

// Nothing of such a file is read as lines after its kind.
TEST(FileKind, EndsTheInput) {
  std::istringstream input(png + "\n200 20\n");
  oildrop::report::line_reader reader(input);
  std::string text = "x";
  EXPECT_EQ(line_read::image, reader.next(text));
  EXPECT_EQ("", text);
  text = "x";
  EXPECT_EQ(line_read::end, reader.next(text));
  EXPECT_EQ("", text);
  EXPECT_EQ(line_read::end, reader.next(text));
}

struct refusal_case {
  std::string name;
  line_read kind;
  std::string says;  // the start of its English part
};

class Refusal : public testing::TestWithParam<refusal_case> {};

// The fault at line 1 names the kind of file, in Chinese and in English,
// and says how to save it as CSV.
TEST_P(Refusal, NamesTheFileAndHowToSaveItAsCsv) {
  const refusal_case& each = GetParam();
  const std::string refusal = oildrop::report::refusal_of(each.kind);
  EXPECT_NE(std::string::npos, refusal.find(each.says)) << refusal;
  EXPECT_NE(std::string::npos, refusal.find("文件 → 另存为 → CSV UTF-8")) << refusal;
  EXPECT_NE(std::string::npos, refusal.find("File → Save As → CSV UTF-8")) << refusal;
  EXPECT_LT(refusal.find("这"), refusal.find(each.says));
}

const std::vector<refusal_case> refusals = {
    {"Workbook", line_read::workbook, "this is a spreadsheet workbook"},
    {"WordDocument", line_read::word_document, "this is a Word document"},
    {"OfficeFile", line_read::office_file, "this is an Office file"},
    {"Pdf", line_read::pdf, "this is a PDF file"},
    {"Image", line_read::image, "this is an image"},
    {"Binary", line_read::binary, "this is not a text file"},
};
INSTANTIATE_TEST_SUITE_P(Kinds, Refusal, testing::ValuesIn(refusals),
                         oildrop::test::case_name<refusal_case>);

TEST(Refusal, NoneForText) {
  for (const line_read got :
       {line_read::line, line_read::too_long, line_read::half_character, line_read::end}) {
    EXPECT_EQ(nullptr, oildrop::report::refusal_of(got));
  }
}

// A session read from a workbook is that fault at line 1, and no drop.
TEST(Refusal, IsTheReadersFaultAtLineOne) {
  std::istringstream input(zip_part("xl/workbook.xml"));
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ(oildrop::texts::utf8::workbook_refusal, result.error);
  EXPECT_EQ(1U, result.error_line);
  EXPECT_TRUE(result.measurements.empty());
}

struct lines_case {
  std::string name;
  std::string input;
  std::vector<std::string> lines;
};

class LineBreaks : public testing::TestWithParam<lines_case> {};

// LF, CR LF and a CR alone each end a line; read whole or a byte at a
// time, so that a CR LF split between two reads is still one.
TEST_P(LineBreaks, EndLinesAtLfCrLfAndCr) {
  const lines_case& each = GetParam();
  std::istringstream whole(each.input);
  EXPECT_EQ(each.lines, lines_of(whole).first);
  trickle bytes(each.input);
  std::istream slow(&bytes);
  EXPECT_EQ(each.lines, lines_of(slow).first);
}

// `utf8` (ASCII here) as UTF-16LE with its byte order mark.
std::string utf16(const std::string& ascii) {
  std::string out = "\xff\xfe";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

const std::vector<lines_case> line_breaks = {
    {"Lf", "a\nb\n", {"a", "b"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"CrAlone", "a\rb\rc", {"a", "b", "c"}},
    {"CrAtTheEnd", "a\r", {"a"}},
    {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
    {"LfCr", "a\n\rb", {"a", "", "b"}},
    {"CrCr", "a\r\rb", {"a", "", "b"}},
    {"Mixed", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
    {"CrAloneAtTheBound", std::string(4096, '7') + "\r1", {std::string(4096, '7'), "1"}},
    {"CrLfAtTheBound", std::string(4096, '7') + "\r\n1", {std::string(4096, '7'), "1"}},
    {"Utf16CrAlone", utf16("a\rb\rc"), {"a", "b", "c"}},
    {"Utf16CrLf", utf16("a\r\nb\r\n"), {"a", "b"}},
    {"Utf16CrAtTheEnd", utf16("a\r"), {"a"}},
    {"Utf16CrCr", utf16("a\r\rb"), {"a", "", "b"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, LineBreaks, testing::ValuesIn(line_breaks),
                         oildrop::test::case_name<lines_case>);

// A UTF-16 text that ends in half a unit after a CR still says so.
TEST(LineBreaks, Utf16HalfAUnitAfterACr) {
  std::istringstream input(utf16("a\r") + "b");
  const auto [lines, ended] = lines_of(input);
  EXPECT_EQ(std::vector<std::string>{"a"}, lines);
  EXPECT_EQ(line_read::half_character, ended);
}

// A session whose lines end in CR alone reads as one with LF.
TEST(LineBreaks, SessionWithCrAlone) {
  std::istringstream input("voltage,time\r200,20\r100,25\r");
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ("", result.error);
  ASSERT_EQ(2U, result.measurements.size());
  EXPECT_EQ(2U, result.measurements[0].line);
  EXPECT_EQ(3U, result.measurements[1].line);
  EXPECT_TRUE(oildrop::test::same_double(25.0, result.measurements[1].time));
}

struct forms_case {
  std::string name;
  std::string text;
  std::string ascii;
};

class SpacesAndDashes : public testing::TestWithParam<forms_case> {};

TEST_P(SpacesAndDashes, ReadAsTheirAsciiForms) {
  EXPECT_EQ(GetParam().ascii, oildrop::report::ascii_forms(GetParam().text));
}

const std::vector<forms_case> spaces_and_dashes = {
    {"Utf8NoBreakSpace",
     "200\xc2\xa0"
     "20",
     "200 20"},
    {"Utf8MinusSign",
     "\xe2\x88\x92"
     "0.5",
     "-0.5"},
    {"Utf8FigureDash", "\xe2\x80\x92", "-"},
    {"Utf8EnDash", "\xe2\x80\x93", "-"},
    {"Utf8EmDash", "\xe2\x80\x94", "-"},
    {"Utf8HorizontalBar", "\xe2\x80\x95", "-"},
    {"Utf8FullWidthHyphenMinus", "\xef\xbc\x8d", "-"},
    // Their neighbours are no sign: the non-breaking hyphen, the double
    // vertical line, the minus-or-plus sign and the section sign.
    {"Utf8Neighbours", "\xe2\x80\x91\xe2\x80\x96\xe2\x88\x93\xc2\xa7",
     "\xe2\x80\x91\xe2\x80\x96\xe2\x88\x93\xc2\xa7"},
    {"GbkEnDash", "\xa8\x43", "-"},
    {"GbkEmDash",
     "\xa1\xaa"
     "0.5",
     "-0.5"},
    {"GbkHorizontalBar", "\xa8\x44", "-"},
    {"GbkFullWidthHyphenMinus", "\xa3\xad", "-"},
    {"Gb18030NoBreakSpace",
     "200\x81\x30\x84\x32"
     "20",
     "200 20"},
    {"Gb18030FigureDash", "\x81\x36\xa5\x33", "-"},
    {"Gb18030MinusSign",
     "\x81\x36\xd3\x31"
     "0.5",
     "-0.5"},
    // Other four-byte characters stay whole, their digits no digits:
    // U+00DE and U+0080.
    {"Gb18030OtherFourBytes", "\x81\x30\x89\x37\xa3\xb1\x81\x30\x81\x30",
     "\x81\x30\x89\x37"
     "1\x81\x30\x81\x30"},
    // GBK neighbours of the dashes: the middle dot, the tilde, the section
    // sign and the minus-or-plus sign.
    {"GbkNeighbours", "\xa1\xa4\xa1\xab\xa1\xec\xa1\xc0", "\xa1\xa4\xa1\xab\xa1\xec\xa1\xc0"},
};
INSTANTIATE_TEST_SUITE_P(Texts, SpacesAndDashes, testing::ValuesIn(spaces_and_dashes),
                         oildrop::test::case_name<forms_case>);

// A minus sign or a dash before a number reads as its sign, in a session
// as saved from a word processor.
TEST(SpacesAndDashes, SignedNumbersRead) {
  std::istringstream input(
      "voltage\xc2\xa0time\n200\xc2\xa0\xe2\x88\x92"
      "0.5\n");
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ("", result.error);
  ASSERT_EQ(1U, result.measurements.size());
  EXPECT_TRUE(oildrop::test::same_double(-0.5, result.measurements[0].time));
}

struct quoted_case {
  std::string name;
  std::string found;
  std::string shown;
};

class QuotedInput : public testing::TestWithParam<quoted_case> {};

// Text from the input in a message is UTF-8, whatever the input's
// encoding and the build's.
TEST_P(QuotedInput, ShowsItsCharactersInUtf8) {
  EXPECT_EQ(GetParam().shown, oildrop::report::quoted(GetParam().found));
}

const std::vector<quoted_case> quoted_inputs = {
    {"Utf8", "\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc 1",
     "\"\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc 1\""},
    // 平均值 in GBK.
    {"Gbk", "\xc6\xbd\xbe\xf9\xd6\xb5 1", "\"\xe5\xb9\xb3\xe5\x9d\x87\xe5\x80\xbc 1\""},
    // U+0080, a control: escaped, every byte.
    {"Gb18030Control", "\xb5\xe7\x81\x30\x81\x30", "\"\xe7\x94\xb5\\x81\\x30\\x81\\x30\""},
    {"GbkBesideBytesOfNeither", "\x80\xb5\xe7\xff\x01\"", "\"\\x80\xe7\x94\xb5\\xff\\x01\\\"\""},
};
INSTANTIATE_TEST_SUITE_P(Texts, QuotedInput, testing::ValuesIn(quoted_inputs),
                         oildrop::test::case_name<quoted_case>);

// U+00DE and U+10000 in GB18030's four bytes, where the system converts
// them; else escaped, every byte.
TEST(QuotedInput, Gb18030FourBytes) {
  EXPECT_EQ(oildrop::converts_four_bytes() ? "\"\xc3\x9e\xf0\x90\x80\x80\""
                                           : R"("\x81\x30\x89\x37\x90\x30\x81\x30")",
            oildrop::report::quoted("\x81\x30\x89\x37\x90\x30\x81\x30"));
}

// Whether `shown`, read as UTF-8 from any of its bytes, holds a control
// character: C0 and DEL are one byte each, C1 (U+0080 to U+009F) is C2 80
// to C2 9F.
bool shows_a_control(std::string_view shown) {
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const auto byte = static_cast<unsigned char>(shown[at]);
    const auto next = at + 1 < shown.size() ? static_cast<unsigned char>(shown[at + 1]) : 0U;
    if (byte < 0x20U || byte == 0x7fU || (byte == 0xc2U && next >= 0x80U && next <= 0x9fU)) {
      return true;
    }
  }
  return false;
}

// Every text of two bytes, and every four-byte GB18030 sequence of the
// characters U+0080 to U+04FF (the C1 controls among them), quoted for a
// message: none shows a control on a UTF-8 terminal, however the system
// converts it.
TEST(QuotedInput, ShowsNoControlFromAnyPairOrFourBytes) {
  std::string first_shown;
  std::string text(2, '\0');
  for (unsigned pair = 0; pair < 0x10000U && first_shown.empty(); ++pair) {
    text[0] = static_cast<char>(pair & 0xffU);
    text[1] = static_cast<char>(pair >> 8U);
    if (shows_a_control(oildrop::report::quoted(text))) {
      first_shown = oildrop::report::quoted(text);
    }
  }
  text = "\x81\x30??";
  for (unsigned third = 0x81; third <= 0xfe && first_shown.empty(); ++third) {
    for (unsigned fourth = 0x30; fourth <= 0x39; ++fourth) {
      text[2] = static_cast<char>(third);
      text[3] = static_cast<char>(fourth);
      if (shows_a_control(oildrop::report::quoted(text))) {
        first_shown = oildrop::report::quoted(text);
      }
    }
  }
  EXPECT_EQ("", first_shown);
}

// A fault in a GBK session quotes its line in UTF-8.
TEST(QuotedInput, InAFaultOfAGbkSession) {
  std::istringstream input("200 20\n\xca\xfd\xbe\xdd 20\n");  // 数据
  const oildrop::report::read_result result = oildrop::report::read_measurements(input);
  EXPECT_EQ(2U, result.error_line);
  EXPECT_NE(std::string::npos, result.error.find("\"\xe6\x95\xb0\xe6\x8d\xae 20\""))
      << result.error;
}

}  // namespace
