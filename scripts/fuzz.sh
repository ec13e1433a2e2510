#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a given number of seconds (default 60).
# New inputs found go to build-fuzz/corpus/<target>/; the seeds in fuzz/corpus stay as they are.
set -euo pipefail

seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-fuzz"
jobs=$(nproc)

"$top/scripts/install-deps.sh"

cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DFIFTEEN_FUZZ=ON -DFIFTEEN_BUILD_TESTS=OFF \
  -DFIFTEEN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_results_file fuzz_text_to_number

status=0
for target in results_file text_to_number; do
  echo "== fuzz_$target for ${seconds}s"
  mkdir -p "$build/corpus/$target" "$build/artifacts/$target"
  if ! "$build/bin/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$target/" "$build/corpus/$target" "$top/fuzz/corpus/$target"; then
    echo "fuzz_$target found a failing input in $build/artifacts/$target/"
    status=1
  fi
done
exit $status
