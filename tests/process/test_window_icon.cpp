// The window's icon as the desktop reads it (_NET_WM_ICON): the very
// 64 pixel icon the package installs.
#ifdef ANGLESTEP_HAVE_SDL

#include <png.h>

#include "tests/process/sdl_fixture.h"
// After the fixture's SDL headers, which bring Xlib's in.
#include <X11/Xatom.h>

namespace anglestep {
namespace {

TEST_F(SdlWindowTest, TheWindowsIconIsTheInstalledOne) {
  open(1);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(platform_->window(), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  ::Display* x = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  ASSERT_EQ(XGetWindowProperty(x, info.info.x11.window, XInternAtom(x, "_NET_WM_ICON", 0), 0, 1 << 20, 0,
                               XA_CARDINAL, &type, &format, &count, &after, &data),
            0);
  ASSERT_NE(data, nullptr) << "no icon";
  // Xlib hands 32-bit items over as longs: width, height, then ARGB rows.
  const std::vector<unsigned long> icon(reinterpret_cast<unsigned long*>(data),
                                        reinterpret_cast<unsigned long*>(data) + count);
  XFree(data);
  ASSERT_EQ(format, 32);
  ASSERT_GE(icon.size(), 2u);
  ASSERT_EQ(icon[0], 64u);
  ASSERT_EQ(icon[1], 64u);
  ASSERT_EQ(icon.size(), 2u + 64 * 64);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, ANGLESTEP_ICON_DIR "/anglestep-64.png"));
  image.format = PNG_FORMAT_ARGB;
  std::vector<unsigned char> argb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr));
  int differing = 0, opaque = 0;
  for (size_t i = 0; i < 64 * 64; ++i) {
    const unsigned char* p = &argb[i * 4];
    const unsigned long want = (0ul + p[0]) << 24 | (0ul + p[1]) << 16 | (0ul + p[2]) << 8 | p[3];
    differing += (icon[2 + i] & 0xFFFFFFFFul) != want;
    opaque += p[0] == 255;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(opaque, 64 * 64 / 2) << "the walk's disc, not an empty square";
}

}  // namespace
}  // namespace anglestep

#endif  // ANGLESTEP_HAVE_SDL
