# Windows (64-bit): lays out and zips what the Windows build ships (cmake -P, from the
# pacotes_windows target of CMakeLists.txt beside this file).
#   <build>/zentrivo-win/      zentrivo.exe, SDL.dll, rsrc/, README.txt, LICENSES.txt
#   <build>/zentrivo-win.zip   that folder
#   <build>/torvex2d2-win64/   the SDK: include/, lib/ (both library variants and what they link,
#                              pkg-config files and the CMake package, relative to where the
#                              folder lies), bin/SDL.dll, examples/ (.exe), README.md, LICENSES.txt
#   <build>/torvex2d2-win64.zip
# Inputs (-D): FONTE, BINARIO, DEPS (the dependencies' prefix), RSRC, VERSAO, EXEMPLOS, STRIP.
# SDL 1.2 is LGPL-2.1: it ships as SDL.dll beside the programs, which a user may replace.
cmake_minimum_required(VERSION 3.25)
set(aqui ${CMAKE_CURRENT_LIST_DIR})

function(copia_despido origem destino)
  file(COPY ${origem} DESTINATION ${destino})
  get_filename_component(nome ${origem} NAME)
  if(STRIP)
    execute_process(COMMAND ${STRIP} --strip-unneeded ${destino}/${nome} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endfunction()

# The licence texts of every part: the project's own, then each dependency's as shipped.
function(escreve_licencas arquivo)
  set(partes ${ARGN})
  file(READ ${aqui}/licencas.txt texto)
  string(REPLACE "@VERSAO@" "${VERSAO}" texto "${texto}")
  file(WRITE ${arquivo} "${texto}")
  foreach(par ${partes})
    string(REPLACE "=" ";" par ${par})
    list(GET par 0 titulo)
    list(GET par 1 origem)
    file(READ ${DEPS}/licencas/${origem} corpo)
    file(APPEND ${arquivo} "\n\n==== ${titulo} ====\n\n${corpo}")
  endforeach()
endfunction()

function(zipa pasta)
  get_filename_component(nome ${pasta} NAME)
  get_filename_component(mae ${pasta} DIRECTORY)
  file(REMOVE ${mae}/${nome}.zip)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${nome}.zip --format=zip ${nome}
                  WORKING_DIRECTORY ${mae} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(licencas_jogo "SDL 1.2 (GNU LGPL 2.1)=SDL.txt" "SDL_image 1.2=SDL_image.txt"
    "SDL_mixer 1.2=SDL_mixer.txt" "libpng=libpng.txt" "libjpeg-turbo=libjpeg-turbo.md"
    "libjpeg-turbo: the IJG licence=libjpeg-turbo-ijg.txt" "zlib=zlib.txt" "libogg=libogg.txt"
    "libvorbis=libvorbis.txt" "mingw-w64 runtime (winpthreads)=mingw-w64-runtime.txt")

# ---- The game ------------------------------------------------------------------------------
set(jogo ${BINARIO}/zentrivo-win)
file(REMOVE_RECURSE ${jogo})
file(MAKE_DIRECTORY ${jogo}/rsrc)
copia_despido(${BINARIO}/bin/zentrivo.exe ${jogo})
file(COPY ${DEPS}/bin/SDL.dll DESTINATION ${jogo})
file(GLOB rsrc ${RSRC}/*)
if(NOT rsrc)
  message(FATAL_ERROR "No generated assets in ${RSRC}")
endif()
file(COPY ${rsrc} DESTINATION ${jogo}/rsrc)
file(COPY ${aqui}/README.txt DESTINATION ${jogo})
escreve_licencas(${jogo}/LICENSES.txt ${licencas_jogo})
zipa(${jogo})

# ---- The SDK ---------------------------------------------------------------------------------
set(sdk ${BINARIO}/torvex2d2-win64)
file(REMOVE_RECURSE ${sdk})
file(MAKE_DIRECTORY ${sdk}/include ${sdk}/lib/pkgconfig ${sdk}/lib/cmake/Torvex2D2 ${sdk}/bin
                    ${sdk}/examples)
foreach(lib t2d2 ta2 math)
  file(GLOB publicos ${FONTE}/${lib}/*.h)
  list(FILTER publicos EXCLUDE REGEX "_internal\\.h$")
  file(COPY ${publicos} DESTINATION ${sdk}/include/${lib})
endforeach()
file(COPY ${DEPS}/include/ DESTINATION ${sdk}/include)
foreach(lib torvex2d2 torvexaudio2 torvex2d2_macos torvexaudio2_macos)
  file(COPY ${BINARIO}/t2d2/lib${lib}.a DESTINATION ${sdk}/lib)
endforeach()
file(COPY ${BINARIO}/math/libtorvexmath.a DESTINATION ${sdk}/lib)
foreach(lib SDL.dll SDLmain SDL_image SDL_mixer vorbisfile vorbis ogg png16 jpeg z pugixml zstd)
  file(COPY ${DEPS}/lib/lib${lib}.a DESTINATION ${sdk}/lib)
endforeach()
file(COPY ${DEPS}/bin/SDL.dll DESTINATION ${sdk}/bin)
foreach(pc torvex2d2 torvex2d2_macos)
  configure_file(${aqui}/sdk/${pc}.pc.in ${sdk}/lib/pkgconfig/${pc}.pc @ONLY)
endforeach()
configure_file(${aqui}/sdk/Torvex2D2Config.cmake.in ${sdk}/lib/cmake/Torvex2D2/Torvex2D2Config.cmake @ONLY)
foreach(e ${EXEMPLOS})
  copia_despido(${BINARIO}/exemplos/${e}.exe ${sdk}/examples)
  file(COPY ${FONTE}/examples/${e}.cpp DESTINATION ${sdk}/examples)
endforeach()
file(COPY ${DEPS}/bin/SDL.dll DESTINATION ${sdk}/examples)
if(EXISTS ${RSRC}/../examples/niveis/plataforma_tiles.png)
  file(COPY ${RSRC}/../examples/niveis/ DESTINATION ${sdk}/examples/niveis)
endif()
file(COPY ${FONTE}/examples/plataforma_marcas.h DESTINATION ${sdk}/examples)
file(COPY ${aqui}/sdk/README.md DESTINATION ${sdk})
escreve_licencas(${sdk}/LICENSES.txt ${licencas_jogo} "zstd=zstd.txt" "pugixml=pugixml.md")
zipa(${sdk})
