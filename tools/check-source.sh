#!/usr/bin/env bash
# Builds and tests a source tarball from scratch, as whoever downloads it
# does: unpacks it into an empty folder, without git's history, and runs
# the README's two commands there, as its README gives them. The first,
# which builds and starts the program, plays a golden session (as every
# check plays them, tests/program_transcript.cmake), which must give the
# golden bytes.
#
#   tools/check-source.sh torvex-VERSION.tar.gz
#
# JOBS (default: every processor) sets the parallel jobs of the build and
# the tests.
set -euo pipefail
# shellcheck source=tools/project.sh
source "$(dirname "$0")/project.sh"

fail() {
  echo "check-source.sh: $*" >&2
  exit 1
}

(($# == 1)) || fail "usage: tools/check-source.sh torvex-VERSION.tar.gz"
tarball=$(realpath "$1")
[[ -f $tarball ]] || fail "no file $1"
export CMAKE_BUILD_PARALLEL_LEVEL=${JOBS:-$(nproc)}
export CTEST_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tar -xzf "$tarball" -C "$work"
tops=("$work"/*)
if ((${#tops[@]} != 1)) || [[ ! -d ${tops[0]} ]]; then
  fail "$1 does not hold one folder at its top"
fi
cd "${tops[0]}"
[[ ! -e .git ]] || fail "$1 holds a .git"

# The first command builds, then starts the program: the words after its
# last &&.
run=$(readme_block "On a fresh clone, build and run the program:" README.md)
build=${run% && *}
[[ $build != "$run" ]] || fail "the README's first command is not 'BUILD && PROGRAM': $run"
read -r -a program <<<"${run##* && }"
bash -c "$build"
cmake -D COMMAND="$(IFS=';' && echo "${program[*]}")" -D GOLDENS=tests/transcripts \
  -D NAMES=euler -D WORK="$work/goldens" -P tests/program_transcript.cmake ||
  fail "the program built from $1 does not give the bytes of the golden euler"
tests=$(readme_block "Build and run every test:" README.md)
bash -c "$tests"
echo "check-source.sh: ${1##*/} builds and passes its tests from scratch"
