# SPDX-FileCopyrightText: 2026 The Tintwise developers
# SPDX-License-Identifier: MIT

# Wayland protocols as a client uses them: wayland-scanner writes each XML's header and its
# interface tables at build time. The tables are the scanner's code, built without our warnings.
find_package(PkgConfig REQUIRED)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)
if(NOT WAYLAND_PROTOCOLS_DIR OR NOT WAYLAND_SCANNER)
  message(FATAL_ERROR "wayland-protocols and wayland-scanner are needed (Debian: wayland-protocols, libwayland-dev)")
endif()

# tintwise_wayland_protocols(<target> <xml>...): a static library with the tables and, in its
# binary folder, "<name>-client.h" for each XML; a target that links it finds the headers.
function(tintwise_wayland_protocols target)
  set(sources)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target})
  foreach(xml ${ARGN})
    get_filename_component(name ${xml} NAME_WE)
    add_custom_command(OUTPUT ${out}/${name}-client.h ${out}/${name}.c
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${out}/${name}-client.h
      COMMAND ${CMAKE_COMMAND} -DHEADER=${out}/${name}-client.h -P ${PROJECT_SOURCE_DIR}/cmake/WaylandHeaderFix.cmake
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${out}/${name}.c
      DEPENDS ${xml} ${PROJECT_SOURCE_DIR}/cmake/WaylandHeaderFix.cmake
      VERBATIM)
    list(APPEND sources ${out}/${name}-client.h ${out}/${name}.c)
  endforeach()
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE C)
  target_include_directories(${target} PUBLIC ${out})
endfunction()
