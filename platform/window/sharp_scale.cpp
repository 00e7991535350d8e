#include "platform/window/sharp_scale.h"

#include <algorithm>

namespace anglestep {

std::vector<SharpSample> sharp_samples(int source, int output) {
  std::vector<SharpSample> samples(static_cast<size_t>(std::max(0, output)));
  if (source <= 0 || output <= 0) return samples;
  const int64_t n = source, m = output;
  for (int64_t i = 0; i < m; ++i) {
    SharpSample& s = samples[static_cast<size_t>(i)];
    if (m < n) {  // shrinking: the nearest pixel
      s.a = s.b = static_cast<uint16_t>((2 * i + 1) * n / (2 * m));
      continue;
    }
    // Output pixel i covers [i n / m, (i + 1) n / m) of the source: at
    // most two pixels, as an output pixel is no wider than a source one.
    const int64_t a = i * n / m, b = ((i + 1) * n - 1) / m;
    s.a = static_cast<uint16_t>(a);
    s.b = static_cast<uint16_t>(b);
    if (a != b) s.weight = static_cast<uint16_t>(((i + 1) * n - b * m) * 256 / n);
  }
  return samples;
}

void sharp_span(const std::vector<SharpSample>& samples, int from, int to, int& first, int& last) {
  // Both a and b only grow along the axis.
  const auto begin = std::lower_bound(samples.begin(), samples.end(), from,
                                      [](const SharpSample& s, int v) { return s.b < v; });
  const auto end = std::upper_bound(samples.begin(), samples.end(), to,
                                    [](int v, const SharpSample& s) { return v < s.a; });
  first = static_cast<int>(begin - samples.begin());
  last = static_cast<int>(end - samples.begin()) - 1;
}

}  // namespace anglestep
