/*
 * Decodes the embedded PNG with libpng's simplified reader into an RGBA buffer, wraps that in an
 * SDL surface and gives it to the window; a failed step returns quietly.
 */
#include "platform/sdl/window_icon.h"

#include <png.h>

#include <vector>

namespace anglestep {

void set_window_icon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, window_icon_png, window_icon_png_size)) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) return;
  // The surface borrows the rgba buffer without copying it, so it has to be freed before the
  // vector goes.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), static_cast<int>(image.width),
                                                         static_cast<int>(image.height), 32,
                                                         static_cast<int>(image.width * 4), SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);  // SDL keeps a copy
  SDL_FreeSurface(icon);
}

}  // namespace anglestep
