# The static program and the check of its digits.
#
# A static program carries the C library inside it, and with it the C
# library's own printf family and math functions, which the C library itself
# calls. So the program's imports tell nothing about its own calls: the check
# reads the undefined symbols of the project's own object files and archives
# (nm -u), before the link. no_imports.cmake does the reading.

# The pattern of the functions that the printed digits must never go
# through: the printf family, and the sine, tangent and arctangent of the
# math library.
set(TORVEX_PRINTF_PATTERN "[A-Za-z0-9_]*printf[A-Za-z0-9_]*")
set(TORVEX_TRIG_PATTERN "(a?(sin|cos|tan)h?|sincos|atan2)[fl]?")

# torvex_link_files(TARGET OUT): the object files of TARGET and every object
# file and archive of this project that it links, directly or through other
# targets, as a list of generator expressions. Imported targets (GoogleTest)
# and plain library names are the system's, not the project's.
function(torvex_link_files target out)
  set(files "")
  set(seen ${target})
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    get_target_property(type ${current} TYPE)
    if(type MATCHES "^(EXECUTABLE|OBJECT_LIBRARY)$")
      list(APPEND files "$<TARGET_OBJECTS:${current}>")
    elseif(type STREQUAL "STATIC_LIBRARY")
      list(APPEND files "$<TARGET_FILE:${current}>")
    endif()
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET ${link} OR link IN_LIST seen)
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      list(APPEND seen ${link})
      if(NOT imported)
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# torvex_objects_list(TARGET OUT): writes the list of TARGET's own object
# files and archives, one a line, beside it, and sets OUT to its path.
function(torvex_objects_list target out)
  torvex_link_files(${target} files)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_objects_$<CONFIG>.txt)
  file(GENERATE OUTPUT ${list_file} CONTENT "$<JOIN:${files},\n>\n")
  set(${out} ${list_file} PARENT_SCOPE)
endfunction()

# torvex_digits_check(TARGET OUT): sets OUT to the commands that check
# TARGET's own object files and archives: no printf family, no trigonometry
# of the math library.
function(torvex_digits_check target out)
  torvex_objects_list(${target} list_file)
  set(script ${PROJECT_SOURCE_DIR}/cmake/no_imports.cmake)
  set(${out}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJECTS_FILE=${list_file}
            -DPATTERN=${TORVEX_PRINTF_PATTERN} -DWHAT=printf-family -P ${script}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJECTS_FILE=${list_file}
            -DPATTERN=${TORVEX_TRIG_PATTERN} -DWHAT=trigonometric -P ${script}
    PARENT_SCOPE)
endfunction()

# torvex_static_program(NAME KIND OBJECTS...): NAME, the program linked from
# the objects of the targets OBJECTS alone, statically (KIND static) or as a
# static position-independent program (KIND static-pie), into the folder
# static/ as torvex. Its objects are checked before the link, which the
# check stops.
function(torvex_static_program name kind)
  if(NOT kind MATCHES "^static(-pie)?$")
    message(FATAL_ERROR "a static program is static or static-pie, not '${kind}'")
  endif()
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_link_options(${name} PRIVATE -${kind})
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME torvex
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/static)
  torvex_digits_check(${name} commands)
  add_custom_command(TARGET ${name} PRE_LINK ${commands} VERBATIM)
endfunction()
