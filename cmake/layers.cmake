# The layers as libraries, shared by the native build and the web build.
#
#   anglestep_platform_interface  platform/platform.h: the one boundary
#   anglestep_text                platform/text/: code page 437, the palette,
#                                 printable text, text in the picture's font
#   anglestep_console             console/: the services, over the boundary
#   anglestep_program             program/: the demonstration, over the console
#   anglestep_readout             readout/: the walk explained, reading program/
#   anglestep_platform            platform/ beside platform.h: the pieces every
#                                 backend shares (keys/, sound/, files/, control/,
#                                 record/, window/, command_line/)
#   anglestep_platform_<backend>  platform/<backend>/: one backend's glue
#
# Each library sees, through an include root of its own made of links into
# the source tree, only its own folder and what the libraries it links
# expose: an #include that reaches up or across (console/ into a backend,
# one backend into another) fails to build. ANGLESTEP_ROOT is the top of
# the source tree; ANGLESTEP_PNG says whether libpng is there (not on the web), and
# ANGLESTEP_GIF the same for giflib.

# Adds an include root to `target` holding links to `entries` (paths below
# ANGLESTEP_ROOT, folders or single headers).
function(anglestep_include_root target scope)
  set(root "${CMAKE_BINARY_DIR}/include-roots/${target}")
  foreach(entry ${ARGN})
    get_filename_component(parent "${root}/${entry}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${root}/${entry}")
      file(CREATE_LINK "${ANGLESTEP_ROOT}/${entry}" "${root}/${entry}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} ${scope} "${root}")
endfunction()

# The .cpp files of `folders`, in `out`.
function(anglestep_sources out)
  set(files)
  foreach(folder ${ARGN})
    file(GLOB found CONFIGURE_DEPENDS "${ANGLESTEP_ROOT}/${folder}/*.cpp")
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The boundary.
add_library(anglestep_platform_interface STATIC ${ANGLESTEP_ROOT}/platform/platform.cpp)
anglestep_include_root(anglestep_platform_interface PUBLIC platform/platform.h)

add_library(anglestep_font STATIC ${ANGLESTEP_FONT_CPP})
anglestep_include_root(anglestep_font PUBLIC console/font.h)

# The text helpers: the one code page table, the palette, text made safe for
# a message, text drawn in the picture's font. Read above the boundary (the
# readout) and below it (the backends and their shared pieces).
anglestep_sources(text_sources platform/text)
add_library(anglestep_text STATIC ${text_sources})
anglestep_include_root(anglestep_text PUBLIC platform/text)
target_link_libraries(anglestep_text PRIVATE anglestep_font)

anglestep_sources(console_sources console)
add_library(anglestep_console STATIC ${console_sources})
anglestep_include_root(anglestep_console PUBLIC console)
target_link_libraries(anglestep_console PUBLIC anglestep_platform_interface anglestep_font)
target_compile_definitions(anglestep_console PUBLIC ANGLESTEP_VERSION="${PROJECT_VERSION}")
# The C library's vector sines and cosines (x86-64 glibc's libmvec), which
# the walk uses where the processor runs them (console/circle_trig.h).
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LIBRARIES mvec)
check_cxx_source_compiles([[
#include <immintrin.h>
extern "C" __attribute__((target("avx2"))) __m256d _ZGVdN4v_sin(__m256d);
extern "C" __attribute__((target("avx512f"))) __m512d _ZGVeN8v_cos(__m512d);
__attribute__((target("avx512f"))) static double f(double v) {
  return _mm512_reduce_add_pd(_ZGVeN8v_cos(_mm512_set1_pd(v)));
}
__attribute__((target("avx2"))) static double g(double v) {
  double r[4];
  _mm256_storeu_pd(r, _ZGVdN4v_sin(_mm256_set1_pd(v)));
  return r[0];
}
int main(int argc, char**) { return static_cast<int>(f(argc) + g(argc)); }
]] ANGLESTEP_HAVE_MVEC)
unset(CMAKE_REQUIRED_LIBRARIES)
if(ANGLESTEP_HAVE_MVEC)
  target_compile_definitions(anglestep_console PUBLIC ANGLESTEP_HAVE_MVEC=1)
  target_link_libraries(anglestep_console PUBLIC mvec)
endif()

anglestep_sources(program_sources program)
list(FILTER program_sources EXCLUDE REGEX "edition_(nl|en)\\.cpp$")
add_library(anglestep_program STATIC ${program_sources})
anglestep_include_root(anglestep_program PUBLIC program)
target_link_libraries(anglestep_program PUBLIC anglestep_console)

# readout/: the walk's exact arithmetic and its records, beside program/:
# it reads what the walk publishes through the boundary (WalkStart,
# WalkSnapshot) and never writes it; linked by the backends that show it.
# The number reader it shares with console/ stays out of their sight.
anglestep_sources(readout_sources readout)
add_library(anglestep_readout STATIC ${readout_sources})
anglestep_include_root(anglestep_readout PUBLIC readout)
target_link_libraries(anglestep_readout PUBLIC anglestep_platform_interface PRIVATE anglestep_text anglestep_console anglestep_font)

set(platform_folders platform/keys platform/sound platform/files platform/control platform/record
                     platform/window platform/command_line platform/compare)
anglestep_sources(platform_sources ${platform_folders})
# The command line's words, one table per edition: linked by the apps.
list(FILTER platform_sources EXCLUDE REGEX "/command_line_(nl|en)\\.cpp$")
if(NOT ANGLESTEP_PNG)
  list(FILTER platform_sources EXCLUDE REGEX "/(png_writer|picture_file)\\.cpp$")
endif()
if(NOT ANGLESTEP_GIF)
  list(FILTER platform_sources EXCLUDE REGEX "/(gif_writer|gif_recorder|recordings)\\.cpp$")
endif()
set(platform_headers platform/backends.h)
add_library(anglestep_platform STATIC ${platform_sources})
anglestep_include_root(anglestep_platform PUBLIC ${platform_headers} ${platform_folders})
target_link_libraries(anglestep_platform PUBLIC anglestep_platform_interface anglestep_text)

# One backend: its folder's sources over the shared pieces.
function(anglestep_backend name kind)
  anglestep_sources(sources platform/${name})
  add_library(anglestep_platform_${name} ${kind} ${sources})
  anglestep_include_root(anglestep_platform_${name} PUBLIC platform/${name})
  target_link_libraries(anglestep_platform_${name} PUBLIC anglestep_platform)
endfunction()

# An app: its edition's main(), the shared start in apps/, the program's
# texts of both editions (the other's for two side by side) and its own
# command line's words; the backends it
# offers are linked by the caller.
# The lessons in the order they are taught, the same names in each edition.
set(ANGLESTEP_LESSONS closing irrational golden erasing stored)

# The source that embeds an edition's lessons (lessons/<edition>/NAME.keys),
# made at build time; its path in `out`.
function(anglestep_lessons_source edition out)
  set(cpp "${CMAKE_BINARY_DIR}/generated/lessons_${edition}.cpp")
  set(files)
  foreach(name IN LISTS ANGLESTEP_LESSONS)
    list(APPEND files "${ANGLESTEP_ROOT}/lessons/${edition}/${name}.keys")
  endforeach()
  if(NOT TARGET anglestep_lessons_${edition})
    string(REPLACE ";" "," names "${ANGLESTEP_LESSONS}")
    add_custom_command(
      OUTPUT "${cpp}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/generated"
      COMMAND ${CMAKE_COMMAND} "-DNAMES=${names}" -DFOLDER=${ANGLESTEP_ROOT}/lessons/${edition}
              -DOUTPUT=${cpp} -P ${ANGLESTEP_ROOT}/cmake/embed_lessons.cmake
      DEPENDS ${files} "${ANGLESTEP_ROOT}/cmake/embed_lessons.cmake"
      COMMENT "Embedding the ${edition} lessons" VERBATIM)
    add_custom_target(anglestep_lessons_${edition} DEPENDS "${cpp}")
  endif()
  set(${out} "${cpp}" PARENT_SCOPE)
endfunction()

function(anglestep_app edition)
  anglestep_lessons_source(${edition} lessons_cpp)
  add_executable(anglestep-${edition} ${ANGLESTEP_ROOT}/apps/anglestep_${edition}.cpp
                 ${ANGLESTEP_ROOT}/apps/run_edition.cpp ${ARGN}
                 ${ANGLESTEP_ROOT}/program/edition_nl.cpp ${ANGLESTEP_ROOT}/program/edition_en.cpp
                 ${ANGLESTEP_ROOT}/platform/command_line/command_line_${edition}.cpp
                 ${lessons_cpp})
  anglestep_include_root(anglestep-${edition} PRIVATE apps)
  target_link_libraries(anglestep-${edition} PRIVATE anglestep_program)
  # One rule makes the source; whoever else embeds it waits for that rule.
  add_dependencies(anglestep-${edition} anglestep_lessons_${edition})
endfunction()
