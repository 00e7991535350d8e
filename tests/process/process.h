#pragma once
// Runs a deliverable as a child process and collects what it printed.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace anglestep::testing {

struct ProcessResult {
  int status = -1;      // exit status, or 128 + signal
  std::string out;      // standard output
  std::string err;      // standard error
  long max_rss_kib = 0;  // the child's peak resident memory
};

// argv[0] is the program path. `env` entries "NAME=value" are added to (or
// replace in) the environment; "NAME" alone removes NAME.
ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env = {},
                          const std::string& input = "");

// This process's environment with those changes made.
std::vector<std::string> changed_environment(const std::vector<std::string>& env);

// A child that runs beside the test, to be stopped or signalled mid-run. It
// leads a process group of its own, reads nothing (standard input is
// /dev/null), and its output is kept in memory files. The destructor kills
// the group and reaps the child if it is still there.
class Child {
 public:
  // With `ready_fd`, descriptor 3 of the child is a pipe to the test, for
  // "--ready-fd 3" (which the caller puts in argv).
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}, bool ready_fd = false);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // A descriptor that becomes readable when the child ends (a pidfd), for
  // waits on other events to poll beside; -1 on kernels without pidfds.
  int exit_fd() const { return exit_fd_; }
  // Whether it is still running (it is reaped when it has ended).
  bool running();
  // Sends a signal to the child alone, or with `group` to its whole group,
  // as a terminal sends Ctrl+C.
  bool signal(int sig, bool group = false);
  // Waits for the run's "ready" on descriptor 3: true when it came, false
  // when the run closed it without (it ended first) or `limit` passed.
  bool wait_ready(std::chrono::milliseconds limit = std::chrono::milliseconds(15000));
  // Waits until it ends or `limit` has passed; true when it ended.
  bool wait_for(std::chrono::milliseconds limit);
  // After the end: exit status, or 128 + signal.
  int status() const { return status_; }
  // Whether any process of its group is still alive (a helper it started,
  // for instance). Only meaningful once the child has been reaped.
  bool group_alive() const;
  std::string out() const;
  std::string err() const;

 private:
  void reap(int wait_status);

  pid_t pid_ = -1;
  int out_fd_ = -1;
  int err_fd_ = -1;
  int ready_fd_ = -1;  // the test's end of the pipe
  int exit_fd_ = -1;
  bool ended_ = false;
  int status_ = -1;
};

}  // namespace anglestep::testing
