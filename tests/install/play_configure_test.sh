#!/bin/sh
# The play command's build (no tests, no benchmarks) configures with none of the test packages:
# GoogleTest, Google Benchmark and the X library of the test helper are made unfindable. The
# same with tests on must fail, or the check could not see a package being looked for.
# Usage: play_configure_test.sh SOURCE-TREE
set -u
source_tree=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/fifteen-play-configure.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
hidden="-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON"

# shellcheck disable=SC2086
if ! cmake -S "$source_tree" -B "$tmp/play" -DFIFTEEN_BUILD_TESTS=OFF -DFIFTEEN_BUILD_BENCHMARKS=OFF $hidden \
  >"$tmp/play.log" 2>&1; then
  cat "$tmp/play.log"
  echo "FAIL: the play build needs a test package"
  exit 1
fi
# shellcheck disable=SC2086
if cmake -S "$source_tree" -B "$tmp/tests" -DFIFTEEN_BUILD_TESTS=ON $hidden >"$tmp/tests.log" 2>&1; then
  echo "FAIL: a build with tests configured without GoogleTest, so the check sees nothing"
  exit 1
fi
echo "the play build configures without the test packages"
