#pragma once
// Saves sound as a 16-bit mono PCM WAV file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace anglestep {

// Writes samples as they come, so a long run needs no memory for its sound;
// close() fills in the sizes.
class WavStream {
 public:
  WavStream() = default;
  WavStream(const WavStream&) = delete;
  WavStream& operator=(const WavStream&) = delete;
  ~WavStream();

  bool open(const std::string& path, int sample_rate, std::string& error);
  bool is_open() const { return file_ != nullptr; }
  void append(const int16_t* samples, size_t count);
  // False with a message when anything could not be written.
  bool close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int sample_rate_ = 0;
  uint64_t samples_ = 0;
  bool failed_ = false;
};

// False with a message when the file cannot be written (or the sound is too
// long for the format's 32-bit sizes).
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int sample_rate,
               std::string& error);

}  // namespace anglestep
