#!/usr/bin/env bash
# Checks the ready-made builds that tools/package.sh wrote into build/dist/,
# for what lintian and dpkg do not check: that each program gives the
# golden bytes where it runs.
#
#   tools/check-packages.sh [target...]     (no target: all of them)
#
# A Debian package must pass lintian with no error or warning and no
# information tag but those listed below, hold exactly the expected files
# with the project's copyright file, and ask in its Depends for what its
# program's symbol versions need, no more and no less; its program,
# unpacked with dpkg -x, plays the goldens under the runner of its row of
# packaging/targets.tsv (qemu-ARCH with the target's libraries alone, or
# natively). An RPM package must pass rpmlint with packaging/rpmlint.toml
# with no error or warning, hold the Debian package's program and manual
# page and the licence as %license, own no folder of the system, carry the
# changelog of CHANGELOG.md and Requires that name exactly the program's
# libraries and symbol versions; the x86-64 one is installed into a root of
# its own, where a golden runs and rpm -V finds nothing changed. A static
# program's tarball must hold one folder with the program, its manual page,
# LICENSE and the users' README; file must call the program static, and it
# plays the goldens, --version and --help in an empty root folder: natively
# where this machine runs it, else under its emulator with no library of
# the target at all. A zip is unpacked as a Debian package is: the Windows
# program, stripped and loading no DLL of the compiler's, runs under wine
# in a prefix of its own, the WebAssembly program under node. The web
# page's zip must hold the site that the web preset built, file for file,
# TORVEX's LICENSE.txt and the users' README.txt, and its program must
# answer a session under node through the page's own system calls
# (tools/check-packages.mjs). The goldens are played as every check plays
# them, by tests/program_transcript.cmake: each must give its bytes exactly,
# exit with status 0 and write nothing on standard error. --version must
# name the package's version. Exits 1 if anything is wrong, after checking
# everything.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
# shellcheck source=tools/targets.sh
source tools/targets.sh
# shellcheck source=tools/project.sh
source tools/project.sh

mapfile -t all_targets < <(targets_all)
# lintian's information tags that the packages carry, each with its reason.
# (Debian 12's lintian names a word in the riscv64 program's machine code.)
known_info_tags=(
  # The program calls read, memcpy and the like only on buffers whose size
  # the compiler cannot see (a caller's buffer, the C++ library's
  # strings), so _FORTIFY_SOURCE has nothing to check and links the plain
  # functions.
  "hardening-no-fortify-functions"
  # Four bytes of the riscv64 program's machine code that read as a word.
  "spelling-error-in-binary pAcH patch"
)

version=$(project_version)
dist=$source_dir/build/dist
transcripts=$source_dir/tests/transcripts

targets=("$@")
((${#targets[@]} > 0)) || targets=("${all_targets[@]}")

work=$(mktemp -d)
cleanup() {
  if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then
    WINEPREFIX=$WINEPREFIX "$wineserver" -k 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

problems=0
current=""
depends_checked=""
problem() {
  echo "FAIL $current: $*"
  problems=$((problems + 1))
}
# The closing line of one package: what ran, or how many problems it had.
problems_before=0
checked() {
  if ((problems > problems_before)); then
    echo "FAIL $current: $((problems - problems_before)) problem(s)"
  else
    echo "ok   $current ($(stat -c %s "$1") bytes): $2"
  fi
  problems_before=$problems
}

# Plays the goldens through the command in "$@", as every check plays them
# (tests/program_transcript.cmake: all but those that throw needles from
# seed 0, as the program seeds from the clock); $played says how many.
# With golden_names set (NAME;...), those goldens alone.
played=""
golden_names=""
play_goldens() {
  local report names=()
  [[ -z $golden_names ]] || names=(-D NAMES="$golden_names")
  if report=$(cmake -D COMMAND="$(IFS=';' && echo "$*")" \
    -D GOLDENS="$transcripts" -D WORK="$work/goldens" "${names[@]}" \
    -P "$source_dir/tests/program_transcript.cmake" 2>&1); then
    played=${report#-- the }
    played=${played%% *}
  else
    problem "the goldens: $report"
  fi
}

# The program's --version must name the version in the package's name.
run_version() {
  local answer status=0
  answer=$("$@" --version </dev/null 2>"$work/version.err") || status=$?
  if ((status != 0)) || [[ -s $work/version.err || $answer != "torvex $version" ]]; then
    problem "--version answered '$(head -c 80 <<<"$answer" | tr '\r\n' '  ')' with status $status, not 'torvex $version'"
  fi
}

check_deb() {
  local arch=$1
  open_package "$arch" || return 0
  local deb=$package

  local tags tag known info
  if ! tags=$(lintian --fail-on error,warning --display-info "$deb" 2>&1); then
    problem "lintian: $(head -c 600 <<<"$tags")"
  fi
  # Each information tag, without the file it names.
  while read -r tag; do
    known=0
    for info in "${known_info_tags[@]}"; do
      [[ $tag == "$info" ]] && known=1
    done
    ((known)) || problem "lintian: I: $tag"
  done < <(sed -n '/^I: torvex: /{s///;s/ \[[^]]*\]$//;p}' <<<"$tags")

  local field expected
  for field in Version Architecture; do
    expected=$version
    [[ $field == Architecture ]] && expected=$arch
    [[ $(dpkg-deb -f "$deb" "$field") == "$expected" ]] ||
      problem "$field is '$(dpkg-deb -f "$deb" "$field")', not '$expected'"
  done
  local files
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort | paste -s -d' ' -)
  [[ $files == "./usr/bin/torvex ./usr/share/doc/torvex/changelog.gz ./usr/share/doc/torvex/copyright ./usr/share/man/man1/torvex.1.gz" ]] ||
    problem "unexpected files: $files"

  local root=$work/root-$arch
  rm -rf "$root"
  dpkg -x "$deb" "$root"
  cmp -s "$root/usr/share/doc/torvex/copyright" packaging/copyright ||
    problem "usr/share/doc/torvex/copyright is not packaging/copyright"
  check_depends "$deb" "$arch" "$root/usr/bin/torvex"

  local program=$root/usr/bin/torvex run=()
  if [[ $target_runner == qemu-* ]]; then
    # As the cross builds' tests run: the target's loader finds the
    # libraries of /usr/<triple> alone, not those that the build machine's
    # ld.so.cache lists (Debian's libc6-i386 in /lib32 for i386).
    run=("$target_runner" -L "/usr/$target_triple"
      -E "LD_LIBRARY_PATH=/usr/$target_triple/lib")
  fi
  play_goldens "${run[@]}" "$program"
  run_version "${run[@]}" "$program"
  local how=natively
  if ((${#run[@]} > 0)); then
    how="under ${run[*]}"
  fi
  checked "$deb" "lintian, Depends: $depends_checked; $played goldens and --version $how"
  [[ -z $target_rpm ]] || check_rpm "$root"
  [[ -z $target_tarball ]] || check_tarball
}

# The version of each symbol version of a library, by Debian's symbols
# file $1 of its package: for each "name@VERSION" the lowest of the
# versions that the file gives its symbols, in dpkg's order. Prints
# "VERSION version" lines.
node_versions() {
  awk '$1 ~ /@/ { split($1, part, "@"); print part[2], $2 }' "$1" |
    sort -k1,1 -k2,2V | awk '!seen[$1]++'
}

# The highest of the versions on standard input, one a line.
highest() {
  sort -V | tail -n 1
}

# The Depends of Debian package $1, for the Debian architecture $2, must be
# what its program $3 needs: each library the program names (readelf -d)
# by its package, at the version that brought the highest symbol version
# the program asks of it (readelf -V): for the C library the glibc release
# that the version names, for the C++ runtime and libgcc_s the lowest
# version that Debian's own symbols files give those symbols. On the build
# machine's own architecture it must also be what dpkg-shlibdeps finds.
check_depends() {
  local deb=$1 arch=$2 program=$3
  local depends needed refs
  depends=$(dpkg-deb -f "$deb" Depends)
  needed=$(readelf -d -W "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
  # "library version" for each symbol version that the program asks.
  refs=$(readelf -V -W "$program" | awk '
    /File: / { for (i = 1; i < NF; ++i) if ($i == "File:") file = $(i + 1) }
    /Name: / && file != "" {
      for (i = 1; i < NF; ++i) if ($i == "Name:") print file, $(i + 1) }')
  local parts=() library package version
  local glibc libgcc_symbols libstdcxx_symbols native=0
  [[ $arch == "$(dpkg --print-architecture)" ]] && native=1
  libstdcxx_symbols=$(dpkg-query --control-path libstdc++6 symbols 2>/dev/null) || true
  if ((native)); then
    libgcc_symbols=$(dpkg-query --control-path libgcc-s1 symbols 2>/dev/null) || true
  else
    libgcc_symbols=$(dpkg-query --control-path "libgcc-s1-$arch-cross" symbols 2>/dev/null) || true
  fi
  local seen=" "
  for library in $needed; do
    version=""
    case $library in
      libc.so.6 | libm.so.6 | ld-linux*.so.* | ld64.so.*)
        package=libc6
        glibc=$(awk -v lib="$library" '$1 == lib && $2 ~ /^GLIBC_[0-9.]+$/ {
          sub(/^GLIBC_/, "", $2); print $2 }' <<<"$refs")
        version=$( (grep -v '^$' <<<"$glibc" || true) | highest)
        ;;
      libstdc++.so.6)
        package=libstdc++6
        if [[ ! -f $libstdcxx_symbols ]]; then
          problem "no symbols file of libstdc++6 to check the Depends with"
          continue
        fi
        # The lowest version that has each symbol version, from
        # Debian's symbols file of this machine's libstdc++6: the symbol
        # versions are the same on every architecture.
        version=$(awk -v lib="$library" '$1 == lib { print $2 }' <<<"$refs" |
          awk 'NR == FNR { want[$1] = 1; next }
            $1 in want { print $2; delete want[$1] }
            END { for (node in want) print "unknown:" node }' - \
            <(node_versions "$libstdcxx_symbols") | highest)
        ;;
      libgcc_s.so.1)
        package=libgcc-s1
        if [[ ! -f $libgcc_symbols ]]; then
          problem "no symbols file of libgcc-s1 for $arch to check the Depends with"
          continue
        fi
        # Each versioned symbol that the program takes, by Debian's symbols
        # file of libgcc-s1 for the target, where it is listed.
        version=$(readelf --dyn-syms -W "$program" |
          awk '{ for (i = 1; i < NF; ++i) if ($i == "UND" && $(i + 1) ~ /@/) {
            name = $(i + 1); sub(/@@?/, "@", name); print name } }' |
          sort -u | awk 'NR == FNR { want[$1] = 1; next }
            $1 in want { print $2 }' - "$libgcc_symbols" | highest)
        ;;
      *)
        problem "needs $library, which no Debian package is known to ship"
        continue
        ;;
    esac
    [[ $seen != *" $package "* ]] || continue
    seen+="$package "
    if [[ $version == *unknown:* ]]; then
      problem "Debian's symbols file of $package does not list ${version#*unknown:}"
    fi
    if [[ -n $version ]]; then
      parts+=("$package (>= $version)")
    else
      parts+=("$package")
    fi
  done
  local expected
  expected=$(printf '%s\n' "${parts[@]}" | LC_ALL=C sort | paste -s -d',' - | sed 's/,/, /g')
  [[ $depends == "$expected" ]] ||
    problem "Depends is '$depends'; its program needs '$expected'"
  if ((native)); then
    local shlibdeps=$work/shlibdeps
    mkdir -p "$shlibdeps/debian"
    printf 'Source: torvex\n\nPackage: torvex\nArchitecture: any\n' \
      >"$shlibdeps/debian/control"
    local found
    found=$(cd "$shlibdeps" && dpkg-shlibdeps -O "$program" 2>/dev/null |
      sed -n 's/^shlibs:Depends=//p')
    [[ $depends == "$found" ]] ||
      problem "Depends is '$depends'; dpkg-shlibdeps finds '$found'"
  fi
  depends_checked=$depends
}

# The command that runs a program with a folder as its root (the folder and
# the program's path in it follow): chroot as root, elsewhere in a user
# namespace of its own.
in_root=(chroot)
((EUID == 0)) || in_root=(unshare --map-root-user chroot)

# The static program's tarball of the current target.
check_tarball() {
  current=$target_tarball
  package=$dist/$target_tarball
  if [[ ! -f $package ]]; then
    problem "missing"
    problems_before=$problems
    return 0
  fi
  local folder=${target_tarball%.tar.gz}
  # The members in name order, root's, with the modes of their kind.
  local listing expected
  listing=$(tar -tvzf "$package" | awk '{ print $1, $2, $6 }')
  expected=$(printf '%s\n' "drwxr-xr-x 0/0 $folder/" \
    "-rw-r--r-- 0/0 $folder/LICENSE" "-rw-r--r-- 0/0 $folder/README" \
    "-rwxr-xr-x 0/0 $folder/torvex" "-rw-r--r-- 0/0 $folder/torvex.1")
  [[ $listing == "$expected" ]] ||
    problem "holds $(paste -s -d';' - <<<"$listing"), not $(paste -s -d';' - <<<"$expected")"
  # gzip -n: no file name (flag byte 0) and no time stamp in the header.
  [[ $(head -c 8 "$package" | od -A n -t x1 | tr -d ' \n') == 1f8b080000000000 ]] ||
    problem "its gzip header holds a name or a time"
  local root=$work/tarball
  rm -rf "$root"
  mkdir -p "$root"
  tar -xzf "$package" -C "$root"
  local files=$root/$folder
  cmp -s "$files/LICENSE" LICENSE || problem "LICENSE is not the project's"
  cmp -s "$files/torvex.1" doc/torvex.1 || problem "torvex.1 is not doc/torvex.1"
  python3 tools/user-readme.py linux | cmp -s - "$files/README" ||
    problem "README is not the users' README of tools/user-readme.py"

  local what kind floor
  what=$(file -b "$files/torvex")
  case $target_static in
    static-pie) kind="static-pie linked" ;;
    *) kind="statically linked" ;;
  esac
  [[ $what == *"$kind"* ]] || problem "file does not call it $kind: $what"
  [[ $what == *", stripped"* ]] || problem "not stripped: $what"
  floor=$(sed -n 's|.*for GNU/Linux \([0-9.]*\).*|\1|p' <<<"$what")
  [[ -n $floor ]] || problem "file names no oldest kernel: $what"
  # The README's install section names the same kernel.
  grep -F "\`$target_tarball\`" README.md | grep -q -F "Linux $floor" ||
    problem "README.md does not give Linux $floor as its oldest kernel"

  # In an empty root folder, with nothing but the program: natively where
  # this machine runs it, else under the emulator with no -L.
  local empty=$work/empty run=() how
  rm -rf "$empty"
  mkdir -p "$empty"
  cp "$files/torvex" "$empty/torvex"
  if [[ $target_runner == - ]] ||
    { [[ $target_triple == i686-* && $(uname -m) == x86_64 ]] &&
      "${in_root[@]}" "$empty" /torvex --version >/dev/null 2>&1; }; then
    run=("${in_root[@]}" "$empty" /torvex)
    how="natively, in an empty root"
  else
    run=(env -C "$empty" -u QEMU_LD_PREFIX "$target_runner" ./torvex)
    how="under $target_runner with no -L, in an empty folder"
  fi
  play_goldens "${run[@]}"
  run_version "${run[@]}"
  local help status=0
  help=$("${run[@]}" --help </dev/null 2>"$work/help.err") || status=$?
  if ((status != 0)) || [[ -s $work/help.err ]] ||
    [[ $help != "Usage: torvex [--help | --version]"$'\n'* ]] ||
    [[ $help != *$'\n'"Full documentation: man torvex" ]]; then
    problem "--help answered with status $status: $(head -n 1 <<<"$help")"
  fi

  # The README's install commands, in a home folder of their own.
  local home=$work/home
  rm -rf "$home"
  mkdir -p "$home"
  if ! (cd "$files" && grep '^    install ' README | HOME=$home bash -e); then
    problem "the README's install commands fail"
  elif [[ ! -x $home/.local/bin/torvex || ! -f $home/.local/share/man/man1/torvex.1 ]]; then
    problem "the README's install commands put no program or manual page in ~/.local"
  fi
  checked "$package" "$kind for Linux $floor; $played goldens, --version and --help $how; the README's install"
}

# The RPM package of the current target; its program and manual page must
# be those of the Debian package unpacked in $1.
check_rpm() {
  local deb_root=$1
  current=$target_rpm
  package=$dist/$target_rpm
  if [[ ! -f $package ]]; then
    problem "missing"
    problems_before=$problems
    return 0
  fi
  local rpm_arch=${target_rpm%.rpm}
  rpm_arch=${rpm_arch##*.}
  local lint
  lint=$(rpmlint -c packaging/rpmlint.toml "$package" 2>&1) || true
  grep -q ' 0 errors, 0 warnings' <<<"$lint" ||
    problem "rpmlint: $(grep -E ': [EW]: |errors' <<<"$lint" | head -c 600)"

  local fields
  fields=$(rpm -qp --qf '%{NAME} %{VERSION} %{RELEASE} %{ARCH} %{LICENSE} %{PAYLOADCOMPRESSOR}' "$package")
  [[ $fields == "torvex $version 1 $rpm_arch MIT xz" ]] ||
    problem "name, version, release, architecture, licence and payload are '$fields'"
  local summary
  summary=$(rpm -qp --qf '%{SUMMARY}' "$package")
  [[ $summary == "Estimate pi by seven classical methods, or print its digits" ]] ||
    problem "summary is '$summary'"
  rpm -qp --qf '%{DESCRIPTION}' "$package" | grep -q '^TORVEX is an interactive' ||
    problem "the description is not TORVEX's"
  # Its own files and folder alone: none of the system's folders.
  local files
  files=$(rpm -qlp "$package" | paste -s -d' ' -)
  [[ $files == "/usr/bin/torvex /usr/share/licenses/torvex /usr/share/licenses/torvex/LICENSE /usr/share/man/man1/torvex.1.gz" ]] ||
    problem "holds $files"
  [[ $(rpm -qp --licensefiles "$package") == /usr/share/licenses/torvex/LICENSE ]] ||
    problem "the licence is not its %license"
  [[ $(rpm -qp --changelog "$package") == "$(python3 tools/changelog.py rpm)" ]] ||
    problem "%changelog is not CHANGELOG.md's"

  local root=$work/rpm-files
  rm -rf "$root"
  mkdir -p "$root"
  (cd "$root" && rpm2cpio "$package" | cpio -idm --quiet)
  cmp -s "$root/usr/share/licenses/torvex/LICENSE" LICENSE || problem "its LICENSE is not the project's"
  local file
  for file in usr/bin/torvex usr/share/man/man1/torvex.1.gz; do
    cmp -s "$root/$file" "$deb_root/$file" || problem "$file is not the Debian package's"
  done

  # Requires: each library that the program names and each symbol version
  # it asks of one, in rpm's words, and rtld(GNU_HASH) for its hash table.
  local program=$root/usr/bin/torvex mark="" expected requires
  [[ $(od -A n -t x1 -j 4 -N 1 "$program" | tr -d ' ') == 02 ]] && mark="(64bit)"
  expected=$( {
    readelf -d -W "$program" | sed -n "s/.*(NEEDED).*\[\(.*\)\]$/\1()$mark/p"
    readelf -V -W "$program" | awk -v mark="$mark" '
      /File: / { for (i = 1; i < NF; ++i) if ($i == "File:") file = $(i + 1) }
      /Name: / && file != "" {
        for (i = 1; i < NF; ++i) if ($i == "Name:") print file "(" $(i + 1) ")" mark }'
    if readelf -S -W "$program" | grep -q ' \.gnu\.hash '; then
      echo "rtld(GNU_HASH)"
    fi
  } | sed 's/()()/()/; s/^\([^(]*\)()$/\1/' | LC_ALL=C sort -u)
  [[ -n $mark ]] && expected=$(sed 's/^\([^(]*\)$/\1()(64bit)/; s/()(64bit)(64bit)/()(64bit)/' <<<"$expected")
  requires=$(rpm -qp --requires "$package" | grep -v '^rpmlib(' | LC_ALL=C sort -u)
  [[ $requires == "$expected" ]] ||
    problem "Requires $(paste -s -d' ' - <<<"$requires"), its program needs $(paste -s -d' ' - <<<"$expected")"

  local how="rpmlint, files, %changelog and Requires"
  if [[ $target_runner == - ]]; then
    install_rpm && how+="; installed into a root of its own, a session there, rpm -V"
  fi
  checked "$package" "$how"
}

# Installs the current RPM package into a root of its own and runs a golden
# session there. rpm installs it with --nodeps: the root's rpm database knows
# no package that provides the C and C++ libraries, which this machine's
# Debian packages hold (the Requires are checked above); the program finds
# copies of them in the root, as ldd names them, and nothing else.
install_rpm() {
  local root=$work/rpm-root
  rm -rf "$root"
  mkdir -p "$root"
  if ! rpm -i --root "$root" --dbpath /var/lib/rpm --nodeps "$package" 2>"$work/rpm-i.err"; then
    problem "rpm -i: $(head -c 300 "$work/rpm-i.err")"
    return 1
  fi
  local library
  for library in $(ldd "$root/usr/bin/torvex" | grep -o '/[^ ]*'); do
    cp --parents -L "$library" "$root/"
  done
  golden_names=polygons_1000000
  play_goldens "${in_root[@]}" "$root" /usr/bin/torvex
  golden_names=""
  local verify
  verify=$(rpm -V --nodeps --root "$root" --dbpath /var/lib/rpm torvex 2>&1) ||
    problem "rpm -V: $verify"
  [[ -z $verify ]] || problem "rpm -V: $verify"
}

# Makes target $1's file the current package, its path in $package;
# returns 1 if there is none, which is a problem.
package=""
open_package() {
  target_read "$1" "$version"
  current=$target_file
  package=$dist/$target_file
  if [[ ! -f $package ]]; then
    problem "missing"
    problems_before=$problems
    return 1
  fi
}

# The files of a zip, in order, must be exactly "$@".
check_zip_files() {
  local zip=$1
  shift
  local files
  files=$(unzip -Z1 "$zip" | paste -s -d' ' -)
  [[ $files == "$*" ]] || problem "holds '$files', not '$*'"
}

wineserver=""
check_windows() {
  open_package windows || return 0
  local zip=$package
  check_zip_files "$zip" torvex.exe README.txt LICENSE.txt
  local root=$work/windows
  unzip -q -o "$zip" -d "$root"

  # The texts in CR LF line ends, otherwise those of the sources.
  local text
  for text in README.txt LICENSE.txt; do
    if grep -q -v $'\r$' "$root/$text"; then
      problem "$text has a line that does not end in CR LF"
    fi
  done
  python3 tools/user-readme.py windows | cmp -s - "$root/README.txt" ||
    problem "README.txt is not the users' README of tools/user-readme.py"
  tr -d '\r' <"$root/LICENSE.txt" | cmp -s - LICENSE || problem "LICENSE.txt is not LICENSE"

  local exe=$root/torvex.exe
  local objdump=x86_64-w64-mingw32-objdump
  $objdump -f "$exe" | grep -q 'file format pei-x86-64' || problem "not a 64-bit Windows program"
  if $objdump -f "$exe" | grep -q HAS_SYMS; then
    problem "not stripped"
  fi
  # A static program loads no DLL of the compiler's (libstdc++-6.dll,
  # libgcc_s_seh-1.dll, libwinpthread-1.dll).
  local dlls
  dlls=$($objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | paste -s -d' ' -)
  if grep -q -i -E '(^| )lib[^ ]*\.dll' <<<"$dlls"; then
    problem "loads the compiler's DLLs: $dlls"
  fi

  local wine
  wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
  wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
  export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
  "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || problem "wineboot failed"
  play_goldens "$wine" "$exe"
  run_version "$wine" "$exe"
  "$wineserver" -k 2>/dev/null || true
  checked "$zip" "$played goldens and --version under ${wine##*/}"
}

check_wasm() {
  open_package wasm || return 0
  local zip=$package
  check_zip_files "$zip" torvex.wasm torvex.mjs run-wasi.mjs README.txt LICENSE.txt
  local root=$work/wasm
  unzip -q -o "$zip" -d "$root"
  cmp -s "$root/LICENSE.txt" LICENSE || problem "LICENSE.txt is not LICENSE"
  python3 tools/user-readme.py node | cmp -s - "$root/README.txt" ||
    problem "README.txt is not the users' README of tools/user-readme.py"
  # node compiles the module (so it is valid WebAssembly) and names the
  # custom sections of symbols and debugging information left in it.
  local left
  if ! left=$(node tools/check-packages.mjs sections "$root/torvex.wasm" 2>&1); then
    problem "torvex.wasm does not compile: $(grep -m 1 Error <<<"$left" || head -n 1 <<<"$left")"
  elif [[ -n $left ]]; then
    problem "not stripped: $left"
  fi
  play_goldens node "$root/torvex.mjs"
  run_version node "$root/torvex.mjs"
  checked "$zip" "$played goldens and --version under node"
}

check_web() {
  open_package web || return 0
  local zip=$package
  local root=$work/web
  unzip -q -o "$zip" -d "$root"
  local file
  for file in index.html torvex.html main.js worker.js program.js wasi.js \
    asyncify.js line-discipline.js style.css torvex.wasm torvex.1.txt; do
    [[ -f $root/$file ]] || problem "holds no $file"
  done
  # The site, and beside it TORVEX's licence and the users' README. The
  # site is there wherever the zip was made (tools/package-web.sh builds it
  # first); without it the zip cannot be checked file for file.
  if [[ ! -d build/web/site ]]; then
    problem "no build/web/site to compare it with, file for file"
  elif ! diff -r -q -x LICENSE.txt -x README.txt build/web/site "$root" >/dev/null; then
    problem "differs from build/web/site"
  fi
  cmp -s "$root/LICENSE.txt" LICENSE || problem "LICENSE.txt is not LICENSE"
  python3 tools/user-readme.py web | cmp -s - "$root/README.txt" ||
    problem "README.txt is not the users' README of tools/user-readme.py"
  # The arctangent session through the page's modules.
  local output
  if ! output=$(node tools/check-packages.mjs page "$root" 2>&1); then
    problem "the page's program does not run: $(head -n 1 <<<"$output")"
  elif ! grep -q 'FOR 4\*ATAN(1.0), PI IS    3.141592653589793' <<<"$output" ||
    ! grep -q 'Stop - Program terminated.' <<<"$output" ||
    [[ $output != *'status 0' ]]; then
    problem "the page's program gave: $(tail -n 3 <<<"$output")"
  fi
  checked "$zip" "the site's files and a session through the page's modules under node"
}

for target in "${targets[@]}"; do
  if ! target_read "$target" "$version"; then
    echo "check-packages.sh: unknown target '$target' (known: ${all_targets[*]})" >&2
    exit 2
  fi
done

# The packages are checked side by side, each in a folder of its own with
# its report in a log, which is printed in the table's order: most of the
# checks run one program at a time. The exit status of each is whether it
# had a problem.
top=$work
pids=()
for target in "${targets[@]}"; do
  (
    work=$top/$target
    mkdir -p "$work"
    target_read "$target" "$version"
    case $target in
      web) check_web ;;
      windows) check_windows ;;
      wasm) check_wasm ;;
      *) check_deb "$target" ;;
    esac
    ((problems == 0))
  ) >"$top/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for index in "${!targets[@]}"; do
  wait "${pids[index]}" || failed=$((failed + 1))
  cat "$top/${targets[index]}.log"
done

if ((failed > 0)); then
  echo "check-packages.sh: problems in $failed of ${#targets[@]} packages" >&2
  exit 1
fi
echo "all packages checked"
