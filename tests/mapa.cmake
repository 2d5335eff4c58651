# The tile-map example test runs the example program, so it is built first.
if(TARGET mac_mapa_exemplo AND TARGET mapa_plataforma)
  add_dependencies(mac_mapa_exemplo mapa_plataforma)
endif()
# The Tiled map tests use zlib and zstd to write their own compressed maps.
if(TARGET mac_mapa_tiled)
  target_link_libraries(mac_mapa_tiled PRIVATE PkgConfig::T2D2TILED)
  add_dependencies(mac_mapa_tiled niveis)
endif()
if(TARGET mac_mapa_exemplo)
  add_dependencies(mac_mapa_exemplo niveis)
endif()
