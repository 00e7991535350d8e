#pragma once
// Saves sound as a 16-bit mono PCM WAV file.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/output_file.h"

namespace anglestep {

// Takes samples as they come, so a long run needs no memory for its sound;
// finish() fills in the sizes and puts the file in place whole. A stream
// never finished leaves the old file as it was.
class WavStream {
 public:
  bool open(const std::string& path, int sample_rate, std::string& error);
  bool is_open() const { return file_.is_open(); }
  void append(const int16_t* samples, size_t count);
  // False with a message when anything could not be written.
  bool finish(std::string& error);

 private:
  OutputFile file_;
  int sample_rate_ = 0;
  uint64_t samples_ = 0;
  bool too_long_ = false;
};

// False with a message when the file cannot be written (or the sound is too
// long for the format's 32-bit sizes).
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int sample_rate,
               std::string& error);

}  // namespace anglestep
