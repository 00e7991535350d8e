// What the page shows of a run besides stepping it: the picture when it
// changed, the marks over it, the text mirror and its news, the readout.
#include "platform/web/web_platform.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/cp437.h"
#include "platform/web/page_bridge.h"
#include "readout/readout.h"

namespace anglestep {

// While a replay goes back in a lesson the page keeps showing what it
// showed: nothing here changes until the replay holds.

const uint8_t* WebPlatform::frame_if_changed() {
  if (!picture_changed_ || replaying_) return nullptr;
  picture_changed_ = false;
  // A closed walk draws the same dots again and again: the page draws
  // (and lays out) nothing for a picture that did not change.
  if (presented_.size() == pixels_.size() && std::equal(pixels_.begin(), pixels_.end(), presented_.begin()))
    return nullptr;
  presented_.assign(pixels_.begin(), pixels_.end());
  last_change_us_ = now_us();
  convert_indices(pixels(), static_cast<size_t>(screen_width) * screen_height, palette_rgba_,
                  reinterpret_cast<uint32_t*>(rgba_.data()));
  return rgba_.data();
}

// ---- the marks for the back of the room ----

bool WebPlatform::pointer(int kind, int x, int y) {
  const uint64_t ms = static_cast<uint64_t>(emscripten_get_now());
  if (kind == page_pointer_down) pointer_.down(ms, x, y);
  else if (kind == page_pointer_move) pointer_.move(x, y);
  else return pointer_.up(ms);
  return false;
}

const uint8_t* WebPlatform::marks_if_changed() {
  if (replaying_) return nullptr;
  PageMarks marks;
  const bool walking = readout_.current() != nullptr;
  const WalkSnapshot& walk = walk_snapshot();
  marks.steps = walk.steps;
  marks.point_x = static_cast<int>(std::lround(walk.point_x));
  marks.point_y = static_cast<int>(std::lround(walk.point_y));
  marks.halo_and_count = walking && hotkeys_.walk_marks_shown();
  marks.magnifier = walking && hotkeys_.magnifier_shown();
  marks.held = pointer_.held(static_cast<uint64_t>(emscripten_get_now()));
  if (marks.held) marks.held_x = pointer_.x(), marks.held_y = pointer_.y();
  if (!marks.halo_and_count) marks.steps = 0;  // nothing tells them
  if (!marks.halo_and_count && !marks.magnifier) marks.point_x = marks.point_y = 0;
  // The magnifier shows the picture: drawn again when that changed.
  const bool magnifying = marks.held || marks.magnifier;
  const bool picture_moved =
      magnifying && !(marks_picture_.size() == pixels_.size() && std::equal(pixels_.begin(), pixels_.end(), marks_picture_.begin()));
  if (marks_shown_ == marks && !picture_moved) return nullptr;
  marks_shown_ = marks;
  last_change_us_ = now_us();
  if (magnifying) marks_picture_.assign(pixels_.begin(), pixels_.end());
  const std::vector<uint8_t> layer = page_marks_layer(pixels(), marks);
  marks_rgba_.resize(layer.size() * 4);
  auto* out = reinterpret_cast<uint32_t*>(marks_rgba_.data());
  for (size_t i = 0; i < layer.size(); ++i) out[i] = layer[i] == PageMarks::clear ? 0 : palette_rgba_[layer[i] & 0x0F];
  return marks_rgba_.data();
}

// ---- the readout ----

void WebPlatform::walk_began(const WalkStart& start) {
  readout_.begin(start);
  returns_told_ = 0;
  ++walks_begun_;
  if (follow_steps_) {
    walk_pixels_.clear();
    gated_walk_ = walk_followed_ = true;
    // From the walk's first step on, every look is serviced.
    looks_.take();
    looks_.allow(1);
  }
  link_keys_.walk_began(start.typed, start.style == WalkStyle::dots);
}

void WebPlatform::walk_ended() {
  readout_.end();
  keep_walk_pixel();
  if (gated_walk_) page_walk_stopped();
  gated_walk_ = walk_followed_ = false;
  link_keys_.walk_ended();
  after_walk_ = true;
  mirror_news_ += "w" + std::to_string(walk_snapshot().steps) + "\n";
  prompt_said_ = false;
}

// ---- the text mirror ----

std::string WebPlatform::text_row() const {
  // The text being written, from the row it began on (a prompt and its
  // answer may run over two rows) to the row written last.
  const TextGrid& grid = text_grid();
  std::string row(grid.cells.begin() + (std::min(grid.first_row, grid.row) - 1) * TextGrid::columns,
                  grid.cells.begin() + grid.row * TextGrid::columns);
  for (char& c : row)
    if (c == 0) c = ' ';
  // Blanks that only place text on the grid (the prompt at the left, the
  // angle at the right) become one wide gap.
  row.erase(row.find_last_not_of(' ') + 1);
  std::string line;
  for (size_t i = row.find_first_not_of(' '); i < row.size();) {
    const size_t blank = row.find("  ", i);
    line.append(row, i, blank - i);
    i = blank == std::string::npos ? row.size() : row.find_first_not_of(' ', blank);
    if (i != std::string::npos && blank != std::string::npos) line += "   ";
  }
  return utf8_of_cp437(line);
}

const std::string* WebPlatform::mirror_if_changed() {
  if (text_grid().version == mirror_version_ || replaying_) return nullptr;
  mirror_version_ = text_grid().version;
  std::string line = text_row();
  if (line == mirror_) return nullptr;
  mirror_ = std::move(line);
  return &mirror_;
}

std::string WebPlatform::take_mirror_news() { return replaying_ ? std::string() : std::exchange(mirror_news_, {}); }

const std::string* WebPlatform::readout_if_changed() {
  news_.clear();
  if (replaying_) return nullptr;
  const WalkSnapshot& walk = walk_snapshot();
  const PanelState now{readout_.walks(), walk.steps, readout_.current() != nullptr, hotkeys_.paused(),
                       hotkeys_.speed()};
  if (panel_state_ && *panel_state_ == now) return nullptr;
  const bool new_walk = !panel_state_ || panel_state_->walks != now.walks;
  panel_state_ = now;
  std::vector<std::string> lines;
  if (const WalkRecord* w = readout_.last()) {
    const WalkProgress p = progress_now(*w, walk, now.paused, now.speed);
    // One line a group: the page wraps them to its width.
    lines = strip_lines(*w, p, language_, 400);
    if (new_walk) news_.push_back({utf8_of_cp437(begin_news(*w, language_)), true});
    for (; returns_told_ < p.typed_near_returns.size(); ++returns_told_) {
      const NearReturn& r = p.typed_near_returns[returns_told_];
      news_.push_back({utf8_of_cp437(near_return_news(r, language_)), r.miss == 0});
    }
  } else {
    lines.emplace_back(readout_labels(language_).waiting);
  }
  panel_.clear();
  for (const std::string& line : lines) panel_ += utf8_of_cp437(line) + "\n";
  return &panel_;
}

}  // namespace anglestep
