// main()'s work in the browser: the page's options, the web backend, the
// program. The editions' own main() (apps/anglestep_*.cpp) call this.

#include <string>

#include "apps/app_main.h"
#include "apps/run_edition.h"
#include "platform/options.h"
#include "platform/web/page_bridge.h"
#include "platform/web/web_platform.h"

namespace anglestep {

namespace {

int report_and_end(const std::string& text, int status) {
  page_write_console(text);
  page_show_display(false);
  page_ended(status);
  return status;
}

}  // namespace

int run_app(int argc, char** argv, const Edition& edition, const char* name) {
  // The page turns its address's query (?speed=4000&speaker=raw) into these.
  Options options;
  if (auto problem = parse_options(argc, argv, options))
    return report_and_end(std::string(name) + ": " + *problem + "\n", 2);
  if (options.help) return report_and_end(usage_text(name), 0);
  if (options.version) return report_and_end(std::string(name) + " " + ANGLESTEP_VERSION + "\n", 0);

  int status = 0;
  {
    WebPlatform platform(options, name);
    status = run_edition(platform, edition);
    platform.play_out();
  }
  page_ended(status);
  return status;
}

}  // namespace anglestep
