#!/usr/bin/env bash
# Builds and tests a source tarball from scratch, as whoever downloads it
# does: unpacks it into an empty folder, without git's history, and runs
# the README's two commands there, the first with the input of a golden
# session, whose output must be the golden bytes.
#
#   tools/check-source.sh torvex-VERSION.tar.gz
#
# JOBS (default: every processor) sets the parallel jobs of the build and
# the tests.
set -euo pipefail

fail() {
  echo "check-source.sh: $*" >&2
  exit 1
}

(($# == 1)) || fail "usage: tools/check-source.sh torvex-VERSION.tar.gz"
tarball=$(realpath "$1")
[[ -f $tarball ]] || fail "no file $1"
jobs=${JOBS:-$(nproc)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
tops=("$work"/*)
if ((${#tops[@]} != 1)) || [[ ! -d ${tops[0]} ]]; then
  fail "$1 does not hold one folder at its top"
fi
cd "${tops[0]}"
[[ ! -e .git ]] || fail "$1 holds a .git"

golden=tests/transcripts/euler
cmake --preset default && cmake --build --preset default -j "$jobs" &&
  ./build/default/src/main/torvex <"$golden.in" >"$work/session.out"
cmp "$work/session.out" "$golden.out" ||
  fail "the program built from $1 does not give the bytes of $golden.out"
cmake --preset default && cmake --build --preset default -j "$jobs" &&
  ctest --preset default -j "$jobs"
echo "check-source.sh: ${1##*/} builds and passes its tests from scratch"
