# The client code of Wayland protocols, generated at build time by
# wayland-scanner. Included by each folder whose targets speak a protocol:
# the generated code is C, and it links the Wayland client library.
enable_language(C)
pkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)
pkg_get_variable(WAYLAND_SCANNER_PATH wayland-scanner wayland_scanner)
find_program(WAYLAND_SCANNER NAMES wayland-scanner HINTS ${WAYLAND_SCANNER_PATH} REQUIRED)

# scrawlpad_wayland_protocols(TARGET target XML description...)
# Adds to the target the client header and code of each protocol description
# (relative to the calling folder or absolute), with the header's folder on
# its include path and the client library linked.
function(scrawlpad_wayland_protocols)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "TARGET" "XML")
  # A folder for each target, so that two targets of a folder may share a protocol.
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${arg_TARGET}-protocols)
  foreach(xml IN LISTS arg_XML)
    cmake_path(ABSOLUTE_PATH xml)
    cmake_path(GET xml STEM LAST_ONLY name)
    set(header ${generated}/${name}-client-protocol.h)
    set(code ${generated}/${name}-protocol.c)
    add_custom_command(
      OUTPUT ${header} ${code}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}
      COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${header}
      COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${code}
      DEPENDS ${xml}
      VERBATIM)
    target_sources(${arg_TARGET} PRIVATE ${header} ${code})
  endforeach()
  target_include_directories(${arg_TARGET} PRIVATE ${generated})
  target_link_libraries(${arg_TARGET} PRIVATE PkgConfig::WAYLAND_CLIENT)
endfunction()
