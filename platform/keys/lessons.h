#pragma once
// The lessons an edition ships: key scripts in its language, embedded in
// the program at build time from lessons/<edition>/ and installed beside it
// for a teacher to copy and change. A lesson's first line is "# TITLE".

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anglestep {

struct Lesson {
  std::string_view name;  // the same in every edition
  std::string_view text;  // the key script
};

// The edition's lessons in the order they are taught; defined by the
// build for each app (cmake/embed_lessons.cmake).
const std::vector<Lesson>& edition_lessons();

// The lesson of that name, if there is one.
const Lesson* find_lesson(const std::vector<Lesson>& lessons, std::string_view name);
// A script's title: its first line after "#" and blanks (a byte-order mark
// before it skipped); empty when the first line is no comment.
std::string lesson_title(std::string_view text);
// One line per lesson: the name, a blank, the title.
std::string lesson_list(const std::vector<Lesson>& lessons);
// The names, for a message: "closing, irrational, ...".
std::string lesson_names(const std::vector<Lesson>& lessons);

}  // namespace anglestep
