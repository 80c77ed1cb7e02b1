#!/usr/bin/env bash
# Builds and tests the sources from scratch, as whoever downloads them does:
# a tarball unpacked into an empty folder, without git's history, or a
# fresh clone. It runs the README's two commands there, as that README
# gives them. The program that the first builds and starts plays a golden
# session (as every check plays them, tests/program_transcript.cmake),
# which must give the golden bytes; neither command may print a compiler or
# CMake warning.
#
#   tools/check-source.sh torvex-VERSION.tar.gz|FOLDER [PROGRAM]
#
# With PROGRAM, the program built there must be PROGRAM byte for byte: the
# default preset's program does not depend on the folder it is built in.
# One line is printed per step; a step's log only if it fails. JOBS
# (default: every processor) sets the parallel jobs of the build and the
# tests.
set -euo pipefail
# shellcheck source=tools/project.sh
source "$(dirname "$0")/project.sh"

fail() {
  echo "check-source.sh: $*" >&2
  exit 1
}

(($# == 1 || $# == 2)) ||
  fail "usage: tools/check-source.sh torvex-VERSION.tar.gz|FOLDER [PROGRAM]"
source=$(realpath "$1")
program_expected=""
if (($# == 2)); then
  program_expected=$(realpath "$2")
  [[ -f $program_expected ]] || fail "no program $2"
fi
export CMAKE_BUILD_PARALLEL_LEVEL=${JOBS:-$(nproc)}
export CTEST_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -d $source ]]; then
  [[ ! -e $source/build ]] || fail "$1 is not fresh: it has a build folder"
  cd "$source"
else
  [[ -f $source ]] || fail "no file or folder $1"
  mkdir "$work/unpacked"
  tar -xzf "$source" -C "$work/unpacked"
  tops=("$work/unpacked"/*)
  if ((${#tops[@]} != 1)) || [[ ! -d ${tops[0]} ]]; then
    fail "$1 does not hold one folder at its top"
  fi
  cd "${tops[0]}"
  [[ ! -e .git ]] || fail "$1 holds a .git"
  echo "unpacked ${1##*/} into an empty folder"
fi

# The first command builds, then starts the program: the words after its
# last &&.
run=$(readme_block "On a fresh clone, build and run the program:" README.md)
build=${run% && *}
[[ $build != "$run" ]] || fail "the README's first command is not 'BUILD && PROGRAM': $run"
read -r -a program <<<"${run##* && }"
quietly "$work/build.log" "the README's first command built the program: $build" \
  bash -c "$build"
quietly "$work/golden.log" "the program it starts, ${program[*]}, gives the bytes of the golden euler" \
  cmake -D COMMAND="$(IFS=';' && echo "${program[*]}")" -D GOLDENS=tests/transcripts \
  -D NAMES=euler -D WORK="$work/goldens" -P tests/program_transcript.cmake
tests=$(readme_block "Build and run every test:" README.md)
quietly "$work/tests.log" "the README's test command passed: $tests" bash -c "$tests"
grep -E '^[0-9]+% tests passed' "$work/tests.log" || fail "ctest gave no summary line"

# GCC and clang write "warning:", CMake "CMake Warning" and "CMake
# Deprecation Warning"; the tests' names are not matched.
if grep -i -E 'warning:|CMake( Deprecation)? Warning' "$work/build.log" "$work/tests.log"; then
  fail "the README's commands printed the warnings above"
fi
echo "no compiler or CMake warning"

if [[ -n $program_expected ]]; then
  cmp "${program[0]}" "$program_expected" ||
    fail "the program built here differs from $2"
  echo "the program is $2 byte for byte"
fi
echo "check-source.sh: ${1##*/} builds and passes its tests from scratch"
