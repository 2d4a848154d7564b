#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need (only the missing ones);
# with --fuzz also those of fuzzing, with --coverage those of the coverage report.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config ccache lld
  libsdl2-dev libgl1-mesa-dri libegl-mesa0 libvorbis-dev libfreetype-dev libpng-dev libstb-dev nlohmann-json3-dev
  fonts-ipafont-gothic libgtest-dev libbenchmark-dev xvfb xauth xfonts-base)
# scripts/fuzz.sh builds with clang and its libFuzzer runtime.
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-dev)
# scripts/coverage.sh reads g++'s counters with lcov.
[ "${1:-}" = "--coverage" ] && packages+=(lcov)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
