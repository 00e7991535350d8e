#pragma once
// Turns the frames a backend presents into an animated GIF: it keeps one
// frame per slot of 1/fps seconds (or, by steps, per `steps` looks at the
// keyboard, each slot then shown for 1/fps s), merges slots in which the
// picture did not change into one longer frame, and ends with the run's
// last picture, held at least a while before the animation starts again.
// No window, page or file of its own: the bytes go to a sink.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/gif_writer.h"
#include "platform/platform.h"
#include "platform/record/presented_frame.h"

namespace anglestep {

struct GifSettings {
  int fps = 25;
  uint64_t steps = 0;  // 0: slots by time; else by this many looks
  bool loop = true;
  int width = screen_width;  // of the frames, 480 high
};

class GifRecorder {
 public:
  // `start`: the clock and the look count the recording starts at.
  GifRecorder(const GifSettings& settings, const PresentedFrame& start, GifWriter::Sink sink);

  // Whether a presented frame at this moment would be kept: cheap, for
  // every service.
  bool due(uint64_t cycles, uint64_t looks) const {
    return settings_.steps ? looks >= next_looks_ : cycles >= next_cycles_;
  }
  // The moment the next frame is due, on the clock the slots count.
  uint64_t next_due_cycles() const { return next_cycles_; }
  uint64_t next_due_looks() const { return next_looks_; }
  bool by_steps() const { return settings_.steps != 0; }

  // A frame the backend presented; kept when due.
  void present(const PresentedFrame& frame);
  // The last picture, then the end of the file. False with a message.
  bool finish(const PresentedFrame& last, std::string& error);

  // Frames in the file so far.
  size_t frames_written() const { return writer_.frames(); }

  // The least the last picture stays before the animation starts again.
  static constexpr uint64_t final_hold_cs = 300;

 private:
  uint64_t slot_of(const PresentedFrame& frame) const;
  size_t picture_size() const;
  // Where slot `slot` starts, in hundredths of a second of the animation.
  uint64_t slot_cs(uint64_t slot) const { return slot * 100 / static_cast<uint64_t>(settings_.fps); }

  GifSettings settings_;
  PresentedFrame start_;
  uint64_t next_cycles_ = 0;
  uint64_t next_looks_ = 0;
  // The frame kept last, not yet written: its length is known only when
  // the picture next changes.
  std::vector<uint8_t> pending_;
  uint64_t pending_slot_ = 0;
  bool finished_ = false;
  GifWriter writer_;
};

}  // namespace anglestep
