#pragma once
// The options a page's address carries (?speed=200&speaker=raw&keys=...),
// all read here, by one table: speed and speaker by the same rules as the
// command line's options of the same name, keys as a key script, and the
// options the page itself or its later parts read (edition, embed, lesson,
// compare, with) checked and kept as given. A bad, unknown or repeated one
// is reported in one line (its excerpt cut, control bytes escaped), at
// most a few lines in all; the run goes on with the defaults. Pure: no
// browser needed to check it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/command_line/options.h"
#include "platform/keys/key_script.h"

namespace anglestep {

struct UrlSettings {
  Options options;
  KeyScript keys;  // ?keys=: a key script played at the looks
  // The options the page reads for itself (edition, embed, lesson, compare,
  // with), as given, when they were good.
  std::map<std::string, std::string, std::less<>> page;
  std::vector<std::string> problems;  // "speed=abc: ...", one a line
};

// Problems beyond this many are not shown but counted, in one more line.
inline constexpr size_t url_problems_shown = 5;

// `pairs` are "name=value" as the page found them in its address, decoded.
UrlSettings read_url_options(const std::vector<std::string>& pairs);

}  // namespace anglestep
