# The actor example's test drives a virtual pad of the SDL2 under sdl12-compat, loaded with dlopen.
target_link_libraries(mac_ator_plataforma PRIVATE ${CMAKE_DL_LIBS})
