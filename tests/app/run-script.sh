#!/usr/bin/env bash
# Plays one script through the game as CTest does: a fresh data folder, the settings and earlier
# runs its header asks for, then the exit code and output lines it expects. Header lines:
#   # exit: N            the exit code expected (default 0)
#   # set: KEY=VALUE     a setting for every run (repeatable)
#   # before: FILE       a script run first in the same data folder, which must pass (repeatable)
#   # output: TEXT       a line the run must print (repeatable)
#   # event: TEXT        a line the run's analytics log (analytics.jsonl) must hold (repeatable)
#   # then: ARGS         the game run again with ARGS in the data folder after the script, which must
#                        pass; its output joins the script's for the output lines (repeatable)
#   # sanitized: skip    not run in a sanitizer build (PM_SANITIZED=1): exit 77, a skip
set -u
exe=$(realpath "$1")
script=$(realpath "$2")
mkdir -p "${PM_TEST_TMP:-/tmp}"
dir=$(mktemp -d "${PM_TEST_TMP:-/tmp}/script-XXXXXX")
trap 'rm -rf "$dir"' EXIT

expect_exit=0
sets=()
outputs=()
events=()
before=()
thens=()
while IFS= read -r line; do
  case "$line" in
    "# exit: "*) expect_exit=${line#"# exit: "} ;;
    "# set: "*) sets+=(--set "${line#"# set: "}") ;;
    "# output: "*) outputs+=("${line#"# output: "}") ;;
    "# before: "*) before+=("${line#"# before: "}") ;;
    "# event: "*) events+=("${line#"# event: "}") ;;
    "# then: "*) thens+=("${line#"# then: "}") ;;
    "# sanitized: skip")
      if [ "${PM_SANITIZED:-0}" = 1 ]; then
        echo "skipped in a sanitizer build"
        exit 77
      fi ;;
    "#"* | "") ;;
    *) break ;;
  esac
done <"$script"

for earlier in "${before[@]}"; do
  if ! out=$("$exe" --headless --script "$(dirname "$script")/$earlier" --data-dir "$dir" "${sets[@]}" 2>&1); then
    printf 'the earlier run %s failed:\n%s\n' "$earlier" "$out"
    exit 1
  fi
done

out=$(cd "$dir" && "$exe" --headless --script "$script" --data-dir "$dir" "${sets[@]}" 2>&1)
code=$?
for then in "${thens[@]}"; do
  # Unquoted: the arguments split and their patterns (replays/*.pmreplay) expand in the data folder.
  # shellcheck disable=SC2086
  if ! then_out=$(cd "$dir" && "$exe" $then 2>&1); then
    printf 'the run after it, %s, failed:\n%s\n' "$then" "$then_out"
    code=1
  fi
  out+=$'\n'"$then_out"
done
status=0
if [ "$code" != "$expect_exit" ]; then
  printf 'exit code %s, expected %s\n' "$code" "$expect_exit"
  status=1
fi
for want in "${outputs[@]}"; do
  if ! grep -qF -- "$want" <<<"$out"; then
    printf 'missing output line: %s\n' "$want"
    status=1
  fi
done
for want in "${events[@]}"; do
  if ! grep -qF -- "$want" "$dir/analytics.jsonl" 2>/dev/null; then
    printf 'missing analytics line: %s\n' "$want"
    status=1
  fi
done
if [ "$status" != 0 ]; then
  printf -- '--- output of the run ---\n%s\n' "$out"
fi
exit "$status"
