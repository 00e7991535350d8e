// The options a page's address carries: any set of decoded name=value
// pairs gives options and messages, each message fit to print (one line,
// no control bytes, short), and no more messages than pairs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/message_checks.h"
#include "platform/web/url_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using anglestep::fuzz::fail;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The address's pairs as the page hands them over, decoded: '&' parts.
  std::vector<std::string> pairs;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('&', start), input.size());
    pairs.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  const anglestep::UrlSettings settings = anglestep::read_url_options(pairs);
  if (settings.problems.size() > pairs.size()) fail("read_url_options", "more messages than options", input, "");
  for (const std::string& message : settings.problems)
    if (const char* wrong = anglestep::fuzz::message_problem(message)) fail("read_url_options", wrong, input, message);
  return 0;
}
