// Presenting the picture, the strip and the layers: straight to the
// window surface, or through a renderer.
#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cstring>


namespace anglestep {

void SdlDisplay::draw_layers_to_surface(SDL_Surface* surface, bool all) {
  drawn_.clear();
  // Taken before the loop adds the layers' own rectangles, so a layer is tested only against what
  // was sent before the layers.
  const size_t picture_updates = updates_.size();
  for (const Layer& layer : layers_) {
    const SDL_Rect r = layer_rect(layer);
    // Recorded unclipped and even when not redrawn, because set_layers() later queues these
    // rectangles for erasing.
    drawn_.push_back(r);
    // Drawn again where the picture under it was just sent.
    bool redraw = all || layers_new_;
    for (size_t i = 0; i < picture_updates && !redraw; ++i) redraw = SDL_HasIntersection(&updates_[i], &r);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect clipped;
    // Clipping keeps the writes inside the surface's memory, and the width check guards the
    // division below.
    if (!redraw || layer.width <= 0 || !SDL_IntersectRect(&r, &whole, &clipped)) continue;
    // Gets the scale back from the rectangle: 200 output pixels for a layer 100 wide make k 2, so
    // the sixth output column reads layer column 5 / 2 = 2.
    const int k = r.w / layer.width;
    for (int y = clipped.y; y < clipped.y + clipped.h; ++y) {
      auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
      const uint8_t* in = layer.pixels.data() + static_cast<size_t>((y - r.y) / k) * layer.width;
      for (int x = clipped.x; x < clipped.x + clipped.w; ++x) {
        const uint8_t index = in[(x - r.x) / k];
        if (index != clear) out[x] = colours_[index & 15];
      }
    }
    updates_.push_back(clipped);
  }
  layers_new_ = false;
}

void SdlDisplay::draw_layers_with_renderer() {
  // The textures are kept between presents; set_layers() and renderer_reset() empty the list to
  // have them rebuilt.
  if (layer_textures_.size() != layers_.size()) {
    drop_layer_textures();
    for (const Layer& layer : layers_) {
      SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, layer.width,
                                         layer.height);
      if (t) {
        std::vector<uint32_t> rgb(layer.pixels.size());
        convert_indices(layer.pixels.data(), layer.pixels.size(), colours_, rgb.data());
        // Opaque but where the layer is clear.
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = layer.pixels[i] == clear ? 0 : rgb[i] | 0xFF000000u;
        SDL_UpdateTexture(t, nullptr, rgb.data(), layer.width * 4);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      }
      // A failed texture is stored as null, which keeps the indices in step with layers_ and
      // avoids a new attempt at every present.
      layer_textures_.push_back(t);
    }
  }
  drawn_.clear();
  for (size_t i = 0; i < layers_.size(); ++i) {
    const SDL_Rect r = layer_rect(layers_[i]);
    drawn_.push_back(r);
    if (layer_textures_[i]) SDL_RenderCopy(renderer_, layer_textures_[i], nullptr, &r);
  }
  layers_new_ = false;
  // The renderer path clears the whole output each time, so layers that went away need no erasing
  // of their own.
  erase_.clear();
}

void SdlDisplay::present(const uint8_t* pixels, const StripFrame* strip) {
  if (!window_) return;
  // From here on, a null strip means that there is nothing to draw in it.
  if (strip_width_ == 0 || (strip && !strip->pixels)) strip = nullptr;
  // With nothing new in the strip, only the picture may need showing.
  const bool strip_new = strip && (full_redraw_ || strip->first <= strip->last);
  if (full_redraw_) {
    changed_.assign(1, PictureArea{0, screen_height - 1, 0, screen_width - 1});
  } else {
    find_changed_areas(shown_.data(), pixels, changed_);
    changed_.insert(changed_.end(), refresh_.begin(), refresh_.end());
    if (changed_.empty() && !strip_new && !layers_new_ && erase_.empty()) return;  // nothing new to show
  }
  refresh_.clear();
  // shown_ is what the next present compares with, and convert() takes no pixels of its own but
  // works from the shown picture. So the copy has to come before any drawing.
  for (const PictureArea& a : changed_)
    for (int y = a.first; y <= a.last; ++y)
      std::memcpy(shown_.data() + y * screen_width + a.left, pixels + y * screen_width + a.left,
                  static_cast<size_t>(a.right - a.left + 1));
  // The surface keeps its old strip pixels, so the strip is passed only when it has something new.
  if (use_surface_ && !present_to_surface(strip_new ? strip : nullptr)) {
    // A surface this code cannot fill: fall back on SDL's own drawing.
    use_surface_ = false;
    full_redraw_ = true;
    // Parts not copied above were already equal, so shown_ holds the whole picture and all of it
    // can be converted.
    changed_.assign(1, PictureArea{0, screen_height - 1, 0, screen_width - 1});
    std::string ignored;
    if (!start_renderer(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE), ignored)) return;
  }
  // Tested again instead of using an else, so that after a fallback this same picture still gets
  // shown.
  if (!use_surface_) present_with_renderer(strip);
}

bool SdlDisplay::present_to_surface(const StripFrame* strip) {
  // Fetched at every present, because a resize makes the earlier surface invalid.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {  // minimised or being resized: all of it next time
    full_redraw_ = true;
    // Counts as success, since false would make present() give up the surface for good.
    return true;
  }
  if (surface->format->BytesPerPixel != 4) return false;
  if (surface->w != output_width_ || surface->h != output_height_ || surface->format->format != surface_format_) {
    layout(surface->w, surface->h);
    surface_format_ = surface->format->format;
    PackedPalette colours;
    for (size_t i = 0; i < colours.size(); ++i)
      colours[i] = SDL_MapRGB(surface->format, palette_rgb[i].r, palette_rgb[i].g, palette_rgb[i].b);
    set_colours(colours);
  }
  // Read only after layout(), which raises full_redraw_ when the size or format changed. changed_
  // may then still list just a few parts and is widened.
  const bool full = full_redraw_;
  if (full) changed_.assign(1, PictureArea{0, screen_height - 1, 0, screen_width - 1});
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  auto* const origin = static_cast<uint8_t*>(surface->pixels);
  updates_.clear();
  // Where layers went away: black, and the picture under them afresh.
  if (!full) {
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    for (const SDL_Rect& gone : erase_) {
      SDL_Rect clipped;
      if (!SDL_IntersectRect(&gone, &whole, &clipped)) continue;
      // The layer may have lain over the black margin, where no picture is drawn again, so its
      // area is blackened first.
      SDL_FillRect(surface, &clipped, SDL_MapRGB(surface->format, 0, 0, 0));
      updates_.push_back(clipped);
      PictureArea under;
      if (picture_under(clipped, under)) changed_.push_back(under);
    }
  }
  // Also right on a full redraw, which has just blackened the whole surface.
  erase_.clear();
  for (const PictureArea& part : changed_) {
    if (sharp()) {
      // convert_sharp() wants the picture rectangle's corner, not the part's, and answers relative
      // to it, hence the offsets added below.
      SDL_Rect r = convert_sharp(origin + static_cast<ptrdiff_t>(rect_.y) * surface->pitch + rect_.x * 4,
                                 surface->pitch, part);
      r.x += rect_.x;
      r.y += rect_.y;
      if (r.w > 0 && r.h > 0) updates_.push_back(r);
      continue;
    }
    SDL_Rect r = picture_output_rect(part);
    convert(origin + static_cast<ptrdiff_t>(r.y) * surface->pitch + r.x * 4, surface->pitch, rect_.w, rect_.h, part);
    // A part can be empty when the picture is shrunk. At half width output_begin() gives 1 for
    // both column 1 and column 2, so column 1 shows nowhere.
    if (r.w > 0 && r.h > 0) updates_.push_back(r);
  }
  if (strip && strip_rect_.w > 0) {
    const int first = full ? 0 : strip->first, last = full ? screen_height - 1 : strip->last;
    // Rows 10 to 11 in a strip 720 high begin at (7200 + 479) / 480 = 15 and end before (8640 +
    // 479) / 480 = 18, so three output rows are sent.
    const int top = output_begin(first, screen_height, strip_rect_.h);
    const SDL_Rect area{strip_rect_.x, strip_rect_.y + top, strip_rect_.w,
                        output_begin(last + 1, screen_height, strip_rect_.h) - top};
    convert_strip(origin + static_cast<ptrdiff_t>(area.y) * surface->pitch + area.x * 4, surface->pitch,
                  strip_rect_.w, strip_rect_.h, *strip, first, last);
    updates_.push_back(area);
  }
  // Layers come last, over picture and strip, and need the finished list of updates to know which
  // of them were painted over.
  draw_layers_to_surface(surface, full);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  // A full redraw also changed the margins, which updates_ does not list, so the whole window is
  // sent.
  if (full) SDL_UpdateWindowSurface(window_);
  else if (!updates_.empty()) SDL_UpdateWindowSurfaceRects(window_, updates_.data(), static_cast<int>(updates_.size()));
  full_redraw_ = false;
  return true;
}

void SdlDisplay::present_with_renderer(const StripFrame* strip) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w != output_width_ || h != output_height_) layout(w, h);
  const bool full = full_redraw_;
  if (full) changed_.assign(1, PictureArea{0, screen_height - 1, 0, screen_width - 1});
  bool fresh = false;  // a new strip texture is filled whole
  if (strip && !strip_texture_) {
    strip_texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, strip_width_,
                                       screen_height);
    if (strip_texture_) SDL_SetTextureScaleMode(strip_texture_, SDL_ScaleModeNearest);
    fresh = true;
  }
  if (strip && strip_texture_) {
    const bool all = full || fresh;
    const int first = all ? 0 : strip->first, last = all ? screen_height - 1 : strip->last;
    // The strip is passed here even with no new rows, and then there is nothing to upload.
    if (first <= last) {
      const SDL_Rect area{0, first, strip_width_, last - first + 1};
      void* data = nullptr;
      int pitch = 0;
      // A locked area's old content is not readable, so every pixel of it has to be written. The
      // pointer already stands at the area's corner, and the texture is unscaled.
      if (SDL_LockTexture(strip_texture_, &area, &data, &pitch) == 0) {
        convert_strip(static_cast<uint8_t*>(data), pitch, strip_width_, screen_height, *strip, first, last);
        SDL_UnlockTexture(strip_texture_);
      }
    }
  }
  if (texture_) {
    for (const PictureArea& part : changed_) {
      const SDL_Rect area{part.left, part.first, part.right - part.left + 1, part.last - part.first + 1};
      void* data = nullptr;
      int pitch = 0;
      if (SDL_LockTexture(texture_, &area, &data, &pitch) == 0) {
        convert(static_cast<uint8_t*>(data), pitch, screen_width, screen_height, part);
        SDL_UnlockTexture(texture_);
      }
    }
  }
  const SDL_Rect target{rect_.x, rect_.y, rect_.w, rect_.h};
  // Fill at a fraction: widened by whole pixels past the size wanted, then
  // smoothed down to it, so that only the edges between pixels soften.
  const int widened = fill_ && rect_.w > screen_width && rect_.w % screen_width != 0 &&
                              SDL_RenderTargetSupported(renderer_)
                          ? (rect_.w + screen_width - 1) / screen_width
                          : 0;
  if (widened != sharp_scale_) {
    if (sharp_texture_) SDL_DestroyTexture(sharp_texture_);
    sharp_texture_ = widened ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                                 screen_width * widened, screen_height * widened)
                             : nullptr;
    if (sharp_texture_) SDL_SetTextureScaleMode(sharp_texture_, SDL_ScaleModeLinear);
    // Stored even if the texture could not be made, so it is not tried again at every present. The
    // plain texture is then drawn instead.
    sharp_scale_ = widened;
  }
  const bool widen = sharp_texture_ && SDL_SetRenderTarget(renderer_, sharp_texture_) == 0;
  if (widen) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    // Drawing must go back to the window before the clear below, which would otherwise wipe the
    // widened picture.
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // What the back buffer holds after a present is undefined, so margins, picture, strip and layers
  // are all drawn again, even if only one of them changed.
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, widen ? sharp_texture_ : texture_, nullptr, &target);
  // Goes by the stored texture, not the argument, so the strip stays visible when the caller
  // passes none.
  if (strip_width_ > 0 && strip_texture_) {
    const SDL_Rect beside{strip_rect_.x, strip_rect_.y, strip_rect_.w, strip_rect_.h};
    SDL_RenderCopy(renderer_, strip_texture_, nullptr, &beside);
  }
  draw_layers_with_renderer();
  SDL_RenderPresent(renderer_);
  full_redraw_ = false;
}

}  // namespace anglestep
