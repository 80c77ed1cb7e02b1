"""The methods' output as one table, the pieces of the dialogue, and the
recipe of every golden.

Each recipe takes the transcript, the reference loops and the digit groups,
and spells out the dialogue: every statement written and every answer
typed, in order. The goldens that only run choices are the rows of
SESSIONS; the others are the golden_NAME functions."""

from .choices import (ARCTAN, BROUNCKER, CHOICES, COUNT_ONLY, DUMP, EULER,
                      GREGORY, JAPANESE, LAST_CHOICE, MONTE_CARLO, POLYGONS,
                      SLOWDOWN, MenuLayout, choice, trimmed_name)
from .layouts import (ArctanResultLayout, BannerGapLayout, BannerPurposeLayout,
                      BannerRuleLayout, BannerTitleLayout,
                      BrounckerResultLayout, ChoiceRangeLayout,
                      CountOnlyWarningLayout, DigitLineLayout,
                      DumpHeadingLayout, EulerResultLayout,
                      FirstDigitLineLayout, GregoryResultLayout,
                      JapaneseResultLayout, LastDigitLineLayouts,
                      MonteCarloResultLayout, NoEstimateLayout,
                      OneEstimateLayout, PolygonsResultLayout,
                      ProgressQuestionLayout, RunAgainLayout,
                      SlowdownWarningLayout, TwoEstimatesLayout)
from .reference import progress_counts

# --- The methods' output ---------------------------------------------------


class LoopOutput:
    """The output of a method from a run of the reference loops: its
    progress lines in the `progress` layout, with the name, each line's
    count and values, then its block in the `result` layout, with the menu
    number, the name, the count and the result's values. `loop` is the
    method's name for literal_loops, `passes(n)` the number of passes of a
    run of count n (the progress lines fall at their thinning counts) and
    `seed` the generator's seed, if it has one. A method without `passes`
    takes no count and shows no progress: its block has the name and the
    values alone."""

    def __init__(self, loop, result, progress=None, passes=None, seed=None):
        self.loop = loop
        self.result = result
        self.progress = progress
        self.passes = passes
        self.seed = seed

    def write(self, t, ref, groups, number, n, show):
        name = trimmed_name(number)
        if self.passes is None:
            t.write(self.result, name, *ref.run(self.loop).result)
            return
        words = [self.loop, str(n), "1" if show else "0"]
        if self.seed is not None:
            words.append(str(self.seed))
        run = ref.run(" ".join(words))
        counts = [line[0] for line in run.lines]
        assert counts == progress_counts(self.passes(n) if show else 0), (
            counts, words)
        for line in run.lines:
            t.write(self.progress, name, *line)
        t.write(self.result, number, name, n, *run.result)


class DumpOutput:
    """The digit dump: its heading and n digits of pi, five groups of ten to
    a line."""

    def write(self, t, ref, groups, number, n, show):
        assert 0 <= n <= 10 * len(groups)
        t.write(DumpHeadingLayout, trimmed_name(number) + " ", n)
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


# The output of every method, by the name that its choice's row gives.
RUNS = {
    "euler": LoopOutput("euler", EulerResultLayout, OneEstimateLayout,
                        lambda n: n),
    "arctan": LoopOutput("arctan", ArctanResultLayout),
    "japanese": LoopOutput("japanese", JapaneseResultLayout,
                           OneEstimateLayout, lambda n: n),
    "gregory": LoopOutput("gregory", GregoryResultLayout, OneEstimateLayout,
                          lambda n: n),
    # The triangle is the first pass.
    "polygons": LoopOutput("polygons", PolygonsResultLayout,
                           TwoEstimatesLayout, lambda n: n - 2),
    # Every golden throws from seed 0.
    "montecarlo": LoopOutput("montecarlo", MonteCarloResultLayout,
                             OneEstimateLayout, lambda n: n, seed=0),
    # n - 1 passes from the count 2 on, one pass below.
    "brouncker": LoopOutput("brouncker", BrounckerResultLayout,
                            NoEstimateLayout, lambda n: max(n - 1, 1)),
    "dump": DumpOutput(),
}


def unmatched_runs():
    """The rows of RUNS that no choice runs, and the runs that choices name
    but RUNS lacks, one line each."""
    named = {row.run for row in CHOICES}
    spare = sorted(set(RUNS) - named)
    missing = sorted(named - set(RUNS))
    return ([f"no choice runs {run!r} of RUNS" for run in spare]
            + [f"RUNS has no row {run!r}" for run in missing])


def output(t, ref, groups, number, n, show):
    """What the method of menu choice `number` writes for count n."""
    RUNS[choice(number).run].write(t, ref, groups, number, n, show)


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


def slowdown_warning(t, number, answer):
    t.write(SlowdownWarningLayout, trimmed_name(number))
    t.answer(answer)


def count(t, number, answer):
    """The count prompt of choice `number` and its answer; after the prompt
    of a choice with the count-only warning, the warning, and the answer
    typed below it."""
    t.write(choice(number).prompt)
    if choice(number).warning == COUNT_ONLY:
        t.write(CountOnlyWarningLayout, trimmed_name(number))
    t.answer(answer)


def above_maximum(t, number, n):
    """The rejection block of count n above the maximum of choice
    `number`."""
    t.write(choice(number).limit, n, choice(number).maximum, number,
            trimmed_name(number))


def below_minimum(t, number, n):
    """The rejection block of count n below the minimum of choice
    `number`."""
    t.write(choice(number).below_minimum, n, number, trimmed_name(number))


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


def run_choice(t, ref, groups, number, show, n):
    """One run of choice `number` from its menu answer on: yes to the
    printout questions when `show`, no otherwise, and the count n (none for
    a choice that takes no count)."""
    row = choice(number)
    t.answer(str(number))
    if row.printout:
        printout(t, "Y" if show else "N")
        if show and row.warning == SLOWDOWN:
            slowdown_warning(t, number, "Y")
    if row.prompt:
        count(t, number, str(n))
    output(t, ref, groups, number, n, show)


# --- The goldens -----------------------------------------------------------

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


def session(number, runs):
    """The recipe of a golden in SESSIONS."""
    def recipe(t, ref, groups):
        full_banner_and_menu(t)
        for k, (show, n) in enumerate(runs):
            if k > 0:
                again_yes(t)
            run_choice(t, ref, groups, number, show, n)
        again_no(t)
    return recipe


def golden_eof_after_unterminated_line(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(ARCTAN))
    output(t, ref, groups, ARCTAN, None, False)
    again_yes(t)
    t.type(b"2")  # no line end: still an answer
    output(t, ref, groups, ARCTAN, None, False)
    t.write(RunAgainLayout)
    t.stop()  # the end of the stream ends the program


def golden_eof_at_count(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(EULER))
    printout(t, "Y")
    t.write(choice(EULER).prompt)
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
    output(t, ref, groups, ARCTAN, None, False)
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
        slowdown_warning(t, JAPANESE, "Y")
        count(t, JAPANESE, "1000001")
        above_maximum(t, JAPANESE, 1000001)
    slowdown_warning(t, JAPANESE, "N")
    count(t, JAPANESE, "25")
    output(t, ref, groups, JAPANESE, 25, False)
    again_yes(t)
    run_choice(t, ref, groups, JAPANESE, True, 25)
    again_no(t)


def golden_menu_lone_comma(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(",")  # no value: the choice is still 0
    t.write(ChoiceRangeLayout, LAST_CHOICE)
    short_banner_and_menu(t)
    t.answer(str(ARCTAN))
    output(t, ref, groups, ARCTAN, None, False)
    again_yes(t)
    t.answer(",")  # no value: choice 2 again
    output(t, ref, groups, ARCTAN, None, False)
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
    output(t, ref, groups, ARCTAN, None, False)
    again_no(t)


def golden_menu_out_of_range(t, ref, groups):
    full_banner_and_menu(t)
    for answer in ("0", str(LAST_CHOICE + 1), "-1", "2147483647"):
        t.answer(answer)
        t.write(ChoiceRangeLayout, LAST_CHOICE)
        short_banner_and_menu(t)
    t.answer(str(ARCTAN))
    output(t, ref, groups, ARCTAN, None, False)
    again_no(t)


def golden_places_above_maximum(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(DUMP))
    count(t, DUMP, "10001")
    above_maximum(t, DUMP, 10001)
    count(t, DUMP, "0")
    output(t, ref, groups, DUMP, 0, False)
    again_no(t)


def golden_brouncker(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(BROUNCKER))
    printout(t, "N")
    count(t, BROUNCKER, "1000001")
    above_maximum(t, BROUNCKER, 1000001)
    count(t, BROUNCKER, "x")  # malformed: the prompt and warning again
    count(t, BROUNCKER, "11")
    output(t, ref, groups, BROUNCKER, 11, False)
    again_yes(t)
    run_choice(t, ref, groups, BROUNCKER, True, 11)
    again_no(t)


def golden_run_again_loop(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(ARCTAN))
    output(t, ref, groups, ARCTAN, None, False)
    # Neither yes nor no, then an overlong line: the question again each time.
    for answer in ("x", " ", "", "Y" + " " * 132):
        run_again(t, answer)
    again_yes(t)
    t.answer(str(ARCTAN))
    output(t, ref, groups, ARCTAN, None, False)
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
    output(t, ref, groups, POLYGONS, 3, False)
    again_no(t)


def golden_terms_above_maximum(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(EULER))
    printout(t, "N")
    count(t, EULER, "1000001")
    above_maximum(t, EULER, 1000001)
    count(t, EULER, "0")
    output(t, ref, groups, EULER, 0, False)
    again_no(t)


def golden_throws_above_maximum(t, ref, groups):
    full_banner_and_menu(t)
    t.answer(str(MONTE_CARLO))
    printout(t, "N")
    for throws in (1000001, 2147483647):
        count(t, MONTE_CARLO, str(throws))
        above_maximum(t, MONTE_CARLO, throws)
    count(t, MONTE_CARLO, "0")
    output(t, ref, groups, MONTE_CARLO, 0, False)
    again_no(t)


RECIPES = {name[len("golden_"):]: recipe
           for name, recipe in globals().items()
           if name.startswith("golden_")}
assert not set(RECIPES) & set(SESSIONS)
RECIPES.update((name, session(number, runs))
               for name, (number, runs) in SESSIONS.items())
GOLDENS = dict(sorted(RECIPES.items()))


def unrun_choices():
    """The choices that no row of SESSIONS runs."""
    run = {number for number, _ in SESSIONS.values()}
    return [number for number in range(1, LAST_CHOICE + 1)
            if number not in run]
