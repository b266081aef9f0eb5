#!/usr/bin/env bash
# Installs the Debian packages Tolvane needs to build and run (and with --test-tools to test),
# skipping what is already there.
set -euo pipefail

# Without options: what building and running the editor needs. --test-tools adds what only the
# tests, benchmarks and fuzz targets need (scripts/run-tests.sh asks for it).
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev zlib1g-dev fonts-dejavu-core)
for option in "$@"; do
  case "$option" in
    # clang and its runtime libraries (libFuzzer, the sanitizers; only recommended by clang, so
    # named here) build the fuzz targets; pngcheck and desktop-file-utils check what the tests make.
    --test-tools) packages+=(libbenchmark-dev pngcheck clang libclang-rt-14-dev desktop-file-utils) ;;
    --gui-tools) packages+=(xvfb openbox xdotool imagemagick) ;;
    --coverage-tools) packages+=(llvm) ;; # llvm-cov and llvm-profdata, for scripts/fuzz-coverage.sh
    *) echo "install-deps.sh: unknown option \"$option\" (--test-tools, --gui-tools, --coverage-tools)" >&2; exit 2 ;;
  esac
done
# The PNG encoder's deflate library, found through pkg-config.
packages+=(libdeflate-dev pkg-config)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Installing them needs root: run this command as root, or install sudo first." >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
# Passed through env: sudo drops the caller's environment, and a question would hang an unattended run.
# A fresh machine often runs automatic updates at boot: wait for their lock instead of failing.
lock_wait=600
echo "If another package manager run holds the lock, this waits for it (up to $((lock_wait / 60)) minutes)."
apt=(env DEBIAN_FRONTEND=noninteractive apt-get -o "DPkg::Lock::Timeout=$lock_wait")
"${sudo_cmd[@]}" "${apt[@]}" update -q
"${sudo_cmd[@]}" "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
