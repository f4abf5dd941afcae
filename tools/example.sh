#!/usr/bin/env bash
# Builds both programs and runs them on the shipped examples.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
bfm_install
cmake -S . -B build/example -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBFM_TESTS=OFF
cmake --build build/example -j "$(nproc)"
mkdir -p out
build/example/vorlisk -in examples/sample.bfm -out out/sample.vec -chead out/sample.h
build/example/tamsvik -in examples/sample.txt -out out/sample.hex
