#!/usr/bin/env bash
# Configures a build folder with Ninja: configure.sh <build folder> [cmake options...]
# A folder set up earlier with another generator, or for a copy of the sources that lies
# elsewhere, cannot be configured again in place; its cache is dropped first, so the build
# starts afresh there (the generated demo in its bin/ is kept).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd -P)"
build="$1"
shift

cache="$build/CMakeCache.txt"
if [ -f "$cache" ]; then
  generator="$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$cache")"
  sources="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache")"
  sources="$(cd "$sources" 2>/dev/null && pwd -P || echo "$sources")"
  if [ "$generator" != "Ninja" ] || [ "$sources" != "$root" ]; then
    echo "Setting up $build afresh (it was configured with ${generator:-another generator} for $sources)."
    rm -rf "$cache" "$build/CMakeFiles"
  fi
fi
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
