# Each folder is one static library that links only the layers it may use.
# Every header is reachable through the root include directory, so an include
# of a layer that is not linked still compiles; the test layers.includes reads
# the manifest written here and fails on any such include.

# scrawlpad_layer(NAME [EXCLUDE file...] [ONLY file...] LINKS target...)
# A library of the .cpp and .h files of the calling folder: all of them, or
# ONLY the ones named, less the EXCLUDEd ones.
function(scrawlpad_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCLUDE;ONLY;LINKS")
  if(arg_ONLY)
    set(sources ${arg_ONLY})
  else()
    file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} *.cpp *.h)
  endif()
  if(arg_EXCLUDE)
    list(REMOVE_ITEM sources ${arg_EXCLUDE})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${arg_LINKS})
  scrawlpad_add_layer(${name})
endfunction()

# Counts a target among the layers, for the include check.
function(scrawlpad_add_layer name)
  set_property(GLOBAL APPEND PROPERTY SCRAWLPAD_LAYERS ${name})
endfunction()

# The layers a layer reaches through its links, itself excluded.
function(scrawlpad_layer_closure layer out)
  get_property(layers GLOBAL PROPERTY SCRAWLPAD_LAYERS)
  set(seen "")
  set(todo ${layer})
  while(todo)
    list(POP_FRONT todo current)
    get_target_property(links ${current} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link IN_LIST layers AND NOT link IN_LIST seen)
        list(APPEND seen ${link})
        list(APPEND todo ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Writes, for every layer, the layers it reaches and its files relative to the
# source folder, for the include check.
function(scrawlpad_write_layer_manifest file)
  get_property(layers GLOBAL PROPERTY SCRAWLPAD_LAYERS)
  set(text "set(LAYERS ${layers})\n")
  foreach(layer IN LISTS layers)
    scrawlpad_layer_closure(${layer} reached)
    get_target_property(dir ${layer} SOURCE_DIR)
    get_target_property(sources ${layer} SOURCES)
    set(files "")
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.(cpp|h)$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} OUTPUT_VARIABLE absolute)
        cmake_path(RELATIVE_PATH absolute BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
        list(APPEND files ${absolute})
      endif()
    endforeach()
    string(APPEND text "set(LAYER_${layer}_REACHES ${reached})\nset(LAYER_${layer}_FILES ${files})\n")
  endforeach()
  file(GENERATE OUTPUT ${file} CONTENT "${text}")
endfunction()
