#!/usr/bin/env bash
# Ready-made builds: writes into build/dist/ a file for each target that runs
# without a compiler.
#
#   tools/package.sh [target...]     (no target: all of them)
#
#   amd64 i386 arm64 armhf ppc64el riscv64 s390x
#                 torvex_VERSION_ARCH.deb, the Debian package for that
#                 architecture
#   windows       torvex-VERSION-windows-x86_64.zip: the static torvex.exe
#                 and the README as text with CR LF line ends
#   wasm          torvex-VERSION-wasm.zip: torvex.wasm and its node runner
#   web           torvex-web.zip: the web page, for any static web server
#                 (tools/package-web.sh; needs `npm ci` once)
#
# Each target is made from the build folder of its preset. A missing folder
# is configured first; an existing one is only brought up to date, for the
# program and its manual page. `cmake --install --strip` stages the files.
# The same sources give the same bytes: every time stamp is the last
# commit's (or SOURCE_DATE_EPOCH, where set), owners and modes are fixed and
# gzip writes no name or time.
#
# tools/check-packages.sh checks what this writes.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

all_targets=(amd64 i386 arm64 armhf ppc64el riscv64 s390x windows wasm web)

# The preset that builds a target.
preset_of() {
  case $1 in
    amd64) echo release ;;
    i386) echo i686 ;;
    arm64) echo aarch64 ;;
    armhf) echo armhf ;;
    ppc64el) echo ppc64le ;;
    riscv64) echo riscv64 ;;
    s390x) echo s390x ;;
    windows) echo mingw ;;
    wasm) echo wasm ;;
    web) echo web ;;
    *) return 1 ;;
  esac
}

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

targets=("$@")
((${#targets[@]} > 0)) || targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  preset_of "$target" >/dev/null ||
    fail "unknown target '$target' (known: ${all_targets[*]})"
done

version=$(sed -n 's/^project(torvex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || fail "no project version in CMakeLists.txt"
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

# Configures the preset's build folder if there is none, then builds what
# gets installed.
build_preset() {
  local preset=$1
  if [[ ! -f build/$preset/CMakeCache.txt ]]; then
    cmake --preset "$preset"
  fi
  cmake --build "build/$preset" --target torvex torvex_man_page
}

# Installs the preset's build, stripped, below $2/usr.
stage() {
  local preset=$1 root=$2
  rm -rf "$root"
  mkdir -p "$root"
  cmake --install "build/$preset" --prefix "$root/usr" --strip >/dev/null
}

# Owners are set by dpkg-deb and zip; modes and times are set here.
normalise() {
  local root=$1
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  if [[ -d $root/usr/bin ]]; then
    find "$root/usr/bin" -type f -exec chmod 0755 {} +
  fi
  find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# The dependencies of an ELF program: for each library it needs, the
# package named in Debian's shlibs file of the package that ships the
# library for the target (libc6:arm64 for a native arm64 system, shipped
# here by libc6-arm64-cross), without the architecture qualifier, which a
# package's own architecture implies.
depends_of() {
  local program=$1 arch=$2 shlibs
  if [[ $arch == "$(dpkg --print-architecture)" ]]; then
    shlibs=$(find /var/lib/dpkg/info -name "*:$arch.shlibs" -o \
      \( -name '*.shlibs' ! -name '*:*' ! -name '*-cross.shlibs' \))
  else
    shlibs=$(find /var/lib/dpkg/info -name "*-$arch-cross.shlibs")
  fi
  local needed soname name number entry entries=()
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  [[ -n $needed ]] || fail "$program needs no shared library: is it an ELF program?"
  for soname in $needed; do
    [[ $soname =~ ^(.+)\.so\.([0-9.]+)$ ]] || fail "unexpected library name $soname"
    name=${BASH_REMATCH[1]}
    number=${BASH_REMATCH[2]}
    # A shlibs line: library, version, dependency.
    # shellcheck disable=SC2086 # one file name a word
    entry=$(awk -v name="$name" -v number="$number" '
      $1 == name && $2 == number && !found {
        $1 = ""; $2 = ""; sub(/^ +/, ""); print; found = 1
      }' /dev/null $shlibs)
    [[ -n $entry ]] ||
      fail "no shlibs entry for $soname ($arch): is its library package installed?"
    entries+=("$(sed -E 's/(^|[,|] *)([a-z0-9][a-z0-9.+-]*):[a-z0-9-]+/\1\2/g' <<<"$entry")")
  done
  printf '%s\n' "${entries[@]}" | LC_ALL=C sort -u | paste -s -d, - | sed 's/,/, /g'
}

# The installed size in KiB as dpkg counts it: each file rounded up to a
# whole KiB, each directory one (the top one too).
installed_size() {
  find "$1" -path "$1/DEBIAN" -prune -o -printf '%y %s\n' |
    awk '{ total += ($1 == "f" || $1 == "l") ? int(($2 + 1023) / 1024) : 1 } END { print total }'
}

package_deb() {
  local arch=$1 preset=$2
  local root=$staging/$arch
  build_preset "$preset"
  stage "$preset" "$root"
  local program=$root/usr/bin/torvex
  [[ -f $program ]] || fail "the install of build/$preset has no usr/bin/torvex"

  local doc=$root/usr/share/doc/torvex
  mkdir -p "$doc"
  cp packaging/copyright "$doc/copyright"
  gzip -9 -n -c packaging/changelog >"$doc/changelog.gz"

  mkdir -p "$root/DEBIAN"
  (cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$root/DEBIAN/md5sums"
  local depends size
  depends=$(depends_of "$program" "$arch")
  size=$(installed_size "$root")
  sed -e "s/@VERSION@/$version/" \
    -e "s/@ARCHITECTURE@/$arch/" \
    -e "s/@INSTALLED_SIZE@/$size/" \
    -e "s/@DEPENDS@/$depends/" \
    packaging/control.in >"$root/DEBIAN/control"
  normalise "$root"

  local deb=$dist/torvex_${version}_$arch.deb
  dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
  echo "wrote ${deb#"$source_dir"/}"
}

# A zip of the given files of $root, in that order, at the top level.
write_zip() {
  local root=$1 zip=$2
  shift 2
  normalise "$root"
  rm -f "$zip"
  (cd "$root" && zip -X -q -9 "$zip" "$@")
  echo "wrote ${zip#"$source_dir"/}"
}

package_windows() {
  local preset=$1
  local root=$staging/windows
  build_preset "$preset"
  stage "$preset" "$root/install"
  local files=$root/files
  mkdir -p "$files"
  mv "$root/install/usr/bin/torvex.exe" "$files/torvex.exe"
  # The README with the line ends that every Windows editor shows.
  sed 's/$/\r/' README.md >"$files/README.txt"
  sed 's/$/\r/' LICENSE >"$files/LICENSE.txt"
  write_zip "$files" "$dist/torvex-$version-windows-x86_64.zip" torvex.exe README.txt LICENSE.txt
}

package_wasm() {
  local preset=$1
  local root=$staging/wasm
  build_preset "$preset"
  stage "$preset" "$root/install"
  local files=$root/files
  mkdir -p "$files"
  mv "$root/install/usr/bin/torvex.wasm" "$root/install/usr/bin/torvex.mjs" "$files/"
  cp LICENSE "$files/LICENSE.txt"
  write_zip "$files" "$dist/torvex-$version-wasm.zip" torvex.wasm torvex.mjs LICENSE.txt
}

for target in "${targets[@]}"; do
  preset=$(preset_of "$target")
  grep -q "\"name\": \"$preset\"" CMakePresets.json ||
    fail "target $target needs the preset $preset, which CMakePresets.json lacks"
  case $target in
    windows) package_windows "$preset" ;;
    wasm) package_wasm "$preset" ;;
    web) tools/package-web.sh ;;
    *) package_deb "$target" "$preset" ;;
  esac
done
