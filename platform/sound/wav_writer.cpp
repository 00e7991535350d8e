#include "platform/sound/wav_writer.h"

namespace anglestep {

namespace {

constexpr uint32_t header_bytes = 44;
// Sizes are 32-bit: at most this many samples fit.
constexpr uint64_t max_samples = (0xFFFFFFFFull - header_bytes) / 2;

// WAV is little-endian whatever the host is.
void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_tag(std::vector<uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

std::vector<uint8_t> header(int sample_rate, uint32_t data_bytes) {
  std::vector<uint8_t> bytes;
  put_tag(bytes, "RIFF");
  put32(bytes, header_bytes - 8 + data_bytes);
  put_tag(bytes, "WAVE");
  put_tag(bytes, "fmt ");
  put32(bytes, 16);                                      // format chunk size
  put16(bytes, 1);                                       // PCM
  put16(bytes, 1);                                       // mono
  put32(bytes, static_cast<uint32_t>(sample_rate));
  put32(bytes, static_cast<uint32_t>(sample_rate) * 2);  // bytes per second
  put16(bytes, 2);                                       // bytes per frame
  put16(bytes, 16);                                      // bits per sample
  put_tag(bytes, "data");
  put32(bytes, data_bytes);
  return bytes;
}

}  // namespace

WavStream::~WavStream() {
  std::string ignored;
  if (file_) close(ignored);
}

bool WavStream::open(const std::string& path, int sample_rate, std::string& error) {
  if (sample_rate <= 0) {
    error = "cannot write '" + path + "': no sample rate";
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = "cannot write '" + path + "'";
    return false;
  }
  path_ = path;
  sample_rate_ = sample_rate;
  samples_ = 0;
  failed_ = false;
  const std::vector<uint8_t> h = header(sample_rate, 0);  // sizes come at close()
  failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
  return true;
}

void WavStream::append(const int16_t* samples, size_t count) {
  if (!file_ || failed_) return;
  if (samples_ + count > max_samples) {
    failed_ = true;
    samples_ = max_samples + 1;  // remembered for the message
    return;
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(count * 2);
  for (size_t i = 0; i < count; ++i) put16(bytes, static_cast<uint16_t>(samples[i]));
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
  samples_ += count;
}

bool WavStream::close(std::string& error) {
  if (!file_) return true;
  bool ok = !failed_;
  if (ok) {
    const std::vector<uint8_t> h = header(sample_rate_, static_cast<uint32_t>(samples_ * 2));
    ok = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), file_) == h.size();
  }
  ok = std::fclose(file_) == 0 && ok;
  file_ = nullptr;
  if (!ok) {
    error = samples_ > max_samples ? "cannot write '" + path_ + "': the sound does not fit a WAV file"
                                   : "cannot write '" + path_ + "'";
  }
  return ok;
}

bool write_wav(const std::string& path, const std::vector<int16_t>& samples, int sample_rate,
               std::string& error) {
  if (samples.size() > max_samples) {
    error = "cannot write '" + path + "': the sound does not fit a WAV file";
    return false;
  }
  WavStream out;
  if (!out.open(path, sample_rate, error)) return false;
  out.append(samples.data(), samples.size());
  return out.close(error);
}

}  // namespace anglestep
