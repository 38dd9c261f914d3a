// SPDX-License-Identifier: MIT
// The calculator and the report as the web page calls them: C functions of
// plain strings and bytes, which its JavaScript reaches through
// Emscripten's ccall, so that the page shows what the console programs
// write, made by the same code.

#ifndef OILDROP_WEB_PAGE_HPP
#define OILDROP_WEB_PAGE_HPP

extern "C" {

// The dialogue's caption `which`, in UTF-8 as the console shows it:
// 0 平衡电压voltage=, 1 下落时间time=, 2 电荷电压electric_charge=,
// 3 电子数number=, 4 电荷值electron=; the report's labels 5 of the result
// from the mean, 6 of the status of the estimate from the charges alone,
// 7 that estimate's heading, 8 of the relative error, the table's Chinese
// captions 9 of the line, 10 of the timings, 11 of their deviation, 12 of
// a charge's error, 13 the text in place of a result not available, and
// 14 the label of the apparatus constants.
// Empty for any other `which`.
const char* oildrop_caption(int which);

// "" when `entry` reads as the report reads a cell of a voltage (one
// number, "200 V" as 200) or, where `timings` is not 0, of a drop's
// timings (one or several, "20.1 s 19.9 s"); full-width digits read as
// ASCII, 1e-400 as 0. Else why not, in Chinese and then English: an
// empty entry, a letter, hexadecimal, inf or nan, a number beyond the
// range of a double, two voltages, timings whose mean is beyond it.
const char* oildrop_entry_fault(const char* entry, int timings);

// Sets the apparatus constants that oildrop_drop, oildrop_read and
// oildrop_exclude compute with, as oildrop-report's --charge-constant and
// --correction-coefficient give them: each a positive decimal number with
// one '+' before it or none, read as those options read it, or empty for
// compute_charge's own. Both empty is the apparatus of no option, which the
// report does not name. Returns "" when both read; else why the first that
// does not read cannot be used, in Chinese and English, and leaves the
// constants of no option.
const char* oildrop_apparatus(const char* charge_constant, const char* correction_coefficient);

// What the console dialogue writes for the drop of `voltage` and of the
// mean of the timings `times`, each read as oildrop_entry_fault reads it,
// with the apparatus constants of oildrop_apparatus:
// its three result lines and the empty line, by the dialogue's own
// write_results. Empty when either entry does not read. The text stays
// valid until the next call.
const char* oildrop_drop(const char* voltage, const char* times);

// Reads the session of `length` bytes at `bytes` (any text read_measurements
// takes: UTF-8, UTF-16 with its byte order mark, GBK) and keeps it for
// oildrop_write. Returns "" when it was read; else the reader's fault as
// oildrop-report states it, less the program's name: "NAME:LINE: what", or
// "NAME: what" where the fault has no line, with `name` as it is. A fault
// leaves no session to write.
const char* oildrop_read(const unsigned char* bytes, int length, const char* name);

// Reads the `length` bytes at `bytes` as oildrop-report --charges reads its
// session (a charge a line, or a column captioned as a charge, in any
// unit) and estimates e from those charges alone. Returns "" when they
// were read, and keeps what oildrop-report --charges writes of them for
// oildrop_write_charges_text; else the reader's fault, as oildrop_read
// states one, and keeps nothing. The session that oildrop_read keeps is
// left as it is.
const char* oildrop_charges(const unsigned char* bytes, int length, const char* name);

// The text report of the charges last read by oildrop_charges, byte for
// byte as oildrop-report --charges writes it; empty when none are kept.
const char* oildrop_write_charges_text();

// What oildrop-report --charges --json writes of the charges last read by
// oildrop_charges, byte for byte, as oildrop_write_json names the program;
// empty when none are kept.
const char* oildrop_write_charges_json();

// What oildrop-report writes of the session last read, byte for byte, with
// the options of oildrop_apparatus:
// the report (the table and the summary, and the apparatus constants where
// either was given), the SVG figure; with
// oildrop_written_length() its length. Empty when no session is kept. The
// bytes stay valid until the next call.
const char* oildrop_write_text();
const char* oildrop_write_svg();

// The CSV of the session last read, as oildrop_write_text: a header
// "line,voltage (V),time (s),electric_charge (C),number,electron (C)",
// then a record a row, its line and then the record that oildrop-report's
// --csv writes of it, byte for byte; then an empty record and the result
// block, a record a line of the report's summary (and of the apparatus
// constants where given), in UTF-8: the label, and the value after its
// ": " where there is one, each quoted as RFC 4180 quotes a field. CR LF
// ends every record.
const char* oildrop_write_csv();

// What oildrop-report --json writes of the session last read, with the
// options of oildrop_apparatus and the lines of oildrop_exclude, byte for
// byte: the program named oildrop-report, with this build's version. Empty
// when no session is kept. The bytes stay valid until the next call.
const char* oildrop_write_json();

// Analyses the session kept again with the lines in `lines` (decimal line
// numbers separated by white space, each holding a drop) left out, as
// oildrop-report's --exclude leaves them out; the writers then write that.
// Returns ""; does nothing when no session is kept.
const char* oildrop_exclude(const char* lines);

// The rows of the session kept, a line each ending in '\n', with the fields
// separated by tabs: the line, the voltage, the time, the count of timings,
// their standard deviation, the charge, its error, the number, the
// electron, each written as the text report's table writes it ("-" for a
// value that the row does not have), and last why the summary leaves the
// row out, in the report's words, or nothing where it counts. Empty when no
// session is kept.
const char* oildrop_write_rows();

// The doubtful drops of the session kept, as oildrop-report warns of them,
// a line each ending in '\n', with four fields separated by tabs: the line,
// what is doubtful, by how much, and what to do, then how to leave it out;
// each in Chinese and then English. Empty when none is doubtful.
const char* oildrop_write_warnings();

// The lines of the session last read (by oildrop_read or oildrop_charges)
// that were not taken as drops or charges, as oildrop-report says them on
// standard error: a line each ending in '\n', the line's number, a tab, and
// the note in UTF-8 (Chinese and then English). Empty when there are none
// or the reading failed.
const char* oildrop_write_notes();

// The length in bytes of what any function above last gave.
int oildrop_written_length();

}  // extern "C"

#endif  // OILDROP_WEB_PAGE_HPP
