# The macOS-build sprite functions (frame size query, centred drawing, RGBA conversion at load),
# linked against the newer library variant through its own build of the harness.
add_executable(sprites_macos ${CMAKE_CURRENT_SOURCE_DIR}/sprites_macos.cpp)
target_link_libraries(sprites_macos PRIVATE t2d2test_macos)
gtest_discover_tests(sprites_macos DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
# Its pictures are written through libpng and libjpeg, for layouts the stb writer cannot make.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
target_link_libraries(sprites_macos PRIVATE PNG::PNG JPEG::JPEG)
