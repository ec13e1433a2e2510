#!/usr/bin/env bash
# Measures how hard fifteen is to break and writes docs/reliability.md: the fuzzing figures,
# the soak run's memory curve and the save fault matrix.
#   scripts/reliability-report.sh [FUZZ_SECONDS]   (default 600 seconds a fuzz target)
set -euo pipefail

seconds=${1:-600}
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build-reliability"
out="$top/docs/reliability.md"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFIFTEEN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target reliability_tests fifteen_soak

echo "== save fault matrix, killed saves and games saving at once"
FIFTEEN_FAULT_MATRIX="$work/matrix.md" "$build/bin/reliability_tests" \
  --gtest_filter='SaveFaultMatrixTest.*:KilledSaveTest.*:Games/CrowdTest.*:ConcurrentGamesTest.*' \
  --gtest_output="xml:$work/kills.xml" >"$work/faults.log" 2>&1 \
  || { cat "$work/faults.log"; exit 1; }
kills_old=$(grep -o 'name="old" value="[0-9]*"' "$work/kills.xml" | grep -o '[0-9]*' || echo "?")
kills_new=$(grep -o 'name="new" value="[0-9]*"' "$work/kills.xml" | grep -o '[0-9]*' || echo "?")
# The figures each crowd test recorded, as "test property value" lines.
awk 'match($0, /<testcase name="[^"]*"/) { test = substr($0, RSTART + 16, RLENGTH - 17) }
     match($0, /<property name="[a-z_]*" value="[0-9]*"/) {
       split(substr($0, RSTART, RLENGTH), part, "\"")
       print test, part[2], part[4]
     }' "$work/kills.xml" >"$work/crowd.txt"
crowd() { awk -v t="$1" -v p="$2" '$1 == t && $2 == p { print $3 }' "$work/crowd.txt"; }

echo "== soak (10,000 games)"
soak_status=0
"$build/bin/fifteen_soak" --sessions 1000 --sample-every 10 >"$work/soak.txt" 2>&1 || soak_status=$?

echo "== fuzzing, ${seconds}s a target"
fuzz_status=0
"$top/scripts/fuzz.sh" "$seconds" >"$work/fuzz.log" 2>&1 || fuzz_status=$?
tail -n 7 "$work/fuzz.log"

field() { sed -n "s/.*\\<$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }

{
  echo "# Reliability figures"
  echo
  echo "Made by \`scripts/reliability-report.sh $seconds\` on $(date -u +%Y-%m-%d), $(nproc) cores."
  echo
  echo "## Fuzzing"
  echo
  echo "Each libFuzzer target ran ${seconds} s on one core, built with clang and checked by"
  echo "AddressSanitizer and UndefinedBehaviorSanitizer, from the seeds in \`fuzz/corpus/\` (and the"
  echo "driver and font files of the build). Coverage is libFuzzer's count of covered edges, the"
  echo "sanitizers' own checks among them, so only runs of the same build compare."
  echo
  echo "| target | what it reads | executions | coverage | features | crashes |"
  echo "|---|---|---|---|---|---|"
  declare -A what=(
    [results_file]='"rezult.dat" by LoadResults, and a record merged into it by SaveRecord'
    [text_to_number]='the text-to-number service'
    [rules_file]='"pravila.dat" as the pager reads it'
    [driver_file]='the driver file parser'
    [stroked_font]='the stroked font parser'
    [graph_files]='driver and fonts through InitGraph and SetTextStyle'
    [session]='keys driving RunFifteen() on the headless backend'
  )
  for target in results_file text_to_number rules_file driver_file stroked_font graph_files session; do
    line=$(cat "$top/build-fuzz/figures/$target" 2>/dev/null || echo "")
    echo "| $target | ${what[$target]} | $(field executions "$line") | $(field coverage "$line") | $(field features "$line") | $(field crashes "$line") |"
  done
  echo
  echo "## Soak"
  echo
  echo "One process, 1,000 sessions of \`RunFifteen()\` on the headless backend: 10,000 games (5,000"
  echo "won with their records saved, 5,000 abandoned through the pause box), 100,000 pause box"
  echo "openings, 1,000 visits each to the rules pager and the best players. Resident memory"
  echo "(VmRSS) and open descriptors, first and last thousand games:"
  echo
  echo "| games | pause boxes | VmRSS (kB) | open fds |"
  echo "|---|---|---|---|"
  awk 'NR > 1 && $1 ~ /^[0-9]+$/ && ($1 <= 1000 || $1 > 9000) { printf "| %s | %s | %s | %s |\n", $1, $2, $3, $4 }' "$work/soak.txt"
  echo
  grep '^rss growth' "$work/soak.txt" | sed 's/^/Result: /' || true
  echo
  if ((soak_status == 0)); then echo "The soak run passed."; else echo "The soak run FAILED (exit code $soak_status)."; fi
  echo
  echo "## Save faults"
  echo
  echo "A won game's record saved through the whole program while the file seam fails one step"
  echo "of the save with the errno named; \"intact\" means \"rezult.dat\" is unchanged byte for byte,"
  echo "with no temporary file beside it (only the lock file), and the program stopped with the"
  echo "run-time error report and that number as its exit code. A fault at the lock makes it"
  echo "unavailable: no save writes without it, so the save stops there, says so on stderr and"
  echo "leaves its record kept beside the file, and the next start of the game puts it in (\"kept;"
  echo "in at the next start\"). Once with nothing else touching the file, once with another"
  echo "game's record saved after this game read the file. A fault at the folder's sync, after the"
  echo "rename, leaves the new file in place (\"replaced\") and is reported all the same, as a crash"
  echo "before the sync reached the disk could bring the old one back."
  echo
  cat "$work/matrix.md"
  echo
  echo "Killed saves: a child killed with SIGKILL before each of the 26 steps (the lock, then the"
  echo "25 of the file) left the old table every time up to the rename (the new one after it),"
  echo "and the record it had kept beside it went in"
  echo "at the next start, once; 200 children killed after varied delays left the old table"
  echo "$kills_old times and the new one $kills_new times, never anything else, a record kept beside"
  echo "it went in once at the next start, and each time the next run loaded the file and saved"
  echo "over it."
  echo
  echo "## Games saving at once"
  echo
  echo "Whole games on the headless backend, each in a process of its own, in one play folder: all"
  echo "read the table at start-up, win, and wait at the start of their saves until all have got"
  echo "there; then all save at once. Every round checks the file against the placement rule applied"
  echo "in the order the saves held the lock (half the rounds with a count for each game, half with"
  echo "one count for all), and a reader in the test reads the file without pause while they save."
  echo
  echo "| games at once | rounds | saves | records due in the file | found | reads while saving | torn reads |"
  echo "|---|---|---|---|---|---|---|"
  for t in EverySaveMergesAndNoneIsLost/Two EverySaveMergesAndNoneIsLost/Eight ASaveKilledAtEachStepLosesNoOtherRecord; do
    case $t in
      */Two) label=2 ;;
      */Eight) label=8 ;;
      *) label="4, one killed at each step of its save, 3 times a step" ;;
    esac
    echo "| $label | $(crowd "$t" rounds) | $(crowd "$t" saves) | $(crowd "$t" records_expected) | $(crowd "$t" records_found) | $(crowd "$t" reads) | $(crowd "$t" torn_reads) |"
  done
  echo
  echo "A record that five better ones pushed out of the table is not due in it; a killed game's"
  echo "record, kept beside the file before its save began, is due after the next save."
  echo
  echo "## Saves that find the lock held"
  echo
  echo "The real game in windows of their own under Xvfb (the build with boards won in a few"
  echo "slides), in one play folder, each game winning with a count of its own: \"held\": one game"
  echo "saves, then \`flock -x .rezult.dat.lock sleep 5\` holds the lock while the others save;"
  echo "\"held-long\": all save while it is held 10 s; \"slow-fsync\": the first game's first sync"
  echo "to the disk under the lock takes 5 s (\`strace -e inject=fsync:delay_enter=5000000\`) and"
  echo "the others save 0.5 s after it. A waiting game's window, raised above another, shows its"
  echo "name screen as it was, and one that waited past 3 s says once which lock it waits for."
  echo
  echo "| situation | games | records due | found | result |"
  echo "|---|---|---|---|---|"
  for situation in held held-long slow-fsync; do
    for games in 2 8; do
      log=$work/late-lock-$situation-$games.log
      status=0
      (cd "$build" && ctest -R "^e2e_late_lock_${situation}_${games}\$" -V) >"$log" 2>&1 || status=$?
      figures=$(grep -ao 'records due: [0-9]*, found: [0-9]*' "$log" | tail -n 1)
      due=${figures#records due: }
      due=${due%%,*}
      found=${figures##*found: }
      echo "| $situation | $games | ${due:-?} | ${found:-?} | $( ((status == 0)) && echo passed || echo FAILED) |"
    done
  done
  echo
  echo "A quit while a save waits (\`tests/reliability/quit_while_waiting_test.sh\`, the window"
  echo "resized to 1280x960 first and showing the name screen at that size): the window's close,"
  echo "SIGTERM, SIGINT and SIGHUP each end the game with exit code 0, the record kept beside the"
  echo "file, and it is in the table once the next game in the folder has started;"
  echo "\`scripts/measure-quit.sh\` measures the time from the request to the end."
  echo
  echo "## Where the rest is tested"
  echo
  echo "- Hostile play folders (\"rezult.dat\", \"pravila.dat\", the driver and the fonts as a directory,"
  echo "  a link to /dev/zero, a FIFO, a dangling link, a 4 GB sparse file, unreadable; the driver and"
  echo "  fonts cut at every length): \`tests/reliability/hostile_folder_test.cpp\`."
  echo "- The merged save (another game's record above, below and level with this one, a file gone"
  echo "  or emptied meanwhile, a lock waited for past 3 s, a lock file that is a link, a directory"
  echo "  or a FIFO with the folder locked instead, a lock that cannot be had at all, the records"
  echo "  kept beside the file: merged once, damaged ones left, a living save's left to it; which"
  echo "  temporary files a save removes): \`tests/results/results_table_test.cpp\`;"
  echo "  the browser's tabs (a name typed when a tab is closed or hidden, two tabs that both win):"
  echo "  \`tests/web/run-tests.mjs\`."
  echo "- A quit at every moment of a session: \`tests/reliability/quit_test.cpp\`; SIGTERM and the"
  echo "  window's close during the name input of the real binary: \`quit_during_name_test.sh\`."
  echo "- valgrind: the headless soak program (\`valgrind_session\`) and the real binary in a window"
  echo "  (\`valgrind_window\`), both \`ctest -L valgrind\`."
  echo "- The whole suite under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer:"
  echo "  \`scripts/test.sh\`, which also runs \`scripts/fuzz.sh --ci\` (20 s a target)."
} >"$out"
echo "wrote $out"
((soak_status == 0 && fuzz_status == 0))
