# Windows (under Wine): the library's and the game's unit tests, cross-built from the shared
# tests/ sources with googletest built by dependencias.sh, run by scripts/test-windows.sh.
# The shared harness is used as it is, but for its display (teste_display_windows.cpp: Windows
# has one) and a few POSIX calls (teste_posix_windows.h, forced into every test unit).
# Left out, as they cannot run on Windows (the list is printed by the test script):
#   test_game_quebrados  forks the game and kills it with signals when it hangs
#   test_packages        builds and inspects Debian packages with dpkg tools
#   test_bundle          runs the Linux builds of the game (the bundle, the installed program)
#   mac_joystick         attaches a virtual joystick through SDL 2 under sdl12-compat (dlopen)
#   mac_ator_plataforma  the same, for the actor scene's joystick
#   mac_mapa             feeds a map reader through a FIFO (mkfifo)
#   mac_mapa_exemplo     forks the map example and waits for it
#   mac_primitivas       forks the primitives example and waits for it
set(ZENTRIVO_TESTES_FORA test_game_quebrados test_packages test_bundle mac_joystick
    mac_ator_plataforma mac_mapa mac_mapa_exemplo mac_primitivas
    CACHE INTERNAL "The unit tests that do not run on Windows")
set(testes ${CMAKE_SOURCE_DIR}/tests)
set(G ${D}/teste)

# The machine's header-only picture writer and reader, seen alone by the cross compiler.
set(stb_inc ${CMAKE_BINARY_DIR}/stb_inc)
file(MAKE_DIRECTORY ${stb_inc})
file(CREATE_LINK /usr/include/stb ${stb_inc}/stb SYMBOLIC)

# The tests' build folder is the native one: it holds the generated rsrc/ and examples/niveis/.
get_filename_component(build_nativo ${ZENTRIVO_WIN_RSRC} DIRECTORY)
function(zentrivo_win_harness nome gfx audio)
  add_library(${nome} STATIC EXCLUDE_FROM_ALL ${testes}/support/harness.cpp ${testes}/support/fixtures.cpp
              ${CMAKE_CURRENT_SOURCE_DIR}/teste_display_windows.cpp)
  target_include_directories(${nome} PUBLIC ${CMAKE_SOURCE_DIR} ${testes} ${testes}/support
                             ${G}/include ${stb_inc})
  target_compile_options(${nome} PUBLIC
                         "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/teste_posix_windows.h")
  target_compile_definitions(${nome} PUBLIC
    ZENTRIVO_TESTDATA_DEFAULT="${CMAKE_SOURCE_DIR}/../shared/testdata"
    ZENTRIVO_RSRC_DIR="${ZENTRIVO_WIN_RSRC}"
    ZENTRIVO_BUILD_DIR="${build_nativo}")
  target_link_libraries(${nome} PUBLIC ${gfx} ${audio} torvexmath ${G}/lib/libgtest.a)
endfunction()
zentrivo_win_harness(t2d2test torvex2d2 torvexaudio2)
zentrivo_win_harness(t2d2test_macos torvex2d2_macos torvexaudio2_macos)

add_library(zentrivogame STATIC EXCLUDE_FROM_ALL ${game_sources})
target_include_directories(zentrivogame PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/game)
target_link_libraries(zentrivogame PUBLIC torvex2d2 torvexaudio2 torvexmath)

# The tests' main stays main (teste_main_windows.h).
set(sem_sdlmain -include ${CMAKE_CURRENT_SOURCE_DIR}/teste_main_windows.h)
set_source_files_properties(${testes}/support/main.cpp PROPERTIES COMPILE_OPTIONS "${sem_sdlmain}")
file(GLOB fontes CONFIGURE_DEPENDS ${testes}/test_*.cpp ${testes}/mac_*.cpp)
set(ZENTRIVO_TESTES_WIN)
foreach(src ${fontes})
  get_filename_component(nome ${src} NAME_WE)
  if(nome IN_LIST ZENTRIVO_TESTES_FORA)
    continue()
  endif()
  add_executable(${nome} EXCLUDE_FROM_ALL ${src} ${testes}/support/main.cpp)
  if(nome MATCHES "^mac_")
    target_link_libraries(${nome} PRIVATE t2d2test_macos)
  else()
    target_link_libraries(${nome} PRIVATE t2d2test)
  endif()
  if(nome MATCHES "^test_(game|level)")
    target_link_libraries(${nome} PRIVATE zentrivogame)
  endif()
  target_link_libraries(${nome} PRIVATE ${D}/lib/libvorbisenc.a ${D}/lib/libvorbis.a
                        ${D}/lib/libogg.a ${D}/lib/libz.a)
  target_link_options(${nome} PRIVATE -mconsole ${estatico})
  set_target_properties(${nome} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testes)
  list(APPEND ZENTRIVO_TESTES_WIN ${nome})
endforeach()
if(TARGET mac_mapa_tiled)
  # Its maps' compressed layers are written by the shared helper.
  target_sources(mac_mapa_tiled PRIVATE ${testes}/support/tiled_codifica.cpp)
endif()
if(TARGET test_game_e2e)
  # The start-up's music call is observed where it reaches the mixer.
  target_link_options(test_game_e2e PRIVATE -Wl,--wrap=Mix_PlayMusic)
endif()
add_custom_target(testes_windows DEPENDS ${ZENTRIVO_TESTES_WIN})

# The game's frame-work benchmark (scripts/bench-windows.sh runs it beside the native one). It
# enters the native build's folder for ./rsrc/, as the native bench enters its own.
add_executable(bench_game EXCLUDE_FROM_ALL ${CMAKE_SOURCE_DIR}/bench/bench_game.cpp)
target_include_directories(bench_game PRIVATE ${CMAKE_SOURCE_DIR})
set_source_files_properties(${CMAKE_SOURCE_DIR}/bench/bench_game.cpp PROPERTIES
                            COMPILE_OPTIONS "${sem_sdlmain}")
target_compile_definitions(bench_game PRIVATE ZENTRIVO_BUILD_DIR="${build_nativo}")
target_compile_options(bench_game PRIVATE
                       "SHELL:-include ${CMAKE_CURRENT_SOURCE_DIR}/teste_posix_windows.h")
target_link_libraries(bench_game PRIVATE zentrivogame)
target_link_options(bench_game PRIVATE -mconsole ${estatico})
set_target_properties(bench_game PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testes)
