# Builds the library variants from one set of sources.
#
# torvex2d2_add_variant(<graphics target> <audio target> [MACOS])
#   The Windows-build library, or with MACOS the newer macOS-build library, whose extra
#   modules and functions are compiled in under T2D2_MACOS_BUILD.
set(TORVEX2D2_SOURCES
  ${CMAKE_SOURCE_DIR}/t2d2/core/torvex2d2.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/input/input.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/render/opengl/torvex2d2_gl.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/render/software/torvex2d2_sdl.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/sprites/sprites.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/render/opengl/sprites_gl.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/render/opengl/lote_gl.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/sprites/antecipa.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/sprites/bitmask.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/fonts/fonts.cpp)
set(TORVEX2D2_MACOS_SOURCES
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa_leitura.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa_desenho.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa_movimento.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa_tiled.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa_tmx.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/maps/mapa_tmj.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/input/joystick.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/primitives/primitivas.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/render/opengl/primitivas_gl.cpp
  ${CMAKE_SOURCE_DIR}/t2d2/render/software/primitivas_sdl.cpp)
set(TORVEXAUDIO2_SOURCES ${CMAKE_SOURCE_DIR}/ta2/torvexaudio2.cpp)
list(APPEND TORVEX2D2_MACOS_SOURCES ${CMAKE_SOURCE_DIR}/t2d2/actors/ator.cpp)

function(torvex2d2_add_variant gfx audio)
  cmake_parse_arguments(V "MACOS" "" "" ${ARGN})
  set(gfx_sources ${TORVEX2D2_SOURCES})
  if(V_MACOS)
    list(APPEND gfx_sources ${TORVEX2D2_MACOS_SOURCES})
  endif()
  add_library(${gfx} STATIC ${gfx_sources})
  add_library(${audio} STATIC ${TORVEXAUDIO2_SOURCES})
  foreach(t ${gfx} ${audio})
    target_include_directories(${t} PUBLIC
      $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>
      $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${t} PUBLIC PkgConfig::SDL12 OpenGL::GL)
    if(V_MACOS)
      target_compile_definitions(${t} PUBLIC T2D2_MACOS_BUILD)
    endif()
  endforeach()
  # Actors play their types' sounds, so the newer graphics library needs its audio part; its
  # Tiled map readers parse with pugixml and nlohmann-json and decompress with zlib and zstd
  # (private, but a static library's users still link them: the package config finds them).
  if(V_MACOS)
    target_link_libraries(${gfx} PUBLIC ${audio} PRIVATE PkgConfig::T2D2TILED)
  endif()
endfunction()
