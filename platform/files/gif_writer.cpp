#include "platform/files/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/palette.h"

namespace anglestep {

namespace {

constexpr uint16_t longest_delay_cs = 65535;

GifFileType* as_gif(void* p) { return static_cast<GifFileType*>(p); }

// The file's colour table holds the palette in its own order: the colours
// a dot walk shows most (black, the dots' cyan, then those of the text)
// first, so that a frame of dots uses values below 4 and its codes start
// two bits narrower. file_order[k] is the palette colour at place k.
constexpr uint8_t file_order[16] = {0, 11, 3, 15, 7, 9, 10, 12, 13, 14, 1, 2, 4, 5, 6, 8};
struct FilePlaces {
  uint8_t of[16] = {};
  constexpr FilePlaces() {
    for (uint8_t k = 0; k < 16; ++k) of[file_order[k]] = k;
  }
};
constexpr FilePlaces file_place;

// A sink returns nothing, so the full size is reported to giflib; a sink that can fail has to
// remember that itself.
int to_sink(GifFileType* gif, const GifByteType* data, int size) {
  (*static_cast<GifWriter::Sink*>(gif->UserData))(data, static_cast<size_t>(size));
  return size;
}

}  // namespace

GifWriter::GifWriter(Sink sink, bool loop, int width) : sink_(std::move(sink)), width_(width) {
  int err = 0;
  GifFileType* gif = EGifOpen(&sink_, to_sink, &err);
  if (!gif) {
    error_ = err ? err : E_GIF_ERR_NOT_ENOUGH_MEM;
    return;
  }
  gif_ = gif;
  EGifSetGifVersion(gif, true);
  GifColorType colours[16];
  for (int k = 0; k < 16; ++k) {
    const Rgb& c = palette_rgb[file_order[k]];
    colours[k] = {c.r, c.g, c.b};
  }
  ColorMapObject* map = GifMakeMapObject(16, colours);
  if (!map || EGifPutScreenDesc(gif, width_, screen_height, 4, 0, map) == GIF_ERROR) error_ = gif->Error;
  GifFreeMapObject(map);
  if (loop && !error_) {
    // The application extension browsers read as "repeat for ever".
    static const GifByteType name[] = "NETSCAPE2.0";
    static const GifByteType forever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, name) == GIF_ERROR || EGifPutExtensionBlock(gif, 3, forever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif) == GIF_ERROR)
      error_ = gif->Error;
  }
}

// Without finish() the encoder is closed here, which can still write to the sink, so whatever the
// sink refers to must outlive this object.
GifWriter::~GifWriter() {
  if (gif_) {
    int err = 0;
    EGifCloseFile(as_gif(gif_), &err);
  }
}

// One step of the cheapest path (see choose_values) over a pixel of value
// p, which may also go as transparent when `free`; `first`: no pixel
// before it. Returns how each choice was reached: bit 0 set when itself
// came after transparent, bit 1 set when transparent came after
// transparent.
struct GifWriter::Path {
  static constexpr uint32_t change = 4;
  static constexpr uint32_t none = UINT32_MAX / 4;
  uint32_t as_own = 0, as_clear = 0;  // the cheapest ways to end as itself, as transparent
  uint8_t own = 0;                    // the value "itself" had
  uint8_t clear = 0;                  // the transparent value
  bool first = true;
  uint8_t step(uint8_t p, bool free, uint32_t own_penalty, uint32_t clear_penalty) {
    const uint32_t from_own = as_own + (own != p && !first ? change : 0);
    const uint32_t from_clear = as_clear + (p != clear && !first ? change : 0);
    const bool own_after_clear = from_clear <= from_own;
    uint32_t next_own = (own_after_clear ? from_clear : from_own) + own_penalty;
    uint32_t next_clear = none;
    bool clear_after_clear = true;
    if (free) {
      const uint32_t c_own = as_own + (own != clear && !first ? change : 0);
      clear_after_clear = as_clear <= c_own;
      next_clear = (clear_after_clear ? as_clear : c_own) + clear_penalty;
    }
    as_own = next_own;
    as_clear = next_clear;
    own = p;
    first = false;
    return static_cast<uint8_t>(own_after_clear | (clear_after_clear << 1));
  }
};

// An unchanged pixel may be sent as itself or as transparent: both show
// the same. What compresses is long runs of one value, so the rectangle,
// read as the coder reads it (row after row), takes the cheapest of all
// those choices. A path costs 4 for each change of value and 1 for each
// pixel that is not the frame's one preferred value: transparent, or the
// background colour where more pixels can take that (a rectangle mostly
// cleared to it). Two even fields of different values cost the coder far
// more than one, and a short run of another value in a field less than
// changing to it and back (4 came out best of 2 to 2^20 on the walks'
// GIFs). The rectangle is taken in runs of pixels alike (before and now):
// inside one, a cheapest path changes only at its first or last pixel, so
// the pixels between cost the same each and need no step of their own.
// Returns the values used, or'ed together.
unsigned GifWriter::choose_values(const Rectangle& r, const uint8_t* pixels) {
  const size_t count = size_t(r.width) * size_t(r.height);
  if (frame_.size() < count) frame_.resize(count);
  // The background (the colour most of the rectangle showed) and whether
  // the path prefers transparent to it, from every fourth pixel: enough
  // to choose by.
  uint32_t was_counts[16] = {}, now_counts[16] = {};
  size_t unchanged = 0;
  for (int y = r.top; y < r.top + r.height; ++y) {
    const uint8_t* now = pixels + size_t(y) * width_ + r.left;
    const uint8_t* was = shown_.data() + size_t(y) * width_ + r.left;
    for (int x = 0; x < r.width; x += 4) {
      const uint8_t n = now[x] & 15, w = was[x];
      ++was_counts[w & 15];
      ++now_counts[n];
      unchanged += n == w;
    }
  }
  int background = 0;
  for (int c = 1; c < 16; ++c)
    if (was_counts[c] > was_counts[background]) background = c;
  const bool prefer_clear = unchanged >= now_counts[background];

  // Each pixel as a key: a changed one its colour with 0x20; an unchanged
  // one its colour with 0x80 (it may go as itself or as transparent); a
  // lone unchanged one between two of other colours (in the order the
  // coder reads them) 0x40: it goes as transparent, as itself it would
  // change value on both sides, which transparent never does more (unless
  // transparent costs it the preferred background colour).
  constexpr uint8_t may_clear = 0x80, as_clear = 0x40, changed = 0x20;
  const uint8_t lone_any = prefer_clear ? 1 : 0, bg = static_cast<uint8_t>(background);
  uint8_t* out = frame_.data();
  for (int y = r.top; y < r.top + r.height; ++y, out += r.width) {
    const uint8_t* now = pixels + size_t(y) * width_ + r.left;
    const uint8_t* was = shown_.data() + size_t(y) * width_ + r.left;
    // The neighbours in reading order, across the ends of rows.
    const uint8_t before_row = y > r.top ? (now[r.width - 1 - width_] & 15) : 255;
    const uint8_t after_row = y + 1 < r.top + r.height ? (now[width_] & 15) : 255;
    auto key = [&](uint8_t n, uint8_t w, uint8_t left, uint8_t right) {
      const uint8_t same = static_cast<uint8_t>(n == w);
      const uint8_t lone = static_cast<uint8_t>((left != n) & (right != n) & (lone_any | (n != bg)));
      const uint8_t as_itself = static_cast<uint8_t>(n | (same ? may_clear : changed));
      return static_cast<uint8_t>(same & lone ? as_clear : as_itself);
    };
    const int last = r.width - 1;
    if (r.width == 1) {
      out[0] = key(now[0] & 15, was[0], before_row, after_row);
      continue;
    }
    out[0] = key(now[0] & 15, was[0], before_row, now[1] & 15);
    for (int x = 1; x < last; ++x) out[x] = key(now[x] & 15, was[x], now[x - 1] & 15, now[x + 1] & 15);
    out[last] = key(now[last] & 15, was[last], now[last - 1] & 15, after_row);
  }
  // Runs of one key; the colours the changed pixels take.
  keyed_.clear();
  unsigned used = 0;
  for (size_t at = 0; at < count;) {
    const uint8_t v = frame_[at];
    size_t e = at + 1;
    const uint64_t all = 0x0101010101010101ull * v;
    while (e + 8 <= count) {
      uint64_t word;
      std::memcpy(&word, frame_.data() + e, 8);
      if (word != all) {
        e += static_cast<size_t>(__builtin_ctzll(word ^ all) / 8);
        break;
      }
      e += 8;
    }
    while (e < count && frame_[e] == v) ++e;
    if (v & changed) used |= 1u << file_place.of[v & 15];
    keyed_.push_back({static_cast<uint32_t>(e - at), v});
    at = e;
  }
  // Transparent: the background, when no changed pixel takes it (the
  // unchanged ones are then that colour and transparent at once); else the
  // first place none takes; none when the changed pixels take all.
  int transparent = -1;
  if (!(used & (1u << file_place.of[background]))) transparent = file_place.of[background];
  for (int k = 0; k < 16 && transparent < 0; ++k)
    if (!(used & (1u << k))) transparent = k;
  transparent_ = transparent;
  if (transparent < 0) {
    // No transparent: every pixel goes as itself.
    unsigned values = 0;
    for (int y = 0; y < r.height; ++y) {
      const uint8_t* now = pixels + size_t(y + r.top) * width_ + r.left;
      uint8_t* row = frame_.data() + size_t(y) * r.width;
      for (int x = 0; x < r.width; ++x) values |= row[x] = file_place.of[now[x] & 15];
    }
    return values;
  }
  const uint8_t clear_value = static_cast<uint8_t>(transparent);
  const uint8_t background_value = file_place.of[background];
  // The stretches the path goes over: pixels alike in value and in
  // whether they may go as transparent.
  stretches_.clear();
  for (const KeyedRun& run : keyed_) {
    const uint8_t v = run.key;
    uint8_t value = file_place.of[v & 15];
    bool free = false;
    if (!(v & changed)) {
      if (v & as_clear) value = clear_value;
      else free = value != clear_value;
    }
    if (!stretches_.empty() && stretches_.back().value == value && stretches_.back().free == free)
      stretches_.back().length += run.length;
    else
      stretches_.push_back({run.length, value, free, 0, 0});
  }

  Path path;
  path.clear = clear_value;
  for (Stretch& run : stretches_) {
    const uint8_t p = run.value;
    const bool free = run.free;
    const uint32_t own_penalty = free && prefer_clear ? 1 : 0;
    const uint32_t clear_penalty = free && !prefer_clear && p == background_value ? 1 : 0;
    run.first_step = path.step(p, free, own_penalty, clear_penalty);
    if (run.length >= 3) {
      path.as_own += (run.length - 2) * own_penalty;
      if (free) path.as_clear += (run.length - 2) * clear_penalty;
    }
    if (run.length >= 2) run.last_step = path.step(p, free, own_penalty, clear_penalty);
  }
  // Back from the end: which of the two each pixel is on the cheapest path.
  unsigned values = 0;
  bool clear = path.as_clear <= path.as_own;
  size_t end = count;
  for (size_t k = stretches_.size(); k-- > 0;) {
    const Stretch& run = stretches_[k];
    const uint8_t p = run.value;
    const size_t start = end - run.length;
    if (run.length >= 2) {
      frame_[end - 1] = clear ? clear_value : p;
      values |= frame_[end - 1];
      clear = clear ? (run.last_step & 2) != 0 : (run.last_step & 1) != 0;
      if (run.length >= 3) {
        const uint8_t v = clear ? clear_value : p;
        std::memset(frame_.data() + start + 1, v, run.length - 2);
        values |= v;
      }
    }
    frame_[start] = clear ? clear_value : p;
    values |= frame_[start];
    clear = clear ? (run.first_step & 2) != 0 : (run.first_step & 1) != 0;
    end = start;
  }
  return values;
}

void GifWriter::put_frame(const Rectangle& r, int transparent, unsigned values, uint16_t delay_cs) {
  if (error_) return;
  GifFileType* gif = as_gif(gif_);
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame draws over the last
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = transparent < 0 ? NO_TRANSPARENT_COLOR : transparent;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  // The code size need only cover the values the frame uses; giflib
  // takes it from the colour table's depth, so the depth is lowered for
  // the frame (the table itself went out with the screen's description).
  ColorMapObject* table = gif->SColorMap;
  const int depth = table->BitsPerPixel;
  const int code_size = values < 4 ? 2 : values < 8 ? 3 : 4;
  table->BitsPerPixel = code_size;
  const bool described =
      EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_ERROR &&
      EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, nullptr) != GIF_ERROR;
  table->BitsPerPixel = depth;
  if (!described) {
    error_ = gif->Error;
    return;
  }
  // The image's codes, written by giflib in its blocks of at most 255 bytes.
  // Where the table fills, the point at which it starts again moves the
  // size by a little either way: a table three codes shorter is tried too,
  // and the shorter codes kept.
  const size_t pixel_count = size_t(r.width) * size_t(r.height);
  const std::vector<uint8_t>* chosen = &codes_.bytes();
  if (codes_.encode(frame_.data(), pixel_count, code_size)) {
    kept_ = codes_.bytes();
    codes_.encode(frame_.data(), pixel_count, code_size, GifCodes::code_count - 3);
    if (kept_.size() <= codes_.bytes().size()) chosen = &kept_;
  }
  const std::vector<uint8_t>& bytes = *chosen;
  GifByteType block[256];
  for (size_t at = 0; at < bytes.size(); at += 255) {
    const size_t n = std::min<size_t>(255, bytes.size() - at);
    block[0] = static_cast<GifByteType>(n);
    std::memcpy(block + 1, bytes.data() + at, n);
    if ((at == 0 ? EGifPutCode(gif, code_size, block) : EGifPutCodeNext(gif, block)) == GIF_ERROR) {
      error_ = gif->Error;
      return;
    }
  }
  if (EGifPutCodeNext(gif, nullptr) == GIF_ERROR) {
    error_ = gif->Error;
    return;
  }
  ++frames_;
}

namespace {

// The first and one past the last column where two rows differ (0, 0 when
// they do not).
std::pair<int, int> differing_columns(const uint8_t* a, const uint8_t* b, int width) {
  int first = 0, last = width;
  while (first + 8 <= width) {
    uint64_t x, y;
    std::memcpy(&x, a + first, 8);
    std::memcpy(&y, b + first, 8);
    if (x != y) {
      first += __builtin_ctzll(x ^ y) / 8;
      break;
    }
    first += 8;
  }
  while (first < width && a[first] == b[first]) ++first;
  if (first == width) return {0, 0};
  while (last - 8 >= first) {
    uint64_t x, y;
    std::memcpy(&x, a + last - 8, 8);
    std::memcpy(&y, b + last - 8, 8);
    if (x != y) {
      last -= __builtin_clzll(x ^ y) / 8;
      break;
    }
    last -= 8;
  }
  while (last > first && a[last - 1] == b[last - 1]) --last;
  return {first, last};
}

}  // namespace

void GifWriter::add(const uint8_t* pixels, uint64_t delay_cs) {
  if (error_) return;
  delay_cs = std::max<uint64_t>(delay_cs, 1);
  const uint16_t first_delay = static_cast<uint16_t>(std::min<uint64_t>(delay_cs, longest_delay_cs));
  if (shown_.empty()) {
    // The first frame: the whole picture, as it is.
    shown_.assign(pixels, pixels + size_t(width_) * screen_height);
    frame_.resize(size_t(width_) * screen_height);
    unsigned values = 0;
    for (size_t i = 0; i < size_t(width_) * screen_height; ++i) values |= frame_[i] = file_place.of[pixels[i] & 15];
    for (uint8_t& v : shown_) v &= 15;
    put_frame({0, 0, width_, screen_height}, -1, values, first_delay);
  } else {
    // The rectangle that changed.
    int left = width_, right = 0, top = screen_height, bottom = -1;
    for (int y = 0; y < screen_height; ++y) {
      const uint8_t* now = pixels + size_t(y) * width_;
      const uint8_t* was = shown_.data() + size_t(y) * width_;
      if (std::memcmp(now, was, size_t(width_)) == 0) continue;
      const auto [first, last] = differing_columns(now, was, width_);
      if (first == last) continue;
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, first);
      right = std::max(right, last);
    }
    if (bottom < 0) {
      // Nothing changed: one pixel, drawn as itself, to carry the time.
      put_unchanged(first_delay);
    } else {
      const Rectangle r{left, top, right - left, bottom - top + 1};
      const unsigned values = choose_values(r, pixels);
      for (int y = r.top; y < r.top + r.height; ++y) {
        uint8_t* was = shown_.data() + size_t(y) * width_ + r.left;
        const uint8_t* now = pixels + size_t(y) * width_ + r.left;
        for (int x = 0; x < r.width; ++x) was[x] = now[x] & 15;
      }
      put_frame(r, transparent_, values, first_delay);
    }
  }
  // Time beyond the longest delay a frame can carry: frames that change nothing.
  for (uint64_t left_cs = delay_cs - first_delay; left_cs > 0 && !error_;) {
    const uint16_t d = static_cast<uint16_t>(std::min<uint64_t>(left_cs, longest_delay_cs));
    put_unchanged(d);
    left_cs -= d;
  }
}

void GifWriter::put_unchanged(uint16_t delay_cs) {
  frame_.resize(std::max<size_t>(frame_.size(), 1));
  frame_[0] = file_place.of[shown_[0]];
  put_frame({0, 0, 1, 1}, frame_[0] == 0 ? 1 : 0, frame_[0], delay_cs);
}

bool GifWriter::finish(std::string& error) {
  if (gif_) {
    int err = 0;
    // An earlier error is kept in preference to one from closing. gif_ is cleared either way, so
    // the destructor does not close it again.
    if (EGifCloseFile(as_gif(gif_), &err) == GIF_ERROR && !error_) error_ = err;
    gif_ = nullptr;
  }
  if (!error_) return true;
  const char* why = GifErrorString(error_);
  error = fill(command_line_texts().gif_failed, {why ? why : command_line_texts().unknown_error});
  return false;
}

}  // namespace anglestep
