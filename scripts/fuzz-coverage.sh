#!/usr/bin/env bash
# Line coverage of the core reached by a fuzz target's corpus: fuzz-coverage.sh TARGET [FOLDER...]
# Builds the targets with clang's coverage instrumentation (build-fuzz-cov/), runs each input of
# the folders once (by default the seeds and what fuzz.sh found) and prints llvm-cov's report of
# the files under src/ the target reached, with the total of those and of all of src/.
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
LLVM_PROFILE_FILE="$profiles/run-%p.profraw" "$build/fuzz/$target" -runs=0 -timeout=60 -rss_limit_mb=4096 \
    "${existing[@]}" >"$profiles/run.log" 2>&1 || { tail -20 "$profiles/run.log" >&2; exit 1; }
llvm-profdata merge -sparse "$profiles"/run-*.profraw -o "$profiles/merged.profdata"
report() { llvm-cov report "$build/fuzz/$target" -instr-profile="$profiles/merged.profdata" "$@"; }
report "$root/src" >"$profiles/all.txt"
# The files the target reached at all: its own share of the core.
mapfile -t reached < <(awk -v src="$root/src/" 'index($1, src) == 1 || $1 !~ /^(Filename|TOTAL|-)/ {
    n = split($0, f, /[ \t]+/); if (n >= 10 && f[9] != f[8]) print $1 }' "$profiles/all.txt" |
    grep -v '^-' | grep -v '^Filename' | sed "s|^|$root/src/|; s|$root/src/$root/src/|$root/src/|")
report "${reached[@]}"
echo "All of src/: $(grep '^TOTAL' "$profiles/all.txt" | awk '{print "lines", $8 - $9, "of", $8, "(" $10 ")"}')"
echo "Inputs run: $(grep -o 'INITED.*' "$profiles/run.log" | head -1)"
