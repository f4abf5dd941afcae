#!/usr/bin/env python3
"""Generates the benchmark inputs, times both programs beside reference
tools in one run and prints each figure with its target, or marks it as
given for information.

Called by tools/bench.sh with the folder of the release programs and a
scratch folder; every input and every output stays in that folder. Every
time is the minimum wall time of several runs, the program and its
reference taking turns, so that a moment of load on the machine does not
count against one side only. Beside each time stand the minor page faults
of its command: a two-pass compiler touches fresh pages for every record it
keeps, a streaming awk does not, so a ratio that misses its target on a
machine where a fault is slow is read with the faults behind it.
"""

import os
import re
import subprocess
import sys
import time

RUNS = 11  # timed runs of each command
NEST_LEVELS = 50000  # pairs of parentheses in each nesting script
NEST_DEPTHS = (100, 10000)  # the shallow and the deep script's depth
LINE_WORDS = 16384  # words of one FILL line
FILL_LINES = 256  # 4,194,304 words in all


# --- vorlisk scripts ---------------------------------------------------------


class Script:
    """A BFM script being written, with the records its statements make."""

    def __init__(self):
        self.lines = []
        self.records = 0

    def add(self, text, records=1, indent="    "):
        self.lines.append(indent + text)
        self.records += records

    def note(self, text):
        self.lines.append(text)

    def text(self):
        return "\n".join(self.lines) + "\n"


CONSTANTS = [
    ("REGBASE", "0x40000000"), ("MEMBASE", "0x80000000"), ("STATUS", "0x40000004"),
    ("CONTROL", "0x40000008"), ("IRQMASK", "0x4000000C"), ("READY", "0x1"),
    ("BUSY", "0x2"), ("PATTERN", "0x55AA55AA"), ("INVERSE", "0xAA55AA55"),
    ("TIMEOUT", "200"), ("DEPTH", "8"), ("STRIDE", "4"),
]


def blocks(test, step):
    """The statement groups of a test procedure: (text lines, records each).
    `test` and `step` vary the addresses and values."""
    a = 0x1000 + (test * 0x100 + step * 0x10) % 0xF000
    d = (test * 7919 + step * 104729) & 0xFFFF
    return [
        ([f"WRITE W 0x{a:X} 0x{d:X} 0"], 1),
        ([f"READCHECK W 0x{a:X} 0x{d:X} 0"], 1),
        ([f"SET V V + {step % 9 + 1}"], 1),
        ([f"POLL W STATUS READY {100 + step}"], 1),
        (["LOOP I DEPTH", "    WRITE W BASE I 0", "    READCHECK W BASE I 0", "ENDLOOP"], 4),
        ([f"CALL WRCHK (MEMBASE+0x{a:X}) V"], 1),
        ([f"WRITEMULT W 0x{a:X} 0 {d % 97} {d % 89} {d % 83}"], 1),
        ([f'PRINT "Test {test} step %d" V'], 1),
        ([f"IF V == {d % 64}", "    CALL WAITRDY STATUS BUSY", "ELSE",
          "    SET FAILS FAILS + 1", "ENDIF"], 5),
        ([f"WRITE W (REGBASE+0x{step * 4 % 256:X}) V 0"], 1),
        (["SET PASSES PASSES + 1"], 1),
        ([f"READCHECK W (MEMBASE+0x{a:X}) PATTERN 0"], 1),
    ]


def single(test, step):
    """A statement of one record, to end a test body on its exact size."""
    one = [b for b in blocks(test, step) if b[1] == 1]
    return one[step % len(one)][0][0]


def vorlisk_script(total):
    """A script of `total` records: constants, global variables, helper
    procedures with parameters, test procedures of about a hundred records
    and a MAIN that calls them."""
    s = Script()
    s.note(f"// Register and memory test, {total} records.")
    for name, value in CONSTANTS:
        s.add(f"CONSTANT {name} {value}", 0, "")
    s.add("INT PASSES FAILS", indent="")
    # A record with words between the declarations and the first procedure:
    # the call check finds a procedure by its address, which a wordless
    # global INT right before it would share.
    s.add("TABLE PATTERNS PATTERN INVERSE 0xFFFFFFFF 0", indent="")
    s.note("")
    s.note("// Writes a word and reads it back.")
    s.add("PROCEDURE WRCHK A D", indent="")
    s.add("WRITE W A D 0")
    s.add("READCHECK W A D 0")
    s.add("SET PASSES PASSES + 1")
    s.add("RETURN")
    s.note("")
    s.note("// Waits until a status bit is set.")
    s.add("PROCEDURE WAITRDY A M", indent="")
    s.add("POLL W A M TIMEOUT")
    s.add("RETURN")

    # The file-name label and its string record close every script; MAIN
    # takes its PROCEDURE, PRINT and RETURN, and each test one CALL in MAIN
    # and its PROCEDURE, INT and RETURN around a body of about a hundred
    # records.
    budget = total - s.records - 2 - 3
    count = max(1, round(budget / 104))
    bodies = budget - 4 * count
    tests = []
    for n in range(count):
        size = bodies // count + (1 if n < bodies % count else 0)
        body = Script()
        step = 0
        while body.records < size:
            lines, records = blocks(n, step)[step % 12]
            if body.records + records > size:
                lines, records = [single(n, step)], 1
            for line in lines:
                body.add(line, 0)
            body.records += records
            step += 1
        tests.append(body)

    for n, body in enumerate(tests):
        s.note("")
        s.add(f"PROCEDURE TEST{n} BASE V", indent="")
        s.add("INT I")
        s.lines.extend(body.lines)
        s.records += body.records
        s.add("RETURN")

    s.note("")
    s.add("PROCEDURE MAIN", indent="")
    s.add(f'PRINT "Running %d tests" {len(tests)}')
    for n in range(len(tests)):
        s.add(f"CALL TEST{n} 0x{0x2000 + n * 0x40:X} {n % 16}")
    s.add("RETURN")
    s.records += 2  # the file-name label and string
    assert s.records == total, (s.records, total)
    return s.text()


def largest_script():
    """The largest script of the capacity tests: 6000 constants, 2000 jumps
    and labels, and writes up to 16,000 records."""
    labels = 2000
    writes = 16000 - 4 - 2 * labels
    out = [f"CONSTANT C{i} {i}\n" for i in range(6000)]
    out.append("PROCEDURE MAIN\n")
    for i in range(labels):
        out.append(f"JUMP L{(i * 7) % labels}\nLABEL L{i}\n")
    for i in range(writes):
        out.append(f"WRITE W C{i % 6000} C{(i * 13) % 6000} 0\n")
    out.append("RETURN\n")
    return "".join(out)


def nested_script(depth):
    """A script of NEST_LEVELS pairs of parentheses in all, `depth` deep: as
    many constants as that takes, each the value 1 inside `depth` pairs, and
    an empty MAIN. Both depths read the same number of characters, so a time
    per level that grows with the depth is the cost of the depth itself."""
    out = [f"CONSTANT K{n} {'(' * depth}1{')' * depth}\n" for n in range(NEST_LEVELS // depth)]
    out.append("PROCEDURE MAIN\nRETURN\n")
    return "".join(out)


# --- tamsvik input and the same memory bytes ---------------------------------


def fill_inputs():
    """The command file of FILL lines, and the memory bytes it sets, low
    byte first, from word address 0 up."""
    lines = []
    memory = bytearray()
    for n in range(FILL_LINES):
        data = (n * 37) & 0xFFFF
        inc = n % 7 + 1
        lines.append(f"FILL #{n * LINE_WORDS:X} #{data:X} {LINE_WORDS} {inc}\n")
        words = [(data + i * inc) & 0xFFFF for i in range(LINE_WORDS)]
        memory += b"".join(w.to_bytes(2, "little") for w in words)
    return "".join(lines), bytes(memory)


# --- measuring ---------------------------------------------------------------


def run(argv, cwd):
    """Runs a command once in `cwd`; returns wall seconds, processor seconds,
    the peak resident memory in KB and the minor page faults."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"bench: {' '.join(argv)} exited with {code}")
    return (wall, usage.ru_utime + usage.ru_stime) + peak(argv, cwd)


def peak(argv, cwd):
    """The peak resident memory in KB and the minor page faults of one run,
    measured by GNU time. A child forked from this process would count this
    process's own memory, held until the exec, as its peak and its faults,
    so the measured command is started by the small time program instead."""
    report = os.path.join(cwd, ".peak")
    subprocess.run(["/usr/bin/time", "-f", "%M %R", "-o", report] + argv, cwd=cwd,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    with open(report) as f:
        memory, faults = f.read().split()[-2:]
    return int(memory), int(faults)


def side_by_side(commands, cwd):
    """Runs the commands in turn RUNS times, all in `cwd`; for each returns
    the minimum wall time, the minimum processor time, the largest peak
    memory and the fewest minor page faults."""
    results = [[] for _ in commands]
    for _ in range(RUNS):
        for k, argv in enumerate(commands):
            results[k].append(run(argv, cwd))
    return [(min(r[0] for r in rs), min(r[1] for r in rs), max(r[2] for r in rs),
             min(r[3] for r in rs))
            for rs in results]


def check_compiles(vorlisk, cwd, name, records):
    """Stops the benchmark unless the script `name` compiles with no error
    or warning to exactly `records` records: a script that fails early
    would be timed on less work than its size claims."""
    out = subprocess.run([vorlisk, "-in", name, "-out", name + ".vec"], cwd=cwd,
                         capture_output=True, text=True).stdout
    generated = re.search(r"Commands Generated (\d+)", out)
    if "\nBFM Compiler Completed Okay\n" not in out or not generated or \
            int(generated.group(1)) != records:
        sys.exit(f"bench: {name} does not compile cleanly to {records} records:\n"
                 + out[-2000:])


def report(figure, measured, reference, value, unit, target=None):
    """One line of the table: the figure, what was measured and the
    reference, each a text and the minor page faults of its command (None
    where no command of its own ran), the value and, for a figure with a
    target, the target and whether it is met; a figure without one is marked
    as given for information."""
    (measured, mfaults), (reference, rfaults) = measured, reference
    line = (f"{figure:<42} {measured:>10} {faults(mfaults):>8} {reference:>18} "
            f"{faults(rfaults):>8} {value:>8.2f} {unit:<2} ")
    if target is None:
        print(line + " for information")
    else:
        print(line + f"<= {target} {unit:<2}  {'met' if value <= target else 'NOT met'}")


def faults(count):
    """A count of minor page faults for the table, blank for none."""
    return "" if count is None else str(count)


def main():
    """Writes the inputs into the scratch folder, checks them, times every
    figure there and prints the table."""
    bindir, scratch = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    vorlisk = os.path.join(bindir, "vorlisk")
    tamsvik = os.path.join(bindir, "tamsvik")
    os.makedirs(scratch, exist_ok=True)

    def size(name):
        """The size in bytes of a file in the scratch folder."""
        return os.path.getsize(os.path.join(scratch, name))

    def put(name, data):
        """Writes one input file into the scratch folder; returns its size."""
        mode = "wb" if isinstance(data, bytes) else "w"
        with open(os.path.join(scratch, name), mode) as f:
            f.write(data)
        return size(name)

    big = put("s16000.bfm", vorlisk_script(16000))
    put("s2000.bfm", vorlisk_script(2000))
    put("largest.bfm", largest_script())
    for depth in NEST_DEPTHS:
        put(f"nest{depth}.bfm", nested_script(depth))
    commands, memory = fill_inputs()
    put("fill.txt", commands)
    put("fill.bin", memory)
    for name, records in (("s16000.bfm", 16000), ("s2000.bfm", 2000), ("largest.bfm", 16000),
                          *((f"nest{depth}.bfm", 4) for depth in NEST_DEPTHS)):
        check_compiles(vorlisk, scratch, name, records)

    with open(os.path.join(scratch, "s16000.bfm")) as f:
        lines = f.read().count("\n")
    awk = os.path.realpath(subprocess.run(["sh", "-c", "command -v awk"], capture_output=True,
                                          text=True).stdout.strip())
    # Every command runs in the scratch folder, so each writes its output
    # there and the writing awk and vorlisk write to the same file system.
    writer = [awk, "{for (i = 1; i <= NF; i++) print $i > \"fields.txt\"}", "s16000.bfm"]
    reader = [awk, "{n+=NF}", "s16000.bfm"]
    run(writer, scratch)  # so that the sizes below include its fields file

    print(f"Times: the minimum wall time of {RUNS} runs, the commands of a figure taking turns.")
    print(f"Peak memory: the largest resident set of those runs (GNU time's %M).")
    print(f"Faults: beside each time, its command's minor page faults, the fewest of those")
    print(f"runs (GNU time's %R).")
    print(f"Script of 16000 records: {lines} lines, {big} bytes, {big / lines:.1f} bytes a line;")
    print(f"its vector file {size('s16000.bfm.vec')} bytes, "
          f"the fields awk writes {size('fields.txt')} bytes.")
    print(f"awk is {awk}.")
    print()
    print(f"{'figure':<42} {'measured':>10} {'faults':>8} {'reference':>18} {'faults':>8} "
          f"{'value':>11}  target")

    v16, v2, wrote, read = side_by_side([
        [vorlisk, "-in", "s16000.bfm", "-out", "s16000.bfm.vec"],
        [vorlisk, "-in", "s2000.bfm", "-out", "s2000.bfm.vec"],
        writer,
        reader,
    ], scratch)
    report("vorlisk, 16000 records, to awk writing", (f"{v16[0] * 1e3:.1f} ms", v16[3]),
           (f"awk {wrote[0] * 1e3:.1f} ms", wrote[3]), v16[0] / wrote[0], "x", 1.5)
    report("vorlisk, 16000 records, to awk reading", (f"{v16[0] * 1e3:.1f} ms", v16[3]),
           (f"awk {read[0] * 1e3:.1f} ms", read[3]), v16[0] / read[0], "x")
    report("vorlisk, per record, 16000 to 2000", (f"{v16[0] / 16000 * 1e6:.1f} us", v16[3]),
           (f"{v2[0] / 2000 * 1e6:.1f} us", v2[3]), (v16[0] / 16000) / (v2[0] / 2000), "x",
           1.2)
    report("vorlisk, peak memory, 16000 records", (f"{v16[2] / 1024:.1f} MB", v16[3]),
           ("", None), v16[2] / 1024, "MB", 12)

    (largest,) = side_by_side([[vorlisk, "-in", "largest.bfm", "-out", "largest.bfm.vec"]],
                              scratch)
    report("vorlisk, largest script, processor time", (f"{largest[1] * 1e3:.1f} ms", largest[3]),
           (f"wall {largest[0] * 1e3:.1f} ms", None), largest[1] * 1e3, "ms")

    shallow, deep = NEST_DEPTHS
    nested = side_by_side([[vorlisk, "-in", f"nest{depth}.bfm", "-out", f"nest{depth}.bfm.vec"]
                           for depth in NEST_DEPTHS], scratch)
    (tshallow, _, _, fshallow), (tdeep, _, _, fdeep) = nested
    report(f"vorlisk, per level, depth {deep} to {shallow}",
           (f"{tdeep / NEST_LEVELS * 1e9:.0f} ns", fdeep),
           (f"{tshallow / NEST_LEVELS * 1e9:.0f} ns", fshallow), tdeep / tshallow, "x")

    tam, obj = side_by_side([
        [tamsvik, "-in", "fill.txt", "-out", "fill.hex"],
        ["objcopy", "-I", "binary", "-O", "ihex", "fill.bin", "fill.objcopy.hex"],
    ], scratch)
    # Both HEX files must describe the same memory bytes.
    subprocess.run(["objcopy", "-I", "ihex", "-O", "binary", "fill.hex", "fill.back.bin"],
                   cwd=scratch, check=True)
    with open(os.path.join(scratch, "fill.back.bin"), "rb") as f:
        if f.read() != memory:
            sys.exit("bench: the HEX file of tamsvik does not hold the FILL bytes")
    report(f"tamsvik, {FILL_LINES * LINE_WORDS} words, to objcopy",
           (f"{tam[0] * 1e3:.1f} ms", tam[3]), (f"objcopy {obj[0] * 1e3:.1f} ms", obj[3]),
           tam[0] / obj[0], "x", 1.0)


if __name__ == "__main__":
    main()
