#!/usr/bin/env bash
# Line coverage of the core reached by a fuzz target's corpus: fuzz-coverage.sh TARGET [FOLDER...]
# Builds the targets with clang's coverage instrumentation (build-fuzz-cov/), runs each input of
# the folders once (by default the seeds and what fuzz.sh found) and prints llvm-cov's report of
# the core files (src/) linked into the target, with their total.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOLVANE_FUZZ_COV_BUILD_DIR:-$root/build-fuzz-cov}"
fuzz_build="${TOLVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
[ $# -ge 1 ] || { echo "usage: fuzz-coverage.sh TARGET [FOLDER...]" >&2; exit 2; }
target="$1"
shift
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=("$fuzz_build/corpus/$target" "$build/fuzz/seeds/$target")
command -v llvm-cov >/dev/null && command -v llvm-profdata >/dev/null ||
    { echo "llvm-cov and llvm-profdata are needed: apt-get install llvm" >&2; exit 1; }

if [ -z "${TOLVANE_FUZZ_NO_BUILD:-}" ]; then
    CC=clang CXX=clang++ bash "$root/scripts/configure.sh" "$build" -DTOLVANE_FUZZ=ON -DTOLVANE_FUZZ_COVERAGE=ON \
        -DTOLVANE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j"${TOLVANE_FUZZ_JOBS:-$(nproc)}" --target "$target" fuzz_seeds
fi

existing=()
for f in "${folders[@]}"; do [ -d "$f" ] && existing+=("$f"); done
profiles="$build/coverage/$target"
rm -rf "$profiles"
mkdir -p "$profiles"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
LLVM_PROFILE_FILE="$profiles/run-%p.profraw" "$build/fuzz/$target" -runs=0 -timeout=60 -rss_limit_mb=4096 -artifact_prefix="$profiles/" \
    "${existing[@]}" >"$profiles/run.log" 2>&1 || { tail -20 "$profiles/run.log" >&2; exit 1; }
llvm-profdata merge -sparse "$profiles"/run-*.profraw -o "$profiles/merged.profdata"
# The core files linked into the target (a static library links only what the target uses).
llvm-cov report "$build/fuzz/$target" -instr-profile="$profiles/merged.profdata" "$root/src" | tee "$profiles/report.txt"
inputs=$(find "${existing[@]}" -type f | wc -l)
echo "$target: $inputs inputs; core lines $(awk '/^TOTAL/ {print $8 - $9 " of " $8 " covered (" $10 ")"}' "$profiles/report.txt")"
