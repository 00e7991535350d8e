#include "platform/sdl/sdl_display.h"

#include <SDL_opengl.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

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

uint32_t rgb888(const Rgb& c) { return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }

}  // namespace

bool SdlDisplay::open(const std::string& title, int scale, bool fullscreen, std::string& error) {
  if (window_) return true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             screen_width * scale, screen_height * scale, flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, screen_width / 2, screen_height / 2);
  if (!choose_presentation(error)) {
    close();
    return false;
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
  for (size_t i = 0; i < colours_.size(); ++i) colours_[i] = rgb888(palette_rgb[i]);
  output_width_ = output_height_ = 0;
  full_redraw_ = true;
  return true;
}

void SdlDisplay::close() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

void SdlDisplay::set_title(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlDisplay::toggle_fullscreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_redraw_ = true;
}

void SdlDisplay::renderer_reset() {
  if (renderer_ && texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  full_redraw_ = true;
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
  rect_ = letterbox(output_width, output_height);
  source_column_.clear();
  if (rect_.w % screen_width != 0) {
    source_column_.resize(static_cast<size_t>(rect_.w));
    for (int x = 0; x < rect_.w; ++x)
      source_column_[static_cast<size_t>(x)] = static_cast<uint16_t>(int64_t{x} * screen_width / rect_.w);
  }
  full_redraw_ = true;
}

namespace {
// The output rows (of an output `h` rows high) that show picture rows
// first..last: [begin, end).
int output_row_begin(int row, int h) { return (row * h + screen_height - 1) / screen_height; }
}  // namespace

namespace {

// One picture row, each pixel `Repeat` times. Templated so that the usual
// scales get tight loops.
template <int Repeat>
void widen_row(uint32_t* out, const uint8_t* in, const uint32_t* colours) {
  for (int x = 0; x < screen_width; ++x) {
    const uint32_t c = colours[in[x] & 15];
    for (int k = 0; k < Repeat; ++k) out[x * Repeat + k] = c;
  }
}

void widen_row(uint32_t* out, const uint8_t* in, const uint32_t* colours, int repeat) {
  switch (repeat) {
    case 1: return widen_row<1>(out, in, colours);
    case 2: return widen_row<2>(out, in, colours);
    case 3: return widen_row<3>(out, in, colours);
    case 4: return widen_row<4>(out, in, colours);
    default:
      for (int x = 0; x < screen_width; ++x) {
        const uint32_t c = colours[in[x] & 15];
        for (int k = 0; k < repeat; ++k) *out++ = c;
      }
  }
}

}  // namespace

void SdlDisplay::convert_rows(uint8_t* first_row, int pitch, int w, int h, int first, int last) const {
  const int begin = output_row_begin(first, h);
  const int end = output_row_begin(last + 1, h);
  const int repeat = w % screen_width == 0 ? w / screen_width : 0;
  uint32_t colours[16];
  std::copy(colours_.begin(), colours_.end(), colours);
  int previous_source = -1;
  const uint32_t* previous = nullptr;
  for (int y = begin; y < end; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(first_row + static_cast<ptrdiff_t>(y - begin) * pitch);
    const int source_row = static_cast<int>(int64_t{y} * screen_height / h);
    if (source_row == previous_source) {
      std::memcpy(out, previous, static_cast<size_t>(w) * sizeof(uint32_t));
      continue;
    }
    const uint8_t* in = shown_.data() + source_row * screen_width;
    if (repeat > 0) {
      widen_row(out, in, colours, repeat);
    } else {
      for (int x = 0; x < w; ++x) out[x] = colours[in[source_column_[static_cast<size_t>(x)]] & 15];
    }
    previous_source = source_row;
    previous = out;
  }
}

void SdlDisplay::present(const uint8_t* pixels) {
  if (!window_) return;
  int first = 0, last = screen_height - 1;
  if (!full_redraw_) {
    auto row_differs = [&](int y) {
      return std::memcmp(shown_.data() + y * screen_width, pixels + y * screen_width, screen_width) != 0;
    };
    while (first < screen_height && !row_differs(first)) ++first;
    if (first == screen_height) return;  // nothing new to show
    while (last > first && !row_differs(last)) --last;
  }
  std::memcpy(shown_.data() + first * screen_width, pixels + first * screen_width,
              static_cast<size_t>(last - first + 1) * screen_width);
  if (use_surface_ && !present_to_surface(first, last)) {
    // A surface this code cannot fill: fall back on SDL's own drawing.
    use_surface_ = false;
    std::string ignored;
    if (!start_renderer(SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE), ignored)) return;
  }
  if (!use_surface_) present_with_renderer(first, last);
}

bool SdlDisplay::present_to_surface(int first, int last) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return true;  // minimised or being resized: try again later
  if (surface->format->BytesPerPixel != 4) return false;
  if (surface->w != output_width_ || surface->h != output_height_ || surface->format->format != surface_format_) {
    layout(surface->w, surface->h);
    surface_format_ = surface->format->format;
    for (size_t i = 0; i < colours_.size(); ++i)
      colours_[i] = SDL_MapRGB(surface->format, palette_rgb[i].r, palette_rgb[i].g, palette_rgb[i].b);
  }
  const bool full = full_redraw_;
  if (full) {
    first = 0;
    last = screen_height - 1;
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  if (full) SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
  const int begin = output_row_begin(first, rect_.h);
  const int end = output_row_begin(last + 1, rect_.h);
  auto* base = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(rect_.y + begin) * surface->pitch +
               rect_.x * 4;
  convert_rows(base, surface->pitch, rect_.w, rect_.h, first, last);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (full) {
    SDL_UpdateWindowSurface(window_);
  } else {
    const SDL_Rect changed{rect_.x, rect_.y + begin, rect_.w, end - begin};
    SDL_UpdateWindowSurfaceRects(window_, &changed, 1);
  }
  full_redraw_ = false;
  return true;
}

void SdlDisplay::present_with_renderer(int first, int last) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (w != output_width_ || h != output_height_) layout(w, h);
  if (full_redraw_) {
    first = 0;
    last = screen_height - 1;
  }
  if (texture_) {
    const SDL_Rect rows{0, first, screen_width, last - first + 1};
    void* data = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, &rows, &data, &pitch) == 0) {
      convert_rows(static_cast<uint8_t*>(data), pitch, screen_width, screen_height, first, last);
      SDL_UnlockTexture(texture_);
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect target{rect_.x, rect_.y, rect_.w, rect_.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  full_redraw_ = false;
}

}  // namespace anglestep
