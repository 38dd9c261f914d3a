// SPDX-License-Identifier: MIT
// What a drop costs: the computation alone, the dialogue over in-memory
// streams, and the whole program through pipes beside the write calls that
// its flushes require (six a drop: two prompts, three result lines and the
// empty line), which no program that shows each line at once can avoid; and
// oildrop-report on a whole session beside oildrop on the same drops.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "dialogue.hpp"
#include "oildrop/charge.hpp"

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

// Runs `program` on `typed` through pipes; returns the seconds it took.
double program_seconds(const char* program, const std::string& typed) {
  int in[2];
  int out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) {
    fail("pipe");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  for (const int fd : {in[0], in[1], out[0], out[1]}) {
    posix_spawn_file_actions_addclose(&actions, fd);
  }
  std::string name = program;
  char* arguments[] = {name.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program, &actions, nullptr, arguments, environ) != 0) {
    fail("posix_spawn");
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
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
  drain(out[0]);
  feeder.join();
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
#endif

}  // namespace

BENCHMARK_MAIN();
