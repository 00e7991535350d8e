# Run at build time (cmake -P): writes OUTPUT, a C++ source defining
# edition_lessons(), the lessons of one edition as they stand in FOLDER, in
# the order NAMES gives (separated by commas), each file's bytes embedded whole.
string(REPLACE "," ";" NAMES "${NAMES}")
set(arrays "")
set(table "")
foreach(name IN LISTS NAMES)
  file(READ "${FOLDER}/${name}.keys" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const char lesson_${name}[] = {${bytes}0};\n")
  string(APPEND table "      {\"${name}\", {lesson_${name}, sizeof lesson_${name} - 1}},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
     "#include \"platform/keys/lessons.h\"\nnamespace anglestep {\nnamespace {\n${arrays}}  // namespace\n"
     "const std::vector<Lesson>& edition_lessons() {\n  static const std::vector<Lesson> lessons = {\n${table}  };\n"
     "  return lessons;\n}\n}  // namespace anglestep\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
