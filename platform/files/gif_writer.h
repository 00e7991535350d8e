#pragma once
// An animated GIF of the 640 x 480 picture in its 16 colours, encoded by
// giflib. The first frame is the whole picture; each later one only the
// rectangle that changed, drawn over what is shown, its unchanged pixels
// transparent (a colour the changed ones do not use stands for them), so
// that what stays costs next to nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/gif_codes.h"
#include "platform/platform.h"

namespace anglestep {

class GifWriter {
 public:
  // The file's bytes go to `sink` as they are made.
  using Sink = std::function<void(const void* data, size_t size)>;
  // `loop`: the animation starts again after its last frame. `width`: of
  // the pictures, 480 high (two side by side are twice the one's).
  GifWriter(Sink sink, bool loop, int width = screen_width);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // A picture (640 x 480 colour indices) shown for `delay_cs` hundredths of
  // a second (at least 1; longer than a frame's 655.35 s is split).
  void add(const uint8_t* pixels, uint64_t delay_cs);
  // Ends the file. False with a message when giflib failed on the way.
  bool finish(std::string& error);
  size_t frames() const { return frames_; }

 private:
  struct Rectangle {
    int left, top, width, height;
  };
  // Pixels alike as the coder may get them: one value, and whether they
  // may go as transparent instead.
  struct KeyedRun {
    uint32_t length;
    uint8_t key;
  };
  struct Stretch {
    uint32_t length;
    uint8_t value;
    bool free;
    uint8_t first_step, last_step;  // how the cheapest path reached its ends
  };
  struct Path;
  // Fills frame_ with what the rectangle's pixels are sent as, and sets
  // transparent_; returns the values used, or'ed together.
  unsigned choose_values(const Rectangle& r, const uint8_t* pixels);
  // Writes frame_ as the image of r.
  void put_frame(const Rectangle& r, int transparent, unsigned values, uint16_t delay_cs);
  // A frame that changes nothing, to carry time.
  void put_unchanged(uint16_t delay_cs);

  Sink sink_;
  void* gif_ = nullptr;  // GifFileType
  int error_ = 0;        // giflib's first error
  std::vector<uint8_t> shown_;  // the picture the frames so far add up to
  std::vector<uint8_t> frame_;  // the rectangle as it is sent
  GifCodes codes_;
  std::vector<uint8_t> kept_;  // the codes of the first try, when there are two
  std::vector<KeyedRun> keyed_;
  std::vector<Stretch> stretches_;
  int transparent_ = -1;
  size_t frames_ = 0;
  int width_;
};

}  // namespace anglestep
