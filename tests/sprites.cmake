# The picture fixtures of the tests are written and read by the stb headers, compiled in the
# shared fixtures unit, whose JPEG writer shifts negative ints; that check is left off for that
# one source only, so that a sanitizer build still checks the library code the tests call.
if(ZENTRIVO_SANITIZE)
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/support/fixtures.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=shift)
endif()
