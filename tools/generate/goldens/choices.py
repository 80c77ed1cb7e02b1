"""The menu's choices as the goldens know them, written out here on their
own, so that the goldens check the program's table rather than repeat it;
the menu written from them; and the check that they are still the choices
of the program's table (src/menu/choices.tsv)."""

from .layouts import (PlacesLimitLayout, PlacesPromptLayout,
                      SidesLimitLayout, SidesMinimumLayout, SidesPromptLayout,
                      TermsLimitLayout, TermsPromptLayout, ThrowsLimitLayout,
                      ThrowsPromptLayout, parse_layout)

SLOWDOWN = "slowdown"
COUNT_ONLY = "count-only"
MAXIMUM = 1000000
MAXIMUM_PLACES = 10000


class Choice:
    """What the dialogue asks for one menu choice: its name (30 characters
    at most); the row of runs.RUNS that writes its output; whether the
    printout question is asked; its warning; its count prompt, the blocks
    that reject a count and the limits (no prompt: it takes no count)."""

    def __init__(self, name, run, printout=True, warning=None, prompt=None,
                 limit=None, maximum=None, below_minimum=None, minimum=None):
        assert len(name) <= 30, name
        self.name = name.ljust(30)
        self.run = run
        self.printout = printout
        self.warning = warning
        self.prompt = prompt
        self.limit = limit
        self.maximum = maximum
        self.below_minimum = below_minimum
        self.minimum = minimum


# In the menu's order: row k is choice k + 1.
CHOICES = [
    Choice("EULERS METHOD", "euler", prompt=TermsPromptLayout,
           limit=TermsLimitLayout, maximum=MAXIMUM),
    Choice("ARCTAN METHOD", "arctan", printout=False),
    Choice("JAPANESE METHOD", "japanese", warning=SLOWDOWN,
           prompt=TermsPromptLayout, limit=TermsLimitLayout, maximum=MAXIMUM),
    Choice("GREGORY METHOD", "gregory", prompt=TermsPromptLayout,
           limit=TermsLimitLayout, maximum=MAXIMUM),
    Choice("INSCRIBED/CIRCUMSCRIBED METHOD", "polygons",
           prompt=SidesPromptLayout, limit=SidesLimitLayout, maximum=MAXIMUM,
           below_minimum=SidesMinimumLayout, minimum=3),
    Choice("MONTE CARLO METHOD", "montecarlo", prompt=ThrowsPromptLayout,
           limit=ThrowsLimitLayout, maximum=MAXIMUM),
    Choice("BROUNCKER METHOD", "brouncker", warning=COUNT_ONLY,
           prompt=TermsPromptLayout, limit=TermsLimitLayout, maximum=MAXIMUM),
    Choice("DUMP PI", "dump", printout=False, prompt=PlacesPromptLayout,
           limit=PlacesLimitLayout, maximum=MAXIMUM_PLACES),
]
LAST_CHOICE = len(CHOICES)


def number_of(run):
    """The menu number of the choice whose output row is `run`."""
    numbers = [k + 1 for k, choice in enumerate(CHOICES) if choice.run == run]
    if len(numbers) != 1:
        raise SystemExit(f"transcripts: {len(numbers)} rows of CHOICES run "
                         f"{run!r}, not one")
    return numbers[0]


def choice(number):
    """The row of menu choice `number`."""
    return CHOICES[number - 1]


EULER, ARCTAN, JAPANESE, GREGORY, POLYGONS, MONTE_CARLO, BROUNCKER, DUMP = (
    number_of(run) for run in ("euler", "arctan", "japanese", "gregory",
                               "polygons", "montecarlo", "brouncker", "dump"))
assert DUMP == LAST_CHOICE


def trimmed_name(number):
    """The name of menu choice `number` without its trailing blanks."""
    name = choice(number).name
    return name.rstrip(" ") or name


# --- The menu --------------------------------------------------------------

HEADING = "==============ENTER METHOD=============="


def menu_layout():
    """The menu: after the heading, a line per choice as wide as the
    heading, of a blank, the trimmed name (the last choice's after "OR
    FOR "), dots and the number; the last line ends with a blank and the
    hold."""
    items = ["/", f"5X, '{HEADING}'"]
    for number in range(1, LAST_CHOICE + 1):
        last = number == LAST_CHOICE
        label = (" OR FOR " if last else " ") + trimmed_name(number)
        dots = len(HEADING) - len(label) - len(str(number))
        assert dots >= 1, label
        line = label + "." * dots + str(number) + (" " if last else "")
        items += ["/", f"5X, '{line}'"]
    return "(" + ", ".join(items + ["\\"]) + ")"


MenuLayout = menu_layout()

# --- The program's table of choices ----------------------------------------
# This only checks that the choices here and the program's table list the
# same choices.


def counted_word(row):
    """What the count of a choice counts, from its rejection block."""
    head = parse_layout(row.limit)[1][1]
    assert head.startswith("*****ENTERED NUMBER OF "), head
    return head[len("*****ENTERED NUMBER OF "):].rstrip(" ")


def our_choices():
    """The choices here, as the program's table gives them."""
    lines = []
    for number in range(1, LAST_CHOICE + 1):
        row = choice(number)
        takes_count = row.prompt is not None
        lines.append([
            str(number), trimmed_name(number),
            "yes" if row.printout else "no", row.warning or "none",
            counted_word(row) if takes_count else "-",
            str(row.maximum) if takes_count else "-",
            str(row.minimum) if row.minimum is not None else "-"])
    return lines


def differences(path):
    """The differences between the choices here and those of the program's
    table in `path`, one line each."""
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
    return problems
