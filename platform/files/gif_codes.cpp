#include "platform/files/gif_codes.h"

#include <algorithm>
#include <cstring>

namespace anglestep {

namespace {
constexpr uint32_t code_limit = GifCodes::code_count;  // codes are at most 12 bits

// How many pixels from `at` (at most `left`) have the value v.
size_t run_of(const uint8_t* at, size_t left, uint8_t v) {
  const uint64_t all = 0x0101010101010101ull * v;
  size_t n = 0;
  while (n + 8 <= left) {
    uint64_t word;
    std::memcpy(&word, at + n, 8);
    const uint64_t differ = word ^ all;
    if (differ) return n + static_cast<size_t>(__builtin_ctzll(differ) / 8);
    n += 8;
  }
  while (n < left && at[n] == v) ++n;
  return n;
}
}  // namespace

GifCodes::GifCodes() : next_(size_t(code_limit) * 16, 0) {}

void GifCodes::put(uint32_t code) {
  bits_ |= uint64_t(code) << bit_count_;
  bit_count_ += width_;
  while (bit_count_ >= 8) {
    bytes_.push_back(static_cast<uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
}

bool GifCodes::encode(const uint8_t* pixels, size_t count, int code_size, uint32_t table_size) {
  bytes_.clear();
  bits_ = 0;
  bit_count_ = 0;
  const uint32_t clear = 1u << code_size, end = clear + 1, values = clear;
  uint32_t free_code = end + 1;
  width_ = code_size + 1;
  bool filled = false;
  // The table's rows are as wide as the values, so that a small code size
  // keeps it in the nearest cache.
  auto slot = [&](uint32_t code, uint32_t p) -> uint16_t& { return next_[size_t(code) * values + p]; };
  auto reset = [&] {
    std::fill(next_.begin(), next_.begin() + ptrdiff_t(std::min(free_code, code_limit) * values), uint16_t{0});
    free_code = end + 1;
    width_ = code_size + 1;
    for (uint32_t v = 0; v < values; ++v) {
      longest_run_[v] = 1;
      run_code_[v][1] = static_cast<uint16_t>(v);
    }
  };
  // The prefix is written out and, followed by p, becomes a new entry (or,
  // the table full, everything starts again, as the decoder will).
  auto miss = [&](uint32_t prefix, uint32_t p) {
    put(prefix);
    if (free_code < table_size) {
      slot(prefix, p) = static_cast<uint16_t>(free_code++);
      // The decoder widens once its table reaches 2^width entries, which
      // is one code after this one.
      if (free_code > (1u << width_) && width_ < 12) ++width_;
      return true;
    }
    put(clear);
    reset();
    filled = true;
    return false;
  };
  for (uint32_t v = 0; v < values; ++v) {
    longest_run_[v] = 1;
    run_code_[v][1] = static_cast<uint16_t>(v);
  }
  put(clear);
  if (count == 0) {
    put(end);
  } else {
    // The prefix is the string the coder holds; while it is one value v
    // repeated `run` times, a run of v ahead is taken whole: the table
    // holds v repeated 1 to longest_run_[v] times, so the coder's steps
    // through it are known without looking each pixel up.
    uint32_t prefix = pixels[0], run = 1;
    uint8_t run_value = pixels[0];
    size_t i = 1;
    while (i < count) {
      const uint8_t p = pixels[i];
      if (run > 0 && p == run_value) {
        size_t ahead = run_of(pixels + i, count - i, p);
        i += ahead;
        for (;;) {
          const size_t room = longest_run_[p] - run;
          if (ahead <= room) {
            run += static_cast<uint32_t>(ahead);
            break;
          }
          run = longest_run_[p];
          ahead -= room;
          // The next v is not in the table after the longest run.
          const uint32_t held = run_code_[p][run];
          const uint32_t made = free_code;
          if (miss(held, p)) {
            longest_run_[p] = run + 1;
            run_code_[p][run + 1] = static_cast<uint16_t>(made);
          }
          run = 1;
          --ahead;
        }
        prefix = run_code_[p][run];
        continue;
      }
      const uint16_t found = slot(prefix, p);
      if (found != 0) {
        prefix = found;
        run = 0;
      } else {
        miss(prefix, p);
        prefix = p;
        run = 1;
        run_value = p;
      }
      ++i;
    }
    put(prefix);
    // Reading that last code, the decoder makes an entry of its own (the
    // one this side would make with the next pixel) and may widen.
    if (free_code == (1u << width_) && width_ < 12) ++width_;
    put(end);
  }
  if (bit_count_ > 0) bytes_.push_back(static_cast<uint8_t>(bits_));
  // What the next image finds: an empty table (only codes handed out are set).
  std::fill(next_.begin(), next_.begin() + ptrdiff_t(std::min(free_code, code_limit) * values), uint16_t{0});
  return filled;
}

}  // namespace anglestep
