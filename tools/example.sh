#!/usr/bin/env bash
# Builds both programs and runs them on the shipped examples.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
bfm_install
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBFM_TESTS=OFF
cmake --build build/release -j "$(nproc)"
mkdir -p out
build/release/vorlisk -in examples/sample.bfm -out out/sample.vec -chead out/sample.h
if [ -x build/release/tamsvik ]; then
  build/release/tamsvik -in examples/sample.txt -out out/sample.hex
fi
