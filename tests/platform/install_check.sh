#!/usr/bin/env bash
# Installs the build into a scratch prefix with cmake --install and runs the
# installed programs the way the README shows, on the shipped examples.
#   install_check.sh CMAKE BUILD_DIR SOURCE_DIR SUFFIX PROGRAM...
# SUFFIX is the programs' file-name suffix (.exe for the Windows build, or
# an empty argument); BFM_RUNNER, when set, runs them (wine).
set -euo pipefail
cmake=$1
build=$2
source=$3
suffix=$4
shift 4

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" > /dev/null
failed=0
fail() { echo "FAIL: $*"; failed=1; }

for program in "$@"; do
  installed="$work/prefix/bin/$program$suffix"
  if [ ! -x "$installed" ]; then
    fail "$program was not installed into bin/"
  elif ! cmp -s "$installed" "$build/$program$suffix"; then
    fail "the installed $program differs from the built one"
  fi
done
[ $failed = 0 ] || exit 1

# The README's example runs, with the installed programs.
mkdir "$work/run"
cd "$work/run"
run() {  # expected-file label command...
  local out=$1 label=$2 status=0
  shift 2
  ${BFM_RUNNER:-} "$@" > console.txt < /dev/null || status=$?
  if [ "$status" != 0 ]; then
    fail "$label exited with status $status"; cat console.txt
  elif [ ! -s "$out" ]; then
    fail "$label wrote no $out"
  else
    echo "$label: $(wc -l < "$out") lines in $out"
  fi
}
for program in "$@"; do
  case "$program" in
    vorlisk)
      if [ -f "$source/examples/sample.bfm" ]; then
        cp "$source/examples/sample.bfm" .
        run sample.vec "vorlisk on sample.bfm" \
          "$work/prefix/bin/vorlisk$suffix" -in sample.bfm -out sample.vec -chead sample.h
        grep -q 'BFM Compiler Completed Okay' console.txt || fail "sample.bfm did not compile cleanly"
      fi
      ;;
    tamsvik)
      if [ -f "$source/examples/sample.txt" ]; then
        cp "$source/examples/sample.txt" .
        run sample.hex "tamsvik on sample.txt" \
          "$work/prefix/bin/tamsvik$suffix" -in sample.txt -out sample.hex
      fi
      ;;
  esac
done
[ $failed = 0 ] && echo "installed: $*"
exit $failed
