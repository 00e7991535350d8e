#pragma once
// The window and how the picture gets into it. SDL renderers take no
// indexed textures, so the colour indices are converted through the palette
// on the way: into a streaming texture when the renderer is a real GPU
// one, or straight into the window's own surface when rendering would go
// through a software rasterizer (as under a virtual X server), which is
// several times cheaper. Only the parts that changed since the last present
// are converted and sent (changed_areas.h).

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/palette.h"
#include "platform/platform.h"
#include "platform/window/changed_areas.h"
#include "platform/window/sharp_scale.h"
#include "platform/window/window_geometry.h"

namespace anglestep {

// The first output pixel, of `out_size` in all, that shows picture pixel
// `at` of `size`; so pixels first..last show in [begin(first), begin(last + 1)).
inline int output_begin(int at, int size, int out_size) { return (at * out_size + size - 1) / size; }

class SdlDisplay {
 public:
  SdlDisplay() = default;
  ~SdlDisplay() { close(); }
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;

  // A resizable window of the picture (and strip and band) at a whole
  // scale, or desktop full screen, of the window class `window_class`.
  // `fit` gives the scale and the strip's width for the frame the desktop
  // puts round the window (all 0 when it does not say before the window
  // shows); the window with its frame is centred on the usable area.
  // Video must be initialised. False with the reason.
  struct Shape {
    int scale = 1;
    int strip_width = 0;
  };
  bool open(const std::string& title, const std::string& window_class,
            const std::function<Shape(const WindowFrame&)>& fit, bool fullscreen, std::string& error);
  // The desktop's room for windows (without panels); the whole when unknown.
  static SDL_Rect usable_bounds();
  // The frame round the window now (all 0 when unknown).
  WindowFrame frame() const;
  void close();
  bool is_open() const { return window_ != nullptr; }
  SDL_Window* window() const { return window_; }

  void set_title(const std::string& title);
  void toggle_fullscreen();
  // The window's content was lost or its size changed: the next present
  // draws everything.
  void invalidate() { full_redraw_ = true; }
  // Shows this part of the picture afresh at the next present, changed or
  // not: for a layer drawn over the picture in the window (it then sends
  // its own area along) that has gone away.
  void refresh(const PictureArea& part) { refresh_.push_back(part); }
  bool needs_redraw() const {
    return window_ && (full_redraw_ || !refresh_.empty() || layers_new_ || !erase_.empty());
  }
  // The renderer lost its textures.
  void renderer_reset();

  // A strip of `width` pixels beside the picture (0: none), at its scale.
  // A window that does not fill the screen grows or shrinks by it.
  // With `scale`, the window is made the picture and strip at that whole
  // scale; without, the picture keeps its size and the window takes the
  // strip on or off.
  void set_strip_width(int width, int scale = 0);
  int strip_width() const { return strip_width_; }
  // Picture rows left free below the picture for captions and notices (0: none).
  void set_band_height(int rows);
  int band_height() const { return band_height_; }

  // The strip's colour indices, strip_width() x 480, and the rows that
  // changed since the last present (first > last: none).
  struct StripFrame {
    const uint8_t* pixels = nullptr;
    int first = 0, last = -1;
  };
  // Shows the 640 x 480 colour indices, and the strip when there is one.
  void present(const uint8_t* pixels, const StripFrame* strip = nullptr);

  // The picture as large as the output allows (sharp-edged, not by whole
  // multiples only).
  void set_fill(bool fill);

  // Something shown over or beside the picture in the window, never in
  // it: colour indices, at the picture's whole scale, placed beside the
  // picture (place_layer). A saved picture or a recording never has it.
  // Pixels of `clear` let the picture show through.
  static constexpr uint8_t clear = 0xFF;
  struct Layer {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    Placement where = Placement::middle;
    int x = 0, y = 0;  // the picture pixel it is centred on, at_point
    bool operator==(const Layer&) const = default;
  };
  // The layers from the next present on; what went away is drawn over
  // with what lies under it.
  void set_layers(std::vector<Layer> layers);
  // The picture pixel under window point x, y (window coordinates); false
  // when it is not on the picture.
  bool picture_at(int x, int y, int& picture_x, int& picture_y) const;
  // Where each layer is in the window's output, as last presented.
  const std::vector<SDL_Rect>& layer_rects() const { return drawn_; }

  // "window surface", or the name of the SDL renderer in use.
  std::string path_name() const;

 private:
  bool choose_presentation(std::string& error);
  // Presents through `renderer` from now on (taking it over).
  bool start_renderer(SDL_Renderer* renderer, std::string& error);
  // The parts in changed_, and the strip when given.
  bool present_to_surface(const StripFrame* strip);
  void present_with_renderer(const StripFrame* strip);
  // The strip's rows first..last (all of them on a full redraw) into an
  // output of the strip rectangle's size; `area` is its top left pixel.
  void convert_strip(uint8_t* area, int pitch, int w, int h, const StripFrame& strip, int first, int last) const;
  // Converts part of the shown picture into an output picture of w x h
  // pixels; `out` is where the part's top left output pixel goes.
  void convert(uint8_t* out, int pitch, int w, int h, const PictureArea& part) const;
  // Where `part` lands in an output picture of w x h pixels.
  static SDL_Rect output_rect(const PictureArea& part, int w, int h);
  void layout(int output_width, int output_height);
  // The part's output pixels in the picture's rectangle, fractionally
  // scaled (samples_x_, samples_y_); returns where they went, from `origin`
  // (the rectangle's top left).
  SDL_Rect convert_sharp(uint8_t* origin, int pitch, const PictureArea& part) const;
  bool sharp() const { return !samples_x_.empty(); }
  // Where the part of the picture shows in the output.
  SDL_Rect picture_output_rect(const PictureArea& part) const;
  // The picture's pixels under an output rectangle (false: none).
  bool picture_under(const SDL_Rect& r, PictureArea& part) const;
  SDL_Rect layer_rect(const Layer& layer) const;
  void draw_layers_to_surface(SDL_Surface* surface, bool all);
  void draw_layers_with_renderer();
  void drop_layer_textures();
  void set_colours(const PackedPalette& colours);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  bool use_surface_ = false;
  bool full_redraw_ = true;
  int output_width_ = 0, output_height_ = 0;
  uint32_t surface_format_ = 0;
  PictureRect rect_;
  int strip_width_ = 0;
  int band_height_ = 0;
  PictureRect strip_rect_;
  SDL_Texture* strip_texture_ = nullptr;
  std::array<uint32_t, 16> colours_{};   // the palette in the output's pixel format
  // Two neighbouring picture pixels at scale 1 and 2, for each pair of
  // colour indices: one wide store instead of two or four narrow ones.
  std::array<std::array<uint32_t, 2>, 256> pairs1_{};
  std::array<std::array<uint32_t, 4>, 256> pairs2_{};
  std::vector<PictureArea> changed_;      // what the next present shows afresh
  std::vector<SDL_Rect> updates_;         // and where that goes in the output
  std::vector<PictureArea> refresh_;
  std::vector<uint16_t> source_column_;  // per output column of rect_, when not a whole multiple
  bool fill_ = false;
  std::vector<SharpSample> samples_x_, samples_y_;  // with fill at a fraction
  SDL_Texture* sharp_texture_ = nullptr;            // the renderer's widened picture, with fill
  int sharp_scale_ = 0;
  std::vector<Layer> layers_;
  bool layers_new_ = true;
  std::vector<SDL_Rect> drawn_;    // where the layers were drawn
  std::vector<SDL_Rect> erase_;    // where layers that went away were
  std::vector<SDL_Texture*> layer_textures_;
  std::array<uint8_t, screen_width * screen_height> shown_{};
};

}  // namespace anglestep
