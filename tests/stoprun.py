#!/usr/bin/env python3
"""Stops a program part way through its input, at a point that does not
depend on timing, and exits with its status as a shell would give it.

    stoprun.py [--ignore SIG] [--head] [--meanwhile CMD] SIGNAL FIFO FIRST [SECOND] -- PROGRAM ARG...
    stoprun.py --check

FIFO becomes a named pipe, which the program must read (one of its ARGs
names it). The program starts with every signal whose default ends a run
(HUP, INT, QUIT, ILL, TRAP, ABRT, BUS, FPE, USR1, SEGV, USR2, PIPE, ALRM,
TERM, STKFLT, XCPU, XFSZ, VTALRM, PROF, IO, PWR, SYS and the real-time
signals, where the system has them) at its default action, whatever this
helper inherited (a background job starts with INT ignored), except those
given with --ignore, which it starts ignoring, as under nohup; it starts
with no signal blocked and makes no core file (a core size limit of 0, as
`ulimit -c 0` sets). FIRST (a file) goes down the pipe; once the program
has read all of it and waits for more, CMD, if given, runs as a line of
bash in the current folder and is waited for (its output goes where the
program's goes); then SIGNAL (INT, TERM, HUP, QUIT, SEGV...) is sent to the
program, or none when SIGNAL is `-`. Then SECOND, if given, goes down the
pipe and the pipe is closed, for a program that lives on (with `-`, it runs
to its end); without SECOND the pipe stays open until the program has ended
(or a minute has gone by).

With --head the program's console goes through `head -n 1`, as when a user
glances at its first line: SIGNAL is then PIPE and is not sent. Once head
has its line and is gone, SECOND goes down the pipe, and the program's next
line to the console meets a closed pipe.

That the program waits for more is seen, not guessed: nothing it has not
read is left in the pipe, and then one of its threads is in a read of the
pipe or in a poll for it (a Windows build under wine polls, on whichever
thread reads). --check tells, by its status, whether this machine lets
that be seen.
"""
import fcntl
import os
import platform
import resource
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time

# The signals whose default action ends a run, by name; those this system
# lacks are left out.
ENDING = ("HUP", "INT", "QUIT", "ILL", "TRAP", "ABRT", "BUS", "FPE", "USR1", "SEGV",
          "USR2", "PIPE", "ALRM", "TERM", "STKFLT", "XCPU", "XFSZ", "VTALRM", "PROF",
          "IO", "PWR", "SYS")
# Seconds a stopped program may take to end, far beyond what any takes.
STOPPING = 60

# The calls in which a thread waits to read a descriptor: those that take
# it first (read, readv) and those that take a list of pollfd (poll, ppoll).
CALLS = {
    "x86_64": ({0, 19}, {7, 271}),
    "aarch64": ({63, 65}, {73}),
}


def signum(name):
    return getattr(signal, "SIG" + name)


def ending():
    """The numbers of the signals whose default action ends a run."""
    numbers = [signum(name) for name in ENDING if hasattr(signal, "SIG" + name)]
    if hasattr(signal, "SIGRTMIN"):
        numbers += range(signal.SIGRTMIN, signal.SIGRTMAX + 1)
    return numbers


def main():
    args = sys.argv[1:]
    if args == ["--check"]:
        check()
    ignored = []
    head = False
    meanwhile = None
    while args and args[0].startswith("--") and args[0] != "--":
        if args[0] == "--ignore":
            ignored.append(signum(args[1]))
            args = args[2:]
        elif args[0] == "--head":
            head = True
            args = args[1:]
        elif args[0] == "--meanwhile":
            meanwhile = args[1]
            args = args[2:]
        else:
            sys.exit("stoprun.py: unknown option " + args[0])
    split = args.index("--")
    stop, fifo, parts, command = args[0], args[1], args[2:split], args[split + 1:]

    def start():
        for number in ending():
            signal.signal(number, signal.SIG_IGN if number in ignored else signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_SETMASK, [])
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))

    # The writing end is open before the program starts, held open meanwhile
    # by a reading end of our own: wine opens a named pipe without waiting
    # for a writer, and a pipe with no writer reads as ended.
    os.mkfifo(fifo)
    ours = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
    pipe = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
    reader = None
    if head:
        program = subprocess.Popen(command, preexec_fn=start, stdout=subprocess.PIPE)
        reader = subprocess.Popen(["head", "-n", "1"], stdin=program.stdout)
        program.stdout.close()
    else:
        program = subprocess.Popen(command, preexec_fn=start)

    try:
        feed(pipe, parts[0], program)
        waitforinput(program, pipe, os.fstat(pipe))
        # The program holds the pipe open by now: a write once it has
        # gone meets a closed pipe.
        os.close(ours)
        ours = None
        if meanwhile is not None and program.poll() is None:
            run(meanwhile)
        if head:
            reader.wait()
        elif stop != "-":
            program.send_signal(signum(stop))
        if len(parts) > 1:
            feed(pipe, parts[1], program)
        else:
            # The input neither grows nor ends before the program has: a
            # Windows build under wine meets Ctrl-C on a thread that starts
            # meanwhile, while its own thread reads on, and an input that
            # ended then would let it finish first. One that takes no notice
            # of the signal is let finish, for its case to find.
            try:
                program.wait(timeout=STOPPING)
            except subprocess.TimeoutExpired:
                pass
    except BrokenPipeError:
        pass
    if ours is not None:
        os.close(ours)
    os.close(pipe)
    status = program.wait()
    if reader is not None:
        reader.wait()
    sys.exit(128 - status if status < 0 else status)


def run(line):
    """Runs a line of bash and waits for it, for a minute at most: a line
    that writes down the pipe would wait for ever on a program that lives on
    without reading."""
    shell = subprocess.Popen(["bash", "-c", line], start_new_session=True)
    try:
        shell.wait(timeout=STOPPING)
    except subprocess.TimeoutExpired:
        os.killpg(shell.pid, signal.SIGKILL)
        shell.wait()


def feed(pipe, name, program):
    """Writes the file down the pipe (which does not block); gives up should
    the program end first and leave the pipe full."""
    with open(name, "rb") as part:
        data = part.read()
    while data:
        try:
            data = data[os.write(pipe, data):]
        except BlockingIOError:
            if program.poll() is not None:
                return
            select.select([], [pipe], [], 0.1)


def waitforinput(program, pipe, fifo):
    """Returns once the program has taken everything from the pipe and
    waits for more, or has ended."""
    while program.poll() is None:
        # Nothing is left unread before the threads are looked at, so a read
        # seen then finds nothing to take and can only wait.
        unread = struct.unpack("i", fcntl.ioctl(pipe, termios.FIONREAD, b"\0\0\0\0"))[0]
        if unread == 0 and waiting(program.pid, fifo):
            return
        time.sleep(0.01)


def waiting(pid, fifo):
    """True when a thread of the process is in a call that reads the pipe
    fifo (as os.stat gives it) or waits to."""
    reads, polls = CALLS[platform.machine()]
    try:
        threads = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return False
    for thread in threads:
        try:
            # A running thread shows "running"; one asleep in a call, its
            # number and arguments.
            with open("/proc/%d/task/%s/syscall" % (pid, thread)) as call:
                fields = call.read().split()
            if not fields[0].isdigit():
                continue
            number = int(fields[0])
            args = [int(field, 16) for field in fields[1:7]]
            if number in reads:
                descriptors = [args[0]]
            elif number in polls:
                descriptors = polled(pid, args[0], args[1])
            else:
                continue
            if any(ispipe(pid, fd, fifo) for fd in descriptors):
                return True
        except (OSError, ValueError, IndexError):
            # A thread that ended, or a call that ended, meanwhile.
            continue
    return False


def polled(pid, address, count):
    """The descriptors in a list of pollfd that are polled for input."""
    with open("/proc/%d/mem" % pid, "rb") as memory:
        memory.seek(address)
        data = memory.read(8 * count)
    result = []
    for i in range(len(data) // 8):
        fd, events, _ = struct.unpack_from("ihh", data, 8 * i)
        if events & select.POLLIN:
            result.append(fd)
    return result


def ispipe(pid, fd, fifo):
    try:
        st = os.stat("/proc/%d/fd/%d" % (pid, fd))
    except OSError:
        return False
    return st.st_ino == fifo.st_ino and st.st_dev == fifo.st_dev


def check():
    """Exits 0 when a process waiting to read a pipe can be seen here."""
    if platform.machine() not in CALLS:
        sys.exit(1)
    with tempfile.TemporaryDirectory() as folder:
        fifo = os.path.join(folder, "pipe")
        os.mkfifo(fifo)
        ours = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        pipe = os.open(fifo, os.O_WRONLY)
        reader = os.fork()
        if reader == 0:
            # Only the writer's own end may keep the pipe open.
            os.close(pipe)
            os.close(ours)
            os.read(os.open(fifo, os.O_RDONLY), 1)
            os._exit(0)
        try:
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline:
                if waiting(reader, os.fstat(pipe)):
                    sys.exit(0)
                time.sleep(0.01)
            sys.exit(1)
        finally:
            os.close(pipe)
            os.close(ours)
            os.waitpid(reader, 0)


if __name__ == "__main__":
    main()
