#!/usr/bin/env python3
"""Checks tools/changelog.py, which makes the Debian changelog and the
release notes from CHANGELOG.md."""

import importlib.util
import os
import pathlib
import re
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / 'tools' / 'changelog.py'
loader_info = importlib.util.spec_from_file_location('changelog', SCRIPT)
changelog = importlib.util.module_from_spec(loader_info)
loader_info.loader.exec_module(changelog)

FIXTURE = """\
# Changes

Words before the first release are the file's own.

## 1.1 (2027-03-05)

- Second release, with a change long enough that it takes
  a second line in the file.

## 1.0 (2026-12-22)

- First.
- Another.
"""

# The Debian changelog format: "package (version) distribution;
# urgency", the changes as "  * " items wrapped with four blanks, and the
# trailer " -- name <address>  RFC 2822 date".
DEBIAN = """\
torvex (1.1) unstable; urgency=medium

  * Second release, with a change long enough that it takes a second line in
    the file.

 -- A Maker <maker@example.org>  Fri, 05 Mar 2027 00:00:00 +0000

torvex (1.0) unstable; urgency=medium

  * First.
  * Another.

 -- A Maker <maker@example.org>  Tue, 22 Dec 2026 00:00:00 +0000
"""

# An RPM package's %changelog entries: "* Day Mon DD YYYY name <address> -
# version-release", then the changes as "- " items wrapped with two blanks.
RPM = """\
* Fri Mar 05 2027 A Maker <maker@example.org> - 1.1-1
- Second release, with a change long enough that it takes a second line in the
  file.

* Tue Dec 22 2026 A Maker <maker@example.org> - 1.0-1
- First.
- Another.
"""

NOTES = """\
# TORVEX 1.1

Released on 2027-03-05.

- Second release, with a change long enough that it takes a second line in the
  file.
"""


def releases(text):
    return changelog.read_releases(text.splitlines(keepends=True))


class Changelog(unittest.TestCase):

    def test_debian_and_rpm_changelogs_and_notes(self):
        self.assertEqual(DEBIAN, changelog.debian(
            releases(FIXTURE), 'A Maker', 'maker@example.org'))
        self.assertEqual(RPM, changelog.rpm(
            releases(FIXTURE), 'A Maker', 'maker@example.org'))
        self.assertEqual(NOTES, changelog.notes(releases(FIXTURE), '1.1'))

    def test_long_changes_wrap_at_79_columns(self):
        words = ' '.join(f'word{n}' for n in range(60))
        fixture = f'## 2.0 (2027-01-01)\n\n- {words}\n'
        text = changelog.debian(releases(fixture), 'A Maker',
                                'maker@example.org')
        items = [line for line in text.splitlines()
                 if line.startswith('  ')]
        self.assertGreater(len(items), 3)
        self.assertTrue(all(len(line) <= 79 for line in items))
        self.assertEqual(words, ' '.join(line.strip() for line in items)
                         .removeprefix('* '))

    def test_malformed_files_are_rejected(self):
        cases = [
            ('no heading', '- A change.\n', 'no release heading'),
            ('text under a release', '## 1.0 (2026-12-22)\n\nA change.\n',
             'line 3 is neither'),
            ('a release without changes',
             '## 1.1 (2027-01-01)\n\n## 1.0 (2026-12-22)\n\n- A change.\n',
             'release 1.1 lists no change'),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(changelog.Malformed, message):
                    releases(text)
        with self.assertRaisesRegex(changelog.Malformed, 'no release 3.0'):
            changelog.notes(releases(FIXTURE), '3.0')

    def test_newest_release_is_the_project_version(self):
        cmake = (ROOT / 'CMakeLists.txt').read_text(encoding='utf-8')
        version = re.search(r'^project\(torvex VERSION ([0-9.]+)', cmake,
                            re.MULTILINE).group(1)
        with open(ROOT / 'CHANGELOG.md', encoding='utf-8') as file:
            self.assertEqual(version, changelog.read_releases(file)[0][0])

    def test_signed_changelogs_need_the_maker(self):
        environment = {key: value for key, value in os.environ.items()
                       if key not in ('DEBFULLNAME', 'DEBEMAIL')}
        for kind in ('debian', 'rpm'):
            with self.subTest(kind):
                run = subprocess.run([sys.executable, SCRIPT, kind],
                                     env=environment, capture_output=True,
                                     text=True)
                self.assertEqual(1, run.returncode)
                self.assertEqual('', run.stdout)
                self.assertIn('set DEBFULLNAME and DEBEMAIL', run.stderr)


if __name__ == '__main__':
    unittest.main()
