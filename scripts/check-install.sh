#!/usr/bin/env bash
# Checks an installed Yarrowleaf tree: the programs, the socket library, the desktop entry, the
# AppStream file and the icons are where the desktop expects them, and the installed programs work
# from there: the installed site serves, and the installed command-line tool fetches from it with
# the socket library of the installed tree (not the one of a build tree).
#   scripts/check-install.sh PREFIX      e.g. build/install/usr or a package's scratch root + /usr
# Prints one line per problem; the exit status is the number of problems (0: all good).
set -uo pipefail
prefix=${1:?usage: scripts/check-install.sh PREFIX}
prefix=$(cd "$prefix" && pwd) || exit 1
app_id=org.yarrowleaf.Yarrowleaf
problems=0
fail() { echo "check-install: $*" >&2; problems=$((problems + 1)); }

for program in yarrowleaf yarrowleaf-cli yarrowleaf-site; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
done
for file in lib/yarrowleaf/libyl_ws2_32.so share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/yarrowleaf.svg; do
  [ -s "$prefix/$file" ] || fail "$file missing"
done
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/yarrowleaf.png
  if [ ! -s "$png" ]; then
    fail "the ${size}x${size} icon is missing"
    continue
  fi
  # The PNG header: signature, then the IHDR chunk with width and height as 32-bit big-endian.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
done
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) || fail "desktop entry: $out"
  if grep -qiE 'error|warning' <<<"$out"; then fail "desktop entry: $out"; fi
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "AppStream file: $out"
fi

# The installed programs at work, on loopback ports the system picks; every wait is bounded.
scratch=$(mktemp -d)
site_pid=
cleanup() {
  if [ -n "$site_pid" ]; then kill "$site_pid" 2>/dev/null; wait "$site_pid" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
if [ -x "$prefix/bin/yarrowleaf-site" ] && [ -x "$prefix/bin/yarrowleaf-cli" ]; then
  timeout 60 "$prefix/bin/yarrowleaf-site" --catalogue-port 0 --download-port 0 --books 60 \
    >"$scratch/site.out" 2>/dev/null &
  site_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$scratch/site.out" ] && break
    sleep 0.1
  done
  catalogue=$(awk '{ print $2 }' "$scratch/site.out")
  if [ -z "$catalogue" ]; then
    fail "the installed yarrowleaf-site did not start"
  else
    (cd "$scratch" && LD_DEBUG=files XDG_DATA_HOME=$scratch/data timeout 30 \
      "$prefix/bin/yarrowleaf-cli" search --host "$catalogue" 1 >"$scratch/cli.out" 2>"$scratch/cli.err") ||
      fail "the installed yarrowleaf-cli could not search: $(grep -v '^ *[0-9]*:' "$scratch/cli.err" | head -3)"
    # The loader names every path it tries; the one it maps is followed by "generating link map".
    grep -qE "file=$prefix/(bin/\.\./)?lib/yarrowleaf/libyl_ws2_32\.so .*generating link map" "$scratch/cli.err" ||
      fail "the installed yarrowleaf-cli did not load the socket library of the installed tree"
    [ "$(grep -c $'\t' "$scratch/cli.out")" -eq 50 ] || fail "the installed search did not list one page of books"
  fi
fi
# The window starts (on Qt's offscreen platform) and runs until it is stopped.
if [ -x "$prefix/bin/yarrowleaf" ]; then
  (cd "$scratch" && QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=$scratch/data timeout 3 "$prefix/bin/yarrowleaf" \
    >/dev/null 2>"$scratch/window.err")
  status=$?
  [ "$status" -eq 124 ] || fail "the installed yarrowleaf ended at once ($status): $(head -3 "$scratch/window.err")"
fi
exit "$problems"
