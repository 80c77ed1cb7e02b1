"""The golden transcripts' generator, written apart from the program.

  layouts    the layouts in their notation, their parser and the field texts
  console    the console: record placement and its line state
  choices    the menu's choices, the menu, and the check against the
             program's table of choices
  reference  the reference loops (literal_loops) and the digits of pi, and
             the known values they are checked against first
  runs       the methods' output as one table, the dialogue's pieces and the
             recipe of every golden

transcripts.py beside this folder is the command line. Standard library
only.
"""
