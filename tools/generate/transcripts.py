#!/usr/bin/env python3
"""Writes the golden transcripts: tests/transcripts/NAME.in and NAME.out.

Usage:
  transcripts.py --loops PROGRAM DIR
      write every pair into DIR (tests/transcripts)
  transcripts.py --loops PROGRAM --check DIR
      write every pair into a temporary folder and compare it with DIR byte
      for byte; a pair in DIR that no recipe makes is a difference too
Either way the choices written out here are first compared with the
program's table of choices (--choices, default src/menu/choices.tsv), and
every choice must be run by a golden.

PROGRAM is literal_loops, built from literal_loops.cpp next to this script;
it gives the estimates as exact doubles. Everything else comes from the
package goldens/ beside it: the layouts, written out in their notation; the
record placement of the console; the field texts; and, for each golden, the
dialogue's path spelled out step by step, answer by answer. The answers go
into NAME.in; what the program must write goes into NAME.out.

Standard library only.
"""

import argparse
import os
import sys
import tempfile

from goldens import choices, reference, runs
from goldens.console import Transcript


def write_goldens(folder, ref, groups):
    for name, recipe in runs.GOLDENS.items():
        t = Transcript()
        recipe(t, ref, groups)
        with open(os.path.join(folder, name + ".in"), "wb") as f:
            f.write(t.typed)
        with open(os.path.join(folder, name + ".out"), "wb") as f:
            f.write(t.written)


def first_difference(made, committed):
    """Where the committed file first departs from the regenerated one, or
    None when they are the same bytes."""
    with open(made, "rb") as f:
        want = f.read()
    with open(committed, "rb") as f:
        have = f.read()
    if want == have:
        return None
    want_lines = want.split(b"\n")
    have_lines = have.split(b"\n")
    for number, (a, b) in enumerate(zip(want_lines, have_lines), 1):
        if a != b:
            return f"line {number} is {b!r}, regenerated {a!r}"
    return (f"{len(have_lines)} lines, regenerated {len(want_lines)} "
            f"(or the bytes after the last line end differ)")


def golden_files(folder):
    return sorted(f for f in os.listdir(folder)
                  if f.endswith(".in") or f.endswith(".out"))


def check_choices(path):
    """Exits with the differences when the choices here are not those of
    the program's table in `path`, or a choice is in no golden's run."""
    problems = choices.differences(path) + runs.unmatched_runs()
    for number in runs.unrun_choices():
        problems.append(f"choice {number} is run by no golden in SESSIONS")
    if problems:
        sys.exit("transcripts: the choices differ from the program's\n"
                 + "\n".join(problems))


def compare(folder, ref, groups):
    """The differences between the pairs made now and those in `folder`."""
    with tempfile.TemporaryDirectory() as scratch:
        write_goldens(scratch, ref, groups)
        made = golden_files(scratch)
        committed = golden_files(folder)
        differ = []
        for name in sorted(set(made) | set(committed)):
            if name not in committed:
                differ.append(f"{name}: missing from {folder}")
            elif name not in made:
                differ.append(f"{name}: made by no recipe")
            else:
                difference = first_difference(os.path.join(scratch, name),
                                              os.path.join(folder, name))
                if difference:
                    differ.append(f"{name}: {difference}")
    return differ, len(made)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        description="Writes or checks the golden transcripts.")
    parser.add_argument("--loops", required=True,
                        help="the literal_loops program")
    parser.add_argument("--check", action="store_true",
                        help="compare with DIR instead of writing")
    parser.add_argument("--choices", default=os.path.join(
        here, "..", "..", "src", "menu", "choices.tsv"),
        help="the program's table of choices")
    parser.add_argument("dir", metavar="DIR", help="the folder of the goldens")
    args = parser.parse_args()

    check_choices(args.choices)

    ref = reference.Reference(args.loops)
    groups = reference.pi_digit_groups()
    reference.check_known_values(ref, groups)

    if not args.check:
        write_goldens(args.dir, ref, groups)
        made = {name + ext for name in runs.GOLDENS for ext in (".in", ".out")}
        for stray in sorted(set(golden_files(args.dir)) - made):
            print(f"transcripts: {stray} is made by no recipe")
        print(f"transcripts: wrote {len(runs.GOLDENS)} pairs to {args.dir}")
        return 0

    differ, made = compare(args.dir, ref, groups)
    for line in differ:
        print(f"transcripts: {line}")
    if differ:
        return 1
    print(f"transcripts: all {made} files of {len(runs.GOLDENS)} pairs "
          f"regenerate byte for byte")
    return 0


if __name__ == "__main__":
    sys.exit(main())
