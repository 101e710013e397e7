# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# The hardening Debian builds its own packages with (dpkg-buildflags with hardening=+all): a
# strong stack protector, fortified C library calls, format checks, a position-independent
# program, and relocations made read-only with every symbol bound at start.
option(TINTWISE_HARDENING "Build with Debian's hardening flags (stack protector, fortify, PIE, RELRO, bindnow)" ON)

# CMake takes CFLAGS, CXXFLAGS and LDFLAGS from the environment at the first configure, but never
# CPPFLAGS, where dpkg-buildflags puts -D_FORTIFY_SOURCE: a packager's exported flags are taken
# whole, the same way.
if(NOT DEFINED TINTWISE_CPPFLAGS)
  set(TINTWISE_CPPFLAGS "$ENV{CPPFLAGS}" CACHE STRING
      "Preprocessor flags for every compile (CPPFLAGS at the first configure)")
endif()
separate_arguments(tintwise_cppflags UNIX_COMMAND "${TINTWISE_CPPFLAGS}")
add_compile_options(${tintwise_cppflags})

if(TINTWISE_HARDENING)
  include(CheckPIESupported)
  check_pie_supported(LANGUAGES CXX)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  # Fortify needs the optimiser; under the sanitizers their own checks take its place. A level
  # the packager chose is kept.
  if(NOT TINTWISE_SANITIZE AND NOT TINTWISE_FUZZ AND NOT "${CMAKE_CXX_FLAGS} ${TINTWISE_CPPFLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
endif()
