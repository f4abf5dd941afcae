#!/usr/bin/env bash
# Compiles the interop script with the real vorlisk into a vector file and a
# C header, builds C test code on that header with -Wall -Werror, and checks
# that the addresses it prints are those of the compiler's label listing and
# of interop.labels, and that they point at the right words (the C program
# checks those itself).
#   cheader_check.sh CC PROGRAM
# BFM_RUNNER, when set, runs the program (wine for the Windows build).
set -euo pipefail
cc=$1
program=$2
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/interop.bfm" "$work/"
cd "$work"

status=0
${BFM_RUNNER:-} "$program" -in interop.bfm -out interop.vec -chead interop.h -label \
  > console.txt < /dev/null || status=$?
if [ "$status" != 0 ]; then
  echo "FAIL: vorlisk exited with status $status"; cat console.txt; exit 1
fi
echo "--- interop.h"
cat interop.h

"$cc" -std=c99 -pedantic -Wall -Wextra -Werror -o cheader_test "$here/cheader_test.c" -I .
./cheader_test interop.vec > run.txt || status=$?
echo "--- cheader_test"
cat run.txt
[ "$status" = 0 ] || { echo "FAIL: cheader_test exited with status $status"; exit 1; }

# The label listing of -label: its "name = 0x%08x" lines of procedure and
# label addresses (the Windows build writes CR LF).
tr -d '\r' < console.txt | grep -E '^__(cal|label)' > listing.txt || true
grep -E '^__' run.txt > header.txt || true
failed=0
if ! diff -u listing.txt header.txt; then
  echo "FAIL: the header's values differ from the label listing"; failed=1
fi
if ! diff -u "$here/interop.labels" header.txt; then
  echo "FAIL: the header's values differ from interop.labels"; failed=1
fi
if ! grep -qx 'file name: interop.bfm' run.txt; then
  echo "FAIL: the file-name record does not read interop.bfm"; failed=1
fi
[ $failed = 0 ] && echo "C header ok with $cc"
exit $failed
