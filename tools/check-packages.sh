#!/usr/bin/env bash
# Checks the ready-made builds that tools/package.sh wrote into build/dist/,
# for what lintian and dpkg do not check: that each program gives the
# golden bytes where it runs.
#
#   tools/check-packages.sh [target...]     (no target: all of them)
#
# A Debian package must pass lintian with no error or warning and no
# information tag but one (below), hold exactly the expected files with
# the project's copyright file, and its program, unpacked with dpkg -x,
# plays the goldens under the runner of its row of packaging/targets.tsv
# (qemu-ARCH with the target's libraries alone, or natively). A zip is
# unpacked the same way: the Windows program, stripped and loading no DLL
# of the compiler's, runs under wine in a prefix of its own, the
# WebAssembly program under node. The web page's zip must hold the
# site that the web preset built, file for file, and its program must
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
played=""
play_goldens() {
  local report
  if report=$(cmake -D COMMAND="$(IFS=';' && echo "$*")" \
    -D GOLDENS="$transcripts" -D WORK="$work/goldens" \
    -P "$source_dir/tests/program_transcript.cmake" 2>&1); then
    played=${report#-- }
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
  checked "$deb" "lintian, $played goldens and --version $how"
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
  for file in index.html main.js worker.js program.js wasi.js asyncify.js \
    line-discipline.js style.css torvex.wasm torvex.1.txt; do
    [[ -f $root/$file ]] || problem "holds no $file"
  done
  if [[ -d build/web/site ]] && ! diff -r -q build/web/site "$root" >/dev/null; then
    problem "differs from build/web/site"
  fi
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
