#!/usr/bin/env bash
# The game at its main menu beside X-Moto at its own menu, each under its own virtual display (Xvfb,
# Mesa's software GL), for the same number of seconds: CPU seconds over the measured stretch, peak
# resident memory over the whole run (and, at the end, how much of it is mapped files, mostly the
# software GL driver that both load, and how much is each one's own), and the game's two ratios to
# X-Moto. Run by hand:
#   bench/menu_vs_xmoto.sh [--seconds N] [--warmup N] [--game PATH]
# X-Moto (Debian package xmoto) is only a peer to measure against: without it the game is measured
# alone and the ratios are skipped. Both run with SDL's dummy audio driver, so each mixes its music
# as it would on a device and neither needs a sound card.
set -euo pipefail

seconds=15
warmup=8
game="$(cd "$(dirname "$0")/.." && pwd)/build/default/app/powdermud"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    *) echo "usage: $0 [--seconds N] [--warmup N] [--game PATH]" >&2; exit 2 ;;
  esac
done
command -v Xvfb >/dev/null || { echo "Xvfb is missing: apt-get install -y xvfb" >&2; exit 2; }
[[ -x "$game" ]] || { echo "no game at $game: build it (cmake --build build/default) or pass --game" >&2; exit 2; }
xmoto="$(command -v xmoto || true)"
[[ -z "$xmoto" && -x /usr/games/xmoto ]] && xmoto=/usr/games/xmoto

work="$(mktemp -d /tmp/pm-menu-bench-XXXXXX)"
trap 'wait; rm -rf "$work"' EXIT

# CPU seconds (user + system, every thread) of a process so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.3f", ($12 + $13) / hz }' "/proc/$1/stat"
}
# Peak, file-backed and anonymous resident memory in MB.
memory_mb() {
  awk '/^(VmHWM|RssFile|RssAnon):/ { v[$1] = $2 / 1024 }
       END { printf "%.1f %.1f %.1f", v["VmHWM:"], v["RssFile:"], v["RssAnon:"] }' "/proc/$1/status"
}

# Runs a command on its own display for warmup + seconds; prints "CPU_SECONDS PEAK_MB FILE_MB ANON_MB".
# Run in the background: it ends the command and its display itself, however it stops.
measure() {
  local name="$1"; shift
  local fifo="$work/display.$name" display pid="" xvfb=""
  trap 'kill $pid $xvfb 2>/dev/null; wait' EXIT
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$fifo" >"$work/xvfb.$name.log" 2>&1 &
  xvfb=$!
  read -r display <"$fifo"
  DISPLAY=":$display" SDL_AUDIODRIVER=dummy HOME="$work/home.$name" "$@" >"$work/$name.log" 2>&1 &
  pid=$!
  sleep "$warmup"
  kill -0 "$pid" 2>/dev/null || { echo "$name stopped early; its log:" >&2; tail -20 "$work/$name.log" >&2; return 1; }
  local before; before="$(cpu_seconds "$pid")"
  sleep "$seconds"
  local after; after="$(cpu_seconds "$pid")"
  local memory; memory="$(memory_mb "$pid")"
  awk -v a="$after" -v b="$before" -v m="$memory" 'BEGIN { printf "%.3f %s\n", a - b, m }'
}

mkdir -p "$work/home.game" "$work/home.xmoto"
echo "Each at its menu for ${seconds} s after ${warmup} s of start-up, on its own Xvfb display (1280x720)."
# No consent form and no app-open ad at boot: the game goes straight to its main menu.
measure game "$game" --data-dir "$work/game-data" --set log.stderr=false --set consent.region=other \
  --set ads.sim.app_open.fill_rate=0 >"$work/game.result" &
if [[ -n "$xmoto" ]]; then
  measure xmoto "$xmoto" --nowww --windowed --resolution 1280x720 >"$work/xmoto.result" &
fi
wait
report() {
  awk -v name="$1" -v cpu="$2" -v s="$seconds" -v peak="$3" -v file="$4" -v anon="$5" 'BEGIN {
    printf "%-11s %7.2f CPU s (%4.1f%% of a core) %7.1f MB peak (at the end: %.1f MB mapped files, %.1f MB own)\n",
      name, cpu, 100 * cpu / s, peak, file, anon }'
}
read -r game_cpu game_mb game_file game_anon <"$work/game.result"
report "Powder&Mud" "$game_cpu" "$game_mb" "$game_file" "$game_anon"
if [[ -z "$xmoto" ]]; then
  echo "X-Moto is not installed (apt-get install -y xmoto): the peer and the ratios are skipped."
  exit 0
fi
read -r xmoto_cpu xmoto_mb xmoto_file xmoto_anon <"$work/xmoto.result"
report "X-Moto" "$xmoto_cpu" "$xmoto_mb" "$xmoto_file" "$xmoto_anon"
awk -v gc="$game_cpu" -v xc="$xmoto_cpu" -v gm="$game_mb" -v xm="$xmoto_mb" -v ga="$game_anon" -v xa="$xmoto_anon" 'BEGIN {
  printf "CPU ratio         %.3f (goal: at most 0.25)\n", (xc > 0 ? gc / xc : 0)
  printf "memory ratio      %.2f (goal: at most 0.50)\n", gm / xm
  printf "own memory ratio  %.2f (without mapped files)\n", ga / xa }'
