#include "platform/files/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/command_line/command_line_texts.h"
#include "platform/files/output_file.h"
#include "platform/command_line/options.h"
#include "platform/text/printable.h"

namespace anglestep {

namespace {

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Why `path` (missing or not) may not be followed for this user: another
// user's link.
std::optional<std::string> foreign_link(const std::string& path) {
  struct stat st{};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || st.st_uid == ::geteuid()) return std::nullopt;
  return fill(command_line_texts().settings_link_foreign, {printable_path(path)});
}

// Why `folder` could be changed under the user by someone else: `own`
// folders must be the user's and writable by no one else; the one above
// them may also be root's, and shared if sticky (as /tmp), where no one
// can take away or replace what the user made in it.
std::optional<std::string> unsafe_folder(const std::string& folder, bool own) {
  const CommandLineTexts& t = command_line_texts();
  if (auto link = foreign_link(folder)) return link;
  struct stat st{};
  if (::stat(folder.c_str(), &st) != 0) return std::nullopt;  // not there: made private when needed
  const uid_t user = ::geteuid();
  const bool owner_ok = st.st_uid == user || (!own && st.st_uid == 0);
  if (!owner_ok) return fill(t.settings_folder_foreign, {printable_path(folder)});
  const bool others_write = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  if (others_write && (own || (st.st_mode & S_ISVTX) == 0)) return fill(t.settings_folder_open, {printable_path(folder)});
  return std::nullopt;
}

}  // namespace

std::optional<std::string> settings_place_problem(const std::string& path) {
  const std::string folder = folder_of(path);
  if (auto problem = unsafe_folder(folder_of(folder), false)) return problem;
  if (auto problem = unsafe_folder(folder, true)) return problem;
  return foreign_link(path);
}

std::optional<WindowSettings> read_settings_file(const std::string& path, std::string& problem) {
  // Non-blocking: a FIFO put there must not hold the start up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return WindowSettings{};
    problem = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : command_line_texts().settings_not_a_file;
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  // One byte past the limit is enough to turn it down.
  while (text.size() <= longest_settings_file) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return parse_settings(text, problem);
}

bool write_settings_file(const std::string& path, const WindowSettings& settings, std::string& error) {
  // The folders the XDG rules say to make when missing, private to the user.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      error = fill(command_line_texts().cannot_write, {printable_path(folder), std::strerror(errno)});
      return false;
    }
  }
  if (auto problem = settings_place_problem(path)) {
    error = *problem;
    return false;
  }
  // A FIFO or a device under the name would hold the window up at a
  // hotkey; the file is only ever a regular one.
  struct stat st{};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = fill(command_line_texts().cannot_write,
                 {printable_path(path), S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : command_line_texts().settings_not_a_file});
    return false;
  }
  return write_output(path, format_settings(settings), error);
}

void use_saved_settings(Options& options, const std::string& name) {
  options.settings_file = settings_path(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (options.settings_file.empty()) return;
  if (auto unsafe = settings_place_problem(options.settings_file)) {
    std::cerr << name << ": " << fill(command_line_texts().settings_unsafe, {*unsafe}) << "\n";
    options.settings_file.clear();
    return;
  }
  std::string problem;
  if (const auto saved = read_settings_file(options.settings_file, problem)) {
    options.saved = *saved;
    apply_settings(*saved, options.given, options);
  } else {
    std::cerr << name << ": "
              << fill(command_line_texts().settings_ignored, {printable_path(options.settings_file), problem}) << "\n";
    options.settings_file.clear();
  }
}

void SettingsKeeper::keep(const WindowSettings& now) {
  if (now == settings_) return;
  settings_ = now;
  if (path_.empty()) return;
  std::string error;
  if (write_settings_file(path_, settings_, error) || failure_said_) return;
  failure_said_ = true;
  std::cerr << name_ << ": " << fill(command_line_texts().settings_not_saved, {error}) << "\n";
}

}  // namespace anglestep
