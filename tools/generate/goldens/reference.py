"""The reference values: the estimates from literal_loops, which computes
them in native x87 long double, and the digits of pi; with the known values
that they are checked against before they are trusted with anything else."""

import subprocess
import sys

from .layouts import fixed_field


class LoopRun:
    """One run of the reference loops: its progress lines as (count,
    values...) tuples, its result values and, for the needles, the
    crossings."""

    def __init__(self):
        self.lines = []
        self.result = None
        self.crossings = None


class Reference:
    """The reference loops program, one process per run, each run once."""

    def __init__(self, program):
        self.program = program
        self.runs = {}

    def run(self, request):
        if request not in self.runs:
            self.runs[request] = self._compute(request)
        return self.runs[request]

    def _compute(self, request):
        done = subprocess.run([self.program], input=request + "\n",
                              capture_output=True, text=True, check=False)
        if done.returncode != 0:
            sys.exit(f"transcripts: {self.program} failed on "
                     f"{request!r}: {done.stderr.strip()}")
        words = [line.split() for line in done.stdout.splitlines()]
        assert words[0] == ["run"] + request.split(), done.stdout
        assert words[-1] == ["end"], done.stdout
        run = LoopRun()
        for line in words[1:-1]:
            if line[0] == "line":
                run.lines.append((int(line[1]),
                                  *(float.fromhex(v) for v in line[2:])))
            elif line[0] == "crossings":
                run.crossings = int(line[1])
            elif line[0] == "result":
                run.result = [float.fromhex(v) for v in line[1:]]
            else:
                raise ValueError(f"unexpected line {line} for {request}")
        return run


def progress_counts(passes):
    """The counts at which the progress report prints: 10, 20, ..., 90, 100,
    200, ... up to the number of passes."""
    counts = []
    step = 10
    while step <= passes:
        counts += [d * step for d in range(1, 10) if d * step <= passes]
        step *= 10
    return counts


def pi_digit_groups(places=10000):
    """The decimals of pi in groups of ten, from Stormer's formula
    pi/4 = 44 atan(1/57) + 7 atan(1/239) - 12 atan(1/682)
           + 24 atan(1/12943), in integer fixed point with guard digits."""
    guard = 12
    unity = 10 ** (places + guard)

    def arctan_inverse(x):
        power = unity // x
        total = power
        n = 1
        while power:
            power //= x * x
            term = power // (2 * n + 1)
            total += -term if n % 2 else term
            n += 1
        return total, n

    pi = 0
    terms = 0
    for factor, x in ((44, 57), (7, 239), (-12, 682), (24, 12943)):
        value, count = arctan_inverse(x)
        pi += 4 * factor * value
        terms += 4 * abs(factor) * (count + 1)
    # Each truncated term is off by less than one unit of the last guard
    # digit; the digits are sure unless the guard digits lie that close to a
    # carry.
    tail = pi % 10 ** guard
    if tail < terms or tail + terms >= 10 ** guard:
        sys.exit("transcripts: the guard digits of pi are too close to a "
                 "carry")
    pi //= 10 ** guard
    assert pi // 10 ** places == 3
    return [f"{pi // 10 ** (places - 10 * k) % 10 ** 10:010d}"
            for k in range(1, places // 10 + 1)]


# --- Check values ----------------------------------------------------------
# Known printed values, checked before the reference loops are trusted with
# anything else: a loop built with the wrong precision fails here.

KNOWN_VALUES = [
    ("euler 1 0", 0, "   2.449489742783178"),
    ("euler 2 0", 0, "   2.738612787525831"),
    ("euler 3 0", 0, "   2.857738033247041"),
    ("euler 13 0", 0, "   3.070075371893221"),
    ("arctan", 0, "   3.141592653589793"),
    ("japanese 2 0", 0, "   1.732050807568877"),
    ("japanese 3 0", 0, "   2.250886712109324"),
    ("japanese 4 0", 0, "   2.495709068102440"),
    ("japanese 5 0", 0, "   2.637048828883552"),
    ("gregory 1 0", 0, "   4.000000000000000"),
    ("gregory 3 0", 0, "   3.466666666666666"),
    ("gregory 4 0", 0, "   2.895238095238095"),
    ("gregory 5 0", 0, "   3.339682539682539"),
    ("polygons 4 0", 0, "   4.000000000000000"),
    ("polygons 6 0", 1, "   3.000000000000000"),
    ("montecarlo 10 0 0", 0, "   3.333333333333333"),
    ("brouncker 0 0", 0, "   2.823529411764706"),
    ("brouncker 1 0", 0, "   2.823529411764706"),
    ("brouncker 2 0", 0, "   3.087719298245614"),
]

KNOWN_CROSSINGS = [("montecarlo 10 0 0", 3), ("montecarlo 1000 0 0", 304)]

KNOWN_FIELDS = [
    (0.5, "    .500000000000000"),
    (0.0, "    .000000000000000"),
    (-0.0, "    .000000000000000"),
    (12.5, "  12.500000000000000"),
    (1e4, "********************"),
    (-1e3, "********************"),
    (-999.5, "-999.500000000000000"),
    (-1e-16, "    .000000000000000"),
    (0.0000000000000005, "    .000000000000001"),
]


def check_known_values(ref, groups):
    """Exits unless the field texts, the loops and the digits give the
    known values."""
    for value, text in KNOWN_FIELDS:
        if fixed_field(value, 20, 15) != text:
            sys.exit(f"transcripts: F20.15 of {value!r} gives "
                     f"{fixed_field(value, 20, 15)!r}, not {text!r}")
    for request, index, text in KNOWN_VALUES:
        got = fixed_field(ref.run(request).result[index], 20, 15)
        if got != text:
            sys.exit(f"transcripts: {request} gives {got.strip()}, "
                     f"not {text.strip()}")
    for request, crossings in KNOWN_CROSSINGS:
        if ref.run(request).crossings != crossings:
            sys.exit(f"transcripts: {request} gives "
                     f"{ref.run(request).crossings} crossings, "
                     f"not {crossings}")
    if (groups[0], groups[1], groups[999]) != (
            "1415926535", "8979323846", "5256375678"):
        sys.exit("transcripts: the digits of pi are wrong")
