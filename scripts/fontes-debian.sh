#!/usr/bin/env bash
# Fetches Debian source packages (with Debian's patches) into a folder, those not there already,
# through a private apt configuration: the machine's own archive as deb-src (the main archive's
# stanzas of its debian.sources); the machine's apt configuration is never touched.
#   bash scripts/fontes-debian.sh <folder> <source package>...
# Needs apt-get and dpkg-dev (dpkg-source, to unpack them later).
set -euo pipefail

fontes=$1; shift
mkdir -p "$fontes"
falta=()
for p in "$@"; do
  ls "$fontes/${p}_"*.dsc >/dev/null 2>&1 || falta+=("$p")
done
[ ${#falta[@]} -eq 0 ] && exit 0

apt_dir=${XDG_CACHE_HOME:-$HOME/.cache}/zentrivo/apt-src
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
origem=/etc/apt/sources.list.d/debian.sources
if [ ! -f "$origem" ]; then
  echo "no $origem to take the archive's address from" >&2
  exit 1
fi
# The security archive serves no sources here: only the main archive's stanzas are kept.
awk -v RS= -v ORS='\n\n' '!/security/' "$origem" | sed 's/^Types:.*/Types: deb-src/' \
  > "$apt_dir/fontes.sources"
O=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir"
   -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
apt-get "${O[@]}" -qq update
(cd "$fontes" && apt-get "${O[@]}" -qq source --download-only "${falta[@]}")
