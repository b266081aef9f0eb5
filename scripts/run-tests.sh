#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them: once in a plain build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Then it builds the fuzz targets with clang and
# runs each for a few seconds from its seeds. No display is needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

bash "$root/scripts/install-deps.sh" --test-tools
export QT_QPA_PLATFORM=offscreen

run_suite() {
    local build="$1"; shift
    bash "$root/scripts/configure.sh" "$build" -DTOLVANE_TESTS=ON "$@"
    cmake --build "$build" -j"$jobs"
    (cd "$build" && ctest --output-on-failure -j"$jobs")
}

run_suite "$root/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build-tests-asan" -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON

# Each fuzz target from its seeds: a crash, a failed check or a sanitizer report fails the run.
fuzz_seconds="${TOLVANE_FUZZ_SMOKE_SECONDS:-8}"
fuzz_log="$root/build-fuzz-ci/smoke.log"
mkdir -p "$root/build-fuzz-ci"
for target in $(bash "$root/scripts/fuzz.sh" --list); do
    echo "Fuzzing $target for $fuzz_seconds seconds"
    TOLVANE_FUZZ_BUILD_DIR="$root/build-fuzz-ci" TOLVANE_FUZZ_JOBS="$jobs" \
        bash "$root/scripts/fuzz.sh" "$target" "$fuzz_seconds" >"$fuzz_log" 2>&1 ||
        { tail -60 "$fuzz_log"; exit 1; }
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$fuzz_log" | tr '\n' ' '
    echo
done
