# `make deb`: a Debian package of what cmake/install.cmake installs, through
# CPack; dpkg-shlibdeps works out the shared libraries it depends on.
# The package's maintainer is whoever builds it: DEBFULLNAME and DEBEMAIL,
# as Debian's own tools take them (`make deb` says so when they are unset).
set(ANGLESTEP_MAINTAINER "" CACHE STRING "The package's maintainer, Name <address> (make deb: DEBFULLNAME, DEBEMAIL)")
if(ANGLESTEP_MAINTAINER MATCHES "example\\.org")
  set_property(CACHE ANGLESTEP_MAINTAINER PROPERTY VALUE "")
  set(ANGLESTEP_MAINTAINER "")
endif()
if(NOT ANGLESTEP_MAINTAINER AND DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(ANGLESTEP_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
set(changelog_signature "${ANGLESTEP_MAINTAINER}")
if(NOT changelog_signature)
  set(changelog_signature "The anglestep developers")
endif()

# A Debian package has its copyright and changelog beside the docs.
execute_process(COMMAND date -u -R -d "${ANGLESTEP_RELEASE_DATE}"
                OUTPUT_VARIABLE ANGLESTEP_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
set(COPYRIGHT_SOURCE "")
if(ANGLESTEP_HOMEPAGE)
  set(COPYRIGHT_SOURCE "Source: ${ANGLESTEP_HOMEPAGE}\n")
endif()
configure_file(packaging/copyright.in "${CMAKE_BINARY_DIR}/doc/copyright" @ONLY)
configure_file(packaging/changelog.in "${CMAKE_BINARY_DIR}/doc/changelog" @ONLY)
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/doc/changelog.gz"
                   COMMAND gzip -9n -c changelog > changelog.gz
                   WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/doc"
                   DEPENDS "${CMAKE_BINARY_DIR}/doc/changelog")
add_custom_target(anglestep_changelog ALL DEPENDS "${CMAKE_BINARY_DIR}/doc/changelog.gz")
install(FILES "${CMAKE_BINARY_DIR}/doc/copyright" "${CMAKE_BINARY_DIR}/doc/changelog.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME anglestep)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point walking round a circle in steps of a typed angle")
set(CPACK_PACKAGE_DESCRIPTION
    "A point walks round a circle in equal steps of an angle the user types in
degrees, leaving a dot or a radius at every step. A rational step (few
decimals) brings the point back onto places it has been, so the picture
closes into a finite figure; an irrational one never repeats. The space bar
retraces the walk in black, which wipes a closed figure completely and leaves
remnants of an open one.

Two editions: anglestep-en (English) and anglestep-nl (Dutch). Each has a
headless mode that renders pictures, note logs and sound from key scripts.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ANGLESTEP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(ANGLESTEP_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ANGLESTEP_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
