/*
 * Writes 16-bit mono samples to a WAV file through an OutputFile, block by block. open() puts down
 * a header with a zero data size, append() adds samples and counts them, and finish() writes the
 * header again with the real sizes before committing. Sound too long for the format is remembered
 * by append() and reported by finish(), which then discards the output.
 */
#include "platform/sound/wav_writer.h"

#include <algorithm>
#include <array>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/printable.h"

namespace anglestep {

namespace {

constexpr uint32_t header_bytes = 44;
// Sizes are 32-bit: at most this many samples fit.
constexpr uint64_t max_samples = (0xFFFFFFFFull - header_bytes) / 2;

// WAV is little-endian whatever the host is.
void put16(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* at, uint32_t v) {
  put16(at, v & 0xFFFF);
  put16(at + 2, v >> 16);
}
void put_tag(uint8_t* at, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(tag[i]);
}

std::array<uint8_t, header_bytes> header(int sample_rate, uint32_t data_bytes) {
  std::array<uint8_t, header_bytes> h{};
  put_tag(&h[0], "RIFF");
  // The RIFF size leaves out its own tag and size field, the first 8 bytes: 100 samples make 200
  // data bytes and a value of 236.
  put32(&h[4], header_bytes - 8 + data_bytes);
  put_tag(&h[8], "WAVE");
  put_tag(&h[12], "fmt ");
  put32(&h[16], 16);                                      // format chunk size
  put16(&h[20], 1);                                       // PCM
  put16(&h[22], 1);                                       // mono
  put32(&h[24], static_cast<uint32_t>(sample_rate));
  put32(&h[28], static_cast<uint32_t>(sample_rate) * 2);  // bytes per second
  put16(&h[32], 2);                                       // bytes per frame
  put16(&h[34], 16);                                      // bits per sample
  put_tag(&h[36], "data");
  put32(&h[40], data_bytes);
  return h;
}

std::string too_long(const std::string& path) {
  return fill(command_line_texts().cannot_write, {printable_path(path), command_line_texts().sound_too_long});
}

}  // namespace

bool WavStream::open(const std::string& path, int sample_rate, std::string& error) {
  if (sample_rate <= 0) {
    error = fill(command_line_texts().cannot_write, {printable_path(path), command_line_texts().no_sample_rate});
    return false;
  }
  if (!file_.begin(path, error)) return false;
  sample_rate_ = sample_rate;
  samples_ = 0;
  too_long_ = false;
  const auto h = header(sample_rate, 0);  // sizes come at finish()
  file_.write(h.data(), h.size());
  return true;
}

void WavStream::append(const int16_t* samples, size_t count) {
  if (!file_.is_open() || too_long_) return;
  // The block that would cross the limit is dropped whole, and later ones are ignored too, so the
  // 32-bit sizes cannot wrap.
  if (samples_ + count > max_samples) {
    too_long_ = true;
    return;
  }
  uint8_t bytes[8192];
  while (count > 0) {
    const size_t n = std::min<size_t>(count, sizeof bytes / 2);
    // The cast keeps the two's complement bits: -2 becomes FFFEh and is stored as FE FF.
    for (size_t i = 0; i < n; ++i) put16(bytes + 2 * i, static_cast<uint16_t>(samples[i]));
    file_.write(bytes, 2 * n);
    samples += n;
    count -= n;
    samples_ += n;
  }
}

bool WavStream::finish(std::string& error) {
  if (too_long_) {
    error = too_long(file_.path());
    file_.discard();
    return false;
  }
  // Same length as the header written by open(), so it overwrites just those bytes and leaves the
  // samples alone.
  const auto h = header(sample_rate_, static_cast<uint32_t>(samples_ * 2));
  file_.write_at(0, h.data(), h.size());
  return file_.commit(error);
}

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int sample_rate,
               std::string& error) {
  // Checked before opening, so a sound that is too long does not begin an output at all.
  if (samples.size() > max_samples) {
    error = too_long(path);
    return false;
  }
  WavStream out;
  if (!out.open(path, sample_rate, error)) return false;
  out.append(samples.data(), samples.size());
  return out.finish(error);
}

}  // namespace anglestep
