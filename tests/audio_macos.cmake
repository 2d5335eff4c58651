# The macOS-build audio functions, linked against the newer library variant on its own (the
# shared harness links the Windows-build variant).
add_executable(audio_macos ${CMAKE_CURRENT_SOURCE_DIR}/audio_macos.cpp)
target_include_directories(audio_macos PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(audio_macos PRIVATE torvexaudio2_macos GTest::gtest_main)
gtest_discover_tests(audio_macos DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 300)
