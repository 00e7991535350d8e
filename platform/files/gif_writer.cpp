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

int to_sink(GifFileType* gif, const GifByteType* data, int size) {
  (*static_cast<GifWriter::Sink*>(gif->UserData))(data, static_cast<size_t>(size));
  return size;
}

}  // namespace

GifWriter::GifWriter(Sink sink, bool loop, int width)
    : sink_(std::move(sink)), line_(static_cast<size_t>(width)), width_(width) {
  int err = 0;
  GifFileType* gif = EGifOpen(&sink_, to_sink, &err);
  if (!gif) {
    error_ = err ? err : E_GIF_ERR_NOT_ENOUGH_MEM;
    return;
  }
  gif_ = gif;
  EGifSetGifVersion(gif, true);
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {palette_rgb[i].r, palette_rgb[i].g, palette_rgb[i].b};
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

void GifWriter::put_frame(int left, int top, int width, int height, const uint8_t* pixels, int transparent,
                          uint16_t delay_cs) {
  if (error_) return;
  GifFileType* gif = as_gif(gif_);
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // each frame draws over the last
  control.UserInputFlag = false;
  control.DelayTime = delay_cs;
  control.TransparentColor = transparent < 0 ? NO_TRANSPARENT_COLOR : transparent;
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
      EGifPutImageDesc(gif, left, top, width, height, false, nullptr) == GIF_ERROR) {
    error_ = gif->Error;
    return;
  }
  for (int y = top; y < top + height; ++y) {
    const uint8_t* now = pixels + size_t(y) * width_;
    uint8_t* was = shown_.data() + size_t(y) * width_;
    for (int x = 0; x < width; ++x) {
      const uint8_t p = now[left + x] & 15;
      line_[x] = transparent >= 0 && was[left + x] == p ? static_cast<uint8_t>(transparent) : p;
    }
    std::memcpy(was + left, now + left, size_t(width));
    if (EGifPutLine(gif, line_.data(), width) == GIF_ERROR) {
      error_ = gif->Error;
      return;
    }
  }
  ++frames_;
}

void GifWriter::add(const uint8_t* pixels, uint64_t delay_cs) {
  if (error_) return;
  delay_cs = std::max<uint64_t>(delay_cs, 1);
  const uint16_t first_delay = static_cast<uint16_t>(std::min<uint64_t>(delay_cs, longest_delay_cs));
  if (shown_.empty()) {
    shown_.assign(size_t(width_) * screen_height, 0);
    put_frame(0, 0, width_, screen_height, pixels, -1, first_delay);
  } else {
    // The rectangle that changed, and the colours its changed pixels use.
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
        used |= 1u << (now[x] & 15);
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right < 0) {
      // Nothing changed: one pixel, drawn as itself, to carry the time.
      left = right = top = bottom = 0;
      used = 1u << shown_[0];
    }
    int transparent = -1;
    for (int c = 0; c < 16 && transparent < 0; ++c)
      if (!(used & (1u << c))) transparent = c;
    put_frame(left, top, right - left + 1, bottom - top + 1, pixels, transparent, first_delay);
  }
  // Time beyond the longest delay a frame can carry: frames that change nothing.
  for (uint64_t left_cs = delay_cs - first_delay; left_cs > 0 && !error_;) {
    const uint16_t d = static_cast<uint16_t>(std::min<uint64_t>(left_cs, longest_delay_cs));
    put_frame(0, 0, 1, 1, shown_.data(), shown_[0] == 0 ? 1 : 0, d);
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
