# The compiler and linker flags Debian builds its packages with, as
# dpkg-buildflags gives them with every hardening feature on: fortified
# library calls, the stack protector, a read-only relocation table bound at
# start (-z relro -z now); Debian's compiler makes position-independent
# executables by default. The preprocessor's flags go to both languages:
# CMake has no variable of its own for them.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(scrawlpad_debian_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

scrawlpad_debian_flags(CPPFLAGS preprocessor_flags)
scrawlpad_debian_flags(CFLAGS c_flags)
scrawlpad_debian_flags(CXXFLAGS cxx_flags)
scrawlpad_debian_flags(LDFLAGS linker_flags)
add_compile_options(${preprocessor_flags} "$<$<COMPILE_LANGUAGE:C>:${c_flags}>"
  "$<$<COMPILE_LANGUAGE:CXX>:${cxx_flags}>")
add_link_options(${linker_flags})
