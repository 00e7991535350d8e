#include "platform/web/url_options.h"

#include <array>
#include <set>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/printable.h"
#include "platform/web/link_script.h"

namespace anglestep {

namespace {

// An address may carry anything: a report quotes at most this much of it.
constexpr size_t excerpt_limit = 60;

// The command line's message about --name, said of the URL option `name`.
std::string as_url_message(std::string message, std::string_view name) {
  const std::string flag = "--" + std::string(name);
  for (size_t at = message.find(flag); at != std::string::npos; at = message.find(flag, at))
    message.replace(at, flag.size(), name);
  return message;
}

// Each reader takes the value and says what is wrong with it ("" for nothing).
using Reader = std::string (*)(std::string_view name, const std::string& value, UrlSettings& out);

// One option at a time through the command line's rules: a bad one leaves
// its default and the others still count.
std::string command_line_option(std::string_view name, const std::string& value, UrlSettings& out) {
  std::string flag = "--" + std::string(name);
  std::string argument = value;
  std::array<char*, 3> argv{const_cast<char*>("page"), flag.data(), argument.data()};
  Options one = out.options;
  if (auto problem = parse_options(3, argv.data(), one)) return as_url_message(*problem, name);
  out.options = one;
  return {};
}

std::string keys_option(std::string_view, const std::string& value, UrlSettings& out) {
  KeyScript steps;
  std::string problem;
  if (!parse_link_script(value, steps, problem)) return problem;
  out.keys = std::move(steps);
  return {};
}

std::string kept(std::string_view name, const std::string& value, UrlSettings& out) {
  out.page.emplace(std::string(name), value);
  return {};
}

std::string edition_option(std::string_view name, const std::string& value, UrlSettings& out) {
  if (value != "en" && value != "nl") return command_line_texts().url_option_bad_edition;
  return kept(name, value, out);
}

std::string embed_option(std::string_view name, const std::string& value, UrlSettings& out) {
  if (value != "1" && value != "0") return command_line_texts().url_option_bad_embed;
  return kept(name, value, out);
}

struct UrlOption {
  std::string_view name;
  Reader read;
};

// Every option an address may carry beside the command line's options
// marked for the page (speed, speaker), known to the page now or to come.
constexpr std::array<UrlOption, 6> url_options = {{
    {"keys", keys_option},
    {"edition", edition_option},
    {"embed", embed_option},
    {"lesson", kept},
    {"compare", kept},
    {"with", kept},
}};

const UrlOption* option_named(std::string_view name) {
  static constexpr UrlOption command_line{"", command_line_option};
  if (const OptionRow* row = find_option("--" + std::string(name)); row && (row->backends & option_for_page))
    return &command_line;
  for (const UrlOption& o : url_options)
    if (o.name == name) return &o;
  return nullptr;
}

}  // namespace

UrlSettings read_url_options(const std::vector<std::string>& pairs) {
  UrlSettings out;
  std::vector<std::string> problems;
  std::set<std::string, std::less<>> seen;
  for (const std::string& pair : pairs) {
    const size_t eq = pair.find('=');
    const std::string name = pair.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    std::string problem;
    if (const UrlOption* option = option_named(name); !option)
      problem = command_line_texts().no_such_url_option;
    else if (!seen.insert(name).second)
      problem = fill(command_line_texts().url_option_repeated, {name});
    else
      problem = option->read(name, value, out);
    if (!problem.empty()) problems.push_back(printable(pair, excerpt_limit) + ": " + printable(problem));
  }
  // A lesson plays its own keys: a link with both is refused as a whole.
  if (!out.keys.empty() && out.page.contains("lesson")) {
    out.keys = KeyScript();
    out.page.erase("lesson");
    problems.push_back(command_line_texts().url_options_keys_and_lesson);
  }
  if (problems.size() > url_problems_shown) {
    const size_t more = problems.size() - url_problems_shown;
    problems.resize(url_problems_shown);
    problems.push_back(fill(command_line_texts().url_options_more, {std::to_string(more)}));
  }
  out.problems = std::move(problems);
  return out;
}

}  // namespace anglestep
