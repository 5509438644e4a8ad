#!/usr/bin/env bash
# Set up, build and start the game. Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUNT_BUILD_TESTS=OFF -DHUNT_BUILD_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target hunt
exec ./build/bin/hunt "$@"
