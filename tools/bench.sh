#!/usr/bin/env bash
# Times both programs on generated inputs beside reference tools and prints
# each figure with its target: vorlisk against awk on a 16,000-record script,
# its cost per record from 2,000 to 16,000 records, its peak memory and the
# time of the largest script of the capacity tests; tamsvik against objcopy
# on 4,194,304 words. Not part of the test suite: no test asserts a time.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
bfm_install python3 binutils time
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBFM_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 tools/bench.py "$PWD/build/bench" "$scratch"
