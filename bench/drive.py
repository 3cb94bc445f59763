#!/usr/bin/env python3
"""Runs udcsplit once for bench/run_bench.sh and prints what it measured.

    drive.py piped DIR BINARY [ARG...]  # answers from /dev/null, console output to /dev/null
    drive.py pty DIR BINARY             # in a pseudo-terminal, the six answers typed as Enter presses

Arguments after BINARY (a piped run only) are passed to the program, which then runs in batch
mode on the same default files.

Both start BINARY in DIR and print one line:
"wall=SECONDS user=SECONDS system=SECONDS rss_kib=KIB status=CODE", user and system being the
program's processor time.
The piped wall time runs from the start of the process to its end. The terminal wall time runs
from the first Enter to the moment the exit prompt appears (or to the end of the process, if it
never does); the console output is read all the time, so the program never waits on the
terminal. The peak resident memory is the program's own: a child forked from Python would
report the interpreter's size as its peak, so the piped run goes through /usr/bin/time (a small
fork) and the terminal run reads VmHWM from /proc while the program waits at its exit prompt.
"""

import errno
import fcntl
import os
import select
import struct
import sys
import termios
import time

PROMPTS = [
    b"Prefixum? (Javasolt karakter: %)",
    b"Bemeneti fajl:",
    b"A feldolgozott tetelek allomanya?",
    b"A tovabbi feldolgozast igenylo tetelek allomanya?",
    b"A naplo fajl?",
    b"Kovetkezo sor:",
]
EXIT_PROMPT = b"Nyomj meg egy billentyut a kilepeshez!"
# Longest a single run may take before the driver gives up on it.
TIME_LIMIT_S = 4 * 3600
TIME = "/usr/bin/time"


def exit_code(status):
    if os.WIFEXITED(status):
        return os.WEXITSTATUS(status)
    return 128 + os.WTERMSIG(status)


def report(wall, rusage, rss_kib, status):
    print(
        f"wall={wall:.4f} user={rusage.ru_utime:.4f} system={rusage.ru_stime:.4f}"
        f" rss_kib={rss_kib} status={exit_code(status)}"
    )


def high_water_kib(pid):
    """The peak resident memory of a live process, in KiB, or None."""
    try:
        with open(f"/proc/{pid}/status") as status:
            for row in status:
                if row.startswith("VmHWM:"):
                    return int(row.split()[1])
    except OSError:
        pass
    return None


def run_piped(workdir, binary, args=()):
    rss_file = os.path.join(workdir, ".peak_rss")
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        try:
            os.chdir(workdir)
            null_in = os.open(os.devnull, os.O_RDONLY)
            null_out = os.open(os.devnull, os.O_WRONLY)
            os.dup2(null_in, 0)
            os.dup2(null_out, 1)
            if args:  # batch mode writes its summary to standard error
                os.dup2(null_out, 2)
            os.execv(TIME, [TIME, "-f", "%M", "-o", rss_file, binary, *args])
        finally:
            os._exit(127)
    # The usage that wait4 reports for /usr/bin/time includes the program it waited for.
    _, status, rusage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    with open(rss_file) as f:
        # The last word; a line before it tells of a status other than 0.
        rss_kib = int(f.read().split()[-1])
    os.unlink(rss_file)
    report(wall, rusage, rss_kib, status)


def run_pty(workdir, binary):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    pid = os.fork()
    if pid == 0:
        try:
            os.close(master)
            os.setsid()
            fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
            for fd in (0, 1, 2):
                os.dup2(slave, fd)
            if slave > 2:
                os.close(slave)
            os.chdir(workdir)
            os.execv(binary, [binary])
        finally:
            os._exit(127)
    os.close(slave)

    seen = bytearray()  # the console output so far; it is a few hundred bytes
    searched = 0  # where the search for the next prompt starts
    answered = 0
    start = None
    end = None
    deadline = time.monotonic() + TIME_LIMIT_S

    def wait_for(text):
        """Reads until `text` appears after `searched`; False when the terminal ends first."""
        nonlocal searched
        while True:
            found = seen.find(text, searched)
            if found >= 0:
                searched = found + len(text)
                return True
            if not read_some():
                return False

    def read_some():
        if time.monotonic() > deadline:
            sys.exit("the run took too long")
        ready, _, _ = select.select([master], [], [], 1.0)
        if not ready:
            return True
        try:
            data = os.read(master, 65536)
        except OSError as e:
            if e.errno == errno.EIO:  # every slave descriptor is closed: the program ended
                return False
            raise
        if not data:
            return False
        seen.extend(data)
        return True

    alive = True
    for prompt in PROMPTS:
        if not wait_for(prompt):
            alive = False
            break
        if start is None:
            start = time.perf_counter()
        os.write(master, b"\r")
        answered += 1
    rss_kib = None
    if alive and wait_for(EXIT_PROMPT):
        end = time.perf_counter()
        rss_kib = high_water_kib(pid)
        os.write(master, b"\r")
    while read_some():
        pass
    if end is None:
        end = time.perf_counter()
    os.close(master)
    _, status, rusage = os.wait4(pid, 0)
    if start is None:
        start = end
    if answered < len(PROMPTS):
        print(f"only {answered} of {len(PROMPTS)} prompts appeared", file=sys.stderr)
    report(end - start, rusage, rss_kib if rss_kib is not None else rusage.ru_maxrss, status)


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("piped", "pty"):
        sys.exit(__doc__)
    if sys.argv[1] == "pty" and len(sys.argv) != 4:
        sys.exit(__doc__)
    mode, workdir, binary = sys.argv[1:4]
    binary = os.path.abspath(binary)
    if mode == "piped":
        run_piped(workdir, binary, sys.argv[4:])
    else:
        run_pty(workdir, binary)


if __name__ == "__main__":
    main()
