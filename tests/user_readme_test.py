#!/usr/bin/env python3
"""Checks the READMEs of the ready-made builds (tools/user-readme.py).

    user_readme_test.py PROGRAM

PROGRAM is the native torvex, which runs the README's example answers.
"""

import json
import pathlib
import re
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / 'tools' / 'user-readme.py'
PROGRAM = None


def readme(platform):
    return subprocess.run([sys.executable, SCRIPT, platform], check=True,
                          capture_output=True).stdout


def version():
    cmake = (ROOT / 'CMakeLists.txt').read_text(encoding='utf-8')
    return re.search(r'^project\(torvex VERSION ([0-9.]+)', cmake,
                     re.MULTILINE).group(1)


def node_minimum():
    package = json.loads((ROOT / 'packaging/npm/package.json.in')
                         .read_text(encoding='utf-8'))
    return package['engines']['node'].removeprefix('>=')


class UserReadme(unittest.TestCase):

    def test_line_ends_and_width(self):
        for platform, end in [('windows', b'\r\n'), ('node', b'\n'),
                              ('linux', b'\n'), ('web', b'\n')]:
            with self.subTest(platform=platform):
                text = readme(platform)
                self.assertTrue(text.endswith(end))
                lines = text[:-len(end)].split(end)
                for line in lines:
                    self.assertNotIn(b'\r', line)
                    self.assertNotIn(b'\n', line)
                    self.assertLessEqual(len(line), 72, line)
                text.decode('ascii')

    def test_names_what_each_build_has(self):
        npm_version = version() + '.0' * (2 - version().count('.'))
        cases = [
            ('windows',
             ['torvex.exe', 'LICENSE.txt', 'MIT licence', 'torvex < answers',
              '.\\torvex', 'torvex --help', 'torvex ' + version()],
             ['node', 'npm', 'man torvex']),
            ('node',
             ['Node.js ' + node_minimum() + ' or later',
              f'npm install -g torvex-{npm_version}.tgz',
              f'npx ./torvex-{npm_version}.tgz', 'node torvex.mjs',
              'torvex.wasm', 'LICENSE (in the npm package)', 'LICENSE.txt',
              'MIT licence', 'man torvex', 'torvex < answers',
              'torvex --help', 'torvex ' + version()],
             ['torvex.exe', 'PowerShell']),
            ('linux',
             ['static program', 'no library of the system', './torvex',
              'install -D -m 755 torvex ~/.local/bin/torvex',
              'torvex.1 ~/.local/share/man/man1/torvex.1', 'man ./torvex.1',
              'file torvex', 'LICENSE holds', 'MIT licence',
              'torvex < answers', 'torvex --help', 'torvex ' + version()],
             ['torvex.exe', 'PowerShell', 'npm', 'Node.js', 'LICENSE.txt']),
            ('web',
             ['torvex.html', 'index.html', 'works offline', 'Ctrl+V',
              'LICENSE.txt holds', 'MIT licence', 'xterm/LICENSE'],
             ['torvex.exe', 'npm', 'torvex < answers', 'torvex --help',
              'man torvex']),
        ]
        for platform, present, absent in cases:
            with self.subTest(platform=platform):
                # Words may be wrapped onto the next line.
                text = ' '.join(readme(platform).decode('ascii').split())
                for words in present:
                    self.assertIn(words, text)
                for words in absent:
                    self.assertNotIn(words, text)

    def test_example_answers_run_the_polygon_method(self):
        text = readme('node').decode('ascii')
        self.assertIn(text[text.index('printf'):].split('\n')[0],
                      readme('linux').decode('ascii'))
        answers = re.search(r"printf '([^']*)' \| torvex", text).group(1)
        run = subprocess.run([PROGRAM],
                             input=answers.replace('\\n', '\n').encode(),
                             capture_output=True, timeout=60)
        self.assertEqual(0, run.returncode)
        self.assertEqual(b'', run.stderr)
        self.assertIn(b'Method  5 INSCRIBED/CIRCUMSCRIBED METHODFOR'
                      b'       1000 TERMS\r\n', run.stdout)
        self.assertTrue(run.stdout.endswith(
            b'(Y/N) \r\nStop - Program terminated.\r\n'))
        self.assertEqual(1, run.stdout.count(b'ENTER NUMBER OF SIDES'))
        self.assertIn('answers 5, N, 1000 and N', ' '.join(text.split()))

    def test_unknown_platform(self):
        run = subprocess.run([sys.executable, SCRIPT, 'macos'],
                             capture_output=True, text=True)
        self.assertEqual(2, run.returncode)
        self.assertEqual('', run.stdout)
        self.assertIn('windows|node|linux|web', run.stderr)


if __name__ == '__main__':
    PROGRAM = sys.argv.pop(1)
    unittest.main()
