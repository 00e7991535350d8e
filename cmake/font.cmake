# Embeds the 8 x 16 code page 437 glyphs of Debian's console-data font, so the
# binaries need no font file at run time.
set(ANGLESTEP_PSF "/usr/share/consolefonts/default8x16.psf.gz" CACHE FILEPATH "PSF1 8x16 CP437 font")
set(ANGLESTEP_FONT_CPP "${CMAKE_BINARY_DIR}/generated/font_data.cpp")
if(NOT EXISTS "${ANGLESTEP_FONT_CPP}" OR "${ANGLESTEP_PSF}" IS_NEWER_THAN "${ANGLESTEP_FONT_CPP}")
  if(NOT EXISTS "${ANGLESTEP_PSF}")
    message(FATAL_ERROR "font ${ANGLESTEP_PSF} not found: install console-data (scripts/setup.sh)")
  endif()
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/generated")
  execute_process(COMMAND gzip -dc "${ANGLESTEP_PSF}"
                  OUTPUT_FILE "${CMAKE_BINARY_DIR}/generated/font.psf"
                  RESULT_VARIABLE gz_result)
  if(NOT gz_result EQUAL 0)
    message(FATAL_ERROR "cannot decompress ${ANGLESTEP_PSF}")
  endif()
  file(READ "${CMAKE_BINARY_DIR}/generated/font.psf" psf_hex HEX)
  string(SUBSTRING "${psf_hex}" 0 8 psf_head)
  string(SUBSTRING "${psf_head}" 6 2 psf_charsize)
  if(NOT psf_head MATCHES "^3604" OR NOT psf_charsize STREQUAL "10")
    message(FATAL_ERROR "${ANGLESTEP_PSF} is not a PSF1 font with 16-line glyphs")
  endif()
  # 256 glyphs x 16 bytes after the 4-byte header.
  string(SUBSTRING "${psf_hex}" 8 8192 glyph_hex)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," glyph_bytes "${glyph_hex}")
  file(WRITE "${ANGLESTEP_FONT_CPP}"
       "#include \"console/font.h\"\nnamespace anglestep {\nconst unsigned char font_8x16[4096] = {${glyph_bytes}};\n}\n")
endif()
