// The window's settings file: any text is either settings or one message
// fit to print; settings written out read back to the same settings, and
// writing those again gives the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/message_checks.h"
#include "platform/control/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using anglestep::fuzz::fail;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto settings = anglestep::parse_settings(text, problem);
  if (!settings) {
    if (const char* wrong = anglestep::fuzz::message_problem(problem)) fail("parse_settings", wrong, text, problem);
    return 0;
  }
  const std::string written = anglestep::format_settings(*settings);
  std::string again_problem;
  const auto again = anglestep::parse_settings(written, again_problem);
  if (!again) fail("parse_settings", "its own file does not read back", text, again_problem);
  if (!(*again == *settings)) fail("parse_settings", "read back to other settings", text, written);
  if (anglestep::format_settings(*again) != written) fail("parse_settings", "written twice, two texts", text, written);
  return 0;
}
