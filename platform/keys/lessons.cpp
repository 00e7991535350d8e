/*
 * Looks up lessons and formats their names and titles for lists and messages, reading each title
 * from the script's first line.
 */
#include "platform/keys/lessons.h"

namespace anglestep {

// The pointer goes into `lessons`, so it holds only while that vector is alive and unchanged.
const Lesson* find_lesson(const std::vector<Lesson>& lessons, std::string_view name) {
  for (const Lesson& lesson : lessons)
    if (lesson.name == name) return &lesson;
  return nullptr;
}

std::string lesson_title(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // With no line break the search gives npos, and substr keeps the whole text.
  text = text.substr(0, text.find_first_of("\r\n"));
  if (text.empty() || text.front() != '#') return {};
  text.remove_prefix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

std::string lesson_list(const std::vector<Lesson>& lessons) {
  std::string out;
  for (const Lesson& lesson : lessons) out += std::string(lesson.name) + " " + lesson_title(lesson.text) + "\n";
  return out;
}

std::string lesson_names(const std::vector<Lesson>& lessons) {
  std::string out;
  // The separator goes before each name but the first, so none trails.
  for (const Lesson& lesson : lessons) out += (out.empty() ? "" : ", ") + std::string(lesson.name);
  return out;
}

}  // namespace anglestep
