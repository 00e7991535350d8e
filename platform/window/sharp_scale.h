#pragma once
// Scaling by a fraction with sharp edges. Plain nearest-neighbour makes
// some picture pixels one output pixel wider than others (a ring of even
// dots comes out uneven); smoothing all of it blurs. Here each output pixel
// shows the picture pixels it covers in proportion to how much of it each
// covers: at a whole multiple that is plain blocks, and otherwise only the
// one output pixel that straddles an edge between two picture pixels mixes
// them (the limit of widening by ever larger whole multiples and smoothing
// the last fraction). One axis at a time.

#include <cstdint>
#include <vector>

namespace anglestep {

// Output pixel i of an axis: the mix of source pixels `a` and `b` with
// `weight` / 256 of `b` (0 when a pixel shows one source pixel).
struct SharpSample {
  uint16_t a = 0, b = 0;
  uint16_t weight = 0;
  bool operator==(const SharpSample&) const = default;
};

// The samples of `output` pixels showing `source` pixels.
std::vector<SharpSample> sharp_samples(int source, int output);

// The output pixels first..last (first > last: none) that show any of
// source pixels from..to.
void sharp_span(const std::vector<SharpSample>& samples, int from, int to, int& first, int& last);

// Two colours of 8-bit lanes (any order of red, green and blue) mixed,
// `weight` / 256 of `b`.
inline uint32_t mix_colours(uint32_t a, uint32_t b, uint32_t weight) {
  if (weight == 0) return a;
  const uint32_t keep = 256 - weight;
  const uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t odd = ((((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  return even | odd << 8;
}

}  // namespace anglestep
