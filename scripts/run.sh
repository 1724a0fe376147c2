#!/usr/bin/env bash
# The main job: builds the Release flavour, starts the bundled site (yarrowleaf-site) in the
# background and opens the window. The site stops when this script ends.
#
# Where there is no display, the same job runs headless: a search of 2 catalogue pages, a picture of
# the window after the search, and one book downloaded in each form. Either way the program's
# working folder is build/run (its Txt, Chm and Epub folders receive the books).
#   scripts/run.sh            window if there is a display, headless otherwise
#   scripts/run.sh --headless headless even with a display
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

headless=0
if [ "${1:-}" = "--headless" ] || { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }; then
  headless=1
fi

echo "== building (Release) =="
scripts/build.sh release yarrowleaf yarrowleaf-headless yarrowleaf-site >/dev/null
bin=$root/build/release

workdir=$root/build/run
mkdir -p "$workdir"
site_out=$workdir/site.out
site_log=$workdir/site.log

# The program talks to the site's default ports, 8361 (catalogue) and 8362 (download host).
"$bin/tools/site/yarrowleaf-site" >"$site_out" 2>"$site_log" &
site_pid=$!
trap 'kill "$site_pid" 2>/dev/null || true; wait "$site_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  if [ -s "$site_out" ]; then break; fi
  if ! kill -0 "$site_pid" 2>/dev/null; then
    echo "yarrowleaf-site did not start (are ports 8361/8362 taken?):" >&2
    cat "$site_log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ ! -s "$site_out" ]; then
  echo "yarrowleaf-site did not report its ports in time" >&2
  exit 1
fi
echo "== site: $(head -n 1 "$site_out") =="

cd "$workdir"
if [ "$headless" = 1 ]; then
  echo "== no display: the main job headless, working folder $workdir =="
  QT_QPA_PLATFORM=offscreen "$bin/app/window/yarrowleaf-headless" "$workdir/window.png"
else
  echo "== opening the window (working folder $workdir) =="
  "$bin/app/window/yarrowleaf"
fi
