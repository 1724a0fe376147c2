#!/usr/bin/env bash
# Builds and runs the whole test suite twice: a Release build, then under ASan + UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
jobs=$(nproc)

for flavour in release asan; do
  echo "== $flavour build =="
  scripts/build.sh "$flavour"
  echo "== $flavour tests =="
  ctest --test-dir "build/$flavour" --output-on-failure -j "$jobs"
done
