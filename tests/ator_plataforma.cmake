# The actor example's test drives a virtual pad of the SDL2 under sdl12-compat, loaded with dlopen.
target_link_libraries(mac_ator_plataforma PRIVATE ${CMAKE_DL_LIBS})
# It plays the example's level, which the build writes.
target_compile_definitions(mac_ator_plataforma PRIVATE
  ZENTRIVO_NIVEIS_DIR="${CMAKE_BINARY_DIR}/examples/niveis")
add_dependencies(mac_ator_plataforma niveis)
