#!/usr/bin/env bash
# CI: the test suite under AddressSanitizer and UndefinedBehaviorSanitizer (clang), then every
# fuzz target of tests/fuzz on its seed corpus. Any report fails the run.
# The fuzzing is nearly repeatable: a fixed seed and a fixed number of inputs per target (about
# 15 s of work each on a developer's machine), so a commit that passed here meets much the same
# inputs in CI; a finding is a fault of the commit far more than the luck of the run. Longer, exploring runs are for a
# developer's machine (README).
#   HUNT_FUZZ_SEED     the fuzzer's seed (default 1)
#   HUNT_FUZZ_SCALE    multiplies every target's number of inputs (default 1)
#   HUNT_FUZZ_SECONDS  the most any one target may take, whatever it reached (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
jobs=$(nproc)
seconds=${HUNT_FUZZ_SECONDS:-60}
seed=${HUNT_FUZZ_SEED:-1}
scale=${HUNT_FUZZ_SCALE:-1}
root=$(pwd)

CC=clang CXX=clang++ cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHUNT_SANITIZE=ON -DHUNT_FUZZ=ON -DHUNT_BUILD_BENCH=OFF >/dev/null
cmake --build build-sanitize -j "$jobs"

# Leaks inside Mesa's software GL and its LLVM are not ours: tests/fuzz/lsan.supp names them.
# The GL driver is loaded up front so that it stays loaded to the end: once the program unloads
# it, its leaks show with no library name and no suppression can match them.
dri=$(find /usr/lib -path '*/dri/swrast_dri.so' 2>/dev/null | head -1)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd build-sanitize && LD_PRELOAD="$dri" ctest --output-on-failure -j "$jobs" --timeout 900)

# New inputs a run finds go to a scratch folder, never into the committed corpus; a fault's input
# and the run's whole output are kept in build-sanitize/fuzz-findings/.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings=build-sanitize/fuzz-findings
rm -rf "$findings"
mkdir -p "$findings"
failed=0
# Inputs per target. A new target without a line here gets the default.
declare -A inputs=(
  [animation]=300000 [image]=3000 [material]=300000 [model]=20000
  [nav_cache]=12000 [prefab]=80000 [prefs]=1000 [pref_log]=20000 [scene]=15000
  [sound_library]=30000 [sound_recipe]=200000 [wav]=800000 [ogg]=6000
)
for dir in tests/fuzz/corpus/*/; do
  name=$(basename "$dir")
  runs=$(( ${inputs[$name]:-20000} * scale ))
  mkdir -p "$scratch/$name"
  log="$scratch/$name.log"
  ./build-sanitize/bin/fuzz_"$name" -seed="$seed" -runs="$runs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/$name-" "$scratch/$name" "$dir" >"$log" 2>&1 || true
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz: $name: ${done_runs:-?} of $runs inputs (seed $seed)"
  if ls "$findings/$name"-* >/dev/null 2>&1; then
    cp "$log" "$findings/$name.log"
    echo "fuzz: $name found a fault: $(ls "$findings/$name"-* | tr '\n' ' ')"
    grep -E "ERROR|runtime error|what\(\)|^ +#[0-9]+ .* in hunt::" "$log" | head -20 || true
    failed=1
  fi
done
exit $failed
