#!/usr/bin/env bash
# Has three independent Intel HEX readers load one HEX file (srecord's
# srec_info and srec_cat, binutils' objcopy, Python's intelhex) and checks
# that each accepts it and sees the same memory as our own strict reading of
# the records: the same data ranges and the same bytes.
#   hex_check.sh SREC_CAT SREC_INFO OBJCOPY PYTHON HEXFILE
set -euo pipefail
srec_cat=$1
srec_info=$2
objcopy=$3
python=$4
hex=$5
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$hex" "$work/in.hex"
cd "$work"
failed=0
fail() { echo "FAIL: $*"; failed=1; }

"$python" "$here/hex_image.py" records in.hex records.bin > records.ranges || {
  cat records.ranges; exit 1; }
"$python" "$here/hex_image.py" intelhex in.hex intelhex.bin > intelhex.ranges ||
  fail "intelhex does not read the file: $(cat intelhex.ranges)"

if [ ! -s records.ranges ]; then
  # Nothing but the end-of-file record. srecord and binutils load no empty
  # image; they must refuse it for that reason alone, not for its form.
  "$srec_info" in.hex -intel > /dev/null 2> srec.warnings || true
  grep -q 'contains no data' srec.warnings || fail "srec_info: $(cat srec.warnings)"
  "$objcopy" -I ihex -O binary in.hex objcopy.bin 2> objcopy.warnings || true
  grep -q 'has no sections' objcopy.warnings || fail "objcopy: $(cat objcopy.warnings)"
  [ -s intelhex.bin ] && fail "intelhex sees data"
  [ $failed = 0 ] && echo "$(basename "$hex") ok: no data"
  exit $failed
fi

# srecord reports what it merely warns about (empty data records, records out
# of address order) on standard error; those are legal, so only its exit
# status counts, and the warnings are shown.
"$srec_info" in.hex -intel > srec.info 2> srec.warnings || fail "srec_info rejects the file"
cat srec.warnings
# srec_info: "Data:   000014 - 000015" and continuation lines.
sed -n 's/^\(Data:\)\? *\([0-9A-F]\+\) - \([0-9A-F]\+\)$/\2 \3/p' srec.info |
  while read -r first last; do printf '%06x-%06x\n' "0x$first" "0x$last"; done > srec.ranges
# -multiple: a later record may rewrite an address (a register set twice);
# the later value counts.
"$srec_cat" -multiple '(' in.hex -intel -fill 0xFF -over in.hex -intel ')' \
  -offset - -minimum-address in.hex -intel -o srec.bin -binary 2> /dev/null ||
  fail "srec_cat rejects the file"
"$objcopy" -I ihex -O binary in.hex objcopy.bin || fail "objcopy rejects the file"

for reader in intelhex srec; do
  if ! diff -u records.ranges $reader.ranges; then
    fail "$reader sees other data ranges than the records hold"
  fi
done
# intelhex and srec_cat let the later of two records at one address win, as
# a loader does; objcopy places overlapping records by address and fills
# holes with zeros, so it is held to the bytes that records wrote and, where
# records overlap, to one of the values written there.
for reader in intelhex srec; do
  if ! cmp records.bin $reader.bin; then
    fail "$reader's memory image differs from the one the records give"
  fi
done
"$python" "$here/hex_image.py" compare records.bin objcopy.bin ||
  fail "objcopy's memory image differs from the one the records give"
if [ $failed = 0 ]; then
  echo "$(basename "$hex") ok: $(wc -c < records.bin) bytes in ranges $(tr '\n' ' ' < records.ranges)"
fi
exit $failed
