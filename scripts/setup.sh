#!/usr/bin/env bash
# Installs the Debian packages the project needs; quick when they are all there.
# Usage: scripts/setup.sh [play|test|ci|bench]
#   play, test  what `make play` and `make test` build with (configuring needs GoogleTest for both)
#   ci          and the virtual display for the window run, and clang for the sanitizer build
#   bench       and the benchmark libraries
set -euo pipefail

profile="${1:-play}"
packages=(cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev
  nlohmann-json3-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
  libglm-dev libfmt-dev libcli11-dev)
case "$profile" in
  play | test) ;;
  ci) packages+=(xvfb xauth clang libclang-rt-14-dev) ;;
  bench) packages+=(libbenchmark-dev libboost-graph-dev) ;;
  *) echo "setup.sh: unknown profile '$profile' (play, test, ci, bench)" >&2; exit 2 ;;
esac

missing=()
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | awk '$4 == "installed" {print $1}' || true)
for p in "${packages[@]}"; do
  grep -qx "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
