#!/usr/bin/env bash
# Runs every example of the documents: each fenced block tagged `bfm` (a
# whole script) or `1553` (a whole command file) in README.md and docs/*.md
# is written, on its own, into an empty folder and compiled or converted
# there. A block passes when the program exits 0, writes nothing on standard
# error and prints no message: vorlisk ends with "BFM Compiler Completed
# Okay" and prints no line of an error or a warning; tamsvik prints its
# banner and its Input line and nothing more. A block meant to show an error
# or a console takes another tag (`text`).
#
#   docs_examples.sh VORLISK TAMSVIK SOURCE_DIR
set -u
# Each block runs in a folder of its own, so relative names are made whole.
absolute() { case $1 in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
vorlisk=$(absolute "$1")
tamsvik=$(absolute "$2")
top=$(absolute "$3")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failed=0
count=0
bad=0
fail() { echo "FAIL [$1]: $2"; failed=1; bad=1; }

# Checks one block, kept in $scratch/block; $1 names it as file:line.
runblock() {
  local where=$1 tag=$2 folder status
  folder=$(mktemp -d "$scratch/run.XXXXXX")
  count=$((count + 1))
  bad=0
  if [ "$tag" = bfm ]; then
    cp "$scratch/block" "$folder/example.bfm"
    (cd "$folder" && "$vorlisk" -in example.bfm -out example.vec > stdout 2> stderr)
    status=$?
    if [ "$status" != 0 ]; then
      fail "$where" "vorlisk exited $status"
    elif [ "$(tail -n 1 "$folder/stdout")" != "BFM Compiler Completed Okay" ]; then
      fail "$where" "vorlisk did not end with Completed Okay"
    elif grep -q -i -E 'error|warning' "$folder/stdout"; then
      fail "$where" "vorlisk printed a message"
    fi
  else
    cp "$scratch/block" "$folder/example.txt"
    (cd "$folder" && "$tamsvik" -in example.txt -out example.hex > stdout 2> stderr)
    status=$?
    if [ "$status" != 0 ]; then
      fail "$where" "tamsvik exited $status"
    elif [ "$(wc -l < "$folder/stdout")" != 2 ] ||
         [ "$(sed -n 2p "$folder/stdout")" != " Input example.txt   output example.hex" ]; then
      fail "$where" "tamsvik printed a message"
    fi
  fi
  if [ -s "$folder/stderr" ]; then
    fail "$where" "standard error is not empty"
  fi
  if [ "$bad" = 1 ]; then
    sed 's/^/    /' "$folder/stdout" "$folder/stderr" | head -n 40
  fi
}

# A fence opens with three or more backticks or tildes, after blanks or a
# list item's mark, and closes with a line of at least as many of the same
# character. Every fenced block is followed, so that a line inside a block of
# another tag (a text block that shows how an example is tagged) is never
# taken for an example. A fence that names bfm or 1553 in any other form than
# the exact one would show an example that is never run: it fails.
opening='^[[:space:]]*(([-*+]|[0-9]+[.)])[[:space:]]+)?(`{3,}|~{3,})(.*)$'
nearmiss='^[[:space:]]*(([-*+]|[0-9]+[.)])[[:space:]]+)?(`{3,}|~{3,})[[:space:]]*(bfm|BFM|Bfm|1553)([^[:alnum:]]|$)'
for doc in "$top/README.md" "$top"/docs/*.md; do
  [ -f "$doc" ] || continue
  name=${doc#"$top"/}
  tag=""
  fence=""
  lineno=0
  start=0
  while IFS= read -r line || [ -n "$line" ]; do
    lineno=$((lineno + 1))
    if [ -z "$fence" ]; then
      case "$line" in
        '```bfm' | '```1553')
          fence='```'
          tag=${line#'```'}
          start=$lineno
          : > "$scratch/block"
          ;;
        *)
          if [[ $line =~ $nearmiss ]]; then
            fail "$name:$lineno" "an example's fence is not written exactly as \`\`\`bfm or \`\`\`1553, so it is not run"
          fi
          if [[ $line =~ $opening ]]; then
            fence=${BASH_REMATCH[3]}
            tag=other
            start=$lineno
          fi
          ;;
      esac
    elif [[ $line =~ ^[[:space:]]*${fence:0:1}{${#fence},}[[:space:]]*$ ]]; then
      [ "$tag" = other ] || runblock "$name:$start" "$tag"
      tag=""
      fence=""
    elif [ "$tag" != other ]; then
      printf '%s\n' "$line" >> "$scratch/block"
    fi
  done < "$doc"
  [ -z "$fence" ] || fail "$name:$start" "the block is never closed"
done

[ "$count" -gt 0 ] || fail "documents" "no example found"
[ "$failed" = 0 ] && echo "ok: $count examples"
exit $failed
