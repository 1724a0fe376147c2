#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root (never into the system: dpkg -x writes
# only below the folder it is given) and checks that the files land and work there
# (scripts/check-install.sh). Shows the package's fields on the way.
#   scripts/check-deb.sh              builds the Release flavour first, packages build/release
#   scripts/check-deb.sh BUILD_DIR    packages a build folder as it is (the tests do this)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ge 1 ]; then
  build=$(cd "$1" && pwd)
else
  echo "== building (Release) =="
  scripts/build.sh release >/dev/null
  build=$(pwd)/build/release
fi
out=$build/deb
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/yarrowleaf_*.deb)
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

# What the programs link is found by dpkg-shlibdeps; what they need without linking is named by us.
depends=$(dpkg-deb --field "$deb" Depends)
for needed in libqt6widgets6 libqt6core6 libzip4 libstdc++6 qt6-qpa-plugins xdg-utils; do
  if ! grep -q "$needed" <<<"$depends"; then
    echo "check-deb: Depends lacks $needed" >&2
    exit 1
  fi
done

root=$out/root
dpkg -x "$deb" "$root"
echo "== unpacked into $root =="
scripts/check-install.sh "$root/usr"
echo "check-deb: the package unpacks and works from a scratch root"
