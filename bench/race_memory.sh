#!/usr/bin/env bash
# Peak memory of a race, each run in a process of its own (peak resident memory only grows):
#  - the game as it is played headless, from boot through the menus into a dirt race of level 1 that
#    the autopilot rides for 60 s, under /usr/bin/time -v;
#  - the race benchmark's headless and drawn races (bench/race_frame.cpp), straight into the race
#    scene, with what the heap holds in use at the end of the race.
# Run by hand after a build:
#   bench/race_memory.sh [--build DIR]     (default build/default)
set -euo pipefail

build="$(cd "$(dirname "$0")/.." && pwd)/build/default"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    *) echo "usage: $0 [--build DIR]" >&2; exit 2 ;;
  esac
done
game="$build/app/powdermud"
bench="$build/bench/pm_race_bench"
for f in "$game" "$bench"; do
  [[ -x "$f" ]] || { echo "no $f: build it (cmake --build $build)" >&2; exit 2; }
done
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is missing: apt-get install -y time" >&2; exit 2; }

work="$(mktemp -d /tmp/pm-race-memory-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# From boot to the race and 60 s of it; no ads, so that no ad's creative is counted.
cat >"$work/race.pms" <<'SCRIPT'
wait-scene 0_MainMenu 20
wait 3.1
tap BtnPlay
wait-scene 1_ModeSelection 10
tap BtnMode 1
wait-scene 2_LevelSelection 15
wait-active "BtnLevel 1" 20
tap BtnLevel 1
wait-scene GameplayDirt 20
wait-active "Driving controls" 30
wait 60
quit
SCRIPT

# The peak resident memory in MB of a command run under /usr/bin/time -v.
peak_mb() {
  local log="$1"; shift
  /usr/bin/time -v "$@" >"$log.out" 2>"$log.err" || { echo "failed: $*" >&2; tail -5 "$log.err" >&2; exit 1; }
  awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }' "$log.err"
}

game_mb="$(peak_mb "$work/game" "$game" --headless --data-dir "$work/data" --script "$work/race.pms" \
  --set race.autopilot=true --set log.stderr=false --set consent.region=other --set ads.sim.app_open.fill_rate=0 \
  --set ads.sim.interstitial.fill_rate=0 --set ads.sim.secondary_supported=false --set render.headless=none)"
printf "%-44s %7.1f MB peak (goal: at most 50)\n" "game headless, boot to 60 s of dirt level 1" "$game_mb"

# The counter NAME=VALUE of the benchmark's only line.
counter() { grep -o "$2=[0-9.k]*" "$1" | head -1 | cut -d= -f2; }
for race in headless_dirt_1 headless_dirt_12 headless_snow_12 drawn_dirt_1; do
  mb="$(peak_mb "$work/$race" "$bench" --benchmark_filter="BM_RaceFrames/$race/")"
  printf "%-44s %7.1f MB peak, heap in use %s MB\n" "race $race (60 s)" "$mb" "$(counter "$work/$race.out" heap_MB)"
done
