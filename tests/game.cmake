# The game's own test programs: the level checker's picture writer needs zlib, and the one
# whole attempt flown by the autopilot in real time is a separate program labelled slow.
if(TARGET zentrivogame)
  find_package(ZLIB REQUIRED)
  if(TARGET test_level)
    target_link_libraries(test_level PRIVATE ZLIB::ZLIB)
  endif()
  if(TARGET test_game_e2e)
    # The start-up's music call is observed where it reaches the mixer.
    target_link_options(test_game_e2e PRIVATE -Wl,--wrap=Mix_PlayMusic)
  endif()
  add_executable(jogo_autopiloto ${CMAKE_CURRENT_SOURCE_DIR}/jogo_autopiloto.cpp)
  target_link_libraries(jogo_autopiloto PRIVATE t2d2test zentrivogame)
  add_test(NAME game_autopilot_whole_attempt COMMAND jogo_autopiloto)
  set_tests_properties(game_autopilot_whole_attempt PROPERTIES
    LABELS slow ENVIRONMENT "SDL_AUDIODRIVER=dummy" TIMEOUT 2400
    COST 10000)  # the longest test: start it first so the others run beside it
  # The long session of many attempts in one process; scripts/test-sanitize.sh runs its short
  # form under LeakSanitizer.
  add_executable(jogo_soak ${CMAKE_CURRENT_SOURCE_DIR}/jogo_soak.cpp)
  target_link_libraries(jogo_soak PRIVATE t2d2test zentrivogame)
  # Random input over the whole flow, also run by scripts/test-sanitize.sh.
  add_executable(jogo_macaco ${CMAKE_CURRENT_SOURCE_DIR}/jogo_macaco.cpp)
  target_link_libraries(jogo_macaco PRIVATE t2d2test zentrivogame)
  # The sanitized build takes its pictures from the ordinary generator (scripts/test-sanitize.sh):
  # an uninstrumented generator makes the same bytes in a fraction of the time.
  if(TARGET assets AND NOT ZENTRIVO_SANITIZE)
    foreach(t test_game_e2e test_game_flow test_level jogo_autopiloto jogo_soak jogo_macaco
              test_game_quebrados)
      if(TARGET ${t})
        add_dependencies(${t} assets)
      endif()
    endforeach()
  endif()
endif()
