#!/usr/bin/env bash
# Makes a release of the last commit in build/release/, which then holds
# only the release's files:
#
#   every ready-made build of tools/package.sh (the Debian and RPM
#   packages, the static programs' tarballs and the zips), checked by
#   tools/check-packages.sh, the npm package (tools/npm-package.sh),
#   torvex-VERSION.tar.gz, the sources by git archive,
#   RELEASE-NOTES.md, the release's entry of CHANGELOG.md, and
#   SHA256SUMS, the checksums of all of them.
#
#   DEBFULLNAME=name DEBEMAIL=address tools/release.sh [--no-check]
#
# DEBFULLNAME and DEBEMAIL sign the Debian and RPM packages: the release's
# maker.
# --no-check packs without running the packages' checks. The same commit
# gives the same bytes: every time stamp is the commit's.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/targets.sh
source tools/targets.sh
# shellcheck source=tools/project.sh
source tools/project.sh

fail() {
  echo "release.sh: $*" >&2
  exit 1
}

check=1
case ${1:-} in
  "") ;;
  --no-check) check=0 ;;
  *) fail "unknown option '$1' (usage: tools/release.sh [--no-check])" ;;
esac
if [[ -z ${DEBFULLNAME:-} || -z ${DEBEMAIL:-} ]]; then
  fail "set DEBFULLNAME and DEBEMAIL to your name and address, which name the maker of the Debian and RPM packages (e.g. DEBFULLNAME='Your Name' DEBEMAIL=you@example.org tools/release.sh)"
fi
# The packages are built from the working tree, the source tarball from the
# commit: the two must agree.
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  fail "the working tree has changes that are not committed; commit them or set them aside"
fi

version=$(project_version)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

release=build/release
rm -rf "$release"
mkdir -p "$release"

tools/package.sh
if ((check)); then
  tools/check-packages.sh
fi
while read -r target; do
  target_read "$target" "$version"
  for file in "$target_file" "$target_rpm" "$target_tarball"; do
    [[ -z $file ]] || cp "build/dist/$file" "$release/"
  done
done < <(targets_all)
tools/npm-package.sh "$release"

git archive --format=tar --prefix="torvex-$version/" HEAD |
  gzip -9 -n >"$release/torvex-$version.tar.gz"
echo "wrote $release/torvex-$version.tar.gz, the sources of $(git rev-parse --short HEAD)"
python3 tools/changelog.py notes "$version" >"$release/RELEASE-NOTES.md"
echo "wrote $release/RELEASE-NOTES.md"

sums=$(cd "$release" && find . -maxdepth 1 -type f -printf '%P\n' | LC_ALL=C sort |
  xargs sha256sum --)
printf '%s\n' "$sums" >"$release/SHA256SUMS"
echo "wrote $release/SHA256SUMS of its $(wc -l <"$release/SHA256SUMS") other files"
