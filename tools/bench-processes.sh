#!/usr/bin/env bash
# Times two builds of torvex against each other as whole processes: the
# answers for each case are piped in, the output goes to a pipe, and the two
# programs run in turn (A B, then B A, ...) so that a drift of the machine's
# speed falls on both. Prints a Markdown table: the median wall time of each
# program, and the medians of the per-pair ratios A/B of wall time and of
# processor time (user + system). Checks that every run ends with the
# farewell and status 0.
#
# With -i it counts instead the instructions that each program executes,
# once under valgrind's callgrind: a figure that the machine's load does not
# move.
#
# Usage: tools/bench-processes.sh [-n PAIRS] [-c CPU] [-i] [-b CASE] PROGRAM_A PROGRAM_B [CASE ...]
#   PROGRAM   a program, or a command of several words (`node torvex.mjs`)
#   -n PAIRS  pairs of runs per case after one warm-up pair (default 15)
#   -c CPU    run both programs on that processor only
#   -i        instruction counts (needs valgrind) instead of times
#   -b CASE   B runs this case every time, whatever A runs: with A and B the
#             same program, -b 2 times each case against choice 2
#   CASE      a menu choice at its largest count (1,000,000 for the
#             estimators), with a p for the run with intermediate printout:
#             1 3 3p 4 5 5p 6 7 (the default), and 2 (the arctangent
#             identity, no count); @COUNT after it sets another count (6@10:
#             ten throws). The choices, their names and their questions come
#             from src/menu/choices.tsv, the program's table of choices.
#
# Example, the software type on the 64-bit-halves path against the native
# type (both Release builds without range checks):
#   cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVEX_TESTS=OFF
#   cmake -S . -B build/soft-halves -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DTORVEX_TESTS=OFF -DTORVEX_SOFT_EXTENDED=ON -DTORVEX_SOFT_EXTENDED_WIDE_MULTIPLY=OFF
#   cmake --build build/native --target torvex
#   cmake --build build/soft-halves --target torvex
#   tools/bench-processes.sh build/soft-halves/src/main/torvex build/native/src/main/torvex 1 4 7
# The WebAssembly build, each method against choice 2 of the same build:
#   tools/bench-processes.sh -b 2 "node build/wasm/src/main/torvex.mjs" \
#     "node build/wasm/src/main/torvex.mjs" 1 3 3p 4 5 6 7
# doc/benchmarks.md names the runs behind its figures.
set -euo pipefail

pairs=15
cpu=""
count=0
b_case=""
while getopts "n:c:ib:" option; do
  case $option in
    n) pairs=$OPTARG ;;
    c) cpu=$OPTARG ;;
    i) count=1 ;;
    b) b_case=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if (($# < 2)); then
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
fi

if ((count)) && ! command -v valgrind >/dev/null; then
  echo "bench-processes: valgrind not found (apt-get install valgrind)" >&2
  exit 2
fi

choices=$(dirname "$0")/../src/menu/choices.tsv
exec python3 - "$choices" "$pairs" "$cpu" "$count" "$b_case" "$@" <<'PYTHON'
import os
import re
import resource
import shlex
import statistics
import subprocess
import sys
import time

choices_file = sys.argv[1]
pairs = int(sys.argv[2])
cpu = sys.argv[3]
count_instructions = sys.argv[4] == "1"
b_case = sys.argv[5]
program_a, program_b = sys.argv[6], sys.argv[7]
cases = sys.argv[8:] or ["1", "3", "3p", "4", "5", "5p", "6", "7"]

# number -> the row of the program's table of choices, by column name.
with open(choices_file, encoding="ascii") as table:
    heading, *rows = [line.rstrip("\n").split("\t") for line in table]
CHOICES = {row[0]: dict(zip(heading, row)) for row in rows}


def parse(case):
    found = re.fullmatch(r"(\d+)(p?)(?:@(\d+))?", case)
    choice = found and CHOICES.get(found.group(1))
    if not choice or (found.group(2) and choice["printout"] != "yes"):
        sys.exit(f"bench-processes: unknown case {case!r}")
    return choice, found.group(2) == "p", found.group(3) or choice["maximum"]


def answers(case):
    choice, printout, count = parse(case)
    text = choice["number"] + "\n"
    if choice["printout"] == "yes":
        text += "Y\n" if printout else "N\n"
    # The slowdown warning asks a second time before a long printout.
    if printout and choice["warning"] == "slowdown":
        text += "Y\n"
    if choice["counts"] != "-":
        text += count + "\n"
    return (text + "N\n").encode()


def label(case):
    choice, printout, count = parse(case)
    name = f"{choice['number']} {choice['name']}"
    if choice["counts"] != "-" and count != "1000000":
        name += f" at {int(count):,}"
    return name + (", printout" if printout else "")


if cpu:
    os.sched_setaffinity(0, {int(cpu)})

def run(program, stdin):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    done = subprocess.run(shlex.split(program), input=stdin, stdout=subprocess.PIPE)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0 or not done.stdout.rstrip().endswith(
            b"Stop - Program terminated."):
        sys.exit(f"bench-processes: {program} did not end as it should")
    used = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, used

def instructions(program, stdin):
    done = subprocess.run(
        ["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
         *shlex.split(program)], input=stdin, stdout=subprocess.DEVNULL,
        stderr=subprocess.PIPE)
    found = re.search(rb"Collected : (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        sys.exit(f"bench-processes: callgrind failed on {program}")
    return int(found.group(1))

if count_instructions:
    print(f"A: {program_a}\nB: {program_b}\ninstructions executed\n")
    print("| Choice (at 1,000,000) | A | B | A/B |")
    print("| --- | --- | --- | --- |")
    for case in cases:
        a = instructions(program_a, answers(case))
        b = instructions(program_b, answers(b_case or case))
        print(f"| {label(case)} | {a / 1e6:.1f} M | {b / 1e6:.1f} M | {a / b:.3f} |")
    sys.exit(0)

print(f"A: {program_a}\nB: {program_b}" + (f", always case {b_case}" if b_case else "") + f"\n{pairs} pairs per case\n")
print("| Choice (at 1,000,000) | A | B | A/B wall | A/B processor |")
print("| --- | --- | --- | --- | --- |")
for case in cases:
    stdin = answers(case)
    stdin_b = answers(b_case) if b_case else stdin
    run(program_a, stdin)
    run(program_b, stdin_b)
    walls_a, walls_b, wall_ratios, cpu_ratios = [], [], [], []
    for k in range(pairs):
        if k % 2 == 0:
            a = run(program_a, stdin)
            b = run(program_b, stdin_b)
        else:
            b = run(program_b, stdin_b)
            a = run(program_a, stdin)
        walls_a.append(a[0])
        walls_b.append(b[0])
        wall_ratios.append(a[0] / b[0])
        if b[1] > 0:
            cpu_ratios.append(a[1] / b[1])
    name = label(case)
    cpu_ratio = f"{statistics.median(cpu_ratios):.2f}" if cpu_ratios else "-"
    print(f"| {name} | {statistics.median(walls_a) * 1e3:.1f} ms "
          f"| {statistics.median(walls_b) * 1e3:.1f} ms "
          f"| {statistics.median(wall_ratios):.2f} | {cpu_ratio} |")
PYTHON
