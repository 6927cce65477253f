#!/usr/bin/env bash
# Screenshots of the 2D-camera flow's screens at phone sizes, to look at as a player would:
#   scripts/flow2d-shots.sh OUTDIR [GAME]   (GAME: the built game, build/default/app/powdermud by default)
# The menu, bike and level selection, the loading screen, a level's story, the count-down, the race
# with its map, the pause screen, a level completed, the rate prompt on the third completion, the
# level selection after it, and a lost race's game-over screen; each at 1280x720 and 2340x1080, as
# OUTDIR/WIDTHxHEIGHT-NN-name.png. The autopilot rides, on the scripted runs' seed.
set -euo pipefail
out=$(realpath -m "${1:?usage: $0 OUTDIR [GAME]}")
game=$(realpath "${2:-$(dirname "$0")/../build/default/app/powdermud}")
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Boot to the level selection; S is the shot's path prefix.
to_levels() {
  cat <<EOF
wait-scene menu 20
tap Close ad
screenshot S-01-menu.png
set-pref Coins 100
tap BtnPlay
wait-scene bikeselection 5
frames 1
screenshot S-02-bike-selection.png
tap BtnStart
wait-scene levelselection 10
wait-real 2.5
tap Close ad
screenshot S-03-level-selection.png
tap OnButtonClick 1
tap PlayButton
frames 1
screenshot S-04-loading.png
wait-scene playscreen 30
wait-active ShowTaskScreen 5
EOF
}

# Level 1 won three times over (its REPLAY button): the third completion asks for a rating.
{
  to_levels
  cat <<'EOF'
screenshot S-05-story.png
tap ShowTaskScreen
wait 1.5
screenshot S-06-count-down.png
wait 15
screenshot S-07-racing.png
wait-active level_complete_screen 400
wait-real 0.6
screenshot S-08-level-complete.png
tap replay_game
frames 2
wait-active ShowTaskScreen 5
tap ShowTaskScreen
wait-active level_complete_screen 400
wait-real 0.6
tap replay_game
frames 2
wait-active ShowTaskScreen 5
tap ShowTaskScreen
wait-active RateUsScreen 400
wait-real 0.6
screenshot S-09-rate-prompt.png
tap NoThanks
frames 2
screenshot S-10-after-no-thanks.png
tap next_level
wait-scene levelselection 5
wait-real 2.5
screenshot S-11-level-selection-next.png
EOF
} >"$work/wins.pms"

# A race lost, ridden well below the autopilot's best, paused on the way.
{
  to_levels
  cat <<'EOF'
tap ShowTaskScreen
wait 8
tap pause_button
wait-real 1
screenshot S-12-pause.png
tap resume_game
wait 0.5
wait-active game_over_screen_1 600
wait-real 0.6
screenshot S-13-game-over.png
EOF
} >"$work/loss.pms"

for size in 1280x720 2340x1080; do
  width=${size%x*}
  height=${size#*x}
  for run in wins loss; do
    data="$work/data-$run-$size"
    sed "s|screenshot S-|screenshot $out/$size-|" "$work/$run.pms" >"$work/$run-$size.pms"
    # The screens before the race are the same in both runs: the wins run takes them.
    [ "$run" = loss ] && sed -i '/-0[1-4]-/d' "$work/$run-$size.pms"
    skill=1
    [ "$run" = loss ] && skill=0.3
    echo "$size: $run"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --script "$work/$run-$size.pms" \
      --data-dir "$data" --set game.flow=2d --set consent.region=other --set race.autopilot=true \
      --set race.autopilot_skill=$skill --set window.width="$width" --set window.height="$height" >"$data.log" 2>&1 ||
      { echo "the $run run at $size failed:"; grep -E "pms:[0-9]+:" "$data.log"; exit 1; }
  done
done
ls "$out"
