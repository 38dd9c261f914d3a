// SPDX-License-Identifier: MIT
// The temporary file of a whole-file write on a POSIX system, removed when
// SIGHUP, SIGINT or SIGTERM ends the process before the file is kept: the
// signals held while the handler and the file change together, the
// handler put in place and the default actions put back. For
// file_output.cpp alone.

#ifndef OILDROP_TEMPORARY_SIGNALS_HPP
#define OILDROP_TEMPORARY_SIGNALS_HPP

#include <csignal>
#include <string>

namespace oildrop {

// While it lives, SIGHUP, SIGINT and SIGTERM wait: what happens under it is done
// whole before the handler, or the default action, can act on any.
class signals_held {
 public:
  signals_held();
  signals_held(const signals_held&) = delete;
  signals_held& operator=(const signals_held&) = delete;
  signals_held(signals_held&&) = delete;
  signals_held& operator=(signals_held&&) = delete;
  ~signals_held();

 private:
  sigset_t before_{};
};

// From now on each of SIGHUP, SIGINT and SIGTERM whose action is the
// default removes `name` in `directory` and ends the process; one that the
// caller ignores or handles stays so. Called with the signals held.
void remove_on_signal(int directory, const std::string& name);

// Puts the default actions back. Called with the signals held.
void keep_on_signal();

}  // namespace oildrop

#endif  // OILDROP_TEMPORARY_SIGNALS_HPP
