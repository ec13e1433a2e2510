#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them all at once, one process (one core) each.
#   scripts/fuzz.sh [SECONDS]  each target for SECONDS (default 60); the corpus grows in
#                              build-fuzz/corpus/<target>/, the seeds in fuzz/corpus stay as they are
#   scripts/fuzz.sh --ci       each target for 20 seconds from its seeds, in a throwaway corpus
# A failing input is kept in build-fuzz/artifacts/<target>/ and makes the script fail. The
# figures of each run (executions, coverage, crashes) go to build-fuzz/figures/<target> and
# libFuzzer's output to build-fuzz/logs/<target>.log; a --ci run keeps both in its throwaway
# folder, so that it never mixes with a long run going on beside it.
set -euo pipefail

seconds=60
ci=0
case ${1:-} in
  --ci) ci=1; seconds=20 ;;
  '') ;;
  *[!0-9]*) echo "usage: $0 [SECONDS | --ci]" >&2; exit 2 ;;
  *) seconds=$1 ;;
esac

top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
targets=(results_file text_to_number rules_file driver_file stroked_font graph_files session)

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DFIFTEEN_FUZZ=ON -DFIFTEEN_BUILD_TESTS=OFF \
  -DFIFTEEN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target fifteen_fuzz

if ((ci)); then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  corpora="$scratch/corpus"
  figures="$scratch/figures"
  logs="$scratch/logs"
else
  corpora="$build/corpus"
  figures="$build/figures"
  logs="$build/logs"
fi
mkdir -p "$figures" "$logs"

# The driver and font files the build made are good seeds too: the parsers' deeper checks lie
# behind their magic numbers and checksums.
bgi="$build/share/fifteen/bgi"
seed_from_build() {
  local target=$1 dir=$2
  case $target in
    driver_file) cp "$bgi/EGAVGA.BGI" "$dir/built_EGAVGA.BGI" ;;
    stroked_font) for f in TRIP TSCR LCOM; do cp "$bgi/$f.CHR" "$dir/built_$f.CHR"; done ;;
    graph_files)
      local i=1
      for f in TRIP TSCR LCOM; do
        { printf '%b\x04' "\\x$i"; cat "$bgi/$f.CHR"; } >"$dir/built_$f.CHR"
        i=$((i + 1))
      done ;;
  esac
}

run_target() {
  local target=$1
  local corpus="$corpora/$target" artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  seed_from_build "$target" "$corpus"
  local status=0
  # Ten seconds on one input counts as a hang; the fonts need room beyond the default length.
  "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$top/fuzz/corpus/$target" >"$logs/$target.log" 2>&1 || status=$?
  local executions coverage features
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$target.log" | tail -n 1)
  coverage=$(grep -o 'cov: [0-9]*' "$logs/$target.log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$logs/$target.log" | tail -n 1 | cut -d' ' -f2)
  local crashes=0
  ((status == 0)) || crashes=1
  echo "target=$target seconds=$seconds executions=${executions:-0} coverage=${coverage:-0} features=${features:-0} crashes=$crashes" \
    >"$figures/$target"
  return $status
}

# The targets' scratch play folders go where TMPDIR says; unless it says, into memory where
# the machine has it: the results target saves with fsync thousands of times a second.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then
  export TMPDIR=/dev/shm
fi

pids=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz_${targets[$i]} found a failing input, kept in $build/artifacts/${targets[$i]}/:"
    tail -n 40 "$logs/${targets[$i]}.log"
    status=1
  fi
done
for target in "${targets[@]}"; do cat "$figures/$target"; done
exit $status
