// Reading a key script from a file, a pipe or standard input: parsed as it
// comes, within its size limit, and ended by a quit signal.
#include "platform/keys/key_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/command_line/command_line_texts.h"
#include "platform/control/quit_signals.h"
#include "platform/text/printable.h"

namespace anglestep {

std::string key_script_place(const std::string& name, int line) {
  const CommandLineTexts& t = command_line_texts();
  const std::string script = name.empty() ? t.script_unnamed : name == "-" ? t.script_stdin : printable_path(name);
  return fill(t.script_place, {script, std::to_string(line)});
}

bool read_key_script(const std::string& name, KeyScript& script, std::string& error) {
  const CommandLineTexts& t = command_line_texts();
  const std::string named = name == "-" ? t.script_named_stdin : fill(t.script_named, {printable_path(name)});
  const bool from_stdin = name == "-";
  const int fd = from_stdin ? 0 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = fill(t.script_cannot_read, {named, from_stdin ? t.script_closed : std::strerror(errno)});
    return false;
  }
  auto refuse = [&](const std::string& why) {
    if (!from_stdin) ::close(fd);
    error = fill(t.script_cannot_read, {named, why});
    return false;
  };
  if (from_stdin && (::fcntl(0, F_GETFL) & O_ACCMODE) == O_WRONLY) return refuse(t.script_closed);
  if (S_ISDIR(st.st_mode)) return refuse(t.is_folder);
  const std::string too_large = fill(t.script_too_large, {std::to_string(max_key_script_bytes >> 20)});
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > max_key_script_bytes) return refuse(too_large);
  // A pipe may keep the run waiting for its writer: a quit signal must still
  // end it. The signals are held but while ppoll() waits, so that one cannot
  // slip in between the look at the flag and the wait.
  sigset_t quit_set, before;
  sigemptyset(&quit_set);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quit_set, sig);
  sigprocmask(SIG_BLOCK, &quit_set, &before);
  // Parsed as it comes: only the held form and the line under way are kept.
  // A device or a pipe tells no size: read no more than the limit and one byte.
  KeyScriptParser parser;
  uint64_t read = 0;
  bool parsed = true;
  std::string why;
  std::string chunk(size_t{1} << 16, '\0');
  while (why.empty() && parsed) {
    if (quit_signal_received()) {
      why = t.script_interrupted;
      break;
    }
    pollfd p{fd, POLLIN, 0};
    if (::ppoll(&p, 1, nullptr, &before) < 0) {
      if (errno != EINTR) why = std::strerror(errno);
      continue;
    }
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) why = std::strerror(errno);
    if (n <= 0) break;
    read += static_cast<uint64_t>(n);
    if (read > max_key_script_bytes) why = too_large;
    else parsed = parser.add(std::string_view(chunk.data(), static_cast<size_t>(n)));
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (!why.empty()) return refuse(why);
  if (!from_stdin) ::close(fd);
  if (!parsed || !parser.finish()) {
    error = key_script_place(name, parser.error().line) + ": " + parser.error().message;
    return false;
  }
  script = parser.take();
  return true;
}

}  // namespace anglestep
