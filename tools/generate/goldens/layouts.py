"""The layouts the program writes, in their notation; their parser; and the
field texts of the value items."""

import decimal
from decimal import Decimal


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


def field(item, value):
    """The text of value item `item` for `value`."""
    if item[0] == "I":
        return integer_field(value, item[1])
    if item[0] == "A":
        return text_field(value, item[1])
    return fixed_field(value, item[1], item[2])


# --- The dialogue ----------------------------------------------------------
# The menu is written from the choices (choices.menu_layout).

BannerGapLayout = "(/)"
BannerRuleLayout = "(1X, '***********************************************')"
BannerTitleLayout = "(1X, '*              TORVEX VERSION 1.0             *')"
BannerPurposeLayout = (
    "(1X, '*    PROGRAM TO CALC PI BY VARIOUS METHODS    *', /, "
    "1X, '*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *')")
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

# --- Count entry -----------------------------------------------------------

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

# --- The methods -----------------------------------------------------------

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
