#!/usr/bin/env bash
# Writes build/dist/torvex-web.zip: the web site of build/web/site (the page,
# its modules, xterm.js with its licence, the manual as text and
# torvex.wasm), to be unpacked into any folder that a static web server
# serves, and beside it TORVEX's LICENSE.txt and a short README.txt
# (tools/user-readme.py web). Builds the site first
# (the web preset, which needs `npm ci` once). The same sources give the same
# bytes: every time stamp is the last commit's (or SOURCE_DATE_EPOCH, where
# set), the modes are fixed and the files are stored in sorted order.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

fail() {
  echo "package-web.sh: $*" >&2
  exit 1
}

[[ -f node_modules/@xterm/xterm/lib/xterm.mjs ]] || npm ci --no-audit --no-fund
[[ -f build/web/CMakeCache.txt ]] || cmake --preset web
cmake --build --preset web

if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct) ||
    fail "not a git checkout: set SOURCE_DATE_EPOCH"
fi
# zip stores local times.
export TZ=UTC
umask 022

staging=$source_dir/build/package/web
rm -rf "$staging"
mkdir -p "$staging" build/dist
cp -R build/web/site/. "$staging/"
cp LICENSE "$staging/LICENSE.txt"
python3 tools/user-readme.py web >"$staging/README.txt"
find "$staging" -type d -exec chmod 0755 {} +
find "$staging" -type f -exec chmod 0644 {} +
find "$staging" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

zip=$source_dir/build/dist/torvex-web.zip
rm -f "$zip"
(cd "$staging" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -X -q -9 "$zip" -@)
echo "wrote ${zip#"$source_dir"/}"
