#!/usr/bin/env bash
# Configures (once) and builds one preset: default, debug or asan. Incremental.
set -euo pipefail
preset=${1:-default}
cd "$(dirname "$0")/.."
if [ ! -f "build/$preset/build.ninja" ]; then
  cmake --preset "$preset" >/dev/null
fi
cmake --build --preset "$preset"
