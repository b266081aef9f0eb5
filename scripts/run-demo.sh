#!/usr/bin/env bash
# Installs what is missing, builds Tolvane and starts it on the bundled demo ROM.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TOLVANE_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/configure.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
exec "$build/bin/tolvane" "$build/bin/demo.gb" "$@"
