# The audio tests encode their own Ogg Vorbis fixtures.
if(TARGET test_audio)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(TESTE_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  target_link_libraries(test_audio PRIVATE PkgConfig::TESTE_VORBISENC)
endif()
