"""The console: what is typed and what is written, with the console's line
state (first-column control, lineOpen, held, CR LF line ends). The answers
are read from a pipe, so the line state is never shared with the reads: a
read changes nothing in it."""

from .layouts import field, parse_layout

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
                record += " " * pending + field(item, values.pop(0))
                pending = 0
        assert not values, f"values left over for {layout}"
        self._place(record)
        self.held = hold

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
