# Sourced by the scripts that build a flavour's dependencies from Debian's source packages
# (platform/windows/dependencias.sh, platform/web/dependencias.sh). Expects: fontes (the
# fetched packages), obra (the build folder), P (the prefix being filled); for the CMake parts,
# CM (the flavour's cmake options), CONFIGURA (what wraps cmake's configure, if anything) and JOBS.

# Unpacks a source package (with Debian's patches) and enters it.
desempacota() {
  local pacote=$1
  rm -rf "$obra/src/$pacote"
  dpkg-source --no-check -x "$(ls "$fontes/${pacote}_"*.dsc | sort | tail -n1)" "$obra/src/$pacote" >/dev/null
  cd "$obra/src/$pacote"
}
# Keeps a licence text of the part being built, for whatever ships from the prefix.
licenca() {
  mkdir -p "$P/licencas"
  cp "$1" "$P/licencas/$2"
}
# Runs a part unless it finished before; its output goes to a log, shown when it fails.
parte() {
  local nome=$1; shift
  [ -f "$obra/.feito-$nome" ] && return 0
  local t=$(date +%s)
  echo "dependencies: building $nome" >&2
  if ! ( "$@" ) > "$obra/$nome.log" 2>&1; then
    tail -n 40 "$obra/$nome.log" >&2
    echo "dependencies: $nome failed (log: $obra/$nome.log)" >&2
    exit 1
  fi
  echo "dependencies: $nome took $(( $(date +%s) - t )) s" >&2
  touch "$obra/.feito-$nome"
}
# The sha256 of every file of the newest fetched version of each named source package.
somas_fontes() {
  (cd "$fontes" && for p in "$@"; do
     sed -n '/^Checksums-Sha256:/,/^[^ ]/p' "$(ls ${p}_*.dsc | sort | tail -n1)" | awk 'NF==3{print $1}'
   done)
}
# Ends the script, printing the prefix, when a finished build of it is cached; otherwise sets up
# its build folder (obra, with P inside it), renamed to the prefix only once everything is in:
# an interrupted build never passes for a finished one, and a later run resumes after the last
# finished part.
prepara_obra() {
  prefixo=$1
  if [ -f "$prefixo/.pronto" ]; then
    echo "$2: cached in $prefixo" >&2
    echo "$prefixo"
    exit 0
  fi
  obra=$prefixo.obra
  P=$obra/prefixo
  mkdir -p "$obra/src" "$P"
  inicio=$(date +%s)
}
# The Tiled reader's libzstd and pugixml, static, as both flavours build them.
faz_zstd() {
  desempacota libzstd
  "${CONFIGURA[@]}" cmake -S build/cmake -B b "${CM[@]}" -DZSTD_BUILD_SHARED=OFF -DZSTD_BUILD_STATIC=ON \
    -DZSTD_BUILD_PROGRAMS=OFF -DZSTD_BUILD_TESTS=OFF -DZSTD_MULTITHREAD_SUPPORT=OFF
  cmake --build b -j"$JOBS"
  cmake --install b
  licenca LICENSE zstd.txt
}
faz_pugixml() {
  desempacota pugixml
  "${CONFIGURA[@]}" cmake -S . -B b "${CM[@]}" -DPUGIXML_BUILD_TESTS=OFF
  cmake --build b -j"$JOBS"
  cmake --install b
  licenca LICENSE.md pugixml.md
}
