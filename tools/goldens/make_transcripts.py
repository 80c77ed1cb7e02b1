#!/usr/bin/env python3
"""Writes the golden transcripts: tests/transcripts/NAME.in and NAME.out.

Usage:
  make_transcripts.py --loops PROGRAM [--dir DIR]
      write every pair into DIR (default: tests/transcripts of this tree)
  make_transcripts.py --loops PROGRAM --check [--dir DIR]
      write every pair into a temporary folder and compare it with DIR byte
      for byte; a pair in DIR that no recipe makes is a difference too
Either way the choices written out here are first compared with the
program's table of choices (--choices, default tools/choices/choices.tsv),
and every choice must be run by a golden.

PROGRAM is literal_loops, built from literal_loops.cpp next to this script;
it gives the estimates as exact doubles. Everything else comes from here:
the layouts, written out in their notation; the record placement of the
console (first-column control, lineOpen, held, CR LF line ends); the field
texts; and, for each golden, the dialogue's path spelled out step by step,
answer by answer. The answers go into NAME.in; what the program must write
goes into NAME.out. The answers are read from a pipe, so the console's line
state is never shared with the reads: a read changes nothing in it.

Standard library only.
"""

import argparse
import decimal
import os
import subprocess
import sys
import tempfile
from decimal import Decimal

# --- Layout notation -------------------------------------------------------


def parse_layout(layout):
    """The edit items of a layout, in order, as tuples:
    ('literal', text), ('blanks', n), ('break',), ('hold',), ('I', w),
    ('A', w or None), ('F', w, d)."""
    assert layout[0] == "(" and layout[-1] == ")", layout
    body = layout[1:-1]
    items = []
    pos = 0
    while pos < len(body):
        while body[pos] == " ":
            pos += 1
        if body[pos] == "'":
            end = body.index("'", pos + 1)
            items.append(("literal", body[pos + 1:end]))
            pos = end + 1
        else:
            end = body.find(",", pos)
            end = len(body) if end < 0 else end
            word = body[pos:end].strip()
            pos = end
            if word == "/":
                items.append(("break",))
            elif word == "\\":
                items.append(("hold",))
            elif word.endswith("X"):
                items.append(("blanks", int(word[:-1])))
            elif word[0] == "I":
                items.append(("I", int(word[1:])))
            elif word[0] == "A":
                items.append(("A", int(word[1:]) if len(word) > 1 else None))
            elif word[0] == "F":
                width, decimals = word[1:].split(".")
                items.append(("F", int(width), int(decimals)))
            else:
                raise ValueError(f"unknown edit item {word!r} in {layout}")
        while pos < len(body) and body[pos] == " ":
            pos += 1
        if pos < len(body):
            assert body[pos] == ",", layout
            pos += 1
    return items


# --- Field texts -----------------------------------------------------------


def integer_field(value, width):
    """Iw: right-justified, w asterisks when too wide."""
    assert isinstance(value, int) and -2**31 <= value < 2**31
    text = str(value)
    return "*" * width if len(text) > width else text.rjust(width)


def text_field(text, width):
    """A at the text's own length; Aw padded on the left or cut."""
    assert isinstance(text, str)
    if width is None:
        return text
    return text[:width] if len(text) >= width else text.rjust(width)


def fixed_field(value, width, decimals):
    """Fw.d from the double's exact value: 16 significant digits (ties to
    even), then d decimals (half up), no 0 before the point."""
    assert isinstance(value, float)
    with decimal.localcontext() as context:
        context.prec = 1000
        exact = Decimal(value)
        magnitude = abs(exact)
        if magnitude != 0:
            sixteen = Decimal(1).scaleb(magnitude.adjusted() - 15)
            magnitude = magnitude.quantize(sixteen, decimal.ROUND_HALF_EVEN)
        rounded = magnitude.quantize(Decimal(1).scaleb(-decimals),
                                     decimal.ROUND_HALF_UP)
        text = f"{rounded:f}"
    if text.startswith("0."):
        text = text[1:]
    if exact < 0 and rounded != 0:
        text = "-" + text
    return "*" * width if len(text) > width else text.rjust(width)


# --- The console -----------------------------------------------------------

CR_LF = "\r\n"

# Control character -> (sequence with lineOpen clear, with lineOpen set).
CONTROL = {
    " ": ("", CR_LF),
    "0": (CR_LF, CR_LF + CR_LF),
    "1": ("\r\n\f\b \r", "\r\n\f\b \r"),
    "+": ("\r", "\r"),
}

FAREWELL = "Stop - Program terminated." + CR_LF


class Transcript:
    """What is typed and what is written, with the console's line state."""

    def __init__(self):
        self.typed = bytearray()
        self.written = bytearray()
        self.line_open = False
        self.held = False

    def write(self, layout, *values):
        """One output statement."""
        values = list(values)
        record = ""
        pending = 0
        hold = False
        for item in parse_layout(layout):
            kind = item[0]
            if kind == "literal":
                record += " " * pending + item[1]
                pending = 0
            elif kind == "blanks":
                pending += item[1]
            elif kind == "break":
                pending = 0
                self._place(record)
                record = ""
            elif kind == "hold":
                hold = not values
            else:
                if not values:
                    break
                record += " " * pending + self._field(item, values.pop(0))
                pending = 0
        assert not values, f"values left over for {layout}"
        self._place(record)
        self.held = hold

    @staticmethod
    def _field(item, value):
        if item[0] == "I":
            return integer_field(value, item[1])
        if item[0] == "A":
            return text_field(value, item[1])
        return fixed_field(value, item[1], item[2])

    def _place(self, record):
        record = record or " "
        if self.held:
            self._emit(record)
        else:
            sequences = CONTROL.get(record[0], CONTROL[" "])
            self._emit(sequences[self.line_open] + record[1:])
        self.line_open = True
        self.held = False

    def _emit(self, text):
        self.written += text.encode("ascii")

    def type(self, data):
        """Bytes typed as they stand, line ends included."""
        self.typed += data

    def answer(self, line):
        """One answer line, ended by LF."""
        self.type(line.encode("ascii") + b"\n")

    def stop(self):
        """The program's end: the open line is ended, then the farewell."""
        if self.line_open:
            self._emit(CR_LF)
            self.line_open = False
        self._emit(FAREWELL)


# --- Names and layouts -----------------------------------------------------

METHOD_NAMES = [name.ljust(30) for name in (
    "EULERS METHOD", "ARCTAN METHOD", "JAPANESE METHOD", "GREGORY METHOD",
    "INSCRIBED/CIRCUMSCRIBED METHOD", "MONTE CARLO METHOD",
    "BROUNCKER METHOD", "DUMP PI")]


def trimmed_name(method):
    """The name of menu choice `method` without its trailing blanks."""
    return METHOD_NAMES[method - 1].rstrip(" ") or METHOD_NAMES[method - 1]


EULER, ARCTAN, JAPANESE, GREGORY, POLYGONS, MONTE_CARLO, BROUNCKER, DUMP = \
    range(1, 9)
LAST_CHOICE = len(METHOD_NAMES)
MAXIMUM = 1000000
MAXIMUM_PLACES = 10000

BannerGapLayout = "(/)"
BannerRuleLayout = "(1X, '***********************************************')"
BannerTitleLayout = "(1X, '*              TORVEX VERSION 1.0             *')"
BannerPurposeLayout = (
    "(1X, '*    PROGRAM TO CALC PI BY VARIOUS METHODS    *', /, "
    "1X, '*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *')")
MenuLayout = (
    "(/, 5X, '==============ENTER METHOD==============', /, "
    "5X, ' EULERS METHOD.........................1', /, "
    "5X, ' ARCTAN METHOD.........................2', /, "
    "5X, ' JAPANESE METHOD.......................3', /, "
    "5X, ' GREGORY METHOD........................4', /, "
    "5X, ' INSCRIBED/CIRCUMSCRIBED METHOD........5', /, "
    "5X, ' MONTE CARLO METHOD....................6', /, "
    "5X, ' BROUNCKER METHOD......................7', /, "
    "5X, ' OR FOR DUMP PI........................8 ', \\)")
ChoiceRangeLayout = "(1X, '==>ENTER A NUMBER FROM 1 TO ', I2)"
ProgressQuestionLayout = (
    "(/, 5X, 'DO YOU WANT INTERMEDIATE PRINTOUT (Y/N) ', \\)")
TermsPromptLayout = "(5X, 'ENTER NUMBER OF TERMS ', \\)"
SidesPromptLayout = "(5X, 'ENTER NUMBER OF SIDES ', \\)"
ThrowsPromptLayout = "(5X, 'ENTER NUMBER OF THROWS ', \\)"
PlacesPromptLayout = "(5X, 'ENTER NUMBER OF DECIMAL PLACES FOR PI DUMP ', \\)"
SlowdownWarningLayout = (
    "(/, 5X, '**WARNING**', /, 5X, 'INTERMEDIATE PRINTOUT FOR ', A, /, "
    "5X, 'WILL SLOW DOWN THE CALCULATION.', /, "
    "5X, 'DO YOU STILL WANT INTERMEDIATE PRINTOUT (Y/N) ', \\)")
CountOnlyWarningLayout = (
    "(/, 5X, '**WARNING**', /, 5X, 'INTERMEDIATE PRINTOUT FOR ', A, /, "
    "5X, 'PRINTS OUT THE NUMBER OF TERMS CALCULATED SO FAR.', /, "
    "5X, 'THE VALUE OF PI IS CALCULATE AT THE END OF THE LOOP')")
RunAgainLayout = "(/, /, 5X, 'DO YOU WANT TO RUN AGAIN (Y/N) ', \\)"

TermsLimitLayout = (
    "(1X, '*****ENTERED NUMBER OF TERMS ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')")
SidesLimitLayout = (
    "(1X, '*****ENTERED NUMBER OF SIDES ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')")
ThrowsLimitLayout = (
    "(1X, '*****ENTERED NUMBER OF THROWS ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')")
PlacesLimitLayout = (
    "(1X, '*****ENTERED NUMBER OF DECIMAL PLACES ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')")
SidesMinimumLayout = (
    "(1X, '*****ENTERED NUMBER OF SIDES ', I9, ' IS LESS', /, "
    "1X, '*****THAN MINIMUM SIDES OF A TRIANGLE(3) ', 'FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')")

OneEstimateLayout = (
    "(1X, 'For ', A, ' & ', I8, ' TERMS/THROWS PI= ', F20.15)")
NoEstimateLayout = "(1X, 'For ', A, 1X, I8, ' TERMS CALCULATED')"
TwoEstimatesLayout = (
    "(1X, 'For ', A, ' & ', I8, ' SIDES', /, "
    "1X, 'PI(INSCR)= ', F20.15, 1X, 'PI(CIRCUM)= ', F20.15)")

EulerResultLayout = (
    "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, "
    "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)")
ArctanResultLayout = (
    "(/, 1X, 'Method 2', 1X, A, /, "
    "1X, '***THIS IS A DIRECT METHOD OF CALC PI TO COMPUTER', "
    "' ACCURACY***', /, 1X, 'FOR 4*ATAN(1.0), PI IS ', F20.15)")
JapaneseResultLayout = (
    "(/, 1X, 'Method ', I2, 1X, A, /, 1X, 'FOR ', I10, ' TERMS', /, "
    "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)")
GregoryResultLayout = EulerResultLayout
PolygonsResultLayout = (
    "(/, 1X, 'Method ', I2, 1X, A, 'FOR ', I10, ' TERMS', /, "
    "1X, 'INSCRIBED CIRCLE EST OF PI IS ', F20.15, /, "
    "1X, 'CIRCUMSCRIBED CIRCLE EST OF PI IS ', F20.15)")
MonteCarloResultLayout = (
    "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' THROWS', /, "
    "1X, 'PI IS ', F20.15)")
BrounckerResultLayout = EulerResultLayout

DumpHeadingLayout = "(/, 1X, A, 'TO ', I10, ' DECIMAL PLACES BELOW')"
FirstDigitLineLayout = (
    "(1X, '3.', A10, 1X, A10, 1X, A10, 1X, A10, 1X, A10)")
DigitLineLayout = "(3X, A10, 1X, A10, 1X, A10, 1X, A10, 1X, A10)"
LastDigitLineLayouts = [
    "(3X, A)",
    "(3X, A10, 1X, A)",
    "(3X, A10, 1X, A10, 1X, A)",
    "(3X, A10, 1X, A10, 1X, A10, 1X, A)",
    "(3X, A10, 1X, A10, 1X, A10, 1X, A10, 1X, A)",
]

# --- Reference values ------------------------------------------------------


class Run:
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
            sys.exit(f"make_transcripts: {self.program} failed on "
                     f"{request!r}: {done.stderr.strip()}")
        words = [line.split() for line in done.stdout.splitlines()]
        assert words[0] == ["run"] + request.split(), done.stdout
        assert words[-1] == ["end"], done.stdout
        run = Run()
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


def pi_digit_groups(places=MAXIMUM_PLACES):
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
        sys.exit("make_transcripts: the guard digits of pi are too close to "
                 "a carry")
    pi //= 10 ** guard
    assert pi // 10 ** places == 3
    return [f"{pi // 10 ** (places - 10 * k) % 10 ** 10:010d}"
            for k in range(1, places // 10 + 1)]


# --- The methods' output ---------------------------------------------------

SHOW = {False: 0, True: 1}


def euler_run(t, ref, n, show):
    run = ref.run(f"euler {n} {SHOW[show]}")
    check_progress(run, n if show else 0)
    for count, estimate in run.lines:
        t.write(OneEstimateLayout, trimmed_name(EULER), count, estimate)
    t.write(EulerResultLayout, EULER, trimmed_name(EULER), n, run.result[0])


def arctan_run(t, ref):
    run = ref.run("arctan")
    t.write(ArctanResultLayout, trimmed_name(ARCTAN), run.result[0])


def japanese_run(t, ref, n, show):
    run = ref.run(f"japanese {n} {SHOW[show]}")
    check_progress(run, n if show else 0)
    for count, estimate in run.lines:
        t.write(OneEstimateLayout, trimmed_name(JAPANESE), count, estimate)
    t.write(JapaneseResultLayout, JAPANESE, trimmed_name(JAPANESE), n,
            run.result[0])


def gregory_run(t, ref, n, show):
    run = ref.run(f"gregory {n} {SHOW[show]}")
    check_progress(run, n if show else 0)
    for count, estimate in run.lines:
        t.write(OneEstimateLayout, trimmed_name(GREGORY), count, estimate)
    t.write(GregoryResultLayout, GREGORY, trimmed_name(GREGORY), n,
            run.result[0])


def polygons_run(t, ref, n, show):
    run = ref.run(f"polygons {n} {SHOW[show]}")
    # The triangle is the first pass.
    check_progress(run, n - 2 if show else 0)
    for count, inscribed, circumscribed in run.lines:
        t.write(TwoEstimatesLayout, trimmed_name(POLYGONS), count, inscribed,
                circumscribed)
    inscribed, circumscribed = run.result
    t.write(PolygonsResultLayout, POLYGONS, trimmed_name(POLYGONS), n,
            inscribed, circumscribed)


def monte_carlo_run(t, ref, n, show, seed):
    run = ref.run(f"montecarlo {n} {SHOW[show]} {seed}")
    check_progress(run, n if show else 0)
    for count, estimate in run.lines:
        t.write(OneEstimateLayout, trimmed_name(MONTE_CARLO), count, estimate)
    t.write(MonteCarloResultLayout, MONTE_CARLO, trimmed_name(MONTE_CARLO), n,
            run.result[0])


def brouncker_run(t, ref, n, show):
    run = ref.run(f"brouncker {n} {SHOW[show]}")
    # n - 1 passes from the count 2 on, one pass below.
    check_progress(run, max(n - 1, 1) if show else 0)
    for (count,) in run.lines:
        t.write(NoEstimateLayout, trimmed_name(BROUNCKER), count)
    t.write(BrounckerResultLayout, BROUNCKER, trimmed_name(BROUNCKER), n,
            run.result[0])


def check_progress(run, passes):
    """The progress lines must fall at the thinning counts of the passes."""
    counts = [line[0] for line in run.lines]
    assert counts == progress_counts(passes), (counts, passes)


def dump_run(t, groups, n):
    assert 0 <= n <= MAXIMUM_PLACES
    t.write(DumpHeadingLayout, trimmed_name(DUMP) + " ", n)
    full = n // 50
    for line in range(full):
        layout = FirstDigitLineLayout if line == 0 else DigitLineLayout
        t.write(layout, *groups[5 * line:5 * line + 5])
    rest = n - 50 * full
    whole = (rest - 1) // 10 if rest > 0 else 0
    first = 5 * full
    last = groups[first + whole] if first + whole < len(groups) else ""
    t.write(LastDigitLineLayouts[whole], *groups[first:first + whole],
            last[:rest - 10 * whole])


# --- Dialogue pieces -------------------------------------------------------


def full_banner_and_menu(t):
    for layout in (BannerGapLayout, BannerRuleLayout, BannerTitleLayout,
                   BannerPurposeLayout, BannerRuleLayout, MenuLayout):
        t.write(layout)


def short_banner_and_menu(t):
    for layout in (BannerRuleLayout, BannerTitleLayout, BannerRuleLayout,
                   MenuLayout):
        t.write(layout)


def printout(t, answer):
    """The intermediate-printout question and its answer."""
    t.write(ProgressQuestionLayout)
    t.answer(answer)


def slowdown_warning(t, answer):
    t.write(SlowdownWarningLayout, trimmed_name(JAPANESE))
    t.answer(answer)


def count(t, choice, answer):
    """The count prompt of `choice` and its answer; after the prompt of a
    choice with the count-only warning, the warning, and the answer typed
    below it."""
    t.write(CHOICES[choice].prompt)
    if CHOICES[choice].warning == COUNT_ONLY:
        t.write(CountOnlyWarningLayout, trimmed_name(choice))
    t.answer(answer)


def above_maximum(t, choice, n):
    """The rejection block of count n above the maximum of `choice`."""
    t.write(CHOICES[choice].limit, n, CHOICES[choice].maximum, choice,
            trimmed_name(choice))


def below_minimum(t, choice, n):
    """The rejection block of count n below the minimum of `choice`."""
    t.write(CHOICES[choice].below_minimum, n, choice, trimmed_name(choice))


def run_again(t, answer):
    """The run-again question and its answer; the caller writes what the
    answer leads to."""
    t.write(RunAgainLayout)
    t.answer(answer)


def again_yes(t):
    run_again(t, "Y")
    short_banner_and_menu(t)


def again_no(t):
    run_again(t, "N")
    t.stop()


def run_choice(t, ref, groups, choice, show, n):
    """One run of `choice` from its menu answer on: yes to the printout
    questions when `show`, no otherwise, and the count n (none for a choice
    that takes no count)."""
    row = CHOICES[choice]
    t.answer(str(choice))
    if row.printout:
        printout(t, "Y" if show else "N")
        if show and row.warning == SLOWDOWN:
            slowdown_warning(t, "Y")
    if row.prompt:
        count(t, choice, str(n))
    row.run(t, ref, groups, n, show)


# --- The choices -----------------------------------------------------------

SLOWDOWN = "slowdown"
COUNT_ONLY = "count-only"


class Choice:
    """What the dialogue asks for one menu choice, and its run: whether the
    printout question is asked; its warning; its count prompt, the blocks
    that reject a count and the limits (no prompt: it takes no count); and
    the function that writes its output, run(t, ref, groups, n, show)."""

    def __init__(self, run, printout=True, warning=None, prompt=None,
                 limit=None, maximum=None, below_minimum=None, minimum=None):
        self.run = run
        self.printout = printout
        self.warning = warning
        self.prompt = prompt
        self.limit = limit
        self.maximum = maximum
        self.below_minimum = below_minimum
        self.minimum = minimum


CHOICES = {
    EULER: Choice(
        lambda t, ref, groups, n, show: euler_run(t, ref, n, show),
        prompt=TermsPromptLayout, limit=TermsLimitLayout, maximum=MAXIMUM),
    ARCTAN: Choice(
        lambda t, ref, groups, n, show: arctan_run(t, ref), printout=False),
    JAPANESE: Choice(
        lambda t, ref, groups, n, show: japanese_run(t, ref, n, show),
        warning=SLOWDOWN, prompt=TermsPromptLayout, limit=TermsLimitLayout,
        maximum=MAXIMUM),
    GREGORY: Choice(
        lambda t, ref, groups, n, show: gregory_run(t, ref, n, show),
        prompt=TermsPromptLayout, limit=TermsLimitLayout, maximum=MAXIMUM),
    POLYGONS: Choice(
        lambda t, ref, groups, n, show: polygons_run(t, ref, n, show),
        prompt=SidesPromptLayout, limit=SidesLimitLayout, maximum=MAXIMUM,
        below_minimum=SidesMinimumLayout, minimum=3),
    # Every golden throws from seed 0.
    MONTE_CARLO: Choice(
        lambda t, ref, groups, n, show: monte_carlo_run(t, ref, n, show, 0),
        prompt=ThrowsPromptLayout, limit=ThrowsLimitLayout, maximum=MAXIMUM),
    BROUNCKER: Choice(
        lambda t, ref, groups, n, show: brouncker_run(t, ref, n, show),
        warning=COUNT_ONLY, prompt=TermsPromptLayout,
        limit=TermsLimitLayout, maximum=MAXIMUM),
    DUMP: Choice(
        lambda t, ref, groups, n, show: dump_run(t, groups, n),
        printout=False, prompt=PlacesPromptLayout, limit=PlacesLimitLayout,
        maximum=MAXIMUM_PLACES),
}
assert sorted(CHOICES) == list(range(1, LAST_CHOICE + 1))

# The goldens that only run choices, one run after another with yes to the
# run-again question in between: the choice, and each run's printout answer
# and count.
SESSIONS = {
    "arctan": (ARCTAN, [(False, None)]),
    "brouncker_1000000": (BROUNCKER, [(False, 1000000), (True, 1000000),
                                      (False, 999999)]),
    "dump_100": (DUMP, [(False, 100)]),
    "dump_10000": (DUMP, [(False, 10000), (False, 9999)]),
    "euler": (EULER, [(False, 25), (True, 25)]),
    "euler_1000000": (EULER, [(False, 1000000), (True, 1000000)]),
    "gregory": (GREGORY, [(False, 100), (True, 100), (False, -5)]),
    "gregory_1000000": (GREGORY, [(False, 1000000), (True, 1000000),
                                  (False, 999999)]),
    "japanese_1000000": (JAPANESE, [(False, 1000000), (True, 1000000)]),
    # No throw is made, so the seed the program takes from the clock does
    # not show.
    "montecarlo_no_throws": (MONTE_CARLO, [(False, 0), (True, -5)]),
    "polygons": (POLYGONS, [(False, 12), (True, 12)]),
    "polygons_1000000": (POLYGONS, [(False, 1000000), (True, 1000000),
                                    (False, 999999)]),
    "seed0_montecarlo": (MONTE_CARLO, [(False, 10), (True, 10)]),
    "seed0_montecarlo_1000000": (MONTE_CARLO, [(False, 1000000),
                                               (True, 1000000)]),
}


def session(choice, runs):
    """The recipe of a golden in SESSIONS."""
    def recipe(t, ref, groups):
        full_banner_and_menu(t)
        for k, (show, n) in enumerate(runs):
            if k > 0:
                again_yes(t)
            run_choice(t, ref, groups, choice, show, n)
        again_no(t)
    return recipe


# --- The goldens -----------------------------------------------------------
# Each recipe takes the transcript, the reference loops and the digit groups,
# and spells out the dialogue: every statement written and every answer
# typed, in order. The goldens that only run choices are the SESSIONS above;
# these are the rest.


def golden_eof_after_unterminated_line(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(ARCTAN))
    arctan_run(t, ref)
    again_yes(t)
    t.type(b"2")  # no line end: still an answer
    arctan_run(t, ref)
    t.write(RunAgainLayout)
    t.stop()  # the end of the stream ends the program


def golden_eof_at_count(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(EULER))
    printout(t, "Y")
    t.write(TermsPromptLayout)
    t.stop()


def golden_eof_at_menu(t, ref, groups):
    full_banner_and_menu(t)
    t.stop()


def golden_eof_mark_line(t, ref, groups):
    full_banner_and_menu(t)
    # A line that ends in byte 26 is an end of input that is not final: the
    # menu alone again. CR LF line ends are read as LF.
    t.type(b"\x1a\r\n")
    t.write(MenuLayout)
    t.type(b"2\x1a\r\n")
    t.write(MenuLayout)
    t.type(b"2\r\n")
    arctan_run(t, ref)
    t.write(RunAgainLayout)
    t.type(b"N\r\n")
    t.stop()


def golden_japanese(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(JAPANESE))
    printout(t, "Y")
    # While the answer to the warning is yes, it comes back after each
    # rejected count.
    for _ in range(2):
        slowdown_warning(t, "Y")
        count(t, JAPANESE, "1000001")
        above_maximum(t, JAPANESE, 1000001)
    slowdown_warning(t, "N")
    count(t, JAPANESE, "25")
    japanese_run(t, ref, 25, False)
    again_yes(t)
    run_choice(t, ref, groups, JAPANESE, True, 25)
    again_no(t)


def golden_menu_lone_comma(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(",")  # no value: the choice is still 0
    t.write(ChoiceRangeLayout, LAST_CHOICE)
    short_banner_and_menu(t)
    t.answer(str(ARCTAN))
    arctan_run(t, ref)
    again_yes(t)
    t.answer(",")  # no value: choice 2 again
    arctan_run(t, ref)
    again_no(t)


def golden_menu_malformed(t, ref, groups):
    full_banner_and_menu(t)
    # Each of these brings back the menu alone. The 133-character line is
    # longer than the input record and is malformed.
    for answer in ("abc", "2.5", "3*", "3* 7", "3*,", "2*3*4", "'2", "(2",
                   "2" + " " * 132):
        t.answer(answer)
        t.write(MenuLayout)
    t.answer("2" + " " * 131)  # 132 characters: read whole
    arctan_run(t, ref)
    again_no(t)


def golden_menu_out_of_range(t, ref, groups):
    full_banner_and_menu(t)
    for answer in ("0", str(LAST_CHOICE + 1), "-1", "2147483647"):
        t.answer(answer)
        t.write(ChoiceRangeLayout, LAST_CHOICE)
        short_banner_and_menu(t)
    t.answer(str(ARCTAN))
    arctan_run(t, ref)
    again_no(t)


def golden_places_above_maximum(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(DUMP))
    count(t, DUMP, "10001")
    above_maximum(t, DUMP, 10001)
    count(t, DUMP, "0")
    dump_run(t, groups, 0)
    again_no(t)


def golden_brouncker(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(BROUNCKER))
    printout(t, "N")
    count(t, BROUNCKER, "1000001")
    above_maximum(t, BROUNCKER, 1000001)
    count(t, BROUNCKER, "x")  # malformed: the prompt and warning again
    count(t, BROUNCKER, "11")
    brouncker_run(t, ref, 11, False)
    again_yes(t)
    run_choice(t, ref, groups, BROUNCKER, True, 11)
    again_no(t)


def golden_run_again_loop(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(ARCTAN))
    arctan_run(t, ref)
    # Neither yes nor no, then an overlong line: the question again each time.
    for answer in ("x", " ", "", "Y" + " " * 132):
        run_again(t, answer)
    again_yes(t)
    t.answer(str(ARCTAN))
    arctan_run(t, ref)
    run_again(t, "n")
    t.stop()


def golden_sides_limits(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(POLYGONS))
    printout(t, "N")
    count(t, POLYGONS, "1000001")
    above_maximum(t, POLYGONS, 1000001)
    for sides in (2, 0, -5):
        count(t, POLYGONS, str(sides))
        below_minimum(t, POLYGONS, sides)
    count(t, POLYGONS, "3")
    polygons_run(t, ref, 3, False)
    again_no(t)


def golden_terms_above_maximum(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(EULER))
    printout(t, "N")
    count(t, EULER, "1000001")
    above_maximum(t, EULER, 1000001)
    count(t, EULER, "0")
    euler_run(t, ref, 0, False)
    again_no(t)


def golden_throws_above_maximum(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(MONTE_CARLO))
    printout(t, "N")
    for throws in (1000001, 2147483647):
        count(t, MONTE_CARLO, str(throws))
        above_maximum(t, MONTE_CARLO, throws)
    count(t, MONTE_CARLO, "0")
    monte_carlo_run(t, ref, 0, False, 0)
    again_no(t)


RECIPES = {name[len("golden_"):]: recipe
           for name, recipe in globals().items()
           if name.startswith("golden_")}
assert not set(RECIPES) & set(SESSIONS)
RECIPES.update((name, session(choice, runs))
               for name, (choice, runs) in SESSIONS.items())
GOLDENS = dict(sorted(RECIPES.items()))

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
    for value, text in KNOWN_FIELDS:
        if fixed_field(value, 20, 15) != text:
            sys.exit(f"make_transcripts: F20.15 of {value!r} gives "
                     f"{fixed_field(value, 20, 15)!r}, not {text!r}")
    for request, index, text in KNOWN_VALUES:
        got = fixed_field(ref.run(request).result[index], 20, 15)
        if got != text:
            sys.exit(f"make_transcripts: {request} gives {got.strip()}, "
                     f"not {text.strip()}")
    for request, crossings in KNOWN_CROSSINGS:
        if ref.run(request).crossings != crossings:
            sys.exit(f"make_transcripts: {request} gives "
                     f"{ref.run(request).crossings} crossings, "
                     f"not {crossings}")
    if (groups[0], groups[1], groups[999]) != (
            "1415926535", "8979323846", "5256375678"):
        sys.exit("make_transcripts: the digits of pi are wrong")


# --- The program's table of choices ----------------------------------------
# The choices here are written out on their own, so that the goldens check
# the program's table rather than repeat it; this only checks that the two
# still list the same choices, and that a golden runs each of them.


def counted_word(row):
    """What the count of a choice counts, from its rejection block."""
    head = parse_layout(row.limit)[1][1]
    assert head.startswith("*****ENTERED NUMBER OF "), head
    return head[len("*****ENTERED NUMBER OF "):].rstrip(" ")


def our_choices():
    """The choices here, as the program's table gives them."""
    lines = []
    for number, row in sorted(CHOICES.items()):
        takes_count = row.prompt is not None
        lines.append([
            str(number), trimmed_name(number),
            "yes" if row.printout else "no", row.warning or "none",
            counted_word(row) if takes_count else "-",
            str(row.maximum) if takes_count else "-",
            str(row.minimum) if row.minimum is not None else "-"])
    return lines


def check_choices(path):
    """Exits with the differences when the choices here are not those of
    the program's table in `path`, or a choice is in no golden's run."""
    with open(path, encoding="ascii") as table:
        theirs = [line.rstrip("\n").split("\t") for line in table][1:]
    ours = our_choices()
    problems = []
    for number in range(max(len(ours), len(theirs))):
        mine = ours[number] if number < len(ours) else None
        program = theirs[number] if number < len(theirs) else None
        if mine != program:
            problems.append(f"choice {number + 1}: here {mine}, "
                            f"in {path} {program}")
    run = {choice for choice, _ in SESSIONS.values()}
    for number in sorted(set(CHOICES) - run):
        problems.append(f"choice {number} is run by no golden in SESSIONS")
    if problems:
        sys.exit("make_transcripts: the choices differ from the program's\n"
                 + "\n".join(problems))


# --- Main ------------------------------------------------------------------


def write_goldens(folder, ref, groups):
    for name, recipe in GOLDENS.items():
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


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(
        description="Writes or checks the golden transcripts.")
    parser.add_argument("--loops", required=True,
                        help="the literal_loops program")
    parser.add_argument("--dir", default=os.path.join(
        here, "..", "..", "tests", "transcripts"),
        help="the folder of the goldens")
    parser.add_argument("--check", action="store_true",
                        help="compare with the folder instead of writing")
    parser.add_argument("--choices", default=os.path.join(
        here, "..", "choices", "choices.tsv"),
        help="the program's table of choices")
    args = parser.parse_args()

    check_choices(args.choices)

    ref = Reference(args.loops)
    groups = pi_digit_groups()
    check_known_values(ref, groups)

    if not args.check:
        write_goldens(args.dir, ref, groups)
        made = {name + ext for name in GOLDENS for ext in (".in", ".out")}
        for stray in sorted(set(golden_files(args.dir)) - made):
            print(f"make_transcripts: {stray} is made by no recipe")
        print(f"make_transcripts: wrote {len(GOLDENS)} pairs to {args.dir}")
        return 0

    with tempfile.TemporaryDirectory() as scratch:
        write_goldens(scratch, ref, groups)
        made = golden_files(scratch)
        committed = golden_files(args.dir)
        differ = []
        for name in sorted(set(made) | set(committed)):
            if name not in committed:
                differ.append(f"{name}: missing from {args.dir}")
            elif name not in made:
                differ.append(f"{name}: made by no recipe")
            else:
                difference = first_difference(os.path.join(scratch, name),
                                              os.path.join(args.dir, name))
                if difference:
                    differ.append(f"{name}: {difference}")
    for line in differ:
        print(f"make_transcripts: {line}")
    if differ:
        return 1
    print(f"make_transcripts: all {len(made)} files of {len(GOLDENS)} pairs "
          f"regenerate byte for byte")
    return 0


if __name__ == "__main__":
    sys.exit(main())
