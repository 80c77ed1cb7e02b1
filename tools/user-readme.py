#!/usr/bin/env python3
"""Prints the README for the people who run a ready-made build.

    tools/user-readme.py windows    README.txt of the Windows zip (CR LF)
    tools/user-readme.py node       README of the wasm zip and the npm package
    tools/user-readme.py linux      README of the static programs' tarballs
    tools/user-readme.py web        README.txt of the web page's zip

All four come from the one text below: a section holds the words that
every build shares and, where the builds differ, a part for each. The version
comes from CMakeLists.txt, the node version from the npm package's
`engines` (packaging/npm/package.json.in).
"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The answers of the example: the polygon method (5), no intermediate
# printout (N), 1000 sides, and no second run (N).
EXAMPLE_ANSWERS = ['5', 'N', '1000', 'N']

# The builds that run in a terminal, from a command line.
TERMINAL = ('windows', 'node', 'linux')


def only(platforms, text):
    """An item that the given platforms have, and no other."""
    return {platform: text for platform in platforms}


# Each item is a paragraph, or a dict of paragraphs by platform (a platform
# without an entry gets none). Fields in braces are filled in by facts().
# An item that starts with four blanks is a block of commands or text,
# printed as it stands.
TEXT = [
    '# TORVEX {version}',
    'TORVEX estimates the number pi by one of seven classical methods, or '
    'prints pi to up to 10,000 decimal places. The methods are the Euler '
    'series, the arctangent identity, the Japanese method of strips, the '
    'Gregory series, polygons inside and around a circle, needles thrown '
    'at random (Monte Carlo, after Buffon) and Brouncker\'s continued '
    'fraction. Each prints its estimate to 15 decimals, and most can show '
    'the estimates on the way.',
    {
        'windows': 'This is the build for 64-bit Windows: torvex.exe, one '
                   'program that needs nothing but Windows itself.',
        'node': 'This is the program compiled to WebAssembly (torvex.wasm) '
                'with its runner for Node.js (torvex.mjs). It runs on any '
                'system that has Node.js {node} or later: Linux, macOS, '
                'Windows and others.',
        'linux': 'This is the build for Linux: torvex, one static program '
                 'that needs no library of the system, so it runs on any '
                 'Linux distribution for its processor, old or new, and '
                 'torvex.1, its manual page. `file torvex` names the '
                 'oldest Linux kernel that runs it.',
        'web': 'This is the web page: the program compiled to WebAssembly, '
               'in a terminal drawn by xterm.js. It runs in any current '
               'browser, with no network and no server of its own.',
    },
    '## Running it',
    {
        'windows': 'Open a Command Prompt in the folder that holds '
                   'torvex.exe and type `torvex`; in PowerShell, type '
                   '`.\\torvex`. Opened with a double click, the program '
                   'gets a window of its own, which closes when it ends.',
        'node': 'From the npm package, installed once:',
        'linux': 'In a terminal, in the folder that holds it, type '
                 '`./torvex`. To run it from anywhere as `torvex`, install '
                 'it and its manual page into your own folders:',
        'web': 'Open torvex.html, the whole page in one file, with a double '
               'click. Or unpack the folder where a static web server '
               'serves it, as it is, and open index.html: served over '
               'http(s) or from localhost, the page can be installed as an '
               'app, and after one visit it works offline. Some browsers '
               'do not run index.html from a file; torvex.html they do.',
    },
    {
        'node': '    npm install -g torvex-{npm_version}.tgz\n'
                '    torvex',
        'linux': '    install -D -m 755 torvex ~/.local/bin/torvex\n'
                 '    install -D -m 644 torvex.1 '
                 '~/.local/share/man/man1/torvex.1',
    },
    {
        'node': 'or run without installing it: `npx ./torvex-{npm_version}'
                '.tgz`. From the zip, in the folder that holds torvex.mjs, '
                'run-wasi.mjs and torvex.wasm: `node torvex.mjs`.',
        'linux': 'Then `torvex` starts it (where ~/.local/bin is on the '
                 'PATH, as most systems set it up) and `man torvex` shows '
                 'the manual; `man ./torvex.1` shows it without installing. '
                 'For every user of the machine, install it into '
                 '/usr/local/bin and /usr/local/share/man/man1 instead, '
                 'with sudo.',
    },
    'The program shows a menu of eight numbered choices: type a number and '
    'press Enter. Most methods then ask whether you want intermediate '
    'printout (Y or N) and for a count: terms, sides or throws, up to '
    '1,000,000, or decimal places, up to 10,000. A count outside the '
    'method\'s limits is refused with a message, and an answer that is not '
    'a number brings the question back. After the result the program asks '
    'DO YOU WANT TO RUN AGAIN (Y/N); Y brings back the menu, N ends it.',
    {
        'web': 'A block of answers pasted with Ctrl+V goes in line by line, '
               'each line when the program asks for it. Ctrl+C ends the '
               'program, and Enter or Start again starts it anew.',
    },
    only(TERMINAL, '## Answers from a file or a pipe'),
    only(TERMINAL,
         'Each answer is one line. Answers written into a file, one a '
         'line, can be given to the program as its standard input:'),
    only(TERMINAL, '    torvex < answers.txt'),
    {
        'windows': 'That is the Command Prompt\'s form; PowerShell has no '
                   '`<` and pipes the file in instead:',
        'node': 'A Unix shell can also pipe them in:',
        'linux': 'A Unix shell can also pipe them in:',
    },
    {
        'windows': '    Get-Content answers.txt | .\\torvex',
        'node': "    printf '{answers_printf}' | torvex",
        'linux': "    printf '{answers_printf}' | torvex",
    },
    only(TERMINAL,
         'With the answers {answers_words}, one a line, the program runs '
         'the polygon method with 1000 sides, without intermediate '
         'printout, and stops. Answers that come from a file or a pipe are '
         'not shown, so each question is followed at once by the output '
         'that answers it. When the answers run out, the program ends as '
         'the answer N would end it. The output\'s lines end with CR LF on '
         'every system.'),
    only(TERMINAL, '## Options'),
    only(TERMINAL, '    torvex --help       a short usage\n'
                   '    torvex --version    the version: torvex {version}'),
    {
        'node': '## Documentation',
    },
    {
        'node': 'The npm package also installs the manual page: on a '
                'system that has `man`, `man torvex` shows it after '
                '`npm install -g`.',
    },
    '## Licence',
    'TORVEX is released under the MIT licence, copyright 2026 the TORVEX '
    'authors. {licence_file} holds its text.',
    {
        'web': 'The page also holds xterm.js, under its own MIT licence, '
               'in xterm/LICENSE.',
    },
]

# What the builds name differently.
PLATFORMS = {
    'windows': {'line_end': '\r\n', 'licence_file': 'LICENSE.txt'},
    'node': {'line_end': '\n',
             'licence_file': 'LICENSE (in the npm package) or LICENSE.txt '
                             '(in the zip)'},
    'linux': {'line_end': '\n', 'licence_file': 'LICENSE'},
    'web': {'line_end': '\n', 'licence_file': 'LICENSE.txt'},
}

WIDTH = 72


def facts(platform):
    """The values of the text's fields for one platform."""
    cmake = (ROOT / 'CMakeLists.txt').read_text(encoding='utf-8')
    version = re.search(r'^project\(torvex VERSION ([0-9.]+)', cmake,
                        re.MULTILINE).group(1)
    parts = version.split('.')
    npm_version = '.'.join(parts + ['0'] * (3 - len(parts)))
    package = json.loads((ROOT / 'packaging/npm/package.json.in')
                         .read_text(encoding='utf-8'))
    node = re.fullmatch(r'>=\s*([0-9.]+)', package['engines']['node'])
    return {
        'version': version,
        'npm_version': npm_version,
        'node': node.group(1),
        'answers_printf': ''.join(a + '\\n' for a in EXAMPLE_ANSWERS),
        'answers_words': ', '.join(EXAMPLE_ANSWERS[:-1])
                         + ' and ' + EXAMPLE_ANSWERS[-1],
        'licence_file': PLATFORMS[platform]['licence_file'],
    }


def wrap(paragraph):
    """The paragraph's words in lines of at most WIDTH columns."""
    lines, line = [], ''
    for word in paragraph.split():
        if line and len(line) + 1 + len(word) > WIDTH:
            lines.append(line)
            line = word
        else:
            line = f'{line} {word}' if line else word
    lines.append(line)
    return lines


def render(platform):
    """The README for `platform`, with its line ends."""
    values = facts(platform)
    blocks = []
    for item in TEXT:
        if isinstance(item, dict):
            item = item.get(platform)
            if item is None:
                continue
        text = item.format(**values)
        if text.startswith('    '):
            lines = text.split('\n')
        elif text.startswith('#'):
            # A heading, underlined: it reads as Markdown and as plain text.
            level, title = text.split(' ', 1)
            lines = [title, ('=' if level == '#' else '-') * len(title)]
        else:
            lines = wrap(text)
        blocks.append(lines)
    end = PLATFORMS[platform]['line_end']
    return (end + end).join(end.join(lines) for lines in blocks) + end


def main(arguments):
    if len(arguments) != 1 or arguments[0] not in PLATFORMS:
        sys.stderr.write('usage: user-readme.py '
                         + '|'.join(PLATFORMS) + '\n')
        return 2
    sys.stdout.buffer.write(render(arguments[0]).encode('utf-8'))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
