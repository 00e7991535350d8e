// Reading a typed text: the answer is always one piece of the line, found
// where it must start and ending where it must end.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/text_reader.h"

namespace {

// Never returns, so the checks that follow a failed one can rely on it having held. At most 200
// bytes of the answer are printed, and a zero byte inside it ends the print earlier; the two sizes
// show how long the line and answer really were.
[[noreturn]] void fail(std::string_view line, const std::string& text, const char* what) {
  std::fprintf(stderr, "read_text property failed: %s\n  line (%zu bytes), answer (%zu bytes): \"%.*s\"\n", what,
               line.size(), text.size(), static_cast<int>(text.size() > 200 ? 200 : text.size()), text.c_str());
  std::abort();
}

}  // namespace

// Works out from the line alone where the answer must start, then ties the answer to that place
// and to its end mark. The checks build on one another: the match at the start comes first,
// because the end position is derived from the answer's own length.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::string text = anglestep::read_text(line);

  // Only space, tab and newline count as blanks; a carriage return already belongs to the answer.
  // A leading comma is not skipped either, so ",x" must read as the empty text.
  std::size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t' || line[start] == '\n')) ++start;
  // Also taken for a line of no bytes. It has to come before the look at line[start], which would
  // otherwise read past the end.
  if (start == line.size()) {
    if (!text.empty()) fail(line, text, "a blank line reads as the empty text");
    return 0;
  }
  const bool quoted = line[start] == '"';
  // For a line that is a lone quote, start now equals the line's size; substr still accepts that
  // position and gives an empty piece, so the answer must be empty.
  if (quoted) ++start;
  // substr cuts its count at the end of the line, so an answer longer than what is left compares
  // unequal. Past this check, end is at most line.size().
  if (line.substr(start, text.size()) != text) fail(line, text, "the answer is not the text at its start");
  const std::size_t end = start + text.size();
  // The other mark is ordinary text: in "a,b" with its quotes, start is 1, the answer a,b ends at
  // 4, and the closing quote stands there. Without an opening quote, a later quote is simply part
  // of the answer.
  const char stop = quoted ? '"' : ',';
  // With the next check this leaves just one possible answer: no end mark inside it, and one right
  // behind it unless the line is over. Blanks before a comma therefore stay: "ab ,c" must give "ab
  // " with its blank, since stopping at "ab" would leave end on a blank.
  if (text.find(stop) != std::string::npos) fail(line, text, "the answer runs past its end mark");
  // Reaching the end of the line is accepted for both forms, so a quoted text that is never closed
  // runs to the last byte.
  if (end < line.size() && line[end] != stop) fail(line, text, "the answer ends before its end mark");
  return 0;
}
