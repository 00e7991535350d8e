// The picture's palette indices made into the window's pixels: at a whole
// scale, at a fraction, sharp when filling, and the readout strip beside it.
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace anglestep {

namespace {

// One picture row's pixels left..right, each `Repeat` times. Templated so
// that the usual scales get tight loops.
template <int Repeat>
void widen_row(uint32_t* out, const uint8_t* in, int left, int right, const uint32_t* colours) {
  for (int x = left; x <= right; ++x) {
    const uint32_t c = colours[in[x] & 15];
    for (int k = 0; k < Repeat; ++k) out[(x - left) * Repeat + k] = c;
  }
}

void widen_row(uint32_t* out, const uint8_t* in, int left, int right, const uint32_t* colours, int repeat) {
  switch (repeat) {
    case 3: return widen_row<3>(out, in, left, right, colours);
    case 4: return widen_row<4>(out, in, left, right, colours);
    default:
      for (int x = left; x <= right; ++x) {
        const uint32_t c = colours[in[x] & 15];
        for (int k = 0; k < repeat; ++k) *out++ = c;
      }
  }
}

// By pairs of pixels: `left` even, `right` odd.
// The output goes to memory that the display server reads next, not this
// program: streaming stores skip fetching each line into the cache before
// writing it, which halves the conversion's time, and leave the cache to
// the walk. Plain stores where the address does not suit them.
bool aligned(const void* p, uintptr_t to) { return (reinterpret_cast<uintptr_t>(p) & (to - 1)) == 0; }

// Scale 1 by pairs: `left` even, `right` odd.
void widen_pairs(uint32_t* out, const uint8_t* in, int left, int right,
                 const std::array<std::array<uint32_t, 2>, 256>& pairs) {
#if defined(__SSE2__) && defined(__x86_64__)
  if (aligned(out, 8)) {
    for (int x = left; x < right; x += 2, out += 2) {
      long long v;
      std::memcpy(&v, pairs[(in[x] & 15) | (in[x + 1] & 15) << 4].data(), sizeof v);
      _mm_stream_si64(reinterpret_cast<long long*>(out), v);
    }
    return;
  }
#endif
  for (int x = left; x < right; x += 2, out += 2)
    std::memcpy(out, pairs[(in[x] & 15) | (in[x + 1] & 15) << 4].data(), 8);
}

// Scale 2 by pairs into both output rows at once, so that the second is
// not read back from the first.
void widen_pairs_twice(uint32_t* out, uint32_t* below, const uint8_t* in, int left, int right,
                       const std::array<std::array<uint32_t, 4>, 256>& pairs) {
#if defined(__SSE2__) && defined(__x86_64__)
  if (aligned(out, 16) && aligned(below, 16)) {
    for (int x = left; x < right; x += 2, out += 4, below += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pairs[(in[x] & 15) | (in[x + 1] & 15) << 4].data()));
      _mm_stream_si128(reinterpret_cast<__m128i*>(out), v);
      _mm_stream_si128(reinterpret_cast<__m128i*>(below), v);
    }
    return;
  }
#endif
  for (int x = left; x < right; x += 2, out += 4, below += 4) {
    const uint32_t* p = pairs[(in[x] & 15) | (in[x + 1] & 15) << 4].data();
    std::memcpy(out, p, 16);
    std::memcpy(below, p, 16);
  }
}

}  // namespace

void SdlDisplay::set_colours(const PackedPalette& colours) {
  colours_ = colours;
  for (int i = 0; i < 256; ++i) {
    pairs1_[i] = {colours[i & 15], colours[i >> 4]};
    pairs2_[i] = {colours[i & 15], colours[i & 15], colours[i >> 4], colours[i >> 4]};
  }
}

SDL_Rect SdlDisplay::output_rect(const PictureArea& part, int w, int h) {
  const int top = output_begin(part.first, screen_height, h);
  const int left = output_begin(part.left, screen_width, w);
  return SDL_Rect{left, top, output_begin(part.right + 1, screen_width, w) - left,
                  output_begin(part.last + 1, screen_height, h) - top};
}

SDL_Rect SdlDisplay::picture_output_rect(const PictureArea& part) const {
  SDL_Rect r;
  if (sharp()) {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    sharp_span(samples_x_, part.left, part.right, x0, x1);
    sharp_span(samples_y_, part.first, part.last, y0, y1);
    r = SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  } else {
    r = output_rect(part, rect_.w, rect_.h);
  }
  r.x += rect_.x;
  r.y += rect_.y;
  return r;
}

bool SdlDisplay::picture_under(const SDL_Rect& r, PictureArea& part) const {
  const int left = std::max(r.x, rect_.x), right = std::min(r.x + r.w, rect_.x + rect_.w) - 1;
  const int top = std::max(r.y, rect_.y), bottom = std::min(r.y + r.h, rect_.y + rect_.h) - 1;
  if (left > right || top > bottom || rect_.w <= 0 || rect_.h <= 0) return false;
  // A pixel either side more: a fractional scale mixes neighbours.
  auto column = [&](int x) { return static_cast<int>(int64_t{x - rect_.x} * screen_width / rect_.w); };
  auto row = [&](int y) { return static_cast<int>(int64_t{y - rect_.y} * screen_height / rect_.h); };
  part.left = std::max(0, column(left) - 1) & ~1;
  part.right = std::min(screen_width - 1, column(right) + 1) | 1;
  part.first = std::max(0, row(top) - 1);
  part.last = std::min(screen_height - 1, row(bottom) + 1);
  return true;
}

SDL_Rect SdlDisplay::convert_sharp(uint8_t* origin, int pitch, const PictureArea& part) const {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  sharp_span(samples_x_, part.left, part.right, x0, x1);
  sharp_span(samples_y_, part.first, part.last, y0, y1);
  for (int y = y0; y <= y1; ++y) {
    const SharpSample& sy = samples_y_[static_cast<size_t>(y)];
    const uint8_t* upper = shown_.data() + sy.a * screen_width;
    const uint8_t* lower = shown_.data() + sy.b * screen_width;
    auto* out = reinterpret_cast<uint32_t*>(origin + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = x0; x <= x1; ++x) {
      const SharpSample& sx = samples_x_[static_cast<size_t>(x)];
      uint32_t c = mix_colours(colours_[upper[sx.a] & 15], colours_[upper[sx.b] & 15], sx.weight);
      if (sy.weight != 0)
        c = mix_colours(c, mix_colours(colours_[lower[sx.a] & 15], colours_[lower[sx.b] & 15], sx.weight), sy.weight);
      out[x] = c;
    }
  }
  return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void SdlDisplay::convert(uint8_t* area, int pitch, int w, int h, const PictureArea& c) const {
  const int begin = output_begin(c.first, screen_height, h);
  const int end = output_begin(c.last + 1, screen_height, h);
  const int column = output_begin(c.left, screen_width, w);
  const int columns = output_begin(c.right + 1, screen_width, w) - column;
  const int repeat = w % screen_width == 0 ? w / screen_width : 0;
  const bool by_pairs = (repeat == 1 || repeat == 2) && c.left % 2 == 0 && c.right % 2 == 1;
  int previous_source = -1;
  const uint32_t* previous = nullptr;
  for (int y = begin; y < end; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(area + static_cast<ptrdiff_t>(y - begin) * pitch);
    const int source_row = static_cast<int>(int64_t{y} * screen_height / h);
    if (source_row == previous_source) {
      std::memcpy(out, previous, static_cast<size_t>(columns) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* in = shown_.data() + source_row * screen_width;
    if (by_pairs && repeat == 2) {  // a whole scale: rows come in twos
      auto* below = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(out) + pitch);
      widen_pairs_twice(out, below, in, c.left, c.right, pairs2_);
      ++y;
      previous_source = source_row;
      previous = out;
      continue;
    }
    if (by_pairs) {
      widen_pairs(out, in, c.left, c.right, pairs1_);
    } else if (repeat > 0) {
      widen_row(out, in, c.left, c.right, colours_.data(), repeat);
    } else {
      for (int x = 0; x < columns; ++x) out[x] = colours_[in[source_column_[static_cast<size_t>(column + x)]] & 15];
    }
    previous_source = source_row;
    previous = out;
  }
#if defined(__SSE2__) && defined(__x86_64__)
  _mm_sfence();  // all of it written before the server is told
#endif
}

void SdlDisplay::convert_strip(uint8_t* area, int pitch, int w, int h, const StripFrame& strip, int first,
                               int last) const {
  const int begin = output_begin(first, screen_height, h);
  const int end = output_begin(last + 1, screen_height, h);
  for (int y = begin; y < end; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(area + static_cast<ptrdiff_t>(y - begin) * pitch);
    const uint8_t* in = strip.pixels + static_cast<ptrdiff_t>(int64_t{y} * screen_height / h) * strip_width_;
    for (int x = 0; x < w; ++x) out[x] = colours_[in[int64_t{x} * strip_width_ / w] & 15];
  }
}

}  // namespace anglestep
