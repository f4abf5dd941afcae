#!/usr/bin/env python3
"""Stops a program part way through its input, at a point that does not
depend on timing, and exits with its status as a shell would give it.

    stoprun.py [--ignore SIG] [--head] SIGNAL FIFO FIRST [SECOND] -- PROGRAM ARG...

FIFO becomes a named pipe, which the program must read (one of its ARGs
names it). The program starts with every stop signal (HUP, INT, PIPE, TERM,
XFSZ) at its default action, whatever this helper inherited (a background
job starts with INT ignored), except those given with --ignore, which it
starts ignoring, as under nohup. FIRST (a file) goes down the pipe; once the
program has read all of it and waits for more, SIGNAL (INT, TERM, HUP...)
is sent to it. Then SECOND, if given, goes down the pipe and the pipe is
closed, for a program that lives on.

With --head the program's console goes through `head -n 1`, as when a user
glances at its first line: SIGNAL is then PIPE and is not sent. Once head
has its line and is gone, SECOND goes down the pipe, and the program's next
line to the console meets a closed pipe.
"""
import fcntl
import os
import signal
import struct
import subprocess
import sys
import termios
import time

STOPS = ("HUP", "INT", "PIPE", "TERM", "XFSZ")


def signum(name):
    return getattr(signal, "SIG" + name)


def main():
    args = sys.argv[1:]
    ignored = []
    head = False
    while args and args[0].startswith("--") and args[0] != "--":
        if args[0] == "--ignore":
            ignored.append(args[1])
            args = args[2:]
        elif args[0] == "--head":
            head = True
            args = args[1:]
        else:
            sys.exit("stoprun.py: unknown option " + args[0])
    split = args.index("--")
    stop, fifo, parts, command = args[0], args[1], args[2:split], args[split + 1:]

    def start():
        for name in STOPS:
            signal.signal(signum(name), signal.SIG_IGN if name in ignored else signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_SETMASK, [])

    os.mkfifo(fifo)
    reader = None
    if head:
        program = subprocess.Popen(command, preexec_fn=start, stdout=subprocess.PIPE)
        reader = subprocess.Popen(["head", "-n", "1"], stdin=program.stdout)
        program.stdout.close()
    else:
        program = subprocess.Popen(command, preexec_fn=start)

    # The pipe opens for writing once the program opens it for reading.
    pipe = None
    while pipe is None and program.poll() is None:
        try:
            pipe = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
        except OSError:
            time.sleep(0.01)
    if pipe is not None:
        os.set_blocking(pipe, True)
        try:
            feed(pipe, parts[0])
            waitforinput(program, pipe)
            if head:
                reader.wait()
            else:
                program.send_signal(signum(stop))
            if len(parts) > 1:
                feed(pipe, parts[1])
        except BrokenPipeError:
            pass
        os.close(pipe)
    status = program.wait()
    if reader is not None:
        reader.wait()
    sys.exit(128 - status if status < 0 else status)


def feed(pipe, name):
    with open(name, "rb") as part:
        data = part.read()
    while data:
        data = data[os.write(pipe, data):]


def waitforinput(program, pipe):
    """Returns once the program has taken everything from the pipe and
    sleeps (waits for more), or has ended."""
    while program.poll() is None:
        unread = struct.unpack("i", fcntl.ioctl(pipe, termios.FIONREAD, b"\0\0\0\0"))[0]
        if unread == 0 and sleeping(program.pid):
            return
        time.sleep(0.01)


def sleeping(pid):
    try:
        with open("/proc/%d/stat" % pid) as stat:
            # The state follows the name, which is in parentheses.
            return stat.read().rsplit(")", 1)[1].split()[0] == "S"
    except OSError:
        return False


if __name__ == "__main__":
    main()
