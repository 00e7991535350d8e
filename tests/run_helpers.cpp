/*
 * Runs helper programs and waits on child processes, each wait under a time limit. The polling
 * waits can also give up early once the child has ended, so a failed run need not use up its
 * limit. A StageMarker holds the read end of a FIFO, and its wait() gathers what is written there
 * until the writer closes it.
 */
#include "tests/run_helpers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <thread>

namespace anglestep::testing {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int run_tool(const std::vector<std::string>& argv, const std::vector<std::string>& env, std::string* out) {
  Child tool(argv, env);
  // On a timeout `out` is left untouched.
  if (!tool.wait_for(tool_limit)) return -1;
  if (out) *out = tool.out();
  return tool.status();
}

bool wait_for_file(Child& child, const fs::path& file) {
  const auto deadline = Clock::now() + stage_limit;
  while (Clock::now() < deadline) {
    if (fs::exists(file)) return true;
    // The child may have written the file and ended since the check above, so look once more.
    if (!child.running()) return fs::exists(file);
    std::this_thread::sleep_for(milliseconds(1));
  }
  return false;
}

Ending wait_end(Child& child, milliseconds limit) {
  Ending e;
  e.ended = child.wait_for(limit);
  if (e.ended) {
    e.status = child.status();
    e.group_gone = !child.group_alive();
  }
  e.out = child.out();
  e.err = child.err();
  return e;
}

// O_NONBLOCK lets the read end open at once, before any writer has come.
StageMarker::StageMarker(const fs::path& path) : path_(path) {
  // Made here, or before the run when the run must find it at its start.
  if (mkfifo(path.c_str(), 0600) == 0 || errno == EEXIST) fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

StageMarker::~StageMarker() {
  if (fd_ >= 0) close(fd_);
}

bool StageMarker::wait(Child& child, milliseconds limit) {
  if (fd_ < 0) return false;
  bytes_.clear();
  const auto deadline = Clock::now() + limit;
  // With no writer yet, read() on the FIFO also gives 0; only after bytes have come does 0 mean
  // that the writer is done.
  bool writer_came = false;
  while (Clock::now() < deadline) {
    pollfd p{fd_, POLLIN, 0};
    // A short poll, so that a run that ends without writing is noticed.
    const int n = poll(&p, 1, 50);
    if (n < 0 && errno != EINTR) return false;
    if (n > 0) {
      char buffer[65536];
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got > 0) {
        bytes_.append(buffer, static_cast<size_t>(got));
        writer_came = true;
        continue;
      }
      // End of file: the writer has closed it, the picture is whole.
      if (got == 0 && writer_came) return true;
      // EAGAIN means a writer holds the FIFO open with nothing to read yet.
      if (got < 0 && errno != EAGAIN) return false;
    }
    // Once bytes have come, the child's end no longer stops the wait: what is left in the FIFO is
    // still read up to end of file.
    if (!writer_came && !child.running()) return false;
  }
  return false;
}

std::string find_window(Child& child, const std::string& xdotool, const std::string& display) {
  const auto deadline = Clock::now() + stage_limit;
  while (child.running() && Clock::now() < deadline) {
    std::string out;
    if (run_tool({xdotool, "search", "--onlyvisible", "--pid", std::to_string(child.pid())}, {"DISPLAY=" + display},
                 &out) == 0) {
      // Several matches come one to a line and the first is taken: "41\n42\n" gives "41".
      const std::string id = out.substr(0, out.find('\n'));
      if (!id.empty()) return id;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  return {};
}

}  // namespace anglestep::testing
