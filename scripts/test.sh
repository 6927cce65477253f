#!/usr/bin/env bash
# Sets up everything a fresh Debian 12 machine needs, then builds and runs every test twice: in the
# optimised build and in the AddressSanitizer + UndefinedBehaviorSanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
for preset in default asan; do
  scripts/build.sh "$preset"
  ctest --preset "$preset"
done
