#!/usr/bin/env python3
"""Prints the Depends of a Debian package that holds a program.

    tools/deb-depends.py PROGRAM

For each shared library that the program needs (readelf -d), the Debian
package that ships it, and for each package the oldest version that has
every symbol version the program asks of it (readelf -V): the versions of
the program's own symbols, as dpkg-shlibdeps finds them on the build
machine's own architecture. It reads any architecture's program, so the
cross-built packages get their Depends the same way; dpkg-shlibdeps cannot
serve them, since the cross compilers' libraries come with no symbols files.

A symbol version maps to the release that brought it: GLIBC_2.34 to glibc
2.34, GCC_3.0 to GCC 3.0, and the C++ library's GLIBCXX_ and CXXABI_
versions to the GCC releases in the table below, in the form of Debian's
version numbers. Exits 1 with a message when the program needs a library or
a version that this file does not know.
"""

import re
import subprocess
import sys

# The package that ships each library, by its name in the program's NEEDED.
PACKAGES = [
    (re.compile(r'libc\.so\.6|libm\.so\.6|ld-linux[-.a-z0-9_]*\.so\.[0-9]+'
                r'|ld64\.so\.[0-9]+'), 'libc6'),
    (re.compile(r'libstdc\+\+\.so\.6'), 'libstdc++6'),
    (re.compile(r'libgcc_s\.so\.1'), 'libgcc-s1'),
]

# The GCC release that first had each symbol version of the C++ library
# (libstdc++'s manual, "ABI Policy and Guidelines"), as Debian's libstdc++6
# versions name it: the major number from GCC 5 on.
LIBSTDCXX = {
    'GLIBCXX_3.4': '3.4', 'GLIBCXX_3.4.1': '3.4.1', 'GLIBCXX_3.4.2': '3.4.2',
    'GLIBCXX_3.4.3': '3.4.3', 'GLIBCXX_3.4.4': '4.0',
    'GLIBCXX_3.4.5': '4.0.1', 'GLIBCXX_3.4.6': '4.0.2',
    'GLIBCXX_3.4.7': '4.0.3', 'GLIBCXX_3.4.8': '4.1.1',
    'GLIBCXX_3.4.9': '4.2', 'GLIBCXX_3.4.10': '4.3', 'GLIBCXX_3.4.11': '4.4',
    'GLIBCXX_3.4.12': '4.4.1', 'GLIBCXX_3.4.13': '4.4.2',
    'GLIBCXX_3.4.14': '4.5', 'GLIBCXX_3.4.15': '4.6',
    'GLIBCXX_3.4.16': '4.6.1', 'GLIBCXX_3.4.17': '4.7',
    'GLIBCXX_3.4.18': '4.8', 'GLIBCXX_3.4.19': '4.8.3',
    'GLIBCXX_3.4.20': '4.9', 'GLIBCXX_3.4.21': '5', 'GLIBCXX_3.4.22': '6',
    'GLIBCXX_3.4.23': '7', 'GLIBCXX_3.4.24': '7.2', 'GLIBCXX_3.4.25': '8',
    'GLIBCXX_3.4.26': '9', 'GLIBCXX_3.4.27': '9.2', 'GLIBCXX_3.4.28': '9.3',
    'GLIBCXX_3.4.29': '11', 'GLIBCXX_3.4.30': '12', 'GLIBCXX_3.4.31': '13',
    'GLIBCXX_3.4.32': '13.2', 'GLIBCXX_3.4.33': '14',
    'CXXABI_1.3': '3.4', 'CXXABI_1.3.1': '4.0', 'CXXABI_1.3.2': '4.3',
    'CXXABI_1.3.3': '4.4', 'CXXABI_1.3.4': '4.5', 'CXXABI_1.3.5': '4.6',
    'CXXABI_1.3.6': '4.7', 'CXXABI_1.3.7': '4.8', 'CXXABI_1.3.8': '4.9',
    'CXXABI_1.3.9': '5', 'CXXABI_1.3.10': '6', 'CXXABI_1.3.11': '7',
    'CXXABI_1.3.12': '9', 'CXXABI_1.3.13': '11', 'CXXABI_1.3.14': '13',
    'CXXABI_1.3.15': '14',
}

# 32-bit x86's libgcc_s also carries the 64-bit division helpers under
# glibc's old version, since GCC 4.2 (Debian's symbols file of libgcc-s1).
LIBGCC_GLIBC = {'GLIBC_2.0': '4.2'}


class Unknown(Exception):
    pass


def gcc_version(number):
    """GCC_4.2.0 in Debian's form: 4.2; from GCC 5 on the major alone."""
    parts = number.split('.')
    while len(parts) > 2 and parts[-1] == '0':
        parts.pop()
    if int(parts[0]) >= 5 and parts[1:] == ['0']:
        parts = parts[:1]
    return '.'.join(parts)


def version_of(package, name):
    """The oldest version of package that has the symbol version name."""
    if package == 'libc6':
        match = re.fullmatch(r'GLIBC_([0-9]+(?:\.[0-9]+)*)', name)
        if match:
            return match.group(1)
    elif package == 'libstdc++6':
        if name in LIBSTDCXX:
            return LIBSTDCXX[name]
    elif package == 'libgcc-s1':
        match = re.fullmatch(r'GCC_([0-9]+(?:\.[0-9]+)*)', name)
        if match:
            return gcc_version(match.group(1))
        if name in LIBGCC_GLIBC:
            return LIBGCC_GLIBC[name]
    raise Unknown(f'no version of {package} is known to have {name}')


def version_key(version):
    return [int(part) for part in version.split('.')]


def readelf(arguments):
    return subprocess.run(['readelf', '-W'] + arguments, check=True,
                          capture_output=True, text=True).stdout


def depends(program):
    """The Depends of a package holding program, as Debian writes it."""
    needed = re.findall(r'\(NEEDED\)\s+Shared library: \[([^]]+)\]',
                        readelf(['-d', program]))
    # readelf -V: a "File:" line for each library, then its versions.
    wanted = {}
    library = None
    for line in readelf(['-V', program]).splitlines():
        file = re.search(r'\bFile: (\S+)', line)
        name = re.search(r'\bName: (\S+)', line)
        if file:
            library = file.group(1)
        elif name and library:
            wanted.setdefault(library, set()).add(name.group(1))
    versions = {}
    for library in needed:
        package = next((package for pattern, package in PACKAGES
                        if pattern.fullmatch(library)), None)
        if package is None:
            raise Unknown(f'no package is known to ship {library}')
        best = versions.get(package)
        for name in wanted.get(library, ()):
            version = version_of(package, name)
            if best is None or version_key(version) > version_key(best):
                best = version
        versions[package] = best
    return ', '.join(package if version is None
                     else f'{package} (>= {version})'
                     for package, version in sorted(versions.items()))


def main(arguments):
    if len(arguments) != 1:
        sys.stderr.write('usage: deb-depends.py PROGRAM\n')
        return 2
    try:
        print(depends(arguments[0]))
    except Unknown as problem:
        sys.stderr.write(f'deb-depends.py: {arguments[0]}: {problem}\n')
        return 1
    except subprocess.CalledProcessError as failure:
        sys.stderr.write(f'deb-depends.py: {failure.stderr}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
