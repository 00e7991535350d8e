#include "platform/files/output_file.h"
#include "platform/command_line/command_line_texts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/text/printable.h"

namespace anglestep {

namespace {

namespace fs = std::filesystem;

constexpr size_t buffer_limit = 1 << 16;
constexpr int max_links = 40;

bool is_stdout(const std::string& path) { return path == "-"; }

std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the kernel's own rule would follow the link `link` (its lstat in
// `st`) for this user: in a folder anyone may write whose sticky bit is set,
// only a link of the user's own or of the folder's owner. A stranger's link
// there is a trap, not a choice the user made.
bool link_may_be_followed(const std::string& link, const struct stat& st) {
  struct stat folder {};
  if (::stat(folder_of(link).c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_IWOTH) != 0 && (folder.st_mode & S_ISVTX) != 0;
  return !shared || st.st_uid == ::geteuid() || st.st_uid == folder.st_uid;
}

// The path with every symbolic link of its last part followed, so that the
// file a link points to is the one written. Empty with `problem` set when
// the links go round or one may not be followed.
std::string follow_links(std::string path, std::string& problem) {
  // A stream is opened by its name: /dev/stdout leads to no path at all.
  struct stat target {};
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return path;
  for (int hop = 0; hop < max_links; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (!link_may_be_followed(path, st)) {
      problem = command_line_texts().foreign_link;
      return {};
    }
    std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return path;
    const std::string to(target.data(), static_cast<size_t>(n));
    path = to.front() == '/' ? to : folder_of(path) + "/" + to;
  }
  problem = command_line_texts().link_loop;
  return {};
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The mode a new file gets from open(): 0666 less the umask.
mode_t new_file_mode() {
  static const mode_t mode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  return mode;
}

std::string describe(int err) { return err == 0 ? command_line_texts().write_error : std::strerror(err); }

std::string cannot(const std::string& path, const std::string& why) {
  return fill(command_line_texts().cannot_write, {printable_path(path), why});
}

bool is_standard_output(const std::string& path) {
  struct stat named {}, out {};
  return ::stat(path.c_str(), &named) == 0 && ::fstat(1, &out) == 0 && named.st_dev == out.st_dev &&
         named.st_ino == out.st_ino;
}

// A temporary file nobody else can name, for an output that goes to a stream.
int unnamed_temporary() {
  const char* dir = std::getenv("TMPDIR");
  std::string base = dir && *dir ? dir : "/tmp";
  int fd = ::open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = base + "/anglestep-output-XXXXXX";
  fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

}  // namespace

std::optional<std::string> output_path_problem(const std::string& path) {
  const CommandLineTexts& t = command_line_texts();
  if (is_stdout(path)) {
    const int flags = ::fcntl(1, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) return t.stdout_closed;
    return std::nullopt;
  }
  std::string problem;
  const std::string final_path = follow_links(path, problem);
  if (final_path.empty()) return problem;
  struct stat st {};
  if (::stat(final_path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return t.is_folder;
    if (::access(final_path.c_str(), W_OK) != 0) return std::string(std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return std::nullopt;  // written into when due
  } else if (errno != ENOENT) {
    return std::string(std::strerror(errno));
  }
  const std::string folder = folder_of(final_path);
  if (::stat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return fill(t.folder_missing, {printable_path(folder)});
    return std::string(std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) return fill(t.not_a_folder, {printable_path(folder)});
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return fill(t.folder_not_writable, {printable_path(folder), std::strerror(errno)});
  return std::nullopt;
}

namespace {

std::string inode_identity(const struct stat& st) {
  return "inode " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

}  // namespace

std::string output_identity(const std::string& path) {
  struct stat st {};
  const bool found = is_stdout(path) ? ::fstat(1, &st) == 0 : ::stat(path.c_str(), &st) == 0;
  if (found) return inode_identity(st);
  if (is_stdout(path)) return "-";
  // Not there yet: its folder may be, under another spelling.
  std::string ignored_problem;
  const std::string final_path = follow_links(path, ignored_problem);
  const std::string folder = folder_of(final_path);
  const std::string name = final_path.substr(final_path.rfind('/') == std::string::npos ? 0 : final_path.rfind('/') + 1);
  if (::stat(folder.c_str(), &st) == 0)
    return "in " + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + " " + name;
  std::error_code ignored;
  return "path " + fs::absolute(final_path, ignored).lexically_normal().string();
}

std::string input_identity(const std::string& path) {
  struct stat st {};
  const bool found = path == "-" ? ::fstat(0, &st) == 0 : ::stat(path.c_str(), &st) == 0;
  return found && S_ISREG(st.st_mode) ? inode_identity(st) : std::string();
}

OutputFile::~OutputFile() { discard(); }

bool OutputFile::fail(int err) {
  if (error_ == 0) error_ = err != 0 ? err : EIO;
  return false;
}

bool OutputFile::begin(const std::string& path, std::string& error) {
  discard();
  path_ = path;
  error_ = 0;
  exists_ = false;
  buffer_.clear();
  std::string problem;
  final_ = is_stdout(path_) ? path_ : follow_links(path_, problem);
  if (final_.empty()) {
    error = cannot(path_, problem);
    return false;
  }
  struct stat st {};
  stream_ = is_stdout(path_) || (::stat(final_.c_str(), &st) == 0 && !S_ISREG(st.st_mode));
  if (stream_) {
    fd_ = unnamed_temporary();
  } else {
    temporary_ = final_ + ".partial-XXXXXX";
    // mkstemp creates with O_EXCL: a link planted under the name is never followed.
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) temporary_.clear();
  }
  if (fd_ < 0) {
    error = cannot(path_, describe(errno));
    return false;
  }
  return true;
}

bool OutputFile::flush() {
  if (fd_ < 0) return false;
  if (!buffer_.empty() && error_ == 0 && !write_all(fd_, buffer_.data(), buffer_.size())) fail(errno);
  buffer_.clear();
  return error_ == 0;
}

void OutputFile::write(const void* data, size_t size) {
  if (fd_ < 0 || error_ != 0) return;
  buffer_.append(static_cast<const char*>(data), size);
  if (buffer_.size() >= buffer_limit) flush();
}

void OutputFile::write_at(uint64_t offset, const void* data, size_t size) {
  if (!flush()) return;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
      return;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
    offset += static_cast<uint64_t>(n);
  }
}

bool OutputFile::commit(std::string& error, bool replace) {
  if (fd_ < 0) {
    error = cannot(path_, command_line_texts().never_opened);
    return false;
  }
  bool ok = flush();
  if (ok && !stream_) {
    // The mode a plain open() would have given, or the old file's.
    struct stat old {};
    const bool existed = ::stat(final_.c_str(), &old) == 0;
    if (existed && ::fchown(fd_, old.st_uid, old.st_gid) != 0) { /* kept as ours */ }
    if (::fchmod(fd_, existed ? (old.st_mode & 07777) : new_file_mode()) != 0 || ::fsync(fd_) != 0) ok = fail(errno);
  } else if (ok) {
    // Copied into the stream, from the start. A name for our own standard
    // output (/dev/stdout) is written there as it is: opened anew, a pipe
    // nobody reads would hold the run forever instead of failing.
    const int out = is_stdout(path_) || is_standard_output(final_) ? 1
                                                                    : ::open(final_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (out < 0) {
      ok = fail(errno);
    } else {
      if (out == 1) std::fflush(stdout);
      char chunk[1 << 16];
      off_t at = 0;
      for (;;) {
        const ssize_t n = ::pread(fd_, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
          ok = fail(errno);
          break;
        }
        if (n == 0) break;
        if (!write_all(out, chunk, static_cast<size_t>(n))) {
          ok = fail(errno);
          break;
        }
        at += n;
      }
      if (out != 1 && ::close(out) != 0 && ok) ok = fail(errno);
    }
  }
  if (::close(fd_) != 0 && ok) ok = fail(errno);
  fd_ = -1;
  if (ok && !stream_) {
    if (replace) {
      if (::rename(temporary_.c_str(), final_.c_str()) != 0) ok = fail(errno);
    } else {
      // Never over a file that is there. Where the file system cannot rename
      // without replacing, a hard link to the new name does the same.
#ifdef RENAME_NOREPLACE
      int moved = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, final_.c_str(), RENAME_NOREPLACE);
#else
      int moved = -1;
      errno = ENOSYS;
#endif
      if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        moved = ::link(temporary_.c_str(), final_.c_str());
        if (moved == 0) ::unlink(temporary_.c_str());
      }
      if (moved != 0) {
        exists_ = errno == EEXIST;
        ok = fail(errno);
      }
    }
    if (ok) {
      temporary_.clear();
      // The rename itself to the disk as well.
      const int folder = ::open(folder_of(final_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
      }
    }
  }
  if (!ok) {
    error = cannot(path_, describe(error_));
    discard();
  }
  return ok;
}

void OutputFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

bool write_output(const std::string& path, std::string_view bytes, std::string& error, bool replace) {
  OutputFile out;
  if (!out.begin(path, error)) return false;
  out.write(bytes);
  return out.commit(error, replace);
}

}  // namespace anglestep
