// SPDX-License-Identifier: MIT
#include "temporary_signals.hpp"

#include <unistd.h>

#include <array>
#include <climits>
#include <csignal>
#include <cstddef>
#include <string>

namespace {

// The temporary file that SIGHUP, SIGINT or SIGTERM removes, kept where
// the handler can read it without calling anything unsafe in a handler:
// its directory and its name, set while the handler is in place. A name
// that could be created is shorter than PATH_MAX.
int signalled_directory = -1;
std::array<char, PATH_MAX> signalled_name{};

}  // namespace

extern "C" {

// GCOVR_EXCL_START: the process it runs in dies of the signal, so its
// counts are never written; the process suites check what it does.
static void remove_temporary_and_die(int signal_number) {
  (void)unlinkat(signalled_directory, signalled_name.data(), 0);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  (void)sigemptyset(&fallback.sa_mask);
  (void)sigaction(signal_number, &fallback, nullptr);
  (void)raise(signal_number);
}
// GCOVR_EXCL_STOP
}

namespace oildrop {

namespace {

constexpr std::array<int, 3> ending_signals = {SIGHUP, SIGINT, SIGTERM};

// Which of ending_signals have the handler in place, and the default
// action that it took the place of.
std::array<bool, ending_signals.size()> handled{};
std::array<struct sigaction, ending_signals.size()> displaced{};

sigset_t ending_signal_set() {
  sigset_t set{};
  (void)sigemptyset(&set);
  for (const int signal_number : ending_signals) {
    (void)sigaddset(&set, signal_number);
  }
  return set;
}

}  // namespace

signals_held::signals_held() {
  const sigset_t held = ending_signal_set();
  (void)sigprocmask(SIG_BLOCK, &held, &before_);
}

signals_held::~signals_held() { (void)sigprocmask(SIG_SETMASK, &before_, nullptr); }

void remove_on_signal(int directory, const std::string& name) {
  signalled_directory = directory;
  signalled_name[name.copy(signalled_name.data(), signalled_name.size() - 1)] = '\0';
  struct sigaction handler {};
  handler.sa_handler = remove_temporary_and_die;
  // The first of them to come is the one that the process dies of.
  handler.sa_mask = ending_signal_set();
  for (std::size_t i = 0; i < ending_signals.size(); ++i) {
    (void)sigaction(ending_signals[i], nullptr, &displaced[i]);
    handled[i] = displaced[i].sa_handler == SIG_DFL;
    if (handled[i]) {
      (void)sigaction(ending_signals[i], &handler, nullptr);
    }
  }
}

void keep_on_signal() {
  for (std::size_t i = 0; i < ending_signals.size(); ++i) {
    if (handled[i]) {
      (void)sigaction(ending_signals[i], &displaced[i], nullptr);
      handled[i] = false;
    }
  }
}

}  // namespace oildrop
