#pragma once
// Every file a run writes goes through here, so that an output is either the
// old file or a whole new one, whatever stops the run and whenever.
//
// A regular file, or a name that does not exist yet, is written beside its
// final name under an unpredictable temporary name created exclusively
// ("NAME.partial-XXXXXX", so that a user who finds one left by a killed run
// sees what it is), flushed to the disk and renamed into place only when
// whole. A symbolic link is followed: the file it points to is the one
// replaced, and the link stays; but as the kernel itself does, a link in a
// folder anyone may write with its sticky bit set (/tmp) is followed only
// when it is the user's own or the folder owner's. A path that exists and is no regular file
// (a device, a FIFO, /dev/stdout) and "-" (standard output) are never
// replaced and never opened before the output is due: the output is
// gathered in an unnamed temporary file and copied there at commit().

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anglestep {

// Why `path` cannot take an output, found without creating or changing
// anything; nullopt when it can.
std::optional<std::string> output_path_problem(const std::string& path);

// A key under which two paths that reach the same file compare equal
// (through links, "." and "..", "-" and /dev/stdout).
std::string output_identity(const std::string& path);

// The same key for a file the run reads ("-" is standard input), when an
// output could write over it: a regular file. "" otherwise (a terminal or a
// pipe read from and written to is no harm).
std::string input_identity(const std::string& path);

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // an output never committed leaves no trace
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  const std::string& path() const { return path_; }
  // Creates the temporary file for `path`; false with the reason.
  bool begin(const std::string& path, std::string& error);
  bool is_open() const { return fd_ >= 0; }
  // Appends; a failure is remembered and reported by commit().
  void write(const void* data, size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }
  // Overwrites bytes already written (a header's sizes, known at the end).
  void write_at(uint64_t offset, const void* data, size_t size);
  // Puts the output in place. With `replace` false an existing file under
  // the final name is kept and commit() fails with `exists()` true.
  bool commit(std::string& error, bool replace = true);
  bool exists() const { return exists_; }
  // Drops the output: the temporary file goes, the old file stays.
  void discard();

 private:
  bool flush();
  bool fail(int err);

  std::string path_;
  std::string final_;     // links resolved
  std::string temporary_;  // beside final_; empty for a stream
  bool stream_ = false;    // "-", a device or a FIFO
  int fd_ = -1;
  std::string buffer_;
  int error_ = 0;  // the first failed write's errno
  bool exists_ = false;
};

// The whole output at once: false with "cannot write 'PATH': reason".
bool write_output(const std::string& path, std::string_view bytes, std::string& error, bool replace = true);

}  // namespace anglestep
