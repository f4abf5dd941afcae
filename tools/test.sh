#!/usr/bin/env bash
# Builds both programs and runs every test: once as built for release, with
# the Windows build's end-to-end runs under wine and the outputs read by the
# tools that consume them (Icarus Verilog, gcc and clang, srecord, objcopy,
# Python's intelhex); then once more under AddressSanitizer and
# UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/deps.sh
bfm_install clang binutils perl-base g++-mingw-w64-x86-64-posix wine64 iverilog srecord python3-intelhex
jobs=$(nproc)

# Windows: the same sources cross-built with MinGW-w64, tests not built.
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release -DBFM_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/windows -j "$jobs"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBFM_TESTS=ON \
  -DBFM_REQUIRE_TOOLS=ON -DBFM_WINDOWS_BIN="$PWD/build/windows"
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs"

cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBFM_SANITIZE=ON \
  -DBFM_REQUIRE_TOOLS=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"
