#!/usr/bin/env bash
# The main job: builds the Release flavour, starts the bundled site (yarrowleaf-site) in the
# background and opens the window. The site stops when this script ends.
#
# Where there is no display, the same job runs headless: a search of 2 catalogue pages, a picture of
# the window after the search, and one book downloaded in each form. Either way the program's
# working folder is build/run (its Txt, Chm and Epub folders receive the books).
#
# The headless job shows what is new since the last search: it first searches the whole catalogue
# of the site's day 0 with yarrowleaf-cli, then runs the window against the site a day later, so that
# the picture shows the new books in bold and the grown ones with their hint marks. Its memory of
# searches is kept in build/run/data, not in the user's data folder.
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
scripts/build.sh release yarrowleaf yarrowleaf-headless yarrowleaf-site yarrowleaf-cli >/dev/null
bin=$root/build/release

workdir=$root/build/run
mkdir -p "$workdir"
site_out=$workdir/site.out
site_log=$workdir/site.log

site_pid=
stop_site() {
  if [ -n "$site_pid" ]; then
    kill "$site_pid" 2>/dev/null || true
    wait "$site_pid" 2>/dev/null || true
    site_pid=
  fi
}
trap stop_site EXIT

# The window talks to the site's default ports, 8361 (catalogue) and 8362 (download host); the
# headless job takes the ports the site reports, so that it runs beside another site.
start_site() {
  : >"$site_out"
  "$bin/tools/site/yarrowleaf-site" "$@" >"$site_out" 2>"$site_log" &
  site_pid=$!
  for _ in $(seq 1 100); do
    if [ -s "$site_out" ]; then break; fi
    if ! kill -0 "$site_pid" 2>/dev/null; then
      echo "yarrowleaf-site did not start (are its ports taken?):" >&2
      cat "$site_log" >&2
      exit 1
    fi
    sleep 0.1
  done
  if [ ! -s "$site_out" ]; then
    echo "yarrowleaf-site did not report its ports in time" >&2
    exit 1
  fi
  read -r _ catalogue_host _ download_host <"$site_out"
  echo "== site: $(head -n 1 "$site_out") ($*) =="
}

cd "$workdir"
if [ "$headless" = 1 ]; then
  export XDG_DATA_HOME=$workdir/data
  rm -rf "$XDG_DATA_HOME"
  start_site --catalogue-port 0 --download-port 0 --day 0
  echo "== day 0: the whole catalogue searched once, to be remembered =="
  "$bin/tools/cli/yarrowleaf-cli" search --host "$catalogue_host" 10 >/dev/null 2>&1
  stop_site
  # The same address a day later: what the program remembers is kept per catalogue address.
  start_site --catalogue-port "${catalogue_host##*:}" --download-port "${download_host##*:}" --day 1
  echo "== no display: the main job headless, working folder $workdir =="
  QT_QPA_PLATFORM=offscreen "$bin/app/window/yarrowleaf-headless" "$workdir/window.png" \
    "$catalogue_host" "$download_host"
else
  start_site
  echo "== opening the window (working folder $workdir) =="
  "$bin/app/window/yarrowleaf"
fi
