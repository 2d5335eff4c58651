# Run by CPack once the components are staged, before packing: the static libraries lose their
# debug sections (strip --strip-debug, as Debian's packaging does), keeping every symbol a
# program links against.
file(GLOB_RECURSE estaticas "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(a IN LISTS estaticas)
  execute_process(COMMAND "${CPACK_STRIP}" --strip-debug "${a}" RESULT_VARIABLE r)
  if(NOT r EQUAL 0)
    message(FATAL_ERROR "strip --strip-debug failed on ${a}")
  endif()
endforeach()
