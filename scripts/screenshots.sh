#!/usr/bin/env bash
# Makes the README's pictures from the real game: starts build/zentrivo on a private Xvfb, picks
# English at the language menu and takes the main menu, then starts an attempt and takes it a
# moment in. The pictures are scaled down and reduced to few colours so they stay small:
# docs/images/menu.png and docs/images/attempt.png. Run it again whenever the game's look
# changes. Needs Xvfb, xdotool and ImageMagick (scripts/install-deps.sh installs them).
# Usage: scripts/screenshots.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
saida=docs/images
largura=400
im() { if [ -x "/usr/bin/$1" ]; then "/usr/bin/$1" "${@:2}"; else "$@"; fi; }

if [ ! -x "$build/zentrivo" ] || [ ! -d "$build/rsrc" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$build" -j"$(nproc)" --target zentrivo assets
fi
build=$(realpath "$build")
mkdir -p "$saida"
tmp=$(mktemp -d)
jogo=""
xvfb=""
limpa() {
  [ -n "$jogo" ] && kill -9 "$jogo" 2> /dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2> /dev/null || true
  rm -rf "$tmp"
}
trap limpa EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$tmp/display" 2> /dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$tmp/display")"
export SDL_AUDIODRIVER=dummy

# Waits until the screen shows the picture (a 1024 x 768 asset), at most a minute.
espera_tela() {
  for _ in $(seq 120); do
    im import -window root "$tmp/tela.png" 2> /dev/null || true
    # compare exits 1 when the pictures differ at all: only its figure counts.
    erro=$({ im compare -metric RMSE "$tmp/tela.png" "$1" null: 2>&1 || true; } |
           sed -n 's/.*(\(.*\)).*/\1/p')
    if [ -n "$erro" ] && awk -v e="$erro" 'BEGIN { exit !(e < 0.06) }'; then
      return 0
    fi
    sleep 0.5
  done
  echo "screenshots: the screen never showed $(basename "$1")" >&2
  return 1
}
# Waits until the attempt shows: the screen neither dark (a fade) nor the slide before it.
espera_partida() {
  for _ in $(seq 120); do
    im import -window root "$tmp/tela.png" 2> /dev/null || true
    media=$(im convert "$tmp/tela.png" -format "%[fx:mean]" info: 2> /dev/null || echo 0)
    erro=$({ im compare -metric RMSE "$tmp/tela.png" "$1" null: 2>&1 || true; } |
           sed -n 's/.*(\(.*\)).*/\1/p')
    if awk -v m="$media" -v e="${erro:-0}" 'BEGIN { exit !(m > 0.12 && e > 0.2) }'; then
      return 0
    fi
    sleep 0.5
  done
  echo "screenshots: the attempt never showed" >&2
  return 1
}
# Holds a key for a few frames, as a player would.
tecla() { xdotool keydown "$1" sleep 0.3 keyup "$1"; }
# Takes the screen, scaled down, into docs/images/<name>.png.
foto() {
  im import -window root "$tmp/$1.png"
  im convert "$tmp/$1.png" -resize "${largura}x" -colors 128 -strip "PNG8:$saida/$1.png"
  echo "screenshots: $saida/$1.png ($(stat -c %s "$saida/$1.png") bytes)"
}

(cd "$build" && exec ./zentrivo > "$tmp/log" 2>&1) &
jogo=$!
espera_tela "$build/rsrc/menu_idiomas.jpg"
tecla e
espera_tela "$build/rsrc/menue.jpg"
sleep 0.5
foto menu
tecla p
espera_tela "$build/rsrc/abertura4e.jpg"
# The slide takes Space only once it has faded in.
sleep 1.5
tecla space
# The slide fades out and the attempt starts; a moment in, the robot is in the vessel.
espera_partida "$build/rsrc/abertura4e.jpg"
sleep 1
foto attempt
tecla Escape
espera_tela "$build/rsrc/menue.jpg"
sleep 0.5
tecla x
for _ in $(seq 100); do kill -0 "$jogo" 2> /dev/null || break; sleep 0.1; done
if kill -0 "$jogo" 2> /dev/null; then
  echo "screenshots: the game did not quit from its menu" >&2
  kill -9 "$jogo"
fi
wait "$jogo" || true
jogo=""
