#include "console/text_reader.h"

#include <cstddef>

namespace anglestep {

std::string read_text(std::string_view answer) {
  std::size_t start = answer.find_first_not_of(std::string_view(" \t\n", 3));
  if (start == std::string_view::npos) return {};
  std::string_view rest = answer.substr(start);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    return std::string(rest.substr(0, rest.find('"')));  // npos: no closing quote
  }
  return std::string(rest.substr(0, rest.find(',')));  // trailing blanks belong to it
}

}  // namespace anglestep
