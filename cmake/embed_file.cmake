# Run at build time (cmake -P): writes OUTPUT, a C++ source defining the
# bytes of INPUT as `const unsigned char NAME[]` and `NAME_size`, declared
# in HEADER, the way cmake/font.cmake embeds the font at configure time.
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}.new"
     "#include \"${HEADER}\"\nnamespace anglestep {\nconst unsigned char ${NAME}[] = {${bytes}};\n"
     "const size_t ${NAME}_size = sizeof ${NAME};\n}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
