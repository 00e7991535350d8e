#pragma once
// Saves sound as a 16-bit mono PCM WAV file.

#include <cstdint>
#include <string>
#include <vector>

namespace anglestep {

// False with a message when the file cannot be written (or the sound is too
// long for the format's 32-bit sizes).
bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int sample_rate,
               std::string& error);

}  // namespace anglestep
