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

GifWriter::~GifWriter() {
  if (gif_) {
    int err = 0;
    EGifCloseFile(as_gif(gif_), &err);
  }
}

// An unchanged pixel may be sent as itself or as transparent: both show
// the same. What compresses is long runs of one value, so the rectangle,
// read as the coder reads it (row after row), takes the cheapest of all
// those choices: found in one pass forward and one back over the two
// choices a pixel. Returns the values used, or'ed together.
unsigned GifWriter::choose_values(int left, int top, int width, int height, const uint8_t* pixels,
                                  int transparent, int background) {
  const size_t count = size_t(width) * size_t(height);
  if (frame_.size() < count) frame_.resize(count);
  unsigned values = 0;
  if (transparent < 0) {
    for (int y = 0; y < height; ++y) {
      const uint8_t* now = pixels + size_t(y + top) * width_ + left;
      uint8_t* out = frame_.data() + size_t(y) * width;
      for (int x = 0; x < width; ++x) values |= out[x] = file_place.of[now[x] & 15];
    }
    return values;
  }
  if (back_.size() < count) back_.resize(count);
  const uint8_t clear_value = static_cast<uint8_t>(transparent);
  // A path costs 4 for each change of value and 1 for each pixel that is
  // not the frame's one preferred value: transparent, or the background
  // colour where more pixels can take that (a rectangle mostly cleared to
  // it). Two even fields of different values cost the coder far more than
  // one, and a short run of another value in a field less than changing
  // to it and back (4 came out best of 2 to 2^20 on the walks' GIFs).
  const uint8_t background_value = file_place.of[background & 15];
  size_t can_be_background = 0, unchanged = 0;
  for (int y = top; y < top + height; ++y) {
    const uint8_t* now = pixels + size_t(y) * width_ + left;
    const uint8_t* was = shown_.data() + size_t(y) * width_ + left;
    for (int x = 0; x < width; ++x) {
      can_be_background += (now[x] & 15) == (background & 15);
      unchanged += was[x] == (now[x] & 15);
    }
  }
  const bool prefer_clear = unchanged >= can_be_background;
  constexpr uint64_t change = 4;
  constexpr uint64_t none = UINT64_MAX / 4;
  // The cheapest ways to end at the previous pixel as itself (value `own`)
  // or as transparent; the first pixel follows none.
  uint64_t as_own = 0, as_clear = 0;
  uint8_t own = 0;
  bool first = true;
  size_t i = 0;
  for (int y = top; y < top + height; ++y) {
    const uint8_t* now = pixels + size_t(y) * width_ + left;
    const uint8_t* was = shown_.data() + size_t(y) * width_ + left;
    for (int x = 0; x < width; ++x, ++i) {
      const uint8_t p = file_place.of[now[x] & 15];
      const bool free = was[x] == (now[x] & 15) && p != clear_value;
      // Itself: after the previous as itself, or after it as transparent.
      const uint64_t from_own = as_own + (own != p && !first ? change : 0);
      const uint64_t from_clear = as_clear + (p != clear_value && !first ? change : 0);
      const bool own_after_clear = from_clear <= from_own;
      uint64_t next_own = own_after_clear ? from_clear : from_own;
      uint64_t next_clear = none;
      bool clear_after_clear = true;
      if (free) {
        const uint64_t c_own = as_own + (own != clear_value && !first ? change : 0);
        clear_after_clear = as_clear <= c_own;
        next_clear = clear_after_clear ? as_clear : c_own;
        if (prefer_clear) ++next_own;
        else if (p == background_value) ++next_clear;
      }
      frame_[i] = p;
      back_[i] = static_cast<uint8_t>(own_after_clear | (clear_after_clear << 1));
      as_own = next_own;
      as_clear = next_clear;
      own = p;
      first = false;
    }
  }
  // Back from the end: which of the two each pixel is on the cheapest path.
  bool clear = as_clear <= as_own;
  for (size_t j = count; j-- > 0;) {
    const uint8_t b = back_[j];
    if (clear) frame_[j] = clear_value;
    values |= frame_[j];
    clear = clear ? (b & 2) != 0 : (b & 1) != 0;
  }
  return values;
}

void GifWriter::put_frame(int left, int top, int width, int height, const uint8_t* pixels, int transparent,
                          int background, uint16_t delay_cs) {
  if (error_) return;
  GifFileType* gif = as_gif(gif_);
  const unsigned values = choose_values(left, top, width, height, pixels, transparent, background);
  for (int y = top; y < top + height; ++y)
    std::memcpy(shown_.data() + size_t(y) * width_ + left, pixels + size_t(y) * width_ + left,
                size_t(width));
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
      EGifPutImageDesc(gif, left, top, width, height, false, nullptr) != GIF_ERROR;
  table->BitsPerPixel = depth;
  if (!described) {
    error_ = gif->Error;
    return;
  }
  // The image's codes, written by giflib in its blocks of at most 255 bytes.
  codes_.encode(frame_.data(), size_t(width) * size_t(height), code_size);
  const std::vector<uint8_t>& bytes = codes_.bytes();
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

void GifWriter::add(const uint8_t* pixels, uint64_t delay_cs) {
  if (error_) return;
  delay_cs = std::max<uint64_t>(delay_cs, 1);
  const uint16_t first_delay = static_cast<uint16_t>(std::min<uint64_t>(delay_cs, longest_delay_cs));
  if (shown_.empty()) {
    shown_.assign(size_t(width_) * screen_height, 0);
    put_frame(0, 0, width_, screen_height, pixels, -1, -1, first_delay);
  } else {
    // The rectangle that changed, and the colours its changed pixels use
    // (as places in the file's table).
    int left = width_, right = -1, top = screen_height, bottom = -1;
    unsigned used = 0;
    for (int y = 0; y < screen_height; ++y) {
      const uint8_t* now = pixels + size_t(y) * width_;
      const uint8_t* was = shown_.data() + size_t(y) * width_;
      if (std::memcmp(now, was, size_t(width_)) == 0) continue;
      top = std::min(top, y);
      bottom = y;
      for (int x = 0; x < width_; ++x) {
        if ((now[x] & 15) == was[x]) continue;
        used |= 1u << file_place.of[now[x] & 15];
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right < 0) {
      // Nothing changed: one pixel, drawn as itself, to carry the time.
      left = right = top = bottom = 0;
      used = 1u << file_place.of[shown_[0]];
    }
    // Transparent: the colour most of the rectangle showed, when no changed
    // pixel takes it (the unchanged ones are then that colour and
    // transparent at once); else the first place none takes.
    unsigned counts[16] = {};
    for (int y = top; y <= bottom; ++y) {
      const uint8_t* was = shown_.data() + size_t(y) * width_;
      for (int x = left; x <= right; ++x) ++counts[was[x] & 15];
    }
    int background = 0;
    for (int c = 1; c < 16; ++c)
      if (counts[c] > counts[background]) background = c;
    int transparent = -1;
    if (!(used & (1u << file_place.of[background]))) transparent = file_place.of[background];
    for (int k = 0; k < 16 && transparent < 0; ++k)
      if (!(used & (1u << k))) transparent = k;
    put_frame(left, top, right - left + 1, bottom - top + 1, pixels, transparent, background, first_delay);
  }
  // Time beyond the longest delay a frame can carry: frames that change nothing.
  for (uint64_t left_cs = delay_cs - first_delay; left_cs > 0 && !error_;) {
    const uint16_t d = static_cast<uint16_t>(std::min<uint64_t>(left_cs, longest_delay_cs));
    put_frame(0, 0, 1, 1, shown_.data(), file_place.of[shown_[0]] == 0 ? 1 : 0, shown_[0], d);
    left_cs -= d;
  }
}

bool GifWriter::finish(std::string& error) {
  if (gif_) {
    int err = 0;
    if (EGifCloseFile(as_gif(gif_), &err) == GIF_ERROR && !error_) error_ = err;
    gif_ = nullptr;
  }
  if (!error_) return true;
  const char* why = GifErrorString(error_);
  error = fill(command_line_texts().gif_failed, {why ? why : command_line_texts().unknown_error});
  return false;
}

}  // namespace anglestep
