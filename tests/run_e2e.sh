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
#   expected.windows/exit  optional: the Windows build's exit status, where
#                     it differs; under wine the shell sees the low byte of
#                     the Windows exit code (58 for a run Ctrl-C ended, whose
#                     code is STATUS_CONTROL_C_EXIT, 0xC000013A)
#   setup             optional: bash commands run in the scratch folder after
#                     the inputs are copied, to make what files cannot carry
#                     (devices, pipes, links, permissions); they may set
#                     `runas`, a command the program is run under, and call
#                     `skip REASON` where the case cannot run here
#   after             optional: bash commands run in the scratch folder right
#                     after the program, before the comparisons; they call
#                     `fail MESSAGE` for each expectation that does not hold
#   anything else     input files, copied into the scratch folder
#
# setup and after may use `$program` and these helpers:
#   windowsbuild      true when the program under test is the Windows build
#   makedevice NAME   makes NAME a character device that takes and drops
#                     whatever is written to it, as a null device does; skips
#                     the case where no device node can be made
#   readpipe NAME TO  makes NAME a named pipe and starts a reader that copies
#                     what comes through it into TO; after then calls
#                     `waitreader`, which waits until the reader has it all
#   ordinaryuser [GROUP]
#                     where the tests run as root, who may write anywhere,
#                     runs the program as the ordinary user nobody, from a
#                     copy that user may read (the scratch folder must let
#                     that user in); with a group number, nobody is also a
#                     member of that group
#   throughshell LINE runs the program through a line of bash in which "$@"
#                     stands for the program and its arguments, for what
#                     only a shell gives it (a process substitution, a
#                     descriptor carried by a pipe); the shell waits for all
#                     it started, and its status is the program's
#   backdate NAME...  gives files an old modification time, which
#   keptdate NAME...  then checks they still have
#   hasstat NAME FORMAT VALUE
#                     checks what stat -c FORMAT says of a file
#   memorylimit KB    runs the program with at most KB kilobytes of address
#                     space (ulimit -v) and no core file, inside the shell
#                     of throughshell when that is called first; skips the
#                     Windows build (wine cannot run under such a limit)
#                     and a sanitized build (BFM_SANITIZED=1), which
#                     reserves more address space than any limit allows
#   stoprun [--ignore SIG] [--head] SIGNAL FIFO FIRST [SECOND]
#                     runs the program with its stop signals at their
#                     default (or SIG ignored) and stops it part way through
#                     the input it reads from the named pipe FIFO: once it
#                     has read all of the file FIRST and waits for more, it
#                     gets SIGNAL (INT, TERM, HUP; under wine INT is Ctrl-C
#                     to the Windows build); SECOND then follows, for a
#                     program that lives on. With --head its console goes
#                     through `head -n 1` and it meets a closed pipe after
#                     SECOND (see stoprun.py); the status is the shell's,
#                     128 + the signal for a program the signal ended
# A skipped case exits 77.
#
# Environment:
#   BFM_RUNNER        a prefix to run the program with (for example wine)
#   BFM_SANITIZED=1   the program is built with the sanitizers
#   BFM_TEXT_CRLF=1   the program writes text with CR LF line ends (a
#                     Windows build): the expected console output and output
#                     files, all of them text, are compared with each LF
#                     turned into CR LF, so one set of fixtures serves both
set -u
program=$1
case_dir=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
name=$(basename "$case_dir")

scratch=$(mktemp -d)
converted=$(mktemp -d)
cleanup() {
  # A case's background reader, and a folder a case made read-only, must
  # not outlive the run or keep its folder from going.
  local job
  for job in $(jobs -p); do kill "$job" 2>/dev/null; done
  chmod -R u+w "$scratch" 2>/dev/null
  rm -rf "$scratch" "$converted"
}
trap cleanup EXIT
for f in "$case_dir"/* "$case_dir"/.[!.]*; do
  [ -e "$f" ] || continue
  base=$(basename "$f")
  case "$base" in args|expected|expected.windows|setup|after) continue ;; esac
  cp -R "$f" "$scratch/"
done

args=()
if [ -f "$case_dir/args" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    args+=("$line")
  done < "$case_dir/args"
fi

failed=0
fail() { echo "FAIL [$name]: $*"; failed=1; }
skip() { echo "SKIP [$name]: $*"; exit 77; }
windowsbuild() { [ "${BFM_TEXT_CRLF:-0}" = 1 ]; }
makedevice() {
  [ "$(id -u)" = 0 ] || skip "making a device node needs root"
  mknod "$1" c 1 3 2> /dev/null || skip "this system refuses to make a device node"
}
readpipe() {
  mkfifo "$1" || skip "this system refuses to make a named pipe"
  # A program that never opens the pipe must not hold up the run for ever.
  timeout 60 cat "$1" > "$2" &
  reader=$!
}
ordinaryuser() {
  [ "$(id -u)" = 0 ] || return 0
  command -v setpriv > /dev/null || skip "no setpriv to run the program as an ordinary user"
  cp "$program" .program
  program=$PWD/.program
  if [ $# -gt 0 ]; then
    runas=(setpriv --reuid=65534 --regid=65534 --groups="$1")
  else
    runas=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
}
throughshell() {
  runas=(bash -c "set -o pipefail; $1"'
status=$?; wait; exit $status' shell)
}
# 2020-01-01 00:00:00 UTC, a time no run of the program gives a file.
olddate=1577836800
backdate() { touch -d "@$olddate" "$@"; }
keptdate() {
  local f
  for f in "$@"; do
    [ "$(stat -c %Y "$f")" = "$olddate" ] || fail "$f has a new modification time"
  done
}
hasstat() {
  local got
  got=$(stat -c "$2" "$1")
  [ "$got" = "$3" ] || fail "$1: stat $2 is '$got', not '$3'"
}
memorylimit() {
  windowsbuild && skip "wine cannot run a program under an address space limit"
  [ "${BFM_SANITIZED:-0}" = 1 ] && skip "a sanitized program reserves more address space than the limit"
  runas+=(bash -c "ulimit -c 0 && ulimit -v $1 && exec \"\$@\"" memorylimit)
}
stoprun() {
  command -v python3 > /dev/null || skip "no python3 to stop the program part way"
  python3 "$here/stoprun.py" --check || skip "no way here to see the program wait for input"
  runas=(python3 "$here/stoprun.py" "$@" --)
}
waitreader() { wait "$reader" || fail "the pipe's reader ended with status $?"; }

cd "$scratch" || exit 1
runas=()
# shellcheck source=/dev/null
[ -f "$case_dir/setup" ] && . "$case_dir/setup"
# BFM_RUNNER lets the same cases run a cross-built program (for example
# under wine); the program's path is then given as the runner sees it.
${runas[@]+"${runas[@]}"} ${BFM_RUNNER:-} "$program" "${args[@]}" \
  > "$scratch/.stdout" 2> "$scratch/.stderr" < /dev/null
status=$?
cd "$scratch" || exit 1
# shellcheck source=/dev/null
[ -f "$case_dir/after" ] && . "$case_dir/after"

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
exit_file=$case_dir/expected/exit
windowsbuild && [ -f "$case_dir/expected.windows/exit" ] && exit_file=$case_dir/expected.windows/exit
[ -f "$exit_file" ] && expected_status=$(tr -d ' \r\n' < "$exit_file")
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
