# Optimised builds (the package's among them) are hardened as a distribution
# builds its programs: position-independent, full RELRO with immediate
# binding, stack protector, fortified calls, stack-clash and control-flow
# protection. Debug builds are not: fortification needs optimisation. The
# sanitizer and fuzz builds turn it off, as the sanitizers check more.
option(ANGLESTEP_HARDENING "Harden optimised builds (PIE, RELRO, stack protector, fortify)" ON)
if(ANGLESTEP_HARDENING AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  # -U first: flags from the environment may define it already.
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection
                      -fcf-protection)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

# CMake takes CXXFLAGS and LDFLAGS from the environment by itself; the
# preprocessor's CPPFLAGS too, where Debian's build flags (dpkg-buildflags)
# put some.
if(DEFINED ENV{CPPFLAGS})
  separate_arguments(environment_cppflags UNIX_COMMAND "$ENV{CPPFLAGS}")
  add_compile_options(${environment_cppflags})
endif()
