#include "apps/app_main.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "apps/run_edition.h"
#include "platform/backends.h"
#include "platform/options.h"

namespace anglestep {

int run_app(int argc, char** argv, const Edition& edition, const char* name) {
  Options options;
  if (auto problem = parse_options(argc, argv, options)) {
    std::cerr << name << ": " << *problem << "\nTry '" << name << " --help' for more.\n";
    return 2;
  }
  if (options.help) {
    std::cout << usage_text(name);
    return 0;
  }
  if (options.version) {
    std::cout << name << " " << ANGLESTEP_VERSION << "\n" << ANGLESTEP_HOMEPAGE << "\n";
    return 0;
  }
  std::unique_ptr<Platform> platform;
  try {
#ifdef ANGLESTEP_HAVE_SDL
    if (options.headless) platform = make_headless_platform(options);
    else platform = make_sdl_platform(options, name);
#else
    options.headless = true;
    platform = make_headless_platform(options);
#endif
  } catch (const std::runtime_error& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return 2;
  }
  const int status = run_edition(*platform, edition);
  platform.reset();
  return status;
}

}  // namespace anglestep
