# Zentrivo's page, offline and installable: writes into the game's output folder the service
# worker (from sw.js.in, named after a digest of the build's files so that a new build replaces
# the old cache), the web app manifest and its icons (drawn by icones.mjs with node, which
# emscripten needs anyway). Run by the build after the game is linked:
#   cmake -DPASTA=<output folder> -DFONTE=<platform/web> -DNODE=<node> -P oferta.cmake
set(arquivos index.html index.js index.wasm index.data restante.data)
set(digestos "")
foreach(a ${arquivos})
  file(SHA256 ${PASTA}/${a} d)
  string(APPEND digestos ${d})
endforeach()
string(SHA256 versao "${digestos}")
string(SUBSTRING ${versao} 0 16 VERSAO)

execute_process(COMMAND ${NODE} ${FONTE}/icones.mjs ${PASTA} RESULT_VARIABLE r)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "the page's icons could not be drawn (${r})")
endif()
file(WRITE ${PASTA}/manifest.webmanifest [=[{
  "name": "Zentrivo",
  "short_name": "Zentrivo",
  "description": "A journey through the bloodstream",
  "start_url": "./",
  "scope": "./",
  "display": "fullscreen",
  "orientation": "landscape",
  "background_color": "#000000",
  "theme_color": "#5a0a0a",
  "icons": [
    { "src": "icone-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any" },
    { "src": "icone-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any" },
    { "src": "icone-512.png", "sizes": "512x512", "type": "image/png", "purpose": "maskable" }
  ]
}
]=])
set(ARQUIVOS "'./'")
foreach(a ${arquivos} manifest.webmanifest icone-192.png icone-512.png)
  string(APPEND ARQUIVOS ", '${a}'")
endforeach()
configure_file(${FONTE}/sw.js.in ${PASTA}/sw.js @ONLY)
