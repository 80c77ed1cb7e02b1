#!/usr/bin/env python3
"""Runs the native torvex in tmux, types a key script and prints the screen.

The key script is the bytes a terminal sends for the keys ("\\r" for Enter,
"\\x7f" for Backspace, "\\x04" for Ctrl-D, "\\x1a" for Ctrl-Z), as one JSON
string on standard input. Each key goes to the pane on its own; after every key
that hands a read to the program (Enter, Ctrl-D) the script waits until the
program has made that read and blocks in the next one, or has ended, so that
what the terminal shows does not depend on timing. Ctrl-Z is an ordinary
character, as job control is turned off in the pane. A key given as
{"key": "\\r", "wait": false} is sent without that wait, so that the keys
after it are typed ahead while the program computes.

Prints JSON: {"lines": [...], "status": exit status or null}, where lines are
the pane's history and screen with trailing blanks and trailing empty lines
removed, as capture-pane gives them.
"""
import argparse
import json
import os
import platform
import subprocess
import sys
import tempfile
import time

TIMEOUT = 120.0


def tmux(*args):
    return subprocess.run(["tmux", "-L", SOCKET, *args], check=True,
                          capture_output=True, text=True).stdout


def read_count(pid):
    """Read system calls the process has completed, or None when it is gone."""
    try:
        with open(f"/proc/{pid}/io") as f:
            for line in f:
                if line.startswith("syscr:"):
                    return int(line.split()[1])
    except (FileNotFoundError, ProcessLookupError):
        return None
    return None


# The number of read(2), by machine.
READ_SYSCALL = {"x86_64": 0, "aarch64": 63, "riscv64": 63,
                "i686": 3, "ppc64le": 3, "s390x": 3}


def blocked_in_read(pid):
    """Whether the process sleeps in a read of descriptor 0."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        if state != "S":
            return False
        try:
            with open(f"/proc/{pid}/syscall") as f:
                fields = f.read().split()
            number = READ_SYSCALL.get(platform.machine())
            if number is not None:
                return (len(fields) > 1 and fields[0] == str(number)
                        and int(fields[1], 16) == 0)
        except PermissionError:
            # Another user's process under Yama: the kernel function must do.
            pass
        with open(f"/proc/{pid}/wchan") as f:
            return f.read() in ("wait_woken", "n_tty_read")
    except (FileNotFoundError, ProcessLookupError):
        return False


def wait_until(predicate, what):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.005)
    sys.exit(f"native_screen: timed out waiting for {what}")


def main():
    global SOCKET
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--cols", type=int, default=80)
    parser.add_argument("--rows", type=int, default=24)
    args = parser.parse_args()
    keys = json.load(sys.stdin)

    SOCKET = f"torvex-web-{os.getpid()}"
    with tempfile.TemporaryDirectory() as tmp:
        status_file = os.path.join(tmp, "status")
        pid_file = os.path.join(tmp, "pid")
        # The shell writes the program's pid, runs it with the terminal's
        # suspend character off, and keeps the pane open after it ends.
        command = ("stty susp undef; "
                   f"sh -c 'echo $$ > {pid_file}; exec \"$0\"' "
                   f"{args.program}; echo $? > {status_file}; "
                   "exec sleep 100000")
        # The history limit holds for panes made after it is set.
        tmux("-f", "/dev/null", "start-server", ";",
             "set-option", "-g", "history-limit", "50000", ";",
             "new-session", "-d", "-x", str(args.cols), "-y", str(args.rows),
             "sh", "-c", command)
        try:
            def started():
                return (os.path.exists(pid_file)
                        and open(pid_file).read().strip())

            def ended():
                return os.path.exists(status_file)

            wait_until(started, "the program to start")
            pid = int(open(pid_file).read())
            wait_until(lambda: ended() or blocked_in_read(pid),
                       "the first read")
            reads = read_count(pid)
            for item in keys:
                if isinstance(item, str):
                    key, wait = item, True
                else:
                    key, wait = item["key"], item["wait"]
                tmux("send-keys", "-t", "0", "-H",
                     *[f"{b:02x}" for b in key.encode()])
                if key in ("\r", "\x04"):
                    reads = (reads or 0) + 1
                    expected = reads
                    if not wait:
                        continue
                    wait_until(lambda: ended() or (
                        (read_count(pid) or 0) >= expected
                        and blocked_in_read(pid)), "the program to read")
            if not ended():
                # Let the echo of keys typed after the last read reach the
                # screen.
                time.sleep(0.2)
            text = tmux("capture-pane", "-p", "-t", "0", "-S", "-", "-E", "-")
            status = int(open(status_file).read()) if ended() else None
        finally:
            subprocess.run(["tmux", "-L", SOCKET, "kill-server"],
                           capture_output=True)
    lines = [line.rstrip() for line in text.split("\n")]
    while lines and not lines[-1]:
        lines.pop()
    json.dump({"lines": lines, "status": status}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
