/*
 * Runs two headless platforms in turns and merges what they produce into one GIF, one picture and
 * one readout. The constructor checks the scripts and outputs, opens the shared files and pairs
 * each platform with this object; run then drives both programs, and finish_outputs must come
 * last. While they run, the platforms call back at each service: serviced compares the walks,
 * releases records, presents a frame and reports the new clock to the turn taking. The two clocks
 * differ at any moment, so shared output follows the slower side until that side has ended.
 */
#include "platform/headless/headless_compare.h"

#include <errno.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/command_line/command_line_texts.h"
#include "platform/files/output_check.h"
#include "platform/files/png_writer.h"
#include "platform/keys/key_script_player.h"

namespace anglestep {

namespace {

// How far one side's virtual clock may run ahead of the other's: a GIF's
// frame shows the two at most this far apart.
uint64_t lead_of(const Options& options) {
  // At full speed the lead is the time gif_steps steps take, otherwise a hundredth of a second.
  // The floor of 1 keeps the integer division from giving no lead at all.
  if (!options.gif.empty() && options.speed == 0)
    return std::max<uint64_t>(1, options.gif_steps * timer_input_hz / max_speed_equivalent);
  return timer_input_hz / 100;
}

// A side's own run: its script, its one picture; the shared outputs are
// the pair's.
Options side_options(const Options& options, Side side) {
  // The shared outputs are cleared so that the two platforms don't open the same files themselves,
  // and quiet keeps each from starting a progress line beside the pair's.
  Options own = options;
  own.shot = side == Side::left ? options.shot_left : options.shot_right;
  own.shot_left.clear();
  own.shot_right.clear();
  own.script_right.clear();
  own.gif.clear();
  own.readout.clear();
  own.record_keys.clear();
  own.quiet = true;
  if (side == Side::right && !options.script_right.empty()) own.script = options.script_right;
  return own;
}

}  // namespace

HeadlessCompare::HeadlessCompare(const Options& options)
    : options_(options),
      turns_(lead_of(options)),
      frame_(size_t(side_by_side_width) * screen_height, 0),
      shot_(size_t(side_by_side_width) * screen_height, 0) {
  KeyScript left = load_run_script(options_);
  KeyScript right;
  ScriptSide right_first = ScriptSide::right;
  if (!options_.script_right.empty()) {
    if (addresses_right(left)) throw std::runtime_error(command_line_texts().compare_script_sides);
    right = load_key_script(options_.script_right);
  } else if (addresses_sides(left)) {
    // One script for both: the right plays what it addresses to the right.
    right = left;
    right_first = ScriptSide::left;
  }
  // Checked before any output is begun, so an unusable script or path ends the run with nothing
  // opened.
  if (auto problem = check_outputs(options_, left, options_.script_right.empty() ? nullptr : &right))
    throw std::runtime_error(*problem);
  std::string error;
  if (!options_.readout.empty() && !readout_file_.begin(options_.readout, error))
    throw std::runtime_error("--readout: " + error);
  if (!options_.gif.empty()) {
    if (!gif_file_.begin(options_.gif, error)) throw std::runtime_error("--gif: " + error);
    const GifSettings settings{options_.gif_fps, options_.speed == 0 ? options_.gif_steps : 0, !options_.gif_once,
                               side_by_side_width};
    // The callback holds this object's address, as do both platforms after pair below, so the
    // object must stay where it was built.
    gif_ = std::make_unique<GifRecorder>(settings, PresentedFrame{frame_.data(), 0, 0},
                                         [this](const void* data, size_t size) { gif_file_.write(data, size); });
  }
  const bool has_output = !options_.gif.empty() || !options_.shot.empty() || !options_.shot_left.empty() ||
                          !options_.shot_right.empty() || !options_.readout.empty();
  if (has_output && !options_.quiet && ProgressLine::wanted()) {
    // The lengths have to be taken here, because both scripts are moved into their platforms just
    // below.
    script_seconds_ = {script_seconds(left, options_.speed), script_seconds(right, options_.speed)};
    progress_ = std::make_unique<ProgressLine>(0);
  }
  sides_[0] = std::make_unique<HeadlessPlatform>(side_options(options_, Side::left), std::move(left));
  sides_[1] = std::make_unique<HeadlessPlatform>(side_options(options_, Side::right), std::move(right));
  sides_[0]->pair(*this, Side::left, ScriptSide::left);
  sides_[1]->pair(*this, Side::right, right_first);
}

HeadlessCompare::~HeadlessCompare() = default;

int HeadlessCompare::run(const std::function<int(Platform&, Side)>& program) {
  const std::array<int, 2> status = turns_.run([&](Side side) { return program(*sides_[side_index(side)], side); });
  // The left's failure wins: statuses 2 and 3 give 2, while 0 and 3 give 3.
  return status[0] != 0 ? status[0] : status[1];
}

const uint8_t* HeadlessCompare::both_pictures() {
  place_side(sides_[0]->pixels(), Side::left, frame_.data());
  place_side(sides_[1]->pixels(), Side::right, frame_.data());
  return frame_.data();
}

void HeadlessCompare::serviced(Side side) {
  HeadlessPlatform& own = *sides_[side_index(side)];
  if (own.walking()) {
    const WalkSnapshot& walk = own.walk_snapshot();
    // Points are compared in whole units, so 99.6 and 100.4 both count as 100 and don't part the
    // pair.
    apart_.step(side, walk.steps, static_cast<int32_t>(std::lrint(walk.point_x)),
                static_cast<int32_t>(std::lrint(walk.point_y)));
    if (const auto step = apart_.take_apart())
      hold_record(own.cycles_since_start(), side, "{\"event\":\"apart\",\"step\":" + std::to_string(*step) + "}");
  }
  write_due_records(false);
  if (gif_) {
    // The frame of the moment both have reached.
    const HeadlessPlatform& other = *sides_[side_index(other_side(side))];
    const bool alone = turns_.ended(other_side(side));
    // With the left at 5000 cycles and the right at 4200, the frame is timed at 4200. Once the
    // right has ended its clock stands still, so the left's own is used; otherwise the recording
    // would stop there.
    const uint64_t cycles = alone ? own.cycles_since_start() : std::min(own.cycles_since_start(), other.cycles_since_start());
    const uint64_t looks = alone ? own.looks_done() : std::min(own.looks_done(), other.looks_done());
    if (gif_->due(cycles, looks)) gif_->present({both_pictures(), cycles, looks});
  }
  // The countdown starts at 1, so the line first appears at the first service.
  if (progress_ && --services_until_progress_ == 0) {
    services_until_progress_ = ProgressLine::services_between_checks;
    progress_->update_with([&] {
      return progress_text({double(sides_[0]->cycles_since_start()) / timer_input_hz,
                            double(sides_[1]->cycles_since_start()) / timer_input_hz},
                           script_seconds_, gif_ ? gif_->frames_written() : 0, gif_ != nullptr);
    });
  }
  // Reported last, when the shared outputs already reflect this side's new clock.
  turns_.moved_on(side, own.cycles_since_start());
}

void HeadlessCompare::walk_began(Side side) { apart_.walk_began(side); }

void HeadlessCompare::readout_record(Side side, const std::string& record) {
  hold_record(sides_[side_index(side)]->cycles_since_start(), side, mark_side(record, side));
}

void HeadlessCompare::caption_record(Side side, const std::string& record) {
  // Both sides play one script's every step: its captions are told once.
  if (side == Side::right && options_.script_right.empty()) return;
  hold_record(sides_[side_index(side)]->cycles_since_start(), side, record);
}

void HeadlessCompare::hold_record(uint64_t cycles, Side side, std::string record) {
  if (readout_file_.is_open()) held_.push_back({cycles, side, std::move(record)});
}

void HeadlessCompare::write_due_records(bool all) {
  if (held_.empty()) return;
  // The limit is the slowest clock still running: with sides at 900 and 700, a record of 650 goes
  // out and one of 800 waits, since the slower side may yet add one before it. With both ended, or
  // `all` set, everything goes out.
  uint64_t due = UINT64_MAX;
  if (!all)
    for (Side side : {Side::left, Side::right})
      if (!turns_.ended(side)) due = std::min(due, sides_[side_index(side)]->cycles_since_start());
  // Each side's records come in the order of its clock: a stable sort keeps that.
  std::stable_sort(held_.begin(), held_.end(), [](const HeldRecord& a, const HeldRecord& b) {
    return a.cycles != b.cycles ? a.cycles < b.cycles : a.side < b.side;
  });
  size_t written = 0;
  for (; written < held_.size() && held_[written].cycles <= due; ++written)
    readout_file_.write(held_[written].text + "\n");
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(written));
}

// Kept apart from frame_, which is overwritten for each GIF frame, so the shot holds each side as
// it was when its display closed. A side that never closes it leaves its half at index 0.
void HeadlessCompare::display_closing(Side side) { place_side(sides_[side_index(side)]->pixels(), side, shot_.data()); }

bool HeadlessCompare::finish_outputs() {
  std::string error;
  // A failure is reported and remembered rather than returned at once, so one bad output doesn't
  // cost the others.
  auto failed = [&](const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
    output_failed_ = true;
  };
  if (progress_) progress_->clear();
  // Each side's own first: a walk cut short ends its record there.
  const bool left_written = sides_[0]->finish_outputs();
  // Called even when the left's failed, as each side must finish its own files.
  const bool right_written = sides_[1]->finish_outputs();
  if (!options_.shot.empty() && !write_indexed_png(options_.shot, shot_.data(), error, side_by_side_width))
    failed("--shot: " + error);
  if (gif_) {
    // The last frame carries the later of the two clocks, so the recording lasts until the longer
    // run's end.
    const uint64_t cycles = std::max(sides_[0]->cycles_since_start(), sides_[1]->cycles_since_start());
    const uint64_t looks = std::max(sides_[0]->looks_done(), sides_[1]->looks_done());
    if (!gif_->finish({both_pictures(), cycles, looks}, error)) {
      gif_file_.discard();
      failed("--gif: " + error);
    } else if (!gif_file_.commit(error)) {
      failed("--gif: " + error);
    }
  }
  // Must follow both sides' finish_outputs, which can still add the end of a walk, and precede the
  // commit that puts the readout in place.
  write_due_records(true);
  if (readout_file_.is_open() && !readout_file_.commit(error)) failed("--readout: " + error);
  return left_written && right_written && !output_failed_;
}

}  // namespace anglestep
