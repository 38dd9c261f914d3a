// SPDX-License-Identifier: MIT
#include "program.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>

#include "console.hpp"
#include "csv.hpp"
#include "figure.hpp"
#include "measurements.hpp"
#include "summary.hpp"
#include "text.hpp"

namespace oildrop::report {

namespace {

// Starts a message line and hands back the stream, so that the caller adds what went wrong and the
// line break.
std::ostream& complain(std::ostream& standard_error, const std::string& file) {
  return standard_error << program_name << ": " << file << ": ";
}

// Writes the figure through a temporary file beside `path`.
bool write_figure_file(const std::string& path, const std::vector<row>& rows,
                       const summary& figures, std::ostream& standard_error) {
  // The suffix is added to the whole path, so both names lie in one directory and the rename need
  // not move data between file systems.
  const std::string partial = path + ".partial";
  std::ofstream file(path_of(partial), std::ios::binary | std::ios::trunc);
  if (!file) {
    complain(standard_error, partial) << "cannot create: " << std::strerror(errno) << '\n';
    return false;
  }
  write_svg(file, rows, figures);
  // Closing writes out what is still buffered, so the check below has to come after it: a full
  // disk may show only here.
  file.close();
  std::error_code error;
  if (!file) {
    complain(standard_error, partial) << "write error\n";
  } else {
    // An existing figure at `path` is replaced only now, once the new one has been written and
    // closed without an error.
    std::filesystem::rename(path_of(partial), path_of(path), error);
    if (!error) {
      return true;
    }
    complain(standard_error, path)
        << "cannot rename " << partial << " to it: " << error.message() << '\n';
  }
  // Both failures end here. The error code overload does not throw, and its result is left unread
  // because the fault has already been reported.
  std::filesystem::remove(path_of(partial), error);
  return false;
}

}  // namespace

report_status run_report(const report_options& options, std::istream& standard_input,
                         std::ostream& standard_output, std::ostream& standard_error) {
  const bool from_standard_input = options.input_path == "-";
  std::ifstream file;
  if (!from_standard_input) {
    file.open(path_of(options.input_path), std::ios::binary);
    if (!file) {
      complain(standard_error, options.input_path)
          << "cannot open: " << std::strerror(errno) << '\n';
      return report_status::input_failed;
    }
  }
  // Both branches are used as a std::istream&, so neither stream is copied.
  const read_result session = read_measurements(from_standard_input ? standard_input : file);
  if (!session.error.empty()) {
    std::string where = options.input_path;
    if (session.error_line > 0) {
      where += ':' + std::to_string(session.error_line);
    }
    complain(standard_error, where) << session.error << '\n';
    return report_status::input_failed;
  }

  const std::vector<row> rows = compute_rows(session.measurements);
  const summary figures = summarize(rows);
  // The figure comes before the report, so that a figure that fails leaves standard output empty.
  if (!options.svg_path.empty() &&
      !write_figure_file(options.svg_path, rows, figures, standard_error)) {
    return report_status::output_failed;
  }
  if (options.csv) {
    write_csv(standard_output, rows);
  } else {
    write_text_report(standard_output, rows, figures);
  }
  // The writes above are not checked one by one: a failed write leaves the stream in a failed
  // state, which this call turns into the exit status.
  return flush_standard_output(standard_output, standard_error);
}

report_status flush_standard_output(std::ostream& standard_output, std::ostream& standard_error) {
  // Without the flush, an error in writing the buffered end of the report could come too late to
  // change the status.
  standard_output.flush();
  if (!standard_output) {
    complain(standard_error, "standard output") << "write error\n";
    return report_status::output_failed;
  }
  return report_status::done;
}

}  // namespace oildrop::report
