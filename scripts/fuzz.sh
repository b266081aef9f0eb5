#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs one: fuzz.sh TARGET SECONDS [libFuzzer options...]
# fuzz.sh --list names the targets. The target starts from its seed corpus (generated from the
# demo at build time) and keeps what it finds in build-fuzz/corpus/TARGET, so the next run goes
# on from there; a crashing input is kept as build-fuzz/findings/TARGET/crash-*.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOLVANE_FUZZ_BUILD_DIR:-$root/build-fuzz}"
targets=(fuzz_ini fuzz_numbers fuzz_tweaks fuzz_mapfile fuzz_clipboard fuzz_tiles fuzz_rom fuzz_config fuzz_patches fuzz_tilestream)

usage() {
    echo "usage: fuzz.sh TARGET SECONDS [libFuzzer options...]   targets: ${targets[*]}" >&2
    exit 2
}
[ "${1:-}" = "--list" ] && { printf '%s\n' "${targets[@]}"; exit 0; }
[ $# -ge 2 ] || usage
target="$1"
seconds="$2"
shift 2
[[ " ${targets[*]} " == *" $target "* ]] || usage
[[ "$seconds" =~ ^[0-9]+$ ]] || usage

if [ -z "${TOLVANE_FUZZ_NO_BUILD:-}" ]; then
    CC=clang CXX=clang++ bash "$root/scripts/configure.sh" "$build" -DTOLVANE_FUZZ=ON -DTOLVANE_TESTS=OFF \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$build" -j"${TOLVANE_FUZZ_JOBS:-$(nproc)}" --target "$target" fuzz_seeds
fi

# Inputs as large as the demo ROM (64 KiB) plus room to grow; the others stay small, so the
# fuzzer spends its time on structure rather than bulk.
case "$target" in
    fuzz_rom) max_len=$((96 * 1024)) ;;
    fuzz_tiles) max_len=$((16 * 1024)) ;;
    fuzz_config | fuzz_mapfile) max_len=8192 ;;
    *) max_len=4096 ;;
esac
dict=()
case "$target" in
    fuzz_ini | fuzz_tweaks | fuzz_clipboard | fuzz_config) dict=(-dict="$root/fuzz/ini.dict") ;;
esac

corpus="$build/corpus/$target"
findings="$build/findings/$target"
mkdir -p "$corpus" "$findings"
export QT_QPA_PLATFORM=offscreen
# The writers sync every file they replace: on a memory file system that costs nothing.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
# The targets' scratch folders live in one folder of this run, removed however the run ends
# (libFuzzer leaves without running the targets' clean-up).
run_tmp="$(mktemp -d "${TMPDIR:-/tmp}/tolvane-fuzz-run-XXXXXX")"
trap 'rm -rf "$run_tmp"' EXIT
[ -n "${XDG_RUNTIME_DIR:-}" ] || { mkdir -m 700 "$run_tmp/runtime" && export XDG_RUNTIME_DIR="$run_tmp/runtime"; }
TMPDIR="$run_tmp" "$build/fuzz/$target" "$corpus" "$build/fuzz/seeds/$target" "${dict[@]}" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=30 -rss_limit_mb=2560 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$@"
