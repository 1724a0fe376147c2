#!/usr/bin/env bash
# The main job: builds the Release flavour, then parses the sample catalogue page and prints its records.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh release yarrowleaf-cli >/dev/null
build/release/tools/cli/yarrowleaf-cli parse tests/fixtures/listing-page.html
