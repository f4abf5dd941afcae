"""Reads an Intel HEX file and writes its memory image, for comparing how
loaders see the converter's output.

    hex_image.py records FILE IMAGE    our own reading of the records
    hex_image.py intelhex FILE IMAGE   the reading of Python's intelhex module
    hex_image.py compare IMAGE OTHER   compares another reader's image with
                                       ours, loosely where records overlap

IMAGE gets the bytes from the lowest to the highest address written, holes
filled with 0xFF. Where records overlap, the later one counts, as it does
for a loader that writes the records in order; the records reading then
also writes IMAGE.json: the data ranges and every value written to each
rewritten address, as offsets into the image. The compare mode uses it for
readers that place overlapping data by address rather than in file order
and fill holes as they like (objcopy): it compares only the bytes that
records wrote, and where records overlap asks only for one of the values
written there. The data ranges (first and last address, merged where they
touch) are printed one per line, so that the fill cannot hide a hole.

The records reading is strict: every line must be a well-formed record of
upper-case digits with a right checksum, of type 00 (data), 04 (extended
linear address) or 01 (end of file, last and alone as ":00000001FF").
"""
import io
import json
import re
import sys

RECORD = re.compile(r":([0-9A-F]{2})+")


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_records(path):
    memory = {}
    written = {}
    upper = 0
    with open(path, "rb") as f:
        text = f.read().decode("ascii")
    lines = text.split("\n")
    if lines[-1] != "":
        fail("the file does not end with a line end")
    lines = lines[:-1]
    # A Windows build writes CR LF: all lines alike or none.
    crlf = [line.endswith("\r") for line in lines]
    if any(crlf) and not all(crlf):
        fail("mixed line ends")
    if not lines:
        fail("no records")
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\r")
        where = "line %d (%s)" % (number, line)
        if not RECORD.fullmatch(line):
            fail(where + ": not a record of upper-case hexadecimal digits")
        data = bytes.fromhex(line[1:])
        count, offset, kind = data[0], data[1] << 8 | data[2], data[3]
        if len(data) != count + 5:
            fail(where + ": byte count %d does not match the record" % count)
        if sum(data) % 256 != 0:
            fail(where + ": bad checksum")
        payload = data[4:-1]
        if kind == 0x00:
            base = (upper << 16) + offset
            for i, byte in enumerate(payload):
                address = base + i
                written.setdefault(address, []).append(byte)
                memory[address] = byte
        elif kind == 0x04:
            if count != 2 or offset != 0:
                fail(where + ": malformed extended linear address record")
            upper = payload[0] << 8 | payload[1]
        elif kind == 0x01:
            if line != ":00000001FF":
                fail(where + ": malformed end-of-file record")
            if number != len(lines):
                fail(where + ": records after the end-of-file record")
        else:
            fail(where + ": record type %02X" % kind)
    if lines[-1].rstrip("\r") != ":00000001FF":
        fail("the last record is not the end-of-file record")
    rewritten = {a: values for a, values in written.items() if len(values) > 1}
    return memory, rewritten


def read_intelhex(path):
    import intelhex  # Debian's python3-intelhex

    hexfile = intelhex.IntelHex()
    try:
        hexfile.loadhex(path)
    except intelhex.AddressOverlapError:
        # intelhex refuses a file that writes an address twice; its merge
        # can let later data win. So each data record is loaded on its own,
        # behind the extended linear address record in force, and merged in
        # file order.
        hexfile = intelhex.IntelHex()
        linear = ""
        with open(path) as f:
            for line in f:
                line = line.strip()
                if line.startswith(":02000004"):
                    linear = line + "\n"
                elif line[7:9] == "00":
                    record = intelhex.IntelHex()
                    record.loadhex(io.StringIO(linear + line + "\n:00000001FF\n"))
                    hexfile.merge(record, overlap="replace")
    return {address: hexfile[address] for address in hexfile.addresses()}, {}


def ranges(addresses):
    result = []
    for address in sorted(addresses):
        if result and result[-1][1] == address - 1:
            result[-1][1] = address
        else:
            result.append([address, address])
    return result


def compare(image_path, other_path):
    with open(image_path, "rb") as f:
        image = f.read()
    with open(other_path, "rb") as f:
        other = f.read()
    with open(image_path + ".json") as f:
        layout = json.load(f)
    rewritten = {int(k): v for k, v in layout["rewritten"].items()}
    if len(other) != len(image):
        fail("%s holds %d bytes, the records %d" % (other_path, len(other), len(image)))
    for first, last in layout["data"]:
        for offset in range(first, last + 1):
            ours, theirs = image[offset], other[offset]
            if ours != theirs and theirs not in rewritten.get(offset, []):
                fail("%s differs at image offset %d: %02x, the records give %02x"
                     % (other_path, offset, theirs, ours))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "compare":
        compare(sys.argv[2], sys.argv[3])
        return
    if len(sys.argv) != 4 or sys.argv[1] not in ("records", "intelhex"):
        sys.exit(__doc__)
    mode, path, image_path = sys.argv[1:]
    memory, rewritten = read_records(path) if mode == "records" else read_intelhex(path)
    image = bytearray()
    if memory:
        low, high = min(memory), max(memory)
        image = bytearray(b"\xff" * (high - low + 1))
        for address, byte in memory.items():
            image[address - low] = byte
    with open(image_path, "wb") as f:
        f.write(image)
    if rewritten:
        print("note: %d bytes written more than once" % len(rewritten), file=sys.stderr)
    if mode == "records":
        with open(image_path + ".json", "w") as f:
            json.dump({"data": [[a - low, b - low] for a, b in ranges(memory)],
                       "rewritten": {a - low: v for a, v in rewritten.items()}}, f)
    for first, last in ranges(memory):
        print("%06x-%06x" % (first, last))


main()
