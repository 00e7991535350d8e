// main()'s work in the browser: the page's options, the web backend, the
// program. The editions' own main() (apps/anglestep_*.cpp) call this.

#include <algorithm>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "apps/app_main.h"
#include "apps/run_edition.h"
#include "program/edition.h"
#include "platform/command_line/options.h"
#include "platform/keys/key_script.h"
#include "platform/keys/lessons.h"
#include "platform/web/page_bridge.h"
#include "platform/web/url_options.h"
#include "platform/web/web_platform.h"

namespace anglestep {

int run_app(int argc, char** argv, const Edition& own, const char* name, const char* language) {
  // The right of two side by side may run the other edition's program
  // (the page says which); the page's words stay the page's own.
  const std::string_view wanted = argc > 1 ? argv[1] : "";
  const Edition& edition = wanted == "nl" ? edition_nl() : wanted == "en" ? edition_en() : own;
  // The page's address (?speed=4000&keys=...): what is wrong with it the
  // page has shown on its cover already.
  UrlSettings settings = read_url_options(page_address());
  settings.options.language = language;
  // ?lesson=NAME plays a shipped lesson as the link's keys (an unknown
  // name the cover has named already).
  if (const auto lesson = settings.page.find("lesson"); lesson != settings.page.end()) {
    if (const Lesson* found = find_lesson(edition_lessons(), lesson->second)) {
      ScriptError error;  // the tests play every shipped lesson: none is bad
      if (!parse_key_script(found->text, settings.keys, error)) settings.keys = {};
    }
  }
  const Options& options = settings.options;

  int status = 0;
  {
    WebPlatform platform(options, name, std::move(settings.keys));
    if (settings.page.count("compare") || settings.page.count("with")) platform.follow_steps();
    status = run_edition(platform, edition);
    platform.play_out();
  }
  page_ended(status);
  return status;
}

}  // namespace anglestep
