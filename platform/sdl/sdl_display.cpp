#include "platform/sdl/sdl_display.h"

#include <SDL_opengl.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_identity.h"

namespace anglestep {

namespace {

// A GL renderer that runs on the processor: presenting through it costs
// several milliseconds a frame, the window surface well under one.
bool is_software_renderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string name = info.name ? info.name : "";
  if (name == "software") return true;
  if (name.compare(0, 6, "opengl") != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  const unsigned char* text = get_string(GL_RENDERER);
  if (!text) return false;
  const std::string gl = reinterpret_cast<const char*>(text);
  for (const char* word : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(word) != std::string::npos) return true;
  return false;
}

// Whether the machine has a GPU at all. Without one, a GL
// renderer can only be a software rasterizer, and probing it would cost a
// tenth of a second for nothing.
bool has_render_node() {
  if (access("/dev/nvidia0", F_OK) == 0) return true;  // the vendor's own driver
  DIR* dir = opendir("/dev/dri");
  if (!dir) return false;
  bool found = false;
  while (const dirent* entry = readdir(dir))
    if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
  closedir(dir);
  return found;
}

}  // namespace

SDL_Rect SdlDisplay::usable_bounds() {
  SDL_Rect usable{0, 0, 1 << 15, 1 << 15};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1 << 15, 1 << 15};
  return usable;
}

WindowFrame SdlDisplay::frame() const {
  WindowFrame f;
  if (!window_ || SDL_GetWindowBordersSize(window_, &f.top, &f.left, &f.bottom, &f.right) != 0) return {};
  return f;
}

bool SdlDisplay::open(const std::string& title, const std::string& window_class,
                      const std::function<Shape(const WindowFrame&)>& fit, bool fullscreen, std::string& error) {
  if (window_) return true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  Shape shape = fit({});
  strip_width_ = shape.strip_width;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             (screen_width + strip_width_) * shape.scale, (screen_height + band_height_) * shape.scale,
                             flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, screen_width / 2, screen_height / 2);
  set_window_title_utf8(window_, title);
  set_window_class(window_, window_class);
  set_window_icon(window_);
  if (!choose_presentation(error)) {
    close();
    return false;
  }
  // The frame counts from the first showing: a window that fits only
  // without it would stand a pixel or a title bar off the screen.
  WindowFrame frame;
  if (!fullscreen && frame_before_mapping(window_, 500, frame)) {
    shape = fit(frame);
    strip_width_ = shape.strip_width;
  }
  if (!fullscreen) {
    const int w = (screen_width + strip_width_) * shape.scale, h = (screen_height + band_height_) * shape.scale;
    SDL_SetWindowSize(window_, w, h);
    // Before it is shown the desktop places the frame's top left where asked.
    const SDL_Rect usable = usable_bounds();
    SDL_SetWindowPosition(window_, centred(usable.x, usable.w, w, frame.left, frame.right) - frame.left,
                          centred(usable.y, usable.h, h, frame.top, frame.bottom) - frame.top);
  }
  full_redraw_ = true;
  output_width_ = output_height_ = 0;
  SDL_ShowWindow(window_);
  return true;
}

bool SdlDisplay::choose_presentation(std::string& error) {
  use_surface_ = false;
  // A renderer asked for by name is used as it is, when it is the one we got.
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* renderer = asked || has_render_node() ? SDL_CreateRenderer(window_, -1, 0) : nullptr;
  SDL_RendererInfo info{};
  const bool driver_chosen = renderer && asked && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                             SDL_strcasecmp(info.name, asked) == 0;
  if (!driver_chosen && (!renderer || is_software_renderer(renderer))) {
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface && surface->format->BytesPerPixel == 4) {
      use_surface_ = true;
      return true;
    }
    renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  return start_renderer(renderer, error);
}

bool SdlDisplay::start_renderer(SDL_Renderer* renderer, std::string& error) {
  if (!renderer) {
    error = SDL_GetError();
    return false;
  }
  renderer_ = renderer;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               screen_width, screen_height);
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  set_colours(packed_palette(16, 8, 0));  // the texture's RGB888
  output_width_ = output_height_ = 0;
  full_redraw_ = true;
  return true;
}

void SdlDisplay::drop_layer_textures() {
  for (SDL_Texture* t : layer_textures_)
    if (t) SDL_DestroyTexture(t);
  layer_textures_.clear();
}

void SdlDisplay::close() {
  drop_layer_textures();
  if (sharp_texture_) SDL_DestroyTexture(sharp_texture_);
  sharp_texture_ = nullptr;
  sharp_scale_ = 0;
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlDisplay::set_title(const std::string& title) {
  if (!window_) return;
  SDL_SetWindowTitle(window_, title.c_str());
  set_window_title_utf8(window_, title);
}

void SdlDisplay::toggle_fullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_redraw_ = true;
}

void SdlDisplay::renderer_reset() {
  drop_layer_textures();
  if (sharp_texture_) SDL_DestroyTexture(sharp_texture_);
  sharp_texture_ = nullptr;
  sharp_scale_ = 0;
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;  // made again when next shown
  if (renderer_ && texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  full_redraw_ = true;
}

void SdlDisplay::set_band_height(int rows) {
  if (rows == band_height_) return;
  band_height_ = rows;
  output_width_ = output_height_ = 0;  // laid out afresh
  full_redraw_ = true;
}

void SdlDisplay::set_strip_width(int width, int scale) {
  if (width == strip_width_ && scale == 0) return;
  const int before = strip_width_;
  strip_width_ = width;
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;
  output_width_ = output_height_ = 0;  // laid out afresh
  full_redraw_ = true;
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  if (scale > 0) {
    SDL_SetWindowSize(window_, (screen_width + width) * scale, (screen_height + band_height_) * scale);
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_SetWindowSize(window_, std::max(1, w * (screen_width + width) / (screen_width + before)), h);
}

void SdlDisplay::set_fill(bool fill) {
  if (fill == fill_) return;
  fill_ = fill;
  output_width_ = output_height_ = 0;  // laid out afresh
  full_redraw_ = true;
}

void SdlDisplay::set_layers(std::vector<Layer> layers) {
  if (layers == layers_) return;
  erase_.insert(erase_.end(), drawn_.begin(), drawn_.end());
  drawn_.clear();
  layers_ = std::move(layers);
  layers_new_ = true;
  drop_layer_textures();
}

std::string SdlDisplay::path_name() const {
  if (!window_) return "none";
  if (use_surface_) return "window surface";
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
  return "renderer";
}

void SdlDisplay::layout(int output_width, int output_height) {
  output_width_ = output_width;
  output_height_ = output_height;
  rect_ = letterbox(output_width, output_height, strip_width_, fill_, band_height_);
  strip_rect_ = strip_beside(rect_, strip_width_);
  samples_x_.clear();
  samples_y_.clear();
  if (fill_ && rect_.w > screen_width && rect_.w % screen_width != 0) {
    samples_x_ = sharp_samples(screen_width, rect_.w);
    samples_y_ = sharp_samples(screen_height, rect_.h);
  }
  source_column_.clear();
  if (rect_.w % screen_width != 0) {
    source_column_.resize(static_cast<size_t>(rect_.w));
    for (int x = 0; x < rect_.w; ++x)
      source_column_[static_cast<size_t>(x)] = static_cast<uint16_t>(int64_t{x} * screen_width / rect_.w);
  }
  full_redraw_ = true;
}

bool SdlDisplay::picture_at(int x, int y, int& picture_x, int& picture_y) const {
  if (!window_ || rect_.w <= 0 || rect_.h <= 0) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // Window coordinates to output pixels (a high-density output has more).
  const long long ox = static_cast<long long>(x) * output_width_ / w, oy = static_cast<long long>(y) * output_height_ / h;
  if (ox < rect_.x || oy < rect_.y || ox >= rect_.x + rect_.w || oy >= rect_.y + rect_.h) return false;
  picture_x = static_cast<int>((ox - rect_.x) * screen_width / rect_.w);
  picture_y = static_cast<int>((oy - rect_.y) * screen_height / rect_.h);
  return true;
}

SDL_Rect SdlDisplay::layer_rect(const Layer& layer) const {
  int k = whole_scale(rect_);
  while (k > 1 && layer.width * k > output_width_) --k;
  const PictureRect r =
      layer.where == Placement::at_point
          ? place_at_point(rect_, layer.x, layer.y, layer.width * k, layer.height * k)
          : place_layer(rect_, output_width_, output_height_, layer.width * k, layer.height * k, layer.where);
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

void SdlDisplay::draw_layers_to_surface(SDL_Surface* surface, bool all) {
  drawn_.clear();
  const size_t picture_updates = updates_.size();
  for (const Layer& layer : layers_) {
    const SDL_Rect r = layer_rect(layer);
    drawn_.push_back(r);
    // Drawn again where the picture under it was just sent.
    bool redraw = all || layers_new_;
    for (size_t i = 0; i < picture_updates && !redraw; ++i) redraw = SDL_HasIntersection(&updates_[i], &r);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    SDL_Rect clipped;
    if (!redraw || layer.width <= 0 || !SDL_IntersectRect(&r, &whole, &clipped)) continue;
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
  erase_.clear();
}

void SdlDisplay::present(const uint8_t* pixels, const StripFrame* strip) {
  if (!window_) return;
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
  for (const PictureArea& a : changed_)
    for (int y = a.first; y <= a.last; ++y)
      std::memcpy(shown_.data() + y * screen_width + a.left, pixels + y * screen_width + a.left,
                  static_cast<size_t>(a.right - a.left + 1));
  if (use_surface_ && !present_to_surface(strip_new ? strip : nullptr)) {
    // A surface this code cannot fill: fall back on SDL's own drawing.
    use_surface_ = false;
    full_redraw_ = true;
    changed_.assign(1, PictureArea{0, screen_height - 1, 0, screen_width - 1});
    std::string ignored;
    if (!start_renderer(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE), ignored)) return;
  }
  if (!use_surface_) present_with_renderer(strip);
}

bool SdlDisplay::present_to_surface(const StripFrame* strip) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) {  // minimised or being resized: all of it next time
    full_redraw_ = true;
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
      SDL_FillRect(surface, &clipped, SDL_MapRGB(surface->format, 0, 0, 0));
      updates_.push_back(clipped);
      PictureArea under;
      if (picture_under(clipped, under)) changed_.push_back(under);
    }
  }
  erase_.clear();
  for (const PictureArea& part : changed_) {
    if (sharp()) {
      SDL_Rect r = convert_sharp(origin + static_cast<ptrdiff_t>(rect_.y) * surface->pitch + rect_.x * 4,
                                 surface->pitch, part);
      r.x += rect_.x;
      r.y += rect_.y;
      if (r.w > 0 && r.h > 0) updates_.push_back(r);
      continue;
    }
    SDL_Rect r = picture_output_rect(part);
    convert(origin + static_cast<ptrdiff_t>(r.y) * surface->pitch + r.x * 4, surface->pitch, rect_.w, rect_.h, part);
    if (r.w > 0 && r.h > 0) updates_.push_back(r);
  }
  if (strip && strip_rect_.w > 0) {
    const int first = full ? 0 : strip->first, last = full ? screen_height - 1 : strip->last;
    const int top = output_begin(first, screen_height, strip_rect_.h);
    const SDL_Rect area{strip_rect_.x, strip_rect_.y + top, strip_rect_.w,
                        output_begin(last + 1, screen_height, strip_rect_.h) - top};
    convert_strip(origin + static_cast<ptrdiff_t>(area.y) * surface->pitch + area.x * 4, surface->pitch,
                  strip_rect_.w, strip_rect_.h, *strip, first, last);
    updates_.push_back(area);
  }
  draw_layers_to_surface(surface, full);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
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
    if (first <= last) {
      const SDL_Rect area{0, first, strip_width_, last - first + 1};
      void* data = nullptr;
      int pitch = 0;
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
    sharp_scale_ = widened;
  }
  const bool widen = sharp_texture_ && SDL_SetRenderTarget(renderer_, sharp_texture_) == 0;
  if (widen) {
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, widen ? sharp_texture_ : texture_, nullptr, &target);
  if (strip_width_ > 0 && strip_texture_) {
    const SDL_Rect beside{strip_rect_.x, strip_rect_.y, strip_rect_.w, strip_rect_.h};
    SDL_RenderCopy(renderer_, strip_texture_, nullptr, &beside);
  }
  draw_layers_with_renderer();
  SDL_RenderPresent(renderer_);
  full_redraw_ = false;
}

}  // namespace anglestep
