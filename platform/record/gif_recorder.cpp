/*
 * Keeps at most one picture per slot and holds it back until a different one shows how long it
 * lasted. present() compares each due frame with the pending one and, on a change, writes the old
 * one. finish() settles the pending picture, writes the last and closes the writer.
 */
#include "platform/record/gif_recorder.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace anglestep {


GifRecorder::GifRecorder(const GifSettings& settings, const PresentedFrame& start, GifWriter::Sink sink)
    : settings_(settings),
      start_(start),
      next_cycles_(start.cycles),
      next_looks_(start.looks),
      writer_(std::move(sink), settings.loop, settings.width) {}

size_t GifRecorder::picture_size() const { return size_t(settings_.width) * screen_height; }

// Rounds down: with steps 4 and a start at look 10, look 19 falls in slot 2.
uint64_t GifRecorder::slot_of(const PresentedFrame& frame) const {
  if (settings_.steps) return (frame.looks - start_.looks) / settings_.steps;
  return static_cast<uint64_t>(static_cast<unsigned __int128>(frame.cycles - start_.cycles) *
                               static_cast<uint64_t>(settings_.fps) / timer_input_hz);
}

void GifRecorder::present(const PresentedFrame& frame) {
  if (finished_ || !due(frame.cycles, frame.looks)) return;
  const uint64_t slot = slot_of(frame);
  const uint64_t next = slot + 1;
  if (settings_.steps) {
    next_looks_ = start_.looks + next * settings_.steps;
  } else {
    // Rounded up to the first cycle slot_of() puts in the next slot; rounded down, a frame could
    // be due while still in the old one.
    next_cycles_ = start_.cycles + static_cast<uint64_t>((static_cast<unsigned __int128>(next) * timer_input_hz +
                                                          static_cast<uint64_t>(settings_.fps) - 1) /
                                                         static_cast<uint64_t>(settings_.fps));
  }
  if (!pending_.empty() && std::memcmp(pending_.data(), frame.pixels, picture_size()) == 0) return;
  // Subtracting absolute positions keeps rounding from adding up: at 30 fps slots 1 to 4 start at
  // 3, 6, 10 and 13 cs, giving lengths 3, 4 and 3.
  if (!pending_.empty()) writer_.add(pending_.data(), slot_cs(slot) - slot_cs(pending_slot_));
  pending_.assign(frame.pixels, frame.pixels + picture_size());
  pending_slot_ = slot;
}

bool GifRecorder::finish(const PresentedFrame& last, std::string& error) {
  if (finished_) return true;
  finished_ = true;
  const uint64_t end_slot = slot_of(last);
  uint64_t last_slot = end_slot;
  // An unchanged picture is written once, timed from its first slot: at 25 fps, slots 10 to 20
  // give 40 cs, raised to 300.
  if (!pending_.empty() && std::memcmp(pending_.data(), last.pixels, picture_size()) == 0) {
    last_slot = pending_slot_;  // the last picture has been showing since then
  } else if (!pending_.empty() && end_slot > pending_slot_) {
    writer_.add(pending_.data(), slot_cs(end_slot) - slot_cs(pending_slot_));
  }
  // (A picture that lasted less than a slot is no frame of its own.)
  writer_.add(last.pixels, std::max(slot_cs(end_slot) - slot_cs(last_slot), final_hold_cs));
  pending_.clear();
  return writer_.finish(error);
}

}  // namespace anglestep
