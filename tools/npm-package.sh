#!/usr/bin/env bash
# The npm package: the WebAssembly build with its node runner as the command
# `torvex`, for every machine with node.
#
#   tools/npm-package.sh OUTDIR      writes OUTDIR/torvex-VERSION.tgz
#
# VERSION is the CMake project version in three parts (1.0 is 1.0.0). The
# package is made from the wasm preset's build folder: a missing folder is
# configured first, an existing one is brought up to date; the build's log
# is shown only if it fails. `npm pack` packs it, with fixed time stamps and
# modes, so the same sources give the same bytes. The package has no
# dependencies.
#
# tools/check-npm-package.sh installs it and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/project.sh
source tools/project.sh

fail() {
  echo "npm-package.sh: $*" >&2
  exit 1
}

(($# == 1)) || fail "usage: tools/npm-package.sh OUTDIR"
mkdir -p "$1"
outdir=$(cd "$1" && pwd)

version=$(project_version)
npm_version=$version
while [[ $npm_version != *.*.* ]]; do
  npm_version=$npm_version.0
done

# The build's log in build/npm-package.log, shown only if it fails.
build=(cmake --build build/wasm --target torvex torvex_man_page)
if [[ ! -f build/wasm/CMakeCache.txt ]]; then
  build=(bash -c 'cmake --preset wasm && "$@"' configure "${build[@]}")
fi
quietly build/npm-package.log "built torvex.wasm in build/wasm" "${build[@]}"

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
umask 022
cmake --install build/wasm --prefix "$staging/install" --strip >/dev/null
package=$staging/torvex
mkdir "$package"
mv "$staging/install/bin/torvex.wasm" "$staging/install/bin/torvex.mjs" \
  "$staging/install/bin/run-wasi.mjs" \
  "$staging/install/share/man/man1/torvex.1.gz" "$package/"
sed "s/@VERSION@/$npm_version/" packaging/npm/package.json.in >"$package/package.json"
tools/user-readme.py node >"$package/README.md"
cp LICENSE "$package/LICENSE"
chmod 0644 "$package"/*
chmod 0755 "$package/torvex.mjs"

tarball=$(cd "$package" &&
  npm pack --pack-destination "$outdir" --ignore-scripts --loglevel=error \
    --no-update-notifier)
[[ $tarball == "torvex-$npm_version.tgz" ]] ||
  fail "npm pack wrote '$tarball', not torvex-$npm_version.tgz"
echo "wrote $outdir/$tarball"
