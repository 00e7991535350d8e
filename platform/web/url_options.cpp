#include "platform/web/url_options.h"

#include <array>

#include "platform/web/link_script.h"
#include "platform/command_line/command_line_texts.h"

namespace anglestep {

namespace {

// Long values (a key script) are cut short in a report.
std::string shown(std::string_view name, std::string_view value) {
  constexpr size_t limit = 24;
  std::string v(value.substr(0, limit));
  for (char& c : v)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return std::string(name) + "=" + v + (value.size() > limit ? "..." : "");
}

// The command line's message about --name, said of the URL option `name`.
std::string as_url_message(std::string message, std::string_view name) {
  const std::string flag = "--" + std::string(name);
  for (size_t at = message.find(flag); at != std::string::npos; at = message.find(flag, at))
    message.replace(at, flag.size(), name);
  return message;
}

}  // namespace

UrlSettings read_url_options(const std::vector<std::string>& pairs) {
  UrlSettings out;
  for (const std::string& pair : pairs) {
    const size_t eq = pair.find('=');
    const std::string name = pair.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    const OptionRow* row = find_option("--" + name);
    if (row && (row->backends & option_for_page)) {
      // One option at a time through the command line's rules: a bad one
      // leaves its default and the others still count.
      std::string flag = "--" + name;
      std::string argument = value;
      std::array<char*, 3> argv{const_cast<char*>("page"), flag.data(), argument.data()};
      Options one = out.options;
      if (auto problem = parse_options(3, argv.data(), one))
        out.problems.push_back(shown(name, value) + ": " + as_url_message(*problem, name));
      else
        out.options = one;
    } else if (name == "keys") {
      std::vector<ScriptStep> steps;
      std::string problem;
      if (parse_link_script(value, steps, problem)) out.keys = std::move(steps);
      else out.problems.push_back(shown(name, value) + ": " + problem);
    } else {
      out.problems.push_back(shown(name, value) + ": " + command_line_texts().no_such_url_option);
    }
  }
  return out;
}

}  // namespace anglestep
