#!/usr/bin/env bash
# Compiles the interop script with the real vorlisk and has vector_reader.v,
# under Icarus Verilog, load the vector file and check it against the
# checksum that the compiler printed.
#   vector_check.sh IVERILOG VVP PROGRAM
# BFM_RUNNER, when set, runs the program (wine for the Windows build).
set -euo pipefail
iverilog=$1
vvp=$2
program=$3
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/interop.bfm" "$work/"
cd "$work"

${BFM_RUNNER:-} "$program" -in interop.bfm -out interop.vec > console.txt < /dev/null || {
  echo "FAIL: vorlisk exited with status $?"; cat console.txt; exit 1; }
# The Windows build writes its console with CR LF.
checksum=$(tr -d '\r' < console.txt | sed -n 's/^   Vector CheckSum \([0-9a-f]\{8\}\)$/\1/p')
if [ -z "$checksum" ]; then
  echo "FAIL: no checksum line in the console output:"
  cat console.txt
  exit 1
fi

"$iverilog" -g2005 -Wall -o reader.vvp "$here/vector_reader.v"
"$vvp" -n reader.vvp +vectors=interop.vec +checksum="$checksum" | tee reader.txt
grep -qx 'vector file ok' reader.txt
