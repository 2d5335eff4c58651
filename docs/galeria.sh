#!/usr/bin/env bash
# The examples' gallery for the API reference: runs every example program under its own Xvfb
# for a few frames with the read-back shim (captura.c) preloaded, turns the frame it read back
# into a small PNG, and writes the examples page: each example's description, picture and
# source. An example that cannot run (its data missing, no Xvfb) gets a line saying so instead
# of a picture, so the reference still builds.
# Usage: galeria.sh <build dir> <docs output dir> <source dir> <read-back shim>
set -euo pipefail
build=$(realpath "$1") saida=$(realpath "$2") fonte=$(realpath "$3") shim=$(realpath "$4")
fotos=$saida/gallery
mkdir -p "$fotos"
rm -f "$fotos"/*.png
pagina=$saida/examples.md
converte=/usr/bin/convert
command -v "$converte" > /dev/null || converte=convert

# Every examples/*.cpp is one program. Its arguments, the frame to read back and how long it may
# run (s); an example not listed here gets a number of frames, which the examples take first.
parametros() {
  case $1 in
    primitivas_joystick) echo "40|30|60" ;;
    ator_plataforma) echo "$build/examples/niveis 90|80|60" ;;
    *) echo "60|40|30" ;;
  esac
}

{
  echo "# Examples {#examples}"
  echo
  echo "Every example is a complete program of the project's \`examples/\` folder, built with the"
  echo "library. The pictures are taken by the documentation build itself: each program runs"
  echo "under Xvfb for a few frames and the frame it shows is read back, so they always show"
  echo "what the current library draws."
  echo
} > "$pagina"

for arquivo in "$fonte"/examples/*.cpp; do
  nome=$(basename "$arquivo" .cpp)
  IFS='|' read -r argumentos quadro limite <<< "$(parametros "$nome")"
  programa=$build/examples/$nome
  [ -x "$programa" ] || programa=$build/$nome
  echo "## $nome {#example_$nome}" >> "$pagina"
  echo >> "$pagina"
  # The source's opening comment describes the example.
  sed -n '/^\/\//!q; s|^// \{0,1\}||p' "$fonte/examples/$nome.cpp" >> "$pagina"
  echo >> "$pagina"
  motivo=""
  if [ ! -x "$programa" ]; then
    motivo="the program was not built"
  elif ! command -v xvfb-run > /dev/null; then
    motivo="xvfb-run is not installed"
  else
    ppm=$fotos/$nome.ppm
    rm -f "$ppm"
    # shellcheck disable=SC2086
    (cd "$build" && env -u DISPLAY SDL_AUDIODRIVER=dummy LD_PRELOAD="$shim" \
       CAPTURA_QUADRO="$quadro" CAPTURA_ARQUIVO="$ppm" \
       timeout "$limite" xvfb-run -a -s "-screen 0 1024x768x24" "$programa" $argumentos \
       > "$fotos/$nome.log" 2>&1) || true
    if [ -s "$ppm" ] && "$converte" "$ppm" -resize 50% -strip "$fotos/$nome.png"; then
      rm -f "$ppm"
    else
      motivo="it did not run here (its data or a display was missing; see $nome.log)"
    fi
  fi
  if [ -z "$motivo" ]; then
    echo "\\image html $nome.png \"$nome, frame $quadro (half size)\"" >> "$pagina"
  else
    echo "*No picture in this build: $motivo.*" >> "$pagina"
    echo "galeria: $nome: no picture: $motivo" >&2
  fi
  echo >> "$pagina"
  echo "\\include $nome.cpp" >> "$pagina"
  echo >> "$pagina"
done
