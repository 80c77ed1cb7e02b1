#!/usr/bin/env bash
# Installs the npm package into a temporary prefix, as `npm install -g`
# does, with no network, and runs the installed command `torvex` under each
# node given (default: the node on PATH): three goldens byte for byte,
# --help, --version and an unknown argument, each with nothing on standard
# error that the native program would not write. Then `npx` runs the
# tarball once, uninstalled.
#
#   tools/check-npm-package.sh TARBALL [NODE...]
#
# A NODE is the path of a node program; it runs `torvex` by coming first on
# PATH, as the command's first line looks node up there. The goldens are
# played by tests/program_transcript.cmake, as every check plays them.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/project.sh
source tools/project.sh
root=$PWD

fail() {
  echo "check-npm-package: $*" >&2
  exit 1
}

(($# >= 1)) || fail "usage: tools/check-npm-package.sh TARBALL [NODE...]"
tarball=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
nodes=("$@")
((${#nodes[@]} > 0)) || nodes=("$(command -v node)")

version=$(project_version)
goldens=(arctan gregory_1000000 dump_10000)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
# As a user types it, in the tarball's folder.
(cd "$(dirname "$tarball")" &&
  npm install -g --prefix "$prefix" --offline --no-audit --no-fund \
    --loglevel=error "./$(basename "$tarball")" >/dev/null)
command=$prefix/bin/torvex
installed=$prefix/lib/node_modules/torvex
[[ -x $command ]] || fail "the install has no bin/torvex"
# --help sends the reader to the README beside torvex.wasm.
for file in torvex.wasm run-wasi.mjs README.md LICENSE; do
  [[ -f $installed/$file ]] || fail "the install has no $file"
done
[[ -f $prefix/share/man/man1/torvex.1.gz ]] ||
  fail "the install has no manual page"

failures=0
# check NAME STATUS EXPECTED_OUT [ARGUMENT...]: runs `torvex` with the
# arguments and standard input from $input; standard output must hold the
# bytes of the file EXPECTED_OUT (any bytes when it is -, left in
# $work/NAME.out), standard error the bytes of $expected_err.
check() {
  local name=$1 status=$2 expected=$3
  shift 3
  local out=$work/$name.out err=$work/$name.err found=0
  PATH="$node_dir:$PATH" "$command" "$@" <"$input" >"$out" 2>"$err" || found=$?
  if ((found != status)); then
    echo "  $name: exit status $found, expected $status"
    failures=$((failures + 1))
  fi
  if [[ $expected != - ]] && ! cmp -s "$out" "$expected"; then
    echo "  $name: standard output differs from $expected:"
    diff <(head -c 2000 "$expected") <(head -c 2000 "$out") | head -n 10 || true
    failures=$((failures + 1))
  fi
  if ! cmp -s "$err" "$expected_err"; then
    echo "  $name: standard error: $(head -c 500 "$err")"
    failures=$((failures + 1))
  fi
}

printf 'torvex %s\n' "$version" >"$work/version.expected"
: >"$work/empty"
printf "torvex: unrecognized argument '--bogus'\nTry 'torvex --help' for more information.\n" \
  >"$work/bogus.expected-err"
tested=()
for node in "${nodes[@]}"; do
  [[ -x $node ]] || fail "no node program at $node"
  node_dir=$(cd "$(dirname "$node")" && pwd)
  node_version=$(PATH="$node_dir:$PATH" node --version)
  tested+=("$node_version")
  echo "--- under node $node_version"
  # The goldens, played as every check plays them.
  if ! report=$(PATH="$node_dir:$PATH" cmake -D COMMAND="$command" \
    -D GOLDENS="$root/tests/transcripts" -D WORK="$work/goldens" \
    -D NAMES="$(IFS=';' && echo "${goldens[*]}")" \
    -P "$root/tests/program_transcript.cmake" 2>&1); then
    echo "  $report"
    failures=$((failures + 1))
  fi
  expected_err=$work/empty
  input=$work/empty
  check version 0 "$work/version.expected" --version
  # The usage: its first line, and the documentation that the install has.
  check help 0 - --help
  head -n 1 "$work/help.out" >"$work/help.found"
  grep -x 'Full documentation: the README beside torvex.wasm' "$work/help.out" \
    >>"$work/help.found" || true
  printf '%s\n' 'Usage: torvex [--help | --version]' \
    'Full documentation: the README beside torvex.wasm' >"$work/help.expected"
  if ! cmp -s "$work/help.found" "$work/help.expected"; then
    echo "  help: the usage lacks its first line or its documentation line:"
    cat "$work/help.out"
    failures=$((failures + 1))
  fi
  expected_err=$work/bogus.expected-err
  check bogus 2 "$work/empty" --bogus
done

# Run once without installing, as the README shows, from a folder that
# holds the tarball (npx takes ./ from the nearest folder with a
# package.json, so not from within this checkout; npm needs the node on
# PATH).
mkdir "$work/npx"
cp "$tarball" "$work/npx/"
if ! (cd "$work/npx" &&
  npm_config_cache=$work/cache npx --yes --offline "./$(basename "$tarball")" \
    --version >"$work/npx.out" 2>"$work/npx.err") ||
  ! cmp -s "$work/npx.out" "$work/version.expected" ||
  [[ -s $work/npx.err ]]; then
  echo "  npx: $(cat "$work/npx.out" "$work/npx.err")"
  failures=$((failures + 1))
fi

((failures == 0)) || fail "$failures failures"
echo "check-npm-package: the package installs and runs under node ${tested[*]}"
