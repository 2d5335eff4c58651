# The joystick tests drive virtual pads of the SDL2 under sdl12-compat, loaded with dlopen.
target_link_libraries(mac_joystick PRIVATE ${CMAKE_DL_LIBS})
