#!/usr/bin/env bash
# Serves the web site (build/web/site) with Python's plain static server and
# prints its address. The page needs no special headers, so any static web
# server does as well. Served over http(s) (or from localhost), the site's
# service worker keeps it for use offline after one visit; torvex.html, the
# whole page in one file, needs no server at all.
#
#   tools/serve-web.sh [port] [address]     (default: 8000 on 127.0.0.1)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
port=${1:-8000}
address=${2:-127.0.0.1}
if [[ ! -f $site/index.html ]]; then
  echo "serve-web.sh: no site in $site; build it with" >&2
  echo "  npm ci && cmake --preset web && cmake --build --preset web" >&2
  exit 1
fi
echo "TORVEX in a browser: http://$address:$port/ (Ctrl-C stops the server)"
exec python3 -m http.server "$port" --bind "$address" --directory "$site"
