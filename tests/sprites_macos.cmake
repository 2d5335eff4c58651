# The macOS-build sprite functions (frame size query, centred drawing, RGBA conversion at load),
# linked against the newer library variant with its own copy of the harness (the shared harness
# links the Windows-build variant).
add_executable(sprites_macos ${CMAKE_CURRENT_SOURCE_DIR}/sprites_macos.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/harness.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/fixtures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/main.cpp)
target_include_directories(sprites_macos PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_compile_definitions(sprites_macos PRIVATE
  ZENTRIVO_TESTDATA_DEFAULT="${CMAKE_SOURCE_DIR}/../shared/testdata")
target_link_libraries(sprites_macos PRIVATE torvex2d2_macos torvexaudio2_macos GTest::gtest)
gtest_discover_tests(sprites_macos DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
