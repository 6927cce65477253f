#!/usr/bin/env bash
# Sets up everything a fresh Debian 12 machine needs, builds the optimised game and runs it.
# Arguments go to the game (for example --headless --frames 600, or --script FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
exec build/default/app/powdermud "$@"
