#!/usr/bin/env bash
# Runs one end-to-end case: copies the case's input files into a scratch
# folder, runs the program there with the case's arguments, and compares the
# console output, the exit status and every expected output file byte for byte.
#
# Case folder layout:
#   args              arguments, one per line (optional)
#   expected/stdout   the exact console output
#   expected/exit     the exit status (optional, default 0)
#   expected/absent   names that must not exist after the run (optional)
#   expected/<name>   any other file: an output file the run must write
#   expected.windows/<name>  optional: the file as the Windows build writes
#                     it, where that differs by more than the line ends
#   anything else     input files, copied into the scratch folder
#
# Environment:
#   BFM_RUNNER        a prefix to run the program with (for example wine)
#   BFM_TEXT_CRLF=1   the program writes text with CR LF line ends (a
#                     Windows build): the expected console output and output
#                     files, all of them text, are compared with each LF
#                     turned into CR LF, so one set of fixtures serves both
set -u
program=$1
case_dir=$2
name=$(basename "$case_dir")

scratch=$(mktemp -d)
converted=$(mktemp -d)
trap 'rm -rf "$scratch" "$converted"' EXIT
for f in "$case_dir"/* "$case_dir"/.[!.]*; do
  [ -e "$f" ] || continue
  base=$(basename "$f")
  case "$base" in args|expected|expected.windows) continue ;; esac
  cp -R "$f" "$scratch/"
done

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    args+=("$line")
  done < "$case_dir/args"
fi

cd "$scratch" || exit 1
# BFM_RUNNER lets the same cases run a cross-built program (for example
# under wine); the program's path is then given as the runner sees it.
${BFM_RUNNER:-} "$program" "${args[@]}" > "$scratch/.stdout" 2> "$scratch/.stderr" < /dev/null
status=$?

failed=0
fail() { echo "FAIL [$name]: $*"; failed=1; }

# The expected form of one file on the platform under test.
expected_file() {  # path under expected/
  local base
  base=$(basename "$1")
  if [ "${BFM_TEXT_CRLF:-0}" = 1 ]; then
    if [ -f "$case_dir/expected.windows/$base" ]; then
      echo "$case_dir/expected.windows/$base"
    else
      # A line that already ends in CR LF is left as it is.
      perl -pe 's/(?<!\r)\n/\r\n/g' "$1" > "$converted/$base"
      echo "$converted/$base"
    fi
  else
    echo "$1"
  fi
}

compare() {  # expected actual label
  local expected
  expected=$(expected_file "$1")
  if ! cmp -s "$expected" "$2"; then
    fail "$3 differs (--- expected, +++ actual)"
    diff -u "$expected" "$2" | head -n 40
  fi
}

compare "$case_dir/expected/stdout" "$scratch/.stdout" "console output"
expected_status=0
[ -f "$case_dir/expected/exit" ] && expected_status=$(tr -d ' \r\n' < "$case_dir/expected/exit")
[ "$status" = "$expected_status" ] || fail "exit status: expected $expected_status, got $status"
if [ -s "$scratch/.stderr" ]; then
  fail "unexpected standard error output:"
  head -n 20 "$scratch/.stderr"
fi

for f in "$case_dir"/expected/*; do
  base=$(basename "$f")
  case "$base" in stdout|exit|absent) continue ;; esac
  if [ ! -f "$scratch/$base" ]; then
    fail "output file $base was not written"
  else
    compare "$f" "$scratch/$base" "output file $base"
  fi
done

if [ -f "$case_dir/expected/absent" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$line" ] && [ -e "$scratch/$line" ] && fail "file $line should not exist"
  done < "$case_dir/expected/absent"
fi

[ $failed = 0 ] && echo "ok [$name]"
exit $failed
