#!/usr/bin/env bash
# Ready-made builds: writes into build/dist/ the files of each target of
# packaging/targets.tsv, ready to run without a compiler.
#
#   tools/package.sh [--build-only] [target...]   (no target: all of them)
#
#   ARCH          for each Linux target (its name is its Debian
#                 architecture: amd64, arm64, ...), three files; the Debian
#                 and RPM packages need DEBFULLNAME and DEBEMAIL, their
#                 maintainer:
#                 torvex_VERSION_ARCH.deb, the Debian package,
#                 torvex-VERSION-1.RPMARCH.rpm, the RPM package, and
#                 torvex-VERSION-linux-CPU.tar.gz, the static program with
#                 its manual page, LICENSE and a README, in one folder
#   windows       torvex-VERSION-windows-x86_64.zip: the static torvex.exe,
#                 README.txt and LICENSE.txt, with CR LF line ends
#   wasm          torvex-VERSION-wasm.zip: torvex.wasm, its node runner
#                 (torvex.mjs and run-wasi.mjs), README.txt and LICENSE.txt
#   web           torvex-web.zip: the web page, for any static web server
#                 (tools/package-web.sh; needs `npm ci` once)
#
# Each target is built from its preset, without the tests, in a folder of
# its own, build/package-build/TARGET; a Linux target's program with the
# hardening flags of dpkg-buildflags, and from the same objects its static
# program (the table's static column says how it links). `cmake --install
# --strip` stages the files. CPack packs a Debian or RPM package
# (packaging/cpack.cmake) from the same staged program and manual page, tar
# a tarball, zip a zip: CPack's ZIP generator stores the files in the order
# the directory lists them, which differs from one file system to another.
# The same sources give the same bytes: every time stamp is the last
# commit's (or SOURCE_DATE_EPOCH, where set), the modes and owners are fixed
# and the files are stored in a fixed order.
#
# --build-only builds the programs and packs nothing, so that a later run
# only packs (the web target then does nothing). tools/check-packages.sh
# checks what this writes.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
# shellcheck source=tools/targets.sh
source tools/targets.sh
# shellcheck source=tools/project.sh
source tools/project.sh

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

build_only=0
if [[ ${1:-} == --build-only ]]; then
  build_only=1
  shift
fi
mapfile -t all_targets < <(targets_all)
targets=("$@")
((${#targets[@]} > 0)) || targets=("${all_targets[@]}")
wants_deb=0
for target in "${targets[@]}"; do
  target_read "$target" "" ||
    fail "unknown target '$target' (known: ${all_targets[*]})"
  grep -q "\"name\": \"$target_preset\"" CMakePresets.json ||
    fail "target $target needs the preset $target_preset, which CMakePresets.json lacks"
  [[ $target_file != *.deb ]] || wants_deb=1
done
if ((wants_deb && !build_only)) && [[ -z ${DEBFULLNAME:-} || -z ${DEBEMAIL:-} ]]; then
  fail "set DEBFULLNAME and DEBEMAIL to the name and address of whoever makes the release: the packages' maintainer (e.g. DEBFULLNAME='Your Name' DEBEMAIL=you@example.org)"
fi

version=$(project_version)
if [[ -z ${SOURCE_DATE_EPOCH:-} ]]; then
  SOURCE_DATE_EPOCH=$(git -C "$source_dir" log -1 --format=%ct) ||
    fail "not a git checkout: set SOURCE_DATE_EPOCH"
fi
export SOURCE_DATE_EPOCH
# zip stores local times.
export TZ=UTC
umask 022

dist=$source_dir/build/dist
staging=$source_dir/build/package
mkdir -p "$dist"

# Configures and builds the program and its manual page of the target's
# preset in build/package-build/TARGET, with the cache settings in
# "${@:4}", and its static program, linked as $3 says (static or
# static-pie; empty for none).
build_target() {
  local target=$1 preset=$2 static=$3
  local build=build/package-build/$target
  local programs=(torvex torvex_man_page)
  [[ -z $static ]] || programs+=(torvex_static)
  cmake --preset "$preset" -B "$build" -D TORVEX_TESTS=OFF \
    -D TORVEX_STATIC_PROGRAM="$static" "${@:4}" >/dev/null
  cmake --build "$build" --target "${programs[@]}"
}

# Installs the target's build, stripped, below $2/usr; the component $3
# alone where given.
stage() {
  local root=$2 component=()
  [[ -z ${3:-} ]] || component=(--component "$3")
  rm -rf "$root" "$root-cpack"
  mkdir -p "$root"
  cmake --install "build/package-build/$1" --prefix "$root/usr" --strip \
    "${component[@]}" >/dev/null
}

# Removes the compilers' and C library's version strings, of no use at run
# time, from the program $2 of target $1's build, with the target's objcopy.
remove_comment() {
  local objcopy
  objcopy=$(sed -n 's/^CMAKE_OBJCOPY:FILEPATH=//p' \
    "build/package-build/$1/CMakeCache.txt")
  "$objcopy" --remove-section=.comment "$2"
}

# Fixes the modes below $1: programs 0755, other files 0644.
set_modes() {
  local root=$1
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  if [[ -d $root/usr/bin ]]; then
    find "$root/usr/bin" -type f -exec chmod 0755 {} +
  fi
}

# Packs the folder $1 with CPack into build/dist/$2.deb, for the Debian
# architecture $3, with the Depends that its program's symbol versions ask.
pack_deb() {
  local root=$1 name=$2 arch=$3
  local depends
  depends=$(python3 tools/deb-depends.py "$root/usr/bin/torvex") ||
    fail "no Depends for $name.deb"
  set_modes "$root"
  TORVEX_STAGING=$root TORVEX_FILE=$name TORVEX_VERSION=$version \
    TORVEX_ARCH=$arch TORVEX_DEPENDS=$depends TORVEX_OUTPUT=$dist \
    cpack --config packaging/cpack.cmake -G DEB >"$root-cpack.log" ||
    { cat "$root-cpack.log" >&2; fail "cpack failed for $name.deb"; }
  echo "wrote build/dist/$name.deb"
}

# Packs the folder $1 with CPack into build/dist/$2, an RPM package for the
# architecture that its name gives before .rpm, with the %changelog of
# CHANGELOG.md. rpm finds the Requires in the program.
pack_rpm() {
  local root=$1 file=$2
  local name=${file%.rpm}
  python3 tools/changelog.py rpm >"$root-changelog"
  set_modes "$root"
  TORVEX_STAGING=$root TORVEX_FILE=$name TORVEX_VERSION=$version \
    TORVEX_RPM_ARCH=${name##*.} TORVEX_RPM_CHANGELOG=$root-changelog \
    TORVEX_OUTPUT=$dist \
    cpack --config packaging/cpack.cmake -G RPM >"$root-cpack.log" ||
    { cat "$root-cpack.log" >&2; fail "cpack failed for $file"; }
  echo "wrote build/dist/$file"
}

# Packs the folder $2 of $1 into build/dist/$3, a gzipped tarball, in name
# order, every member root's and of the last commit's time.
pack_tarball() {
  local root=$1 folder=$2 file=$3
  find "$root/$folder" -type d -exec chmod 0755 {} +
  tar --sort=name --format=ustar --owner=0 --group=0 --numeric-owner \
    --mtime="@$SOURCE_DATE_EPOCH" -C "$root" -cf - "$folder" |
    gzip -9 -n >"$dist/$file"
  echo "wrote build/dist/$file"
}

# Zips the given files of the folder $1, in that order, at the top level,
# into build/dist/$2.
pack_zip() {
  local root=$1 zip=$dist/$2
  shift 2
  set_modes "$root"
  find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$zip"
  (cd "$root" && zip -X -q -9 "$zip" "$@")
  echo "wrote build/dist/${zip##*/}"
}

# A flag of dpkg-buildflags for the Debian architecture $1, all hardening
# on, without its optimisation and debugging options: the preset's build
# type sets those.
hardening_flags() {
  DEB_HOST_ARCH=$1 DEB_BUILD_MAINT_OPTIONS=hardening=+all \
    DEB_CXXFLAGS_MAINT_STRIP="-g -O2" dpkg-buildflags --get "$2"
}

# A Linux target: the Debian package, the RPM package and the static
# program's tarball, the packages from the same staged files.
package_linux() {
  local arch=$1 preset=$2 file=$3
  local cxxflags ldflags
  cxxflags="$(hardening_flags "$arch" CPPFLAGS) $(hardening_flags "$arch" CXXFLAGS)"
  ldflags=$(hardening_flags "$arch" LDFLAGS)
  build_target "$arch" "$preset" "$target_static" -D CMAKE_CXX_FLAGS="$cxxflags" \
    -D CMAKE_EXE_LINKER_FLAGS="$ldflags"
  ((!build_only)) || return 0
  local root=$staging/$arch
  rm -rf "$root"
  stage "$arch" "$root/files"
  local program=$root/files/usr/bin/torvex
  [[ -f $program ]] || fail "the install of $arch has no usr/bin/torvex"
  remove_comment "$arch" "$program"

  cp -R "$root/files" "$root/deb"
  local doc=$root/deb/usr/share/doc/torvex
  mkdir -p "$doc"
  cp packaging/copyright "$doc/copyright"
  python3 tools/changelog.py debian | gzip -9 -n >"$doc/changelog.gz"
  pack_deb "$root/deb" "${file%.deb}" "$arch"

  if [[ -n $target_rpm ]]; then
    cp -R "$root/files" "$root/rpm"
    mkdir -p "$root/rpm/usr/share/licenses/torvex"
    cp LICENSE "$root/rpm/usr/share/licenses/torvex/LICENSE"
    pack_rpm "$root/rpm" "$target_rpm"
  fi

  if [[ -n $target_tarball ]]; then
    stage "$arch" "$root/static" static
    local folder=${target_tarball%.tar.gz}
    local files=$root/tarball/$folder
    mkdir -p "$files"
    mv "$root/static/usr/bin/torvex" "$files/torvex"
    remove_comment "$arch" "$files/torvex"
    cp doc/torvex.1 "$files/torvex.1"
    cp LICENSE "$files/LICENSE"
    python3 tools/user-readme.py linux >"$files/README"
    chmod 0644 "$files/torvex.1" "$files/LICENSE" "$files/README"
    chmod 0755 "$files/torvex"
    pack_tarball "$root/tarball" "$folder" "$target_tarball"
  fi
}

package_windows() {
  local preset=$1 file=$2
  build_target windows "$preset" ""
  ((!build_only)) || return 0
  local root=$staging/windows
  rm -rf "$root"
  stage windows "$root/install"
  local files=$root/files
  mkdir -p "$files"
  mv "$root/install/usr/bin/torvex.exe" "$files/torvex.exe"
  python3 tools/user-readme.py windows >"$files/README.txt"
  # Line ends that every Windows editor shows.
  sed 's/$/\r/' LICENSE >"$files/LICENSE.txt"
  pack_zip "$files" "$file" torvex.exe README.txt LICENSE.txt
}

package_wasm() {
  local preset=$1 file=$2
  build_target wasm "$preset" ""
  ((!build_only)) || return 0
  local root=$staging/wasm
  rm -rf "$root"
  stage wasm "$root/install"
  local files=$root/files
  mkdir -p "$files"
  mv "$root/install/usr/bin/torvex.wasm" "$root/install/usr/bin/torvex.mjs" \
    "$root/install/usr/bin/run-wasi.mjs" "$files/"
  python3 tools/user-readme.py node >"$files/README.txt"
  cp LICENSE "$files/LICENSE.txt"
  pack_zip "$files" "$file" torvex.wasm torvex.mjs run-wasi.mjs README.txt LICENSE.txt
}

package_target() {
  local target=$1
  target_read "$target" "$version"
  case $target in
    windows) package_windows "$target_preset" "$target_file" ;;
    wasm) package_wasm "$target_preset" "$target_file" ;;
    web) ((build_only)) || tools/package-web.sh ;;
    *) package_linux "$target" "$target_preset" "$target_file" ;;
  esac
}

# Two targets at a time, each with its output in a log that is printed in
# the table's order: a package's configure, install and packing use one
# core, which the other target's build takes.
logs=$source_dir/build/package-logs
rm -rf "$logs"
mkdir -p "$logs"
pids=()
statuses=()
for index in "${!targets[@]}"; do
  if ((index >= 2)); then
    wait "${pids[index - 2]}" || statuses[index - 2]=$?
  fi
  package_target "${targets[index]}" >"$logs/${targets[index]}.log" 2>&1 &
  pids+=($!)
  statuses+=(0)
done
for index in "${!targets[@]}"; do
  if ((index >= ${#targets[@]} - 2)); then
    wait "${pids[index]}" || statuses[index]=$?
  fi
done
failed=()
for index in "${!targets[@]}"; do
  if ((statuses[index] != 0)); then
    failed+=("${targets[index]}")
    cat "$logs/${targets[index]}.log" >&2
  else
    grep '^wrote ' "$logs/${targets[index]}.log" || true
  fi
done
((${#failed[@]} == 0)) || fail "packing failed for: ${failed[*]} (logs in build/package-logs)"
