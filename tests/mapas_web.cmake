# The page's Tiled check (tests/web/teste.mjs): the map examples' level written again with zlib
# and zstd layers into tests/mapas_web/ (which the page build preloads), and the program that
# loads each and prints its cells and drawing, built here natively and by platform/web for the
# page.
add_library(tiled_codifica STATIC support/tiled_codifica.cpp)
target_include_directories(tiled_codifica PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/support)
target_link_libraries(tiled_codifica PUBLIC PkgConfig::T2D2TILED)
if(TARGET mac_mapa_tiled)
  target_link_libraries(mac_mapa_tiled PRIVATE tiled_codifica)
endif()

add_executable(mapas_comprimidos web/mapas_comprimidos.cpp)
target_link_libraries(mapas_comprimidos PRIVATE tiled_codifica)
set(mapas_web ${CMAKE_CURRENT_BINARY_DIR}/mapas_web)
add_custom_command(
  OUTPUT ${mapas_web}/plataforma.tmx ${mapas_web}/plataforma_zlib.tmx
         ${mapas_web}/plataforma_zstd.tmx ${mapas_web}/plataforma_tiles.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${mapas_web}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/examples/niveis/plataforma.tmx
          ${CMAKE_BINARY_DIR}/examples/niveis/plataforma_tiles.png ${mapas_web}/
  COMMAND mapas_comprimidos ${CMAKE_BINARY_DIR}/examples/niveis ${mapas_web}
  DEPENDS mapas_comprimidos niveis ${CMAKE_SOURCE_DIR}/examples/niveis/plataforma.tmx
  COMMENT "Writing the level with zlib and zstd layers into tests/mapas_web/"
  VERBATIM)
add_custom_target(mapas_web ALL DEPENDS ${mapas_web}/plataforma_zstd.tmx)

add_executable(mapas_tiled web/mapas_tiled.cpp)
target_link_libraries(mapas_tiled PRIVATE torvex2d2_macos)
