/*
 * Judges output by its bytes: each check returns an empty string when the content is whole, or a
 * short description of the first problem it meets. Sizes and final newlines are examined as well
 * as the content, because a file cut short can still begin correctly. A separate search lists
 * temporary files left in a folder.
 */
#include "tests/process/output_checks.h"

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "tests/png_read.h"

namespace anglestep::testing {

namespace fs = std::filesystem;

namespace {

// Each byte goes through uint8_t first, since a signed char of 0xFF would otherwise widen to
// 0xFFFFFFFF. The caller makes sure that at + 3 lies within the string.
uint32_t le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

}  // namespace

std::string wav_problem(const std::string& b) {
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(36, 4, "data") != 0) return "no WAV header";
  // A file of 1044 bytes must say 1036 at offset 4 and 1000 at offset 40.
  if (le32(b, 4) != b.size() - 8 || le32(b, 40) != b.size() - 44)
    return "header sizes " + std::to_string(le32(b, 40)) + " for " + std::to_string(b.size() - 44) + " bytes";
  if (b.size() == 44) return "no sound at all";
  return {};
}

std::string png_problem(const std::string& bytes) {
  const IndexedImage picture = decode_indexed_png(bytes);
  if (!picture.ok) return "not a PNG that decodes (" + std::to_string(bytes.size()) + " bytes)";
  if (picture.width != 640 || picture.height != 480) return "not 640 x 480";
  return {};
}

std::string notes_problem(const std::string& bytes) {
  if (bytes.empty()) return "empty";
  // getline also returns an unterminated last line, so "return 1" cut from "return 12" would pass
  // the pattern below.
  if (bytes.back() != '\n') return "the last line is cut";
  static const std::regex line(R"((note \d+ \d+ \d+ \d+|return \d+))");
  std::istringstream in(bytes);
  std::string l;
  while (std::getline(in, l))
    if (!std::regex_match(l, line)) return "a broken line '" + l.substr(0, 40) + "'";
  return {};
}

std::string readout_problem(const std::string& bytes, int walks) {
  if (!bytes.empty() && bytes.back() != '\n') return "the last line is cut";
  std::istringstream in(bytes);
  std::vector<nlohmann::json> records;
  for (std::string l; std::getline(in, l);) {
    try {
      records.push_back(nlohmann::json::parse(l));
    } catch (const nlohmann::json::parse_error&) {
      return "a broken line '" + l.substr(0, 40) + "'";
    }
  }
  if (records.size() != 2u * walks) return std::to_string(records.size()) + " records";
  for (size_t i = 0; i < records.size(); ++i) {
    // Records alternate and walks count from 1: indices 0 and 1 belong to walk 1, indices 2 and 3
    // to walk 2.
    const char* event = i % 2 == 0 ? "walk" : "end";
    if (records[i]["event"] != event || records[i]["walk"] != i / 2 + 1)
      return "record " + std::to_string(i + 1) + " is no " + event + " of walk " + std::to_string(i / 2 + 1);
  }
  return {};
}

std::vector<std::string> partial_files(const fs::path& folder) {
  std::vector<std::string> found;
  std::error_code ignored;
  // With the error code given, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().filename().string().find(".partial-") != std::string::npos)
      found.push_back(entry.path().filename().string());
  return found;
}

}  // namespace anglestep::testing
