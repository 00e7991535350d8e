// Presenting the window of two: both pictures at one scale, the keyboard
// band and its line of text, only the rows that changed.
#include "platform/sdl/sdl_compare_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "platform/command_line/command_line_texts.h"
#include "platform/compare/turn_taking.h"
#include "platform/control/quit_signals.h"
#include "platform/files/output_check.h"
#include "platform/files/output_file.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x11_identity.h"
#include "platform/window/window_geometry.h"
#include "platform/text/text_picture.h"


namespace anglestep {

bool SdlCompareWindow::draw_band_text() {
  const std::optional<uint64_t> apart = apart_.apart();
  if (band_text_drawn_ && apart == shown_apart_ && caption_ == shown_caption_) return false;
  band_text_drawn_ = true;
  shown_apart_ = apart;
  shown_caption_ = caption_;
  std::fill(band_text_.begin(), band_text_.end(), uint8_t{0});
  constexpr int margin = 8;
  constexpr uint8_t white = 15, bright_cyan = 11;
  draw_text(band_text_.data(), side_by_side_width, margin, 0, caption_, white);
  if (apart) {
    const CommandLineTexts& words = command_line_texts();
    const std::string said = *apart == 1 ? std::string(words.compare_apart_one)
                                         : fill(words.compare_apart, {std::to_string(*apart)});
    draw_text(band_text_.data(), side_by_side_width, side_by_side_width - margin - 8 * static_cast<int>(said.size()), 0,
              said, bright_cyan);
  }
  return true;
}

void SdlCompareWindow::present() {
  // Both walks at their gate, neither side with keys still to take.
  Present record{};
  bool changed = false;
  int changed_top = screen_height, changed_bottom = -1;
  {
    std::unique_lock<std::mutex> left(sides_[0]->picture_lock(), std::defer_lock);
    std::unique_lock<std::mutex> right(sides_[1]->picture_lock(), std::defer_lock);
    // A walk let through the gate that has not taken its steps yet is
    // waiting for its picture: let it take them, and look again.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    std::chrono::milliseconds busy_limit(20);
    for (;;) {
      const auto left_ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      record.settled = gate_.settle(std::max(left_ms, std::chrono::milliseconds(0)), busy_limit);
      busy_limit = std::chrono::milliseconds(0);
      std::lock(left, right);
      if (!record.settled || gate_.settle(std::chrono::milliseconds(0), std::chrono::milliseconds(0))) break;
      left.unlock();
      right.unlock();
    }
    for (Side side : {Side::left, Side::right}) {
      PairedSide& s = *sides_[side_index(side)];
      if (!s.take_picture_changed()) continue;
      // Only the rows that changed are converted and sent.
      const size_t offset = side == Side::left ? 0 : size_t(screen_width);
      for (int y = 0; y < screen_height; ++y) {
        uint8_t* shown_row = shown_.data() + size_t(y) * side_by_side_width + offset;
        const uint8_t* row = s.pixels() + size_t(y) * screen_width;
        if (std::memcmp(shown_row, row, screen_width) == 0) continue;
        std::memcpy(shown_row, row, screen_width);
        changed_top = std::min(changed_top, y);
        changed_bottom = std::max(changed_bottom, y);
      }
      changed = true;
    }
    for (Side side : {Side::left, Side::right}) {
      record.walking[side_index(side)] = gate_.walking(side);
      record.steps[side_index(side)] = sides_[side_index(side)]->walk_snapshot().steps;
    }
  }
  const auto now = std::chrono::steady_clock::now();
  gate_.advance(now - last_advance_);
  last_advance_ = now;
  const bool text_changed = draw_band_text();
  // Nothing new to show: no work, as in the window of one.
  if (!changed && !text_changed && shown_all_ && shown_keyboard_ == keyboard_) return;
  shown_keyboard_ = keyboard_;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface || surface->format->BytesPerPixel != 4) return;
  const PackedPalette colours =
      packed_palette(surface->format->Rshift, surface->format->Gshift, surface->format->Bshift, surface->format->Amask);
  // At the window's whole scale, in its middle (a larger or full-screen window).
  const int scale = std::max(1, std::min(surface->w / needed_width, surface->h / needed_height));
  const int left = std::max(0, (surface->w - needed_width * scale) / 2);
  const int top = std::max(0, (surface->h - needed_height * scale) / 2);
  shown_left_ = left;
  shown_top_ = top;
  shown_scale_ = scale;
  if (!shown_all_) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    changed_top = 0;
    changed_bottom = screen_height - 1;
  }
  // Rows of palette indices 1280 wide onto the surface at the scale, from
  // window row `row` (in the pictures' pixels).
  const auto put_rows = [&](const uint8_t* indices, int row, int rows) {
    SDL_LockSurface(surface);
    for (int y = 0; y < rows; ++y) {
      convert_indices(indices + size_t(y) * side_by_side_width, side_by_side_width, colours, converted_.data());
      for (int r = 0; r < scale; ++r) {
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                size_t(top + (row + y) * scale + r) * surface->pitch) + left;
        if (scale == 1) {
          std::memcpy(out, converted_.data(), size_t(side_by_side_width) * 4);
          continue;
        }
        for (int x = 0; x < side_by_side_width; ++x)
          for (int k = 0; k < scale; ++k) out[x * scale + k] = converted_[size_t(x)];
      }
    }
    SDL_UnlockSurface(surface);
  };
  if (changed_bottom >= changed_top)
    put_rows(shown_.data() + size_t(changed_top) * side_by_side_width, changed_top, changed_bottom - changed_top + 1);
  std::vector<SDL_Rect> sent;
  if (changed_bottom >= changed_top)
    sent.push_back({left, top + changed_top * scale, side_by_side_width * scale,
                    (changed_bottom - changed_top + 1) * scale});
  // The band under the pictures: bright under the one with the keyboard.
  for (Side side : {Side::left, Side::right}) {
    const Uint32 colour = gets_keys(side) ? SDL_MapRGB(surface->format, 0x55, 0xFF, 0xFF)
                                          : SDL_MapRGB(surface->format, 0x30, 0x30, 0x30);
    const SDL_Rect band{left + (side == Side::left ? 0 : screen_width * scale), top + (screen_height + 2) * scale,
                        screen_width * scale, (keyboard_band_height - 2) * scale};
    SDL_FillRect(surface, &band, colour);
    sent.push_back(band);
  }
  if (text_changed || !shown_all_) {
    // The line of text under it, at the pictures' scale.
    const int text_top = screen_height + keyboard_band_height;
    put_rows(band_text_.data(), text_top, text_line_height);
    sent.push_back({left, top + text_top * scale, side_by_side_width * scale, text_line_height * scale});
  }
  if (!shown_all_) sent.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
  SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
  shown_all_ = true;
  if (on_present) on_present(record);
}

}  // namespace anglestep
