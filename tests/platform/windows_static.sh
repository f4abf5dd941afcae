#!/usr/bin/env bash
# Checks that a Windows program imports only system DLLs: the MinGW C++,
# GCC and thread runtimes are linked in, so the .exe runs on its own.
#   windows_static.sh OBJDUMP EXE
set -euo pipefail
dlls=$("$1" -p "$2" | sed -n 's/^\tDLL Name: //p')
echo "$(basename "$2") imports: $(echo $dlls)"
[ -n "$dlls" ] || { echo "FAIL: no imports read"; exit 1; }
if echo "$dlls" | grep -iE '^lib|stdc\+\+|gcc|winpthread'; then
  echo "FAIL: a MinGW runtime DLL is imported"
  exit 1
fi
