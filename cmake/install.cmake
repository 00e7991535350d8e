# What `cmake --install` puts under the prefix: both editions in bin/, and
# under share/ their desktop entries, icons, AppStream metainfo, man pages and
# bash completion. Everything is made in the build folder from the programs
# themselves, so the installed tree and the binaries never disagree.
include(GNUInstallDirs)

# What a packager sets (cmake -DNAME=VALUE). An optional field left empty is
# left out wherever it would show, never filled with a made-up address.
# The home page: --version, the desktop entries, the metainfo (its
# screenshots live under it, see `make web-dist`) and the package's Homepage.
set(ANGLESTEP_HOMEPAGE "" CACHE STRING "The project's home page address (empty: none is shown)")
# A build folder made before kept a placeholder there.
if(ANGLESTEP_HOMEPAGE MATCHES "example\\.org")
  set_property(CACHE ANGLESTEP_HOMEPAGE PROPERTY VALUE "")
  set(ANGLESTEP_HOMEPAGE "")
endif()
if(ANGLESTEP_HOMEPAGE)
  if(NOT ANGLESTEP_HOMEPAGE MATCHES "^https?://[^/:]+")
    message(FATAL_ERROR "ANGLESTEP_HOMEPAGE must be an http(s) address: ${ANGLESTEP_HOMEPAGE}")
  endif()
  if(NOT ANGLESTEP_HOMEPAGE MATCHES "/$")
    string(APPEND ANGLESTEP_HOMEPAGE "/")
  endif()
endif()
# The AppStream component ids are this stem and the edition: the default
# names no domain (.local is nobody's), a packager with one sets it reversed.
set(ANGLESTEP_APP_ID "local.anglestep" CACHE STRING "The AppStream ids' stem: the editions' ids are STEM.en and STEM.nl")
if(NOT ANGLESTEP_APP_ID MATCHES "^[a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+$")
  message(FATAL_ERROR "ANGLESTEP_APP_ID must be a reversed domain name in lower case: ${ANGLESTEP_APP_ID}")
endif()
# The release: the metainfo, the man pages and the package's changelog.
set(ANGLESTEP_RELEASE_DATE "2026-12-22" CACHE STRING "The release's date, YYYY-MM-DD")
if(NOT ANGLESTEP_RELEASE_DATE MATCHES "^(20[0-9][0-9])-[01][0-9]-[0-3][0-9]$")
  message(FATAL_ERROR "ANGLESTEP_RELEASE_DATE must be a date, YYYY-MM-DD: ${ANGLESTEP_RELEASE_DATE}")
endif()
set(ANGLESTEP_COPYRIGHT_YEAR "${CMAKE_MATCH_1}")
set(ANGLESTEP_LICENSE MIT)

foreach(edition nl en)
  target_compile_definitions(anglestep-${edition} PRIVATE ANGLESTEP_HOMEPAGE="${ANGLESTEP_HOMEPAGE}")
endforeach()

install(TARGETS anglestep-en anglestep-nl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The lessons as files too, for a teacher to copy and change.
foreach(edition nl en)
  foreach(name IN LISTS ANGLESTEP_LESSONS)
    install(FILES lessons/${edition}/${name}.keys DESTINATION ${CMAKE_INSTALL_DATADIR}/anglestep/lessons/${edition})
  endforeach()
endforeach()

# Icons: the program draws its own. A headless-only build of the English
# edition renders a walk (so that the window backend can embed the icon
# without a build cycle), and a small libpng tool cuts the circle out and
# scales it to the theme's sizes.
set(ANGLESTEP_ICON_SIZES 16 22 24 32 48 64 128 256)
set(icon_dir "${CMAKE_BINARY_DIR}/icons")
anglestep_lessons_source(en icon_lessons_cpp)
add_executable(anglestep_icon_picture apps/anglestep_en.cpp apps/app_main.cpp apps/run_edition.cpp
               program/edition_en.cpp program/edition_nl.cpp platform/command_line/command_line_en.cpp ${icon_lessons_cpp})
add_dependencies(anglestep_icon_picture anglestep_lessons_en)
anglestep_include_root(anglestep_icon_picture PRIVATE apps)
target_link_libraries(anglestep_icon_picture PRIVATE anglestep_program anglestep_platform_headless)
target_compile_definitions(anglestep_icon_picture PRIVATE ANGLESTEP_HOMEPAGE="${ANGLESTEP_HOMEPAGE}")
add_executable(anglestep_icon_crop packaging/icon_crop.cpp)
target_link_libraries(anglestep_icon_crop PRIVATE PkgConfig::PNG)
set(icon_files)
foreach(size ${ANGLESTEP_ICON_SIZES})
  list(APPEND icon_files "${icon_dir}/anglestep-${size}.png")
endforeach()
# The web edition's manifest icons, unsmoothed (web/CMakeLists.txt takes them).
set(ANGLESTEP_WEB_ICON_SIZES 192 512)
foreach(size ${ANGLESTEP_WEB_ICON_SIZES})
  list(APPEND icon_files "${icon_dir}/anglestep-sharp-${size}.png")
endforeach()
# The circle: centre (300, 240), radius 220 pixels.
add_custom_command(
  OUTPUT ${icon_files} "${icon_dir}/picture.png"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${icon_dir}"
  COMMAND anglestep_icon_picture --headless --script "${CMAKE_SOURCE_DIR}/packaging/icon.keys"
          --shot "${icon_dir}/picture.png"
  COMMAND anglestep_icon_crop "${icon_dir}/picture.png" 300 240 220 "${icon_dir}/anglestep-"
          ${ANGLESTEP_ICON_SIZES}
  COMMAND anglestep_icon_crop --sharp "${icon_dir}/picture.png" 300 240 220 "${icon_dir}/anglestep-sharp-"
          ${ANGLESTEP_WEB_ICON_SIZES}
  DEPENDS anglestep_icon_picture anglestep_icon_crop "${CMAKE_SOURCE_DIR}/packaging/icon.keys"
  COMMENT "Rendering the icons")
add_custom_target(anglestep_icons ALL DEPENDS ${icon_files})
# The window shows the very icon the desktop gets: the 64 pixel one, in
# the binary as its PNG bytes.
if(TARGET anglestep_platform_sdl)
  set(window_icon_cpp "${CMAKE_BINARY_DIR}/generated/window_icon_data.cpp")
  add_custom_command(
    OUTPUT "${window_icon_cpp}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${icon_dir}/anglestep-64.png -DOUTPUT=${window_icon_cpp}
            -DNAME=window_icon_png -DHEADER=platform/sdl/window_icon.h -P ${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake
    DEPENDS "${icon_dir}/anglestep-64.png" "${CMAKE_SOURCE_DIR}/cmake/embed_file.cmake"
    COMMENT "Embedding the window's icon")
  target_sources(anglestep_platform_sdl PRIVATE "${window_icon_cpp}")
endif()
foreach(size ${ANGLESTEP_ICON_SIZES})
  install(FILES "${icon_dir}/anglestep-${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME anglestep.png)
endforeach()

# Desktop entries and AppStream metainfo, one per edition, from one template each.
set(data_dir "${CMAKE_BINARY_DIR}/share")
set(screenshots_en "title-en:The title screen" "dots-60.5:60.5 degrees with dots: closed after 720 steps"
    "radii-pi:3.1415927 degrees with radii: never repeats" "half-erased:3.1415927 half erased: remnants stay")
set(screenshots_nl "title-nl:The title screen" "radii-90.1:90.1 degrees with radii")
set(captions_nl "title-en:Het titelscherm" "title-nl:Het titelscherm"
    "dots-60.5:60.5 graden met punten: gesloten na 720 stappen"
    "radii-pi:3.1415927 graden met stralen: herhaalt zich nooit"
    "half-erased:3.1415927 half gewist: er blijven resten" "radii-90.1:90.1 graden met stralen")
foreach(edition nl en)
  set(EDITION ${edition})
  set(APP_ID "${ANGLESTEP_APP_ID}.${edition}")
  if(edition STREQUAL "en")
    set(DESKTOP_NAME "anglestep (English)")
    set(DESKTOP_NAME_NL "anglestep (Engels)")
    set(EDITION_NOTE "This is the English edition: every walk starts at angle 0.")
    set(EDITION_NOTE_NL "Dit is de Engelse editie: elke wandeling begint bij hoek 0.")
  else()
    set(DESKTOP_NAME "anglestep (Dutch)")
    set(DESKTOP_NAME_NL "anglestep (Nederlands)")
    set(EDITION_NOTE "This is the Dutch edition: the angle runs on from walk to walk.")
    set(EDITION_NOTE_NL "Dit is de Nederlandse editie: de hoek loopt door van wandeling tot wandeling.")
  endif()
  # The screenshots are on the home page: none without one.
  set(SCREENSHOTS "")
  set(HOMEPAGE_ENTRY "")
  set(HOMEPAGE_URL "")
  if(ANGLESTEP_HOMEPAGE)
    set(HOMEPAGE_ENTRY "X-Homepage=${ANGLESTEP_HOMEPAGE}\n")
    set(HOMEPAGE_URL "  <url type=\"homepage\">${ANGLESTEP_HOMEPAGE}</url>\n")
    set(SCREENSHOTS "  <screenshots>\n")
  endif()
  set(kind " type=\"default\"")
  foreach(shot ${screenshots_${edition}})
    if(NOT ANGLESTEP_HOMEPAGE)
      break()
    endif()
    string(REGEX REPLACE ":.*" "" picture "${shot}")
    string(REGEX REPLACE "^[^:]*:" "" caption "${shot}")
    string(APPEND SCREENSHOTS "    <screenshot${kind}>\n      <caption>${caption}</caption>\n")
    foreach(nl ${captions_nl})
      if(nl MATCHES "^${picture}:(.*)")
        string(APPEND SCREENSHOTS "      <caption xml:lang=\"nl\">${CMAKE_MATCH_1}</caption>\n")
      endif()
    endforeach()
    string(APPEND SCREENSHOTS "      <image type=\"source\" width=\"640\" height=\"480\">"
           "${ANGLESTEP_HOMEPAGE}screenshots/${picture}.png</image>\n    </screenshot>\n")
    set(kind "")
  endforeach()
  if(ANGLESTEP_HOMEPAGE)
    string(APPEND SCREENSHOTS "  </screenshots>\n")
  endif()
  configure_file(packaging/anglestep.desktop.in "${data_dir}/applications/anglestep-${edition}.desktop" @ONLY)
  configure_file(packaging/anglestep.metainfo.xml.in "${data_dir}/metainfo/${APP_ID}.metainfo.xml" @ONLY)
  install(FILES "${data_dir}/applications/anglestep-${edition}.desktop"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES "${data_dir}/metainfo/${APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endforeach()

# Man pages, from each edition's own --help and --version (help2man); the
# Dutch page takes Dutch section names, and its text follows the Dutch --help.
set(man_dir "${CMAKE_BINARY_DIR}/man")
set(man_pages)
foreach(edition nl en)
  set(page "${man_dir}/anglestep-${edition}.1.gz")
  set(language "")
  if(edition STREQUAL "nl")
    set(language nl)
  endif()
  add_custom_command(
    OUTPUT "${page}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${man_dir}"
    COMMAND sh "${CMAKE_SOURCE_DIR}/packaging/man/make-man.sh" $<TARGET_FILE:anglestep-${edition}>
            "${CMAKE_SOURCE_DIR}/packaging/man/anglestep-${edition}.h2m" ${ANGLESTEP_RELEASE_DATE} "${page}" ${language}
    DEPENDS anglestep-${edition} packaging/man/make-man.sh packaging/man/anglestep-${edition}.h2m
            packaging/man/nl-help.sed packaging/man/nl-man.sed
    COMMENT "Writing the man page anglestep-${edition}(1)")
  list(APPEND man_pages "${page}")
endforeach()
add_custom_target(anglestep_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Bash completion: one script for both commands, loaded by either name.
foreach(edition nl en)
  install(FILES packaging/anglestep.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME anglestep-${edition})
endforeach()

# The process tests run the icon tool; their target is made later, in tests/.
function(anglestep_tests_know_the_icon_tool)
  if(TARGET anglestep_process_tests)
    target_compile_definitions(anglestep_process_tests PRIVATE ANGLESTEP_ICON_CROP="$<TARGET_FILE:anglestep_icon_crop>"
                               ANGLESTEP_ICON_DIR="${icon_dir}")
    add_dependencies(anglestep_process_tests anglestep_icon_crop)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL anglestep_tests_know_the_icon_tool)

# The installed tree, checked where it lands: an install into a prefix in the
# build folder, then each group of checks against it.
if(ANGLESTEP_TESTS)
  enable_testing()
  set(check "${CMAKE_SOURCE_DIR}/tests/install/check.sh")
  set(prefix "${CMAKE_BINARY_DIR}/install-check")
  add_test(NAME Installed.Tree COMMAND bash "${check}" install "${prefix}" ${PROJECT_VERSION} "${ANGLESTEP_HOMEPAGE}"
           "${CMAKE_BINARY_DIR}")
  set_tests_properties(Installed.Tree PROPERTIES FIXTURES_SETUP installed_tree)
  foreach(group programs desktop metainfo man completion lessons languages)
    add_test(NAME Installed.${group} COMMAND bash "${check}" ${group} "${prefix}" ${PROJECT_VERSION} "${ANGLESTEP_HOMEPAGE}")
    set_tests_properties(Installed.${group} PROPERTIES FIXTURES_REQUIRED installed_tree)
  endforeach()
endif()
