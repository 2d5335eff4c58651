# The tile-map example test runs the example program, so it is built first.
if(TARGET mac_mapa_exemplo AND TARGET mapa_plataforma)
  add_dependencies(mac_mapa_exemplo mapa_plataforma)
endif()
