#!/usr/bin/env bash
# Times both programs on generated inputs beside reference tools and prints
# each figure with its target, and each time with the minor page faults of
# its command: vorlisk against an awk that splits a 16,000-record script and
# writes its fields, its cost per record from 2,000 to 16,000 records and its
# peak memory; tamsvik against objcopy on 4,194,304 words. A read-only awk,
# the largest script of the capacity tests and vorlisk's time per level of
# parentheses at two depths are timed for information.
# Every command runs in a scratch folder. Not part of the test suite: no
# test asserts a time.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
bfm_install python3 binutils time
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBFM_TESTS=OFF >/dev/null
cmake --build build/bench -j "$(nproc)" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
python3 tools/bench.py "$PWD/build/bench" "$scratch"
