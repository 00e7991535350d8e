/*
 * Opens the window, chooses how pictures reach it, and works out where picture, strip and layers
 * lie in the output. open() creates the window hidden, lets choose_presentation() settle on the
 * window surface or a renderer, fits it to the desktop's frame and only then shows it. The setters
 * draw nothing: they leave state for the next present to act on, and zeroing output_width_ and
 * output_height_ is how they make it run layout() again. layout() derives rect_ and the sampling
 * tables, so picture_at() and layer_rect() depend on a present having run it.
 */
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
  // A renderer that cannot be queried counts as hardware, so it is kept.
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string name = info.name ? info.name : "";
  if (name == "software") return true;
  if (name.compare(0, 6, "opengl") != 0) return false;
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return false;
  // glGetString needs a current GL context, so this is asked right after the renderer was created.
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
  // A card0 node alone does not count, only a name such as renderD128.
  while (const dirent* entry = readdir(dir))
    if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
  closedir(dir);
  return found;
}

}  // namespace

SDL_Rect SdlDisplay::usable_bounds() {
  SDL_Rect usable{0, 0, 1 << 15, 1 << 15};
  // The failed call may have written to the rectangle, so the fallback is set again.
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
  // On a window already open this succeeds and ignores the new title, shape and mode.
  if (window_) return true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The frame cannot be known before the window exists, so this first fit assumes none. In full
  // screen, or when no frame is reported, it stays in force.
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
  // On failure close() takes the half-built window down again, so is_open() stays false.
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
  // Zero matches no real output size, so the first present runs layout().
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
  // SDL may fall back on another driver than the one hinted, so the names are compared. Asking for
  // "software" therefore keeps SDL's software renderer instead of moving on to the window surface.
  const bool driver_chosen = renderer && asked && SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                             SDL_strcasecmp(info.name, asked) == 0;
  if (!driver_chosen && (!renderer || is_software_renderer(renderer))) {
    // The renderer has to go first: SDL does not allow a window surface and a renderer on the same
    // window.
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // The surface path writes whole uint32_t pixels, so other depths go to SDL's software
    // renderer.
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
  // Stored before the texture is made, so that close() frees the renderer if that fails.
  renderer_ = renderer;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               screen_width, screen_height);
  if (!texture_) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  // The layer textures use the same packing and add an alpha byte on top.
  set_colours(packed_palette(16, 8, 0));  // the texture's RGB888
  output_width_ = output_height_ = 0;
  full_redraw_ = true;
  return true;
}

// Entries are null where a texture could not be created. Emptying the list makes
// draw_layers_with_renderer() build them again.
void SdlDisplay::drop_layer_textures() {
  for (SDL_Texture* t : layer_textures_)
    if (t) SDL_DestroyTexture(t);
  layer_textures_.clear();
}

// Textures go before their renderer and the renderer before its window, as destroying a renderer
// frees its textures too. Every handle is cleared, so a second call, as from the destructor, does
// nothing.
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
  // The desktop flag contains the plain full screen bit, so the whole mask is compared; a non-zero
  // test would match both modes.
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  full_redraw_ = true;
}

void SdlDisplay::renderer_reset() {
  drop_layer_textures();
  if (sharp_texture_) SDL_DestroyTexture(sharp_texture_);
  sharp_texture_ = nullptr;
  // Zero differs from any scale in use, so the next present makes the widened texture again.
  sharp_scale_ = 0;
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;  // made again when next shown
  if (renderer_ && texture_) {
    SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  // The new texture holds no picture yet, so all of it must be sent.
  full_redraw_ = true;
}

void SdlDisplay::set_band_height(int rows) {
  if (rows == band_height_) return;
  band_height_ = rows;
  output_width_ = output_height_ = 0;  // laid out afresh
  full_redraw_ = true;
}

void SdlDisplay::set_strip_width(int width, int scale) {
  // With a scale given, an unchanged width still goes on, as the window may have another size.
  if (width == strip_width_ && scale == 0) return;
  const int before = strip_width_;
  strip_width_ = width;
  if (strip_texture_) SDL_DestroyTexture(strip_texture_);
  strip_texture_ = nullptr;
  output_width_ = output_height_ = 0;  // laid out afresh
  full_redraw_ = true;
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // Here the desktop decides the size, so only the layout inside the window changes.
  if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED)) return;
  if (scale > 0) {
    SDL_SetWindowSize(window_, (screen_width + width) * scale, (screen_height + band_height_) * scale);
    return;
  }
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // The width grows in proportion and the height stays. A 1280 pixel window without a strip that
  // gets one of 160 becomes 1280 * 800 / 640 = 1600 wide.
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
  // Appended, as several calls may come before one present. Clearing drawn_ afterwards keeps the
  // same rectangles from being queued twice.
  erase_.insert(erase_.end(), drawn_.begin(), drawn_.end());
  drawn_.clear();
  layers_ = std::move(layers);
  layers_new_ = true;
  // Needed even when the number of layers stays the same, since the drawing code rebuilds textures
  // only when the counts differ.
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
  // Whole multiples need no softening: 1280 goes the plain way, while 1000 leaves a remainder of
  // 360 and gets samples for both axes.
  if (fill_ && rect_.w > screen_width && rect_.w % screen_width != 0) {
    samples_x_ = sharp_samples(screen_width, rect_.w);
    samples_y_ = sharp_samples(screen_height, rect_.h);
  }
  source_column_.clear();
  // Worked out once here to spare a division per pixel. At 960 wide the columns read 0, 0, 1, 2,
  // 2, 3 and so on, in step with output_begin().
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
  // The right and bottom edges are excluded, which keeps the results within the picture. With
  // rect_ at 160 and 1280 wide, output column 800 gives 640 * 640 / 1280 = 320.
  if (ox < rect_.x || oy < rect_.y || ox >= rect_.x + rect_.w || oy >= rect_.y + rect_.h) return false;
  picture_x = static_cast<int>((ox - rect_.x) * screen_width / rect_.w);
  picture_y = static_cast<int>((oy - rect_.y) * screen_height / rect_.h);
  return true;
}

SDL_Rect SdlDisplay::layer_rect(const Layer& layer) const {
  // Starts at the picture's scale and shrinks until the width fits, but not below 1. A layer of
  // 300 at scale 3 in an output of 800 drops to 2, as 900 is too wide.
  int k = whole_scale(rect_);
  while (k > 1 && layer.width * k > output_width_) --k;
  const PictureRect r =
      layer.where == Placement::at_point
          ? place_at_point(rect_, layer.x, layer.y, layer.width * k, layer.height * k)
          : place_layer(rect_, output_width_, output_height_, layer.width * k, layer.height * k, layer.where);
  return SDL_Rect{r.x, r.y, r.w, r.h};
}

}  // namespace anglestep
