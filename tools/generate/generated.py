"""The command line of the generators written in Python:

  NAME.py FILE          writes FILE
  NAME.py --check FILE  exits 0 when FILE holds exactly the bytes that
                        NAME.py would write, 1 (naming the first line that
                        differs) when not

Standard library only.
"""

import argparse
import sys
from pathlib import Path


def first_different_line(want, have):
    """The number of the first line where `have` departs from `want`."""
    for number, (a, b) in enumerate(
            zip(want.split(b"\n"), have.split(b"\n")), 1):
        if a != b:
            return number
    return min(want.count(b"\n"), have.count(b"\n")) + 1


def write_or_check(name, description, make):
    """Runs the command line of generator `name`, whose text `make()`
    returns; the exit status for sys.exit."""
    parser = argparse.ArgumentParser(prog=name, description=description)
    parser.add_argument("--check", action="store_true",
                        help="compare FILE with what would be written")
    parser.add_argument("file", type=Path, metavar="FILE")
    arguments = parser.parse_args()
    text = make().encode("ascii")
    if not arguments.check:
        arguments.file.write_bytes(text)
        return 0
    try:
        committed = arguments.file.read_bytes()
    except OSError as error:
        print(f"{name}: cannot read {arguments.file}: {error.strerror}",
              file=sys.stderr)
        return 1
    if committed == text:
        return 0
    print(f"{name}: {arguments.file} differs from what it writes, from line "
          f"{first_different_line(text, committed)} on; write it again with "
          f"{name} FILE", file=sys.stderr)
    return 1
