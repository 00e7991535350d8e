/*
 * Runs programs in two ways. One call feeds a child its input, drains its pipes and returns when
 * it is finished; the Child class starts one that runs beside the caller, with its output in
 * memory files that need no draining. A Child is followed through its process id, a pidfd that
 * signals its end and an optional pipe on which it reports readiness. Whichever method notices the
 * end hands the wait status to reap, and from then on the stored state answers instead of the
 * kernel.
 */
#include "tests/process/process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace anglestep::testing {

// Copies the environment and applies the changes in order, so a later entry for the same name
// wins. The process's own environment is left as it was.
std::vector<std::string> changed_environment(const std::vector<std::string>& env) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  for (const std::string& change : env) {
    const std::string name = change.substr(0, change.find('='));
    std::erase_if(environment, [&](const std::string& e) { return e.compare(0, name.size() + 1, name + "=") == 0; });
    if (change.find('=') != std::string::npos) environment.push_back(change);
  }
  return environment;
}

ProcessResult run_process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                          const std::string& input) {
  const std::vector<std::string> environment = changed_environment(env);
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // The default result carries status -1, which no ended child gives.
  if (pipe(in_pipe) || pipe(out_pipe) || pipe(err_pipe)) return {};
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    dup2(err_pipe[1], 2);
    // The copies on 0, 1 and 2 remain. An extra write end of the input pipe here would keep the
    // child from seeing end of file on its own standard input.
    for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    execve(args[0], args.data(), envp.data());
    // Reached when execve fails; 127 is also what a shell reports for a command not found. _exit
    // skips the exit handlers and stdio buffers inherited from the parent.
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  ProcessResult result;
  size_t written = 0;
  int in_fd = in_pipe[1];
  // A blocking write of a large input could wait on a child that is itself waiting for its output
  // to be read.
  fcntl(in_fd, F_SETFL, O_NONBLOCK);
  if (input.empty()) {
    close(in_fd);
    in_fd = -1;
  }
  bool out_open = true, err_open = true;
  while (out_open || err_open) {
    pollfd fds[3] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}, {in_fd, POLLOUT, 0}};
    // Once the input is finished, the third entry is left out of the poll.
    poll(fds, in_fd >= 0 ? 3 : 2, -1);
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) (i == 0 ? result.out : result.err).append(buffer, n);
      else (i == 0 ? out_open : err_open) = false;
    }
    if (in_fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(in_fd, input.data() + written, input.size() - written);
      if (n > 0) written += n;
      // A failed write gives up the rest of the input; closing the pipe is what tells the child
      // that no more will come.
      if (n < 0 || written == input.size()) {
        close(in_fd);
        in_fd = -1;
      }
    }
  }
  if (in_fd >= 0) close(in_fd);
  close(out_pipe[0]);
  close(err_pipe[0]);
  int status = 0;
  rusage usage {};
  // wait4 gives the resource usage of this one child, where getrusage would combine the children
  // waited for so far.
  wait4(pid, &status, 0, &usage);
  result.max_rss_kib = usage.ru_maxrss;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

namespace {

// Reads from offset 0 with pread because the child's output descriptor shares its file position
// with this one: moving the position here would change where the child writes next. The text can
// therefore be fetched while the child is still running.
std::string read_memory_file(int fd) {
  std::string text;
  if (fd < 0) return text;
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    const ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) break;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
  return text;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, bool ready_fd) {
  // Everything the child needs is made before the fork: the test may run
  // other threads, and after a fork only plain system calls are safe.
  const std::vector<std::string> environment = changed_environment(env);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  // Close-on-exec applies to these descriptors, while the dup2 copies on 1 and 2 do not carry the
  // flag and stay open in the program.
  out_fd_ = memfd_create("child-stdout", MFD_CLOEXEC);
  err_fd_ = memfd_create("child-stderr", MFD_CLOEXEC);
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  // Leaving here keeps pid_ at -1, so the other methods treat the child as never started.
  if (out_fd_ < 0 || err_fd_ < 0 || null_fd < 0 || argv.empty()) {
    if (null_fd >= 0) close(null_fd);
    return;
  }
  int ready_pipe[2] = {-1, -1};
  if (ready_fd && pipe2(ready_pipe, O_CLOEXEC) != 0) ready_pipe[0] = ready_pipe[1] = -1;
  sigset_t none;
  sigemptyset(&none);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // nothing outlives a crashed test
    // The signal mask and ignored signals survive execve, so the child would otherwise inherit the
    // test's settings and might not react to SIGINT or SIGTERM.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    dup2(null_fd, 0);
    dup2(out_fd_, 1);
    dup2(err_fd_, 2);
    // Descriptor 3 is filled last, because it may be one of the files just copied to 0, 1 and 2.
    if (ready_pipe[1] >= 0) {
      // dup2 onto the same number does nothing and would leave close-on-exec set, so the flag is
      // cleared by hand.
      if (ready_pipe[1] == 3) fcntl(3, F_SETFD, 0);
      else dup2(ready_pipe[1], 3);
    }
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  close(null_fd);
  // With the parent's write end closed, the child's end of the pipe closing shows up as end of
  // file in wait_ready.
  if (ready_pipe[1] >= 0) close(ready_pipe[1]);
  ready_fd_ = ready_pipe[0];
  if (pid < 0) return;
  setpgid(pid, pid);  // also here, so the group exists whichever side runs first
  pid_ = pid;
  exit_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

Child::~Child() {
  if (pid_ > 0 && !ended_) {
    // A negative id addresses the whole process group.
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    int st = 0;
    if (waitpid(pid_, &st, 0) == pid_) reap(st);
  }
  if (pid_ > 0) kill(-pid_, SIGKILL);  // whatever it left in its group
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
  if (ready_fd_ >= 0) close(ready_fd_);
  if (exit_fd_ >= 0) close(exit_fd_);
}

// Expects a status that waitpid has just returned. Setting ended_ stops later waits and signals
// from using an id the kernel may have given to another process.
void Child::reap(int wait_status) {
  ended_ = true;
  status_ = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
}

bool Child::running() {
  if (pid_ <= 0 || ended_) return false;
  int st = 0;
  if (waitpid(pid_, &st, WNOHANG) == pid_) {
    reap(st);
    return false;
  }
  return true;
}

bool Child::signal(int sig, bool group) {
  if (pid_ <= 0 || ended_) return false;
  return kill(group ? -pid_ : pid_, sig) == 0;
}

bool Child::wait_ready(std::chrono::milliseconds limit) {
  if (ready_fd_ < 0) return false;
  std::string said;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // "ready\n" is six bytes and may arrive in pieces, such as "rea" and then "dy\n".
  while (said.size() < 6) {
    // The time left is worked out anew each round, so an interrupted poll or a partial read does
    // not extend the limit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ready_fd_, POLLIN, 0};
    const int n = poll(&p, 1, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char buffer[16];
    const ssize_t got = read(ready_fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    said.append(buffer, static_cast<size_t>(got));
  }
  return said == "ready\n";
}

bool Child::wait_for(std::chrono::milliseconds limit) {
  // True for a child that has already ended, false for one that never started.
  if (!running()) return pid_ > 0;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  if (exit_fd_ >= 0) {
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd p{exit_fd_, POLLIN, 0};
      const int n = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
      if (n < 0 && errno == EINTR) continue;
      // A child that ended just as the time ran out is still noticed and reaped here.
      if (n <= 0) return !running();
      // It has ended: reaping it now cannot block.
      int st = 0;
      if (waitpid(pid_, &st, 0) == pid_) reap(st);
      return ended_;
    }
  }
  // Only kernels without pidfds (before 5.3) come here: nothing says when
  // a child ends but asking, so ask every millisecond.
  while (running()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    usleep(1000);
  }
  return true;
}

// Signal 0 delivers nothing and just tests for existence; EPERM means that processes are there but
// may not be signalled.
bool Child::group_alive() const { return pid_ > 0 && (kill(-pid_, 0) == 0 || errno == EPERM); }

std::string Child::out() const { return read_memory_file(out_fd_); }
std::string Child::err() const { return read_memory_file(err_fd_); }

}  // namespace anglestep::testing
