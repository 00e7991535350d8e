#pragma once
// Constructing a backend from the options.

#include <memory>
#include <string>

#include "platform/command_line/options.h"
#include "platform/platform.h"

namespace anglestep {

// Headless: deterministic, virtual time, file output. Throws
// std::runtime_error with a message when a file or the script is unusable.
std::unique_ptr<Platform> make_headless_platform(const Options& options);

#ifdef ANGLESTEP_HAVE_SDL
// A real window with keyboard and audio; `title` names the edition.
std::unique_ptr<Platform> make_sdl_platform(const Options& options, const std::string& title);
#endif

}  // namespace anglestep
