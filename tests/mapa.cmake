# The tile-map example test runs the example program, so it is built first.
if(TARGET mac_mapa_exemplo AND TARGET mapa_plataforma)
  add_dependencies(mac_mapa_exemplo mapa_plataforma)
endif()
# The Tiled map tests write their own compressed maps (tiled_codifica, in mapas_web.cmake).
if(TARGET mac_mapa_tiled)
  add_dependencies(mac_mapa_tiled niveis)
endif()
if(TARGET mac_mapa_exemplo)
  add_dependencies(mac_mapa_exemplo niveis)
endif()
