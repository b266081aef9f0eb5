#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them: once in a plain build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer. No display is needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

bash "$root/scripts/install-deps.sh"
export QT_QPA_PLATFORM=offscreen

run_suite() {
    local build="$1"; shift
    bash "$root/scripts/configure.sh" "$build" -DTOLVANE_TESTS=ON "$@"
    cmake --build "$build" -j"$jobs"
    (cd "$build" && ctest --output-on-failure -j"$jobs")
}

run_suite "$root/build-tests" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build-tests-asan" -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON
