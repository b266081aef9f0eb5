#!/usr/bin/env bash
# Builds the benchmarks in a Release build (build-bench/) and runs them; the summary at the end
# gives each figure as a ratio to a plain copy of the same number of pixels. Then the picture
# export, set against drawing the whole picture into one QImage and saving it with QImage::save.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=Release -DTOLVANE_BENCH=ON -DTOLVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target bench_map bench_view bench_export bench_exportall bench_check bench_recovery bench_patches bench_tiles bench_diskstamp
export QT_QPA_PLATFORM=offscreen
"$build/bench/bench_map" "$@"
# The map view's repaint of one screen at each zoom.
"$build/bench/bench_view"
# Picture export: each way of exporting in a child process, with its peak memory.
"$build/bench/bench_export"
# The recovery file written after an edit of a 255 x 255 map.
"$build/bench/bench_recovery"
# Making and applying a patch of an 8 MiB ROM with 1 MiB changed, against a copy of the 8 MiB.
"$build/bench/bench_patches"
# The ROM file's stamp at 8 MiB: a check by its facts, by its bytes, after a save.
"$build/bench/bench_diskstamp"
# export-all: one core against all, and the share of time outside the encoder.
"$build/bench/bench_exportall"
# Tiles pictures made from the demo ROM, and one preview update of the window.
"$build/bench/bench_tiles"
# check on 10 000 maps: time and peak memory of the whole tolvane-cli process.
exec "$build/bench/bench_check"
