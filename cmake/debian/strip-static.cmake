# Run by CPack once the components are staged, before packing: the static libraries lose their
# debug sections and compiler notes (the strip Debian's packaging does), keeping every symbol a
# program links against; the archive gets no time stamps.
file(GLOB_RECURSE estaticas "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(a IN LISTS estaticas)
  execute_process(COMMAND "${CPACK_STRIP}" --strip-debug --remove-section=.comment
                          --remove-section=.note --enable-deterministic-archives "${a}"
                  RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "strip --strip-debug failed on ${a}")
  endif()
endforeach()
