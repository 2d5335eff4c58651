# The picture fixtures of the sprite tests are written and read by the stb headers, whose JPEG
# writer shifts negative ints; that check is left off for those test sources only, so that a
# sanitizer build still checks the library code they call.
if(ZENTRIVO_SANITIZE)
  set_source_files_properties(
    ${CMAKE_CURRENT_SOURCE_DIR}/test_sprites.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_imagedata.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_bitmask.cpp
    PROPERTIES COMPILE_OPTIONS -fno-sanitize=shift)
endif()
