#!/usr/bin/env bash
# Static checks: clang-format on every C++ file of src/, tests/, fuzz/,
# bench/ and tools/ (nothing is rewritten), clang-tidy with .clang-tidy on
# every source of src/ and tools/ that the build compiles (the program's and
# the generators'), shellcheck on every shell script (*.sh and .ci/run) and
# flake8 on the Python of tools/ and tests/. Fails on any finding.
#
# Usage: tools/check-static.sh [build-dir]
#   The compile commands come from build-dir (default build/default, the
#   default preset's folder, which is configured here if it is not yet).
#   Where the build compiles a test program's files as one unit, clang-tidy
#   checks that unit, which includes them: GoogleTest's headers are then
#   read once per program instead of once per file, and the findings are
#   those of the files, which the header filter names. Set TIDY_JOBS to
#   limit the parallel clang-tidy runs.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

build=${1:-build/default}
jobs=${TIDY_JOBS:-$(nproc)}
failed=0

for tool in clang-format clang-tidy shellcheck flake8; do
  if ! command -v "$tool" >/dev/null; then
    echo "check-static: $tool not found (apt-get install $tool)" >&2
    exit 2
  fi
done

echo "--- clang-format"
mapfile -t formatted < <(find src tests fuzz bench tools -type f \
  \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
# One line per file that differs from its formatted self; `clang-format
# --dry-run FILE` shows where, `clang-format -i FILE` rewrites it.
unformatted=0
for file in "${formatted[@]}"; do
  places=$(clang-format --dry-run -Werror "$file" 2>&1 |
    grep -c -- '-Wclang-format-violations')
  if ((places > 0)); then
    echo "$file: $places places differ from clang-format"
    unformatted=$((unformatted + 1))
  fi
done
if ((unformatted > 0)); then
  echo "clang-format: $unformatted of ${#formatted[@]} files need formatting"
  failed=1
fi

echo "--- shellcheck"
mapfile -t scripts < <({
  echo .ci/run
  find . \( -path ./build -o -path ./node_modules -o -path ./.git \) -prune \
    -o -type f -name '*.sh' -print
} | sort)
if ! shellcheck "${scripts[@]}"; then
  echo "shellcheck: findings in the ${#scripts[@]} scripts"
  failed=1
fi

echo "--- flake8"
mapfile -t pythons < <(find tools tests -type f -name '*.py' | sort)
if ! flake8 "${pythons[@]}"; then
  echo "flake8: findings in the ${#pythons[@]} Python files"
  failed=1
fi

echo "--- clang-tidy"
if [[ ! -f $build/compile_commands.json ]]; then
  if [[ $build == build/default ]]; then
    cmake --preset default >/dev/null || exit 2
  else
    cmake -S . -B "$build" -G Ninja >/dev/null || exit 2
  fi
fi
root=$(pwd -P)
build_root=$(cd "$build" && pwd -P)
# The sources of src/ and tools/ and the units of the test programs, which
# include them by their absolute paths.
mapfile -t tidied < <(grep -o '"file": *"[^"]*"' "$build/compile_commands.json" |
  sed -E 's/"file": *"(.*)"/\1/' |
  grep -E "^$root/(src|tools)/.*\.cpp$|^$build_root/src/.*/Unity/unity_[0-9]+_cxx\.cxx$" |
  sort -u)
mapfile -t covered < <(for file in "${tidied[@]}"; do
  if [[ $file == */Unity/* ]]; then
    sed -n 's/^#include "\(.*\)"$/\1/p' "$file"
  else
    echo "$file"
  fi
done | sort -u)
if ((${#covered[@]} == 0)); then
  echo "check-static: no source of src/ in $build/compile_commands.json" >&2
  exit 2
fi
# A source the build does not compile cannot be checked; name it.
while IFS= read -r source; do
  if ! printf '%s\n' "${covered[@]}" | grep -qxF "$root/$source"; then
    echo "check-static: not in $build/compile_commands.json, not tidied: $source"
  fi
done < <(find src tools -name '*.cpp' | sort)

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# Each file's diagnostics go to a log of their own, so parallel runs do not
# interleave; a header's finding shows once however many files include it.
# shellcheck disable=SC2016  # expanded by the inner shell
if ! printf '%s\n' "${tidied[@]}" |
  xargs -P "$jobs" -I{} bash -c \
    'options=()
     # A unit is made of included .cpp files on purpose.
     [[ $2 != */Unity/* ]] || options=(--checks=-bugprone-suspicious-include)
     clang-tidy --quiet -p "$1" "${options[@]}" "$2" \
       >"$3/$(echo "$2" | tr / _).log" 2>&1 || echo "$2" >>"$3/failed"' \
    _ "$build" {} "$logs"; then
  echo "check-static: clang-tidy could not be run on every file" >&2
  failed=1
fi
findings=$(cat "$logs"/*.log 2>/dev/null |
  grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):|^error:' | sort -u)
if [[ -n $findings ]]; then
  printf '%s\n' "$findings"
  echo "clang-tidy: $(printf '%s\n' "$findings" | wc -l) findings"
  failed=1
elif [[ -f $logs/failed ]]; then
  cat "$logs"/*.log
  failed=1
fi

if ((failed)); then
  echo "check-static: FAILED"
  exit 1
fi
echo "check-static: clean (${#formatted[@]} files formatted, ${#covered[@]}" \
  "tidied in ${#tidied[@]} runs, ${#scripts[@]} scripts, ${#pythons[@]} Python files)"
