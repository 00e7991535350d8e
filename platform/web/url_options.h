#pragma once
// The options a page's address carries (?speed=200&speaker=raw&keys=...),
// read by the same rules as the command line's options of the same name.
// A bad or unknown one is reported as a URL option, in one line, and the
// run goes on with its default. Pure: no browser needed to check it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/key_script.h"
#include "platform/command_line/options.h"

namespace anglestep {

struct UrlSettings {
  Options options;
  KeyScript keys;  // ?keys=: a key script played at the looks
  std::vector<std::string> problems;  // "speed=abc: ...", one a line
};

// `pairs` are "name=value" as the page found them in its address, decoded.
UrlSettings read_url_options(const std::vector<std::string>& pairs);

}  // namespace anglestep
