#!/usr/bin/env python3
"""Makes the Debian changelog, the RPM changelog and the release notes from
CHANGELOG.md.

Usage: python3 tools/changelog.py debian          (needs DEBFULLNAME, DEBEMAIL)
       python3 tools/changelog.py rpm             (needs DEBFULLNAME, DEBEMAIL)
       python3 tools/changelog.py notes VERSION

CHANGELOG.md holds one section per release, newest first:

    ## 1.0 (2026-12-22)

    - A change, wrapped with two blanks
      before each further line.

`debian` prints every release as a Debian changelog entry, signed by
DEBFULLNAME <DEBEMAIL> at midnight UTC of the release's date; `rpm` prints
the entries of an RPM package's %changelog, by the same person, for the
package's release 1 of each version; `notes` prints the release's changes
under a title. Exits 1 with a message on
standard error if the file or the environment is not as described.
"""

import datetime
import email.utils
import os
import re
import sys

CHANGELOG = os.path.join(os.path.dirname(__file__), "..", "CHANGELOG.md")
HEADING = re.compile(r"^## (\d+(?:\.\d+)*) \((\d{4})-(\d{2})-(\d{2})\)$")


class Malformed(Exception):
    pass


def read_releases(lines):
    """[(version, date, [change text])] in the file's order."""
    releases = []
    for number, line in enumerate(lines, 1):
        line = line.rstrip("\n")
        heading = HEADING.match(line)
        if heading:
            year, month, day = (int(part) for part in heading.groups()[1:])
            date = datetime.datetime(year, month, day,
                                     tzinfo=datetime.timezone.utc)
            releases.append((heading.group(1), date, []))
        elif not releases or not line.strip():
            continue
        elif line.startswith("- "):
            releases[-1][2].append(line[2:].strip())
        elif line.startswith("  ") and releases[-1][2]:
            releases[-1][2][-1] += " " + line.strip()
        else:
            raise Malformed(f"line {number} is neither a change nor its "
                            "continuation")
    for version, _, changes in releases:
        if not changes:
            raise Malformed(f"release {version} lists no change")
    if not releases:
        raise Malformed("no release heading '## VERSION (YYYY-MM-DD)'")
    return releases


def wrap(text, first, rest, width=79):
    """text in lines of at most width characters, the first starting with
    first and the others with rest."""
    lines, line = [], first
    for word in text.split():
        if line.strip() and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = rest + word
        else:
            line += ("" if line == first or line == rest else " ") + word
    lines.append(line)
    return lines


def debian(releases, name, address):
    out = []
    for version, date, changes in releases:
        out.append(f"torvex ({version}) unstable; urgency=medium")
        out.append("")
        for change in changes:
            out.extend(wrap(change, "  * ", "    "))
        out.append("")
        out.append(f" -- {name} <{address}>  "
                   f"{email.utils.format_datetime(date)}")
        out.append("")
    return "\n".join(out[:-1]) + "\n"


# The names that an RPM changelog's dates use, whatever the locale.
DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep",
          "Oct", "Nov", "Dec"]


def rpm(releases, name, address):
    out = []
    for version, date, changes in releases:
        out.append(f"* {DAYS[date.weekday()]} {MONTHS[date.month - 1]} "
                   f"{date.day:02d} {date.year} {name} <{address}> - "
                   f"{version}-1")
        for change in changes:
            out.extend(wrap(change, "- ", "  "))
        out.append("")
    return "\n".join(out[:-1]) + "\n"


def notes(releases, version):
    for release, date, changes in releases:
        if release == version:
            out = [f"# TORVEX {version}", "",
                   f"Released on {date:%Y-%m-%d}.", ""]
            for change in changes:
                out.extend(wrap(change, "- ", "  "))
            return "\n".join(out) + "\n"
    raise Malformed(f"no release {version}")


def main(argv):
    signed = argv[1:2] in (["debian"], ["rpm"])
    if not (signed and len(argv) == 2
            or argv[1:2] == ["notes"] and len(argv) == 3):
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        with open(CHANGELOG, encoding="utf-8") as changelog:
            releases = read_releases(changelog)
        if argv[1] == "notes":
            sys.stdout.write(notes(releases, argv[2]))
            return 0
    except Malformed as problem:
        print(f"changelog.py: CHANGELOG.md: {problem}", file=sys.stderr)
        return 1
    name = os.environ.get("DEBFULLNAME", "")
    address = os.environ.get("DEBEMAIL", "")
    if not name or not address:
        print("changelog.py: set DEBFULLNAME and DEBEMAIL to the name and "
              "address of whoever makes the release", file=sys.stderr)
        return 1
    write = debian if argv[1] == "debian" else rpm
    sys.stdout.write(write(releases, name, address))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
