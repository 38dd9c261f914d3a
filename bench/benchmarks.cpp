// SPDX-License-Identifier: MIT
// What a drop costs: the computation alone, the dialogue over in-memory
// streams, and the whole program through pipes beside the write calls that
// its flushes require (six a drop: two prompts, three result lines and the
// empty line), which no program that shows each line at once can avoid; and
// oildrop-report on a whole session beside oildrop on the same drops, and
// in each of its modes beside the least a program can do for its output,
// with the memory it takes a measurement; and the report on drop numbers
// that do not rise, and with 10,000 --exclude ranges, beside the plain case;
// and the report with its estimate from the charges alone on the sessions a
// student has, 12 to 1,000 drops, beside the floor.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <numeric>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "dialogue.hpp"
#include "oildrop/charge.hpp"
#include "simulated_charges.hpp"

namespace {

// Drops as a lab would measure them: voltages of 100 to 400 V, times of 5 to
// 40 s.
std::vector<std::array<double, 2>> lab_drops() {
  constexpr int count = 1024;
  std::vector<std::array<double, 2>> drops;
  drops.reserve(count);
  for (int i = 0; i < count; ++i) {
    drops.push_back({100.0 + (i % 31) * 10.0, 5.0 + (i % 37) * 0.95});
  }
  return drops;
}

std::string typed_drops(std::size_t count) {
  const auto drops = lab_drops();
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& drop = drops[i % drops.size()];
    text += std::to_string(drop[0]) + " " + std::to_string(drop[1]) + "\n";
  }
  return text;
}

void compute_charge_per_call(benchmark::State& state) {
  const auto drops = lab_drops();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& drop = drops[i++ % drops.size()];
    benchmark::DoNotOptimize(oildrop::compute_charge(drop[0], drop[1]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(compute_charge_per_call);

void dialogue_per_drop(benchmark::State& state) {
  constexpr std::size_t drops = 1000;
  const std::string typed = typed_drops(drops);
  for (auto _ : state) {
    std::istringstream input(typed);
    std::ostringstream output;
    benchmark::DoNotOptimize(oildrop::run_dialogue(input, output));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(drops));
}
BENCHMARK(dialogue_per_drop);

void fail(const char* what) {
  std::perror(what);
  std::exit(1);
}

// Reads `fd` to its end, throwing the bytes away.
void drain(int fd) {
  std::array<char, 1 << 16> buffer{};
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
}

// The peak resident memory so far of the running process `pid`, in bytes,
// as /proc gives it for its own image (VmHWM); 0 once it has ended. Its
// rusage would count the memory of this process too, which the child
// shares until its exec.
double high_water_bytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  const std::string key = "VmHWM:";
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, key.size(), key) == 0) {
      return 1024.0 * std::strtod(line.c_str() + key.size(), nullptr);  // in kB
    }
  }
  return 0.0;
}

// Runs `program` with `options` on `typed` through pipes, its standard
// error going nowhere; returns the seconds it took, its output in `output`
// and its peak resident memory in bytes in `peak_bytes` (its largest
// high_water_bytes, read every millisecond), where those are given.
double program_seconds(const char* program, const std::string& typed,
                       const std::vector<std::string>& options = {}, std::string* output = nullptr,
                       double* peak_bytes = nullptr) {
  int in[2];
  int out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) {
    fail("pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  for (const int fd : {in[0], in[1], out[0], out[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::vector<std::string> words = {program};
  words.insert(words.end(), options.begin(), options.end());
  std::vector<char*> arguments;
  arguments.reserve(words.size() + 1);
  for (std::string& word : words) {
    arguments.push_back(word.data());
  }
  arguments.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, arguments.data(), environ) != 0) {
    fail("posix_spawn");
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  std::atomic<bool> drained{false};
  std::thread watcher([&] {
    // Till its output ends, when it is past its peak and about to exit.
    while (peak_bytes != nullptr && !drained) {
      *peak_bytes = std::max(*peak_bytes, high_water_bytes(pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::thread feeder([&] {
    std::size_t sent = 0;
    while (sent < typed.size()) {
      const ssize_t written = ::write(in[1], typed.data() + sent, typed.size() - sent);
      if (written <= 0) {
        break;
      }
      sent += static_cast<std::size_t>(written);
    }
    ::close(in[1]);
  });
  if (output != nullptr) {
    output->clear();
    std::array<char, 1 << 16> buffer{};
    for (ssize_t got = 0; (got = ::read(out[0], buffer.data(), buffer.size())) > 0;) {
      output->append(buffer.data(), static_cast<std::size_t>(got));
    }
  } else {
    drain(out[0]);
  }
  drained = true;
  feeder.join();
  watcher.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  ::close(out[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    (void)std::fprintf(stderr, "the program ended with status %d\n", status);
    std::exit(1);
  }
  return seconds.count();
}

// Output that records how many bytes each flush would write.
class flush_recorder : public std::streambuf {
 public:
  [[nodiscard]] const std::vector<std::size_t>& flushes() const { return flushes_; }

 protected:
  int_type overflow(int_type c) override {
    ++pending_;
    return traits_type::not_eof(c);
  }
  int sync() override {
    if (pending_ > 0) {
      flushes_.push_back(pending_);
      pending_ = 0;
    }
    return 0;
  }

 private:
  std::size_t pending_ = 0;
  std::vector<std::size_t> flushes_;
};

// The sizes of the writes the dialogue's flushes make for one drop.
std::vector<std::size_t> writes_of_one_drop(const std::string& typed) {
  std::istringstream input(typed.substr(0, typed.find('\n') + 1));
  flush_recorder recorder;
  std::ostream output(&recorder);
  if (oildrop::run_dialogue(input, output) != oildrop::exit_status::finished) {
    (void)std::fprintf(stderr, "the dialogue did not end normally on one drop\n");
    std::exit(1);
  }
  std::vector<std::size_t> sizes = recorder.flushes();
  sizes.pop_back();  // the prompt for the drop that never comes
  return sizes;
}

// The write calls of `drops` cycles alone, of the sizes the program writes,
// into a pipe that another thread drains; returns the seconds they took.
double write_calls_seconds(const std::vector<std::size_t>& sizes, std::size_t drops) {
  const std::string bytes(256, 'x');
  int out[2];
  if (::pipe(out) != 0) {
    fail("pipe");
  }
  const auto start = std::chrono::steady_clock::now();
  std::thread reader([&] { drain(out[0]); });
  for (std::size_t i = 0; i < drops; ++i) {
    for (const std::size_t size : sizes) {
      if (::write(out[1], bytes.data(), size) != static_cast<ssize_t>(size)) {
        fail("write");
      }
    }
  }
  ::close(out[1]);
  reader.join();
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  ::close(out[0]);
  return seconds.count();
}

void program_through_pipes(benchmark::State& state) {
  constexpr std::size_t drops = 1000000;
  const std::string typed = typed_drops(drops);
  const std::vector<std::size_t> sizes = writes_of_one_drop(typed);
  double program = 0.0;
  double writes = 0.0;
  for (auto _ : state) {
    const double seconds = program_seconds(OILDROP_PROGRAM_PATH, typed);
    state.SetIterationTime(seconds);
    program += seconds;
    writes += write_calls_seconds(sizes, drops);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["writes_per_drop"] = static_cast<double>(sizes.size());
  state.counters["writes_alone_ms"] = 1000.0 * writes / runs;
  state.counters["ratio_to_writes"] = program / writes;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(drops));
}
BENCHMARK(program_through_pipes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

#if defined(OILDROP_REPORT_PATH)
// oildrop-report on a million measurements (about 20 MB) through pipes,
// against oildrop on the same pairs: the counter ratio_to_dialogue is the
// report's time over oildrop's, reported for a reader to judge; nothing
// here holds it to a bound.
void report_against_dialogue(benchmark::State& state) {
  constexpr std::size_t drops = 1000000;
  const std::string typed = typed_drops(drops);
  double report = 0.0;
  double dialogue = 0.0;
  for (auto _ : state) {
    const double seconds = program_seconds(OILDROP_REPORT_PATH, typed);
    state.SetIterationTime(seconds);
    report += seconds;
    dialogue += program_seconds(OILDROP_PROGRAM_PATH, typed);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["dialogue_ms"] = 1000.0 * dialogue / runs;
  state.counters["ratio_to_dialogue"] = report / dialogue;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(drops));
}
BENCHMARK(report_against_dialogue)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// A million drops as a lab would time them, "150 10.00" to "390 30.00",
// written as students write them.
std::string session_of_a_million() {
  std::string text;
  std::array<char, 32> time{};
  for (int i = 0; i < 1000000; ++i) {
    const std::to_chars_result written = std::to_chars(
        time.data(), time.data() + time.size(), 10.0 + (i % 41) * 0.5, std::chars_format::fixed, 2);
    text += std::to_string(150 + (i % 25) * 10) + ' ';
    text.append(time.data(), written.ptr);
    text += '\n';
  }
  return text;
}

// The columns where the fields of the table's rows end: where the names in
// its header end, on the header line that starts with "line".
std::vector<std::string> column_ends(const std::string& report) {
  std::string header;
  for (std::size_t start = 0; start < report.size();) {
    const std::size_t end = std::min(report.find('\n', start), report.size());
    header = report.substr(start, end - start);
    if (header.compare(header.find_first_not_of(' ') % header.size(), 5, "line ") == 0) {
      break;
    }
    header.clear();
    start = end + 1;
  }
  std::vector<std::string> ends;
  for (std::size_t at = 0; at < header.size(); ++at) {
    if (header[at] != ' ' && (at + 1 == header.size() || header[at + 1] == ' ')) {
      ends.push_back(std::to_string(at + 1));
    }
  }
  return ends;
}

// oildrop-report in each of its modes (the text report, --csv, --svg to
// standard output, --json) on a million drops through pipes, against the
// floor (oildrop_floor) that gives the same table rows, the same CSV or
// the JSON's rows with one read, from_chars, the formula, to_chars into
// one buffer and one write: the counter ratio_to_floor is the report's time
// over the floor's, and bytes_per_measurement the report's peak resident
// memory over the million measurements. The figure is held to the CSV's
// floor: every drop read, computed and its numbers written. The floor's
// table and CSV must be in the report's output, byte for byte, or the
// benchmark fails; its JSON rows write each number as to_chars does,
// shortest, which nlohmann/json's does not always match.
void report_against_floor(benchmark::State& state) {
  constexpr double measurements = 1000000;
  const std::string typed = session_of_a_million();
  std::vector<std::string> options;
  std::vector<std::string> floor_options = {"csv"};
  const std::int64_t mode = state.range(0);
  if (mode == 1) {
    options = {"--csv"};
  } else if (mode == 2) {
    options = {"--svg", "-"};
  } else if (mode == 3) {
    options = {"--json"};
    floor_options = {"json"};
  }
  std::string report;
  std::string floor;
  // Its memory from a run apart, so that watching it costs no timed run.
  double peak_bytes = 0.0;
  program_seconds(OILDROP_REPORT_PATH, typed, options, &report, &peak_bytes);
  if (mode == 0) {
    floor_options = {"table"};
    const std::vector<std::string> ends = column_ends(report);
    floor_options.insert(floor_options.end(), ends.begin(), ends.end());
  }
  program_seconds(OILDROP_FLOOR_PATH, typed, floor_options, &floor);
  if (mode <= 1 && report.find(floor) == std::string::npos) {
    state.SkipWithError("the floor's output is not the report's");
    return;
  }
  double seconds_of_report = 0.0;
  double seconds_of_floor = 0.0;
  for (auto _ : state) {
    const double seconds = program_seconds(OILDROP_REPORT_PATH, typed, options);
    state.SetIterationTime(seconds);
    seconds_of_report += seconds;
    seconds_of_floor += program_seconds(OILDROP_FLOOR_PATH, typed, floor_options);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = 1000.0 * seconds_of_floor / runs;
  state.counters["ratio_to_floor"] = seconds_of_report / seconds_of_floor;
  state.counters["bytes_per_measurement"] = peak_bytes / measurements;
  state.counters["output_bytes"] = static_cast<double>(report.size());
  state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(report_against_floor)
    ->ArgName("mode")  // 0 the text report, 1 --csv, 2 --svg -, 3 --json
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
// A session of `drops` drops as the tests of the estimate from the charges
// alone simulate them (simulated_charges: seed `seed`, counts 1 to 8, a
// Gaussian noise of 2 %), written as a voltage of 150 to 390 V and the time
// that gives its charge, as "150 20.123" lines.
std::string simulated_session(std::uint32_t seed, std::int64_t drops) {
  const std::vector<double> charges =
      oildrop::test::simulated_charges(seed, static_cast<int>(drops), 1, 8, 0.02);
  std::string text;
  std::array<char, 32> time{};
  for (std::size_t i = 0; i < charges.size(); ++i) {
    const auto voltage = static_cast<std::int64_t>(150 + 10 * (i % 25));
    // charge = K / (U ((1 + c sqrt(t)) t)^1.5): t = T / (1 + c sqrt(t)),
    // T = (K / (U charge))^(2/3), to which the iteration converges.
    const double corrected = std::cbrt(
        std::pow(oildrop::charge_constant / (static_cast<double>(voltage) * charges[i]), 2.0));
    double seconds = corrected;
    for (int step = 0; step < 60; ++step) {
      seconds = corrected / (1.0 + oildrop::correction_coefficient * std::sqrt(seconds));
    }
    const std::to_chars_result written =
        std::to_chars(time.data(), time.data() + time.size(), seconds, std::chars_format::fixed, 3);
    text += std::to_string(voltage) + ' ';
    text.append(time.data(), written.ptr);
    text += '\n';
  }
  return text;
}

// oildrop-report's text report, with its estimate from the charges alone,
// on a session of 12, 100 and 1,000 drops through pipes, against the floor
// that gives the same table rows (ratio_to_floor), run in turn.
void estimate_against_floor(benchmark::State& state) {
  const std::string typed = simulated_session(1, state.range(0));
  std::string report;
  std::string floor;
  program_seconds(OILDROP_REPORT_PATH, typed, {}, &report);
  std::vector<std::string> floor_options = {"table"};
  const std::vector<std::string> ends = column_ends(report);
  floor_options.insert(floor_options.end(), ends.begin(), ends.end());
  program_seconds(OILDROP_FLOOR_PATH, typed, floor_options, &floor);
  if (report.find(floor) == std::string::npos) {
    state.SkipWithError("the floor's output is not the report's");
    return;
  }
  double seconds_of_report = 0.0;
  double seconds_of_floor = 0.0;
  for (auto _ : state) {
    const double seconds = program_seconds(OILDROP_REPORT_PATH, typed, {});
    state.SetIterationTime(seconds);
    seconds_of_report += seconds;
    seconds_of_floor += program_seconds(OILDROP_FLOOR_PATH, typed, floor_options);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = 1000.0 * seconds_of_floor / runs;
  state.counters["ratio_to_floor"] = seconds_of_report / seconds_of_floor;
}
BENCHMARK(estimate_against_floor)
    ->ArgName("drops")
    ->Arg(12)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A million drops under a header with a drop number column: their numbers
// rising (order 0), falling (1) or scattered (2), their values as in
// session_of_a_million.
std::string numbered_session_of_a_million(std::int64_t order) {
  std::vector<std::uint32_t> numbers(1000000);
  std::iota(numbers.begin(), numbers.end(), 1U);
  if (order == 1) {
    std::reverse(numbers.begin(), numbers.end());
  } else if (order == 2) {
    // Drop i is numbered 1 + i * 611953 mod a million: a step prime to a
    // million gives each number once, scattered, the same on every run.
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      numbers[i] = static_cast<std::uint32_t>(1 + i * 611953 % numbers.size());
    }
  }
  std::string text = "drop,U,t\n";
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    text += std::to_string(numbers[i]) + ',' + std::to_string(150 + (i % 25) * 10) + ',' +
            std::to_string(10 + i % 21) + '\n';
  }
  return text;
}

// The report's seconds on `typed` with `options` over its seconds on
// `plain` with `plain_options`, run in turn, as the counter ratio_to_plain.
void report_against_plain(benchmark::State& state, const std::string& typed,
                          const std::vector<std::string>& options, const std::string& plain,
                          const std::vector<std::string>& plain_options) {
  double seconds_of_report = 0.0;
  double seconds_of_plain = 0.0;
  for (auto _ : state) {
    const double seconds = program_seconds(OILDROP_REPORT_PATH, typed, options);
    state.SetIterationTime(seconds);
    seconds_of_report += seconds;
    seconds_of_plain += program_seconds(OILDROP_REPORT_PATH, plain, plain_options);
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["plain_ms"] = 1000.0 * seconds_of_plain / runs;
  state.counters["ratio_to_plain"] = seconds_of_report / seconds_of_plain;
  state.SetItemsProcessed(state.iterations() * 1000000);
}

// The CSV of a million numbered drops whose numbers fall or are scattered,
// against the same drops numbered in rising order: a drop seen again is
// looked for in the numbers sorted once, not in numbers kept sorted.
void numbers_out_of_order(benchmark::State& state) {
  const std::vector<std::string> options = {"--csv"};
  report_against_plain(state, numbered_session_of_a_million(state.range(0)), options,
                       numbered_session_of_a_million(0), options);
}
BENCHMARK(numbers_out_of_order)
    ->ArgName("order")  // 1 falling, 2 scattered
    ->DenseRange(1, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The text report of a million drops with 10,000 ranges excluded, given
// from the last line to the first in ten --exclude arguments (each well
// within the system's bound on one argument), against none excluded: each
// row is looked up in the ranges merged once.
void many_exclusions(benchmark::State& state) {
  constexpr std::size_t ranges = 10000;
  constexpr std::size_t arguments = 10;
  std::vector<std::string> options;
  for (std::size_t argument = 0; argument < arguments; ++argument) {
    std::string lines;
    for (std::size_t i = 0; i < ranges / arguments; ++i) {
      const std::size_t first = 100 * (ranges - 1 - (argument * ranges / arguments + i)) + 1;
      lines += (lines.empty() ? "" : ",") + std::to_string(first) + '-' + std::to_string(first + 2);
    }
    options.emplace_back("--exclude");
    options.push_back(lines);
  }
  const std::string typed = session_of_a_million();
  report_against_plain(state, typed, options, typed, {});
}
BENCHMARK(many_exclusions)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

}  // namespace

BENCHMARK_MAIN();
