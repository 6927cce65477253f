#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for SECONDS (default 60).
# Fuzzer fuzz_<area>_<name> starts from the committed corpus fuzz/<area>/corpus/<name>; new inputs go
# to build/fuzz/corpus/<area>/<name> (copy the useful ones into the committed corpus by hand), and
# crashing inputs to build/fuzz/artifacts/. Exits non-zero when any fuzzer fails.
#   usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: SECONDS must be a positive whole number of seconds, not '$seconds'" >&2
  echo "usage: scripts/fuzz.sh [SECONDS]" >&2
  exit 2
fi
for tool in clang-14 clang++-14 cmake ninja; do
  command -v "$tool" >/dev/null || { echo "fuzz.sh: $tool is missing; run scripts/setup.sh" >&2; exit 2; }
done

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DPM_BUILD_FUZZ=ON -DPM_BUILD_TESTS=OFF -DPM_BUILD_BENCH=OFF >/dev/null

mapfile -t corpora < <(find "$root/fuzz" -mindepth 3 -maxdepth 3 -type d -path '*/corpus/*' | sort)
if [ "${#corpora[@]}" -eq 0 ]; then
  echo "fuzz.sh: no corpus folders under $root/fuzz/<area>/corpus/<name>" >&2
  exit 2
fi
targets=()
for corpus in "${corpora[@]}"; do
  area="$(basename "$(dirname "$(dirname "$corpus")")")"
  targets+=("fuzz_${area}_$(basename "$corpus")")
done
cmake --build "$build" --target "${targets[@]}"

mkdir -p "$build/artifacts"
failed=()
for i in "${!corpora[@]}"; do
  corpus="${corpora[$i]}"
  target="${targets[$i]}"
  area="$(basename "$(dirname "$(dirname "$corpus")")")"
  work="$build/corpus/$area/$(basename "$corpus")"
  mkdir -p "$work"
  binary="$(find "$build/fuzz" -type f -name "$target" -perm -u+x | head -n1)"
  echo "== $target for ${seconds}s (corpus $corpus)"
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target-" "$work" "$corpus"; then
    failed+=("$target")
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz.sh: failing fuzzers: ${failed[*]}; crashing inputs are in $build/artifacts" >&2
  exit 1
fi
echo "fuzz.sh: every fuzzer ran ${seconds}s without a failure"
