#!/usr/bin/env bash
# Builds both programs and runs every test: once as built for release, with
# the Windows build's end-to-end runs under wine and the outputs read by the
# tools that consume them (Icarus Verilog, gcc and clang, srecord, objcopy,
# Python's intelhex); then both fuzzers for a minute; then the suite once
# more under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
bfm_install clang libclang-rt-14-dev binutils perl-base g++-mingw-w64-x86-64-posix wine64 iverilog srecord python3-intelhex
jobs=$(nproc)

# Windows: the same sources cross-built with MinGW-w64, tests not built.
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DBFM_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/windows -j "$jobs"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBFM_TESTS=ON \
  -DBFM_REQUIRE_TOOLS=ON -DBFM_WINDOWS_BIN="$PWD/build/windows"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

# Fuzzing: each harness runs a minute (both at once) from its seed corpus,
# under AddressSanitizer and UndefinedBehaviorSanitizer; any crash, hang,
# leak or broken output check is a finding and fails the check, its input
# kept as build/fuzz/<program>-crash-... (or -timeout-, -leak-, -oom-).
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DBFM_FUZZ=ON -DBFM_TESTS=OFF
cmake --build build/fuzz -j "$jobs"
fuzzpids=()
for program in vorlisk tamsvik; do
  # New inputs go to a folder of their own; the checked-in seeds stay small.
  rm -rf "build/fuzz/corpus-$program"
  mkdir -p "build/fuzz/corpus-$program"
  ASAN_OPTIONS=quarantine_size_mb=64 \
    "build/fuzz/fuzz/${program}_fuzz" -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="build/fuzz/$program-" \
    "build/fuzz/corpus-$program" "fuzz/corpus/$program" > "build/fuzz/$program.log" 2>&1 &
  fuzzpids+=($!)
done
fuzzfailed=0
for i in 0 1; do
  program=$([ "$i" = 0 ] && echo vorlisk || echo tamsvik)
  if wait "${fuzzpids[$i]}"; then
    echo "fuzz $program: $(grep -h 'stat::number_of_executed_units' "build/fuzz/$program.log")"
  else
    echo "fuzz $program: FINDING (see build/fuzz/$program.log)"
    tail -n 40 "build/fuzz/$program.log"
    fuzzfailed=1
  fi
done
[ "$fuzzfailed" = 0 ]

# The whole suite once more under AddressSanitizer and
# UndefinedBehaviorSanitizer; its summary closes the run.
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBFM_SANITIZE=ON \
  -DBFM_REQUIRE_TOOLS=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
