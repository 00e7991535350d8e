/*
 * Builds the complete WAV file in memory, header first and then the samples, and writes it with a
 * single call. The arguments are checked before the path is opened, so a refused sound leaves an
 * existing file alone; once opened, the old contents are gone even if writing then fails.
 */
#include "platform/wav_writer.h"

#include <cstdio>

namespace anglestep {

namespace {

// WAV is little-endian whatever the host is.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  // Low half first: 48000 is 0xBB80 and comes out as 80 BB 00 00.
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int sample_rate,
               std::string& error) {
  constexpr uint32_t header_bytes = 44;
  // The limit keeps both header sizes, data and data plus 36, from wrapping in 32 bits; a sample
  // rate of zero or less gets the same message.
  if (sample_rate <= 0 || samples.size() > (0xFFFFFFFFull - header_bytes) / 2) {
    error = "cannot write '" + path + "': the sound does not fit a WAV file";
    return false;
  }
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::vector<uint8_t> bytes;
  bytes.reserve(header_bytes + data_bytes);
  put_tag(bytes, "RIFF");
  put32(bytes, header_bytes - 8 + data_bytes);
  put_tag(bytes, "WAVE");
  put_tag(bytes, "fmt ");
  put32(bytes, 16);                                    // format chunk size
  put16(bytes, 1);                                     // PCM
  put16(bytes, 1);                                     // mono
  put32(bytes, static_cast<uint32_t>(sample_rate));
  put32(bytes, static_cast<uint32_t>(sample_rate) * 2);  // bytes per second
  put16(bytes, 2);                                     // bytes per frame
  put16(bytes, 16);                                    // bits per sample
  put_tag(bytes, "data");
  put32(bytes, data_bytes);
  for (int16_t s : samples) put16(bytes, static_cast<uint16_t>(s));

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + path + "'";
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closing flushes what stdio still buffers, so a full disk may show only here. It is done before
  // either result is tested, so the file is closed after a short write too.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    error = "cannot write '" + path + "'";
    return false;
  }
  return true;
}

}  // namespace anglestep
