#!/usr/bin/env bash
# Checks the ready-made builds that tools/package.sh wrote into build/dist/.
#
#   tools/check-packages.sh [target...]     (no target: all of them)
#
# A Debian package is unpacked into a temporary root with dpkg -x; its
# control fields, its files and their checksums, its manual page and the
# machine and stripping of its program are checked, and the unpacked
# program runs golden sessions under the emulator of its architecture
# (qemu-ARCH with the target's libraries alone, or natively on amd64). A zip is
# unpacked the same way: the Windows program, stripped and loading no DLL
# of the compiler's, runs under wine in a prefix of its own, the
# WebAssembly program under node. The web page's zip must hold the site
# that the web preset built, file for file, and its program must answer a
# session under node through the page's own system calls. Every session must give the
# golden bytes exactly, exit with status 0 and write nothing on standard
# error, and --version must name the package's version. Exits 1 if anything
# is wrong, after checking everything.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

all_targets=(amd64 i386 arm64 armhf ppc64el riscv64 s390x windows wasm web)
# Short and long, a loop of 10^6 passes in the target's extended arithmetic
# and the whole digit table.
sessions=(euler gregory_1000000 dump_10000)

version=$(sed -n 's/^project(torvex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [[ -z $version ]]; then
  echo "check-packages.sh: no project version in CMakeLists.txt" >&2
  exit 1
fi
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

# Runs the golden sessions through the command in "$@".
run_sessions() {
  local name out status
  for name in "${sessions[@]}"; do
    out=$work/$name.out
    status=0
    "$@" <"$transcripts/$name.in" >"$out" 2>"$work/$name.err" || status=$?
    if ((status != 0)); then
      problem "$name: exit status $status"
    fi
    if [[ -s $work/$name.err ]]; then
      problem "$name: standard error: $(head -c 300 "$work/$name.err")"
    fi
    if ! cmp -s "$out" "$transcripts/$name.out"; then
      problem "$name: output differs from the golden bytes ($(cmp "$out" "$transcripts/$name.out" 2>&1 | head -1))"
    fi
  done
}

# The program's --version must name the version in the package's name.
run_version() {
  local answer status=0
  answer=$("$@" --version </dev/null 2>"$work/version.err") || status=$?
  if ((status != 0)) || [[ -s $work/version.err || $answer != "torvex $version" ]]; then
    problem "--version answered '$(head -c 80 <<<"$answer" | tr '\r\n' '  ')' with status $status, not 'torvex $version'"
  fi
}

# The ELF header fields of each architecture, and how its programs run here.
elf_of() {
  case $1 in
    amd64) echo "ELF64 little X86-64" ;;
    i386) echo "ELF32 little 80386" ;;
    arm64) echo "ELF64 little AArch64" ;;
    armhf) echo "ELF32 little ARM hard-float" ;;
    ppc64el) echo "ELF64 little PowerPC64" ;;
    riscv64) echo "ELF64 little RISC-V double-float" ;;
    s390x) echo "ELF64 big S/390" ;;
  esac
}
triple_of() {
  case $1 in
    i386) echo i686-linux-gnu ;;
    arm64) echo aarch64-linux-gnu ;;
    armhf) echo arm-linux-gnueabihf ;;
    ppc64el) echo powerpc64le-linux-gnu ;;
    riscv64) echo riscv64-linux-gnu ;;
    s390x) echo s390x-linux-gnu ;;
  esac
}
qemu_of() {
  case $1 in
    i386) echo qemu-i386 ;;
    arm64) echo qemu-aarch64 ;;
    armhf) echo qemu-arm ;;
    ppc64el) echo qemu-ppc64le ;;
    riscv64) echo qemu-riscv64 ;;
    s390x) echo qemu-s390x ;;
  esac
}

check_man_page() {
  local page=$1
  if ! gzip -t "$page" 2>/dev/null; then
    problem "the manual page is not gzip"
    return
  fi
  local text
  text=$(gzip -dc "$page" | groff -man -Tutf8 -ww 2>"$work/groff.err") ||
    problem "the manual page does not format"
  if [[ -s $work/groff.err ]]; then
    problem "groff: $(head -c 300 "$work/groff.err")"
  fi
  grep -q 'torvex' <<<"$text" || problem "the formatted manual page does not name torvex"
}

check_deb() {
  local arch=$1
  local deb=$dist/torvex_${version}_$arch.deb
  current=${deb##*/}
  if [[ ! -f $deb ]]; then
    problem "missing"
    problems_before=$problems
    return
  fi

  local field expected
  for field in Package Version Architecture; do
    case $field in
      Package) expected=torvex ;;
      Version) expected=$version ;;
      Architecture) expected=$arch ;;
    esac
    [[ $(dpkg-deb -f "$deb" "$field") == "$expected" ]] ||
      problem "$field is '$(dpkg-deb -f "$deb" "$field")', not '$expected'"
  done
  local depends
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ $depends =~ (^|, )libc6\ \(\>=\ [0-9.]+\) ]] || problem "Depends '$depends' has no versioned libc6"
  [[ $(dpkg-deb -f "$deb" Installed-Size) =~ ^[1-9][0-9]*$ ]] || problem "no Installed-Size"

  # The control file as written: lines of at most 79 characters, the long
  # description indented by one blank and at least one line long.
  local control=$work/control
  rm -rf "$control"
  dpkg-deb -e "$deb" "$control"
  awk '
    length($0) > 79 { print "line " NR " is " length($0) " characters long" }
    /\t/ { print "line " NR " has a tab" }
    in_description && !/^ [^ ]/ { print "line " NR " of the description does not start with one blank" }
    in_description { long++ }
    /^Description: [^ ]/ { in_description = 1 }
    END { if (!in_description) print "no Description"; else if (long == 0) print "no long description" }
  ' "$control/control" >"$work/control.err"
  while read -r line; do problem "control: $line"; done <"$work/control.err"

  # The files, owned by root.
  local files
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort | paste -s -d' ' -)
  [[ $files == "./usr/bin/torvex ./usr/share/doc/torvex/changelog.gz ./usr/share/doc/torvex/copyright ./usr/share/man/man1/torvex.1.gz" ]] ||
    problem "unexpected files: $files"
  dpkg-deb -c "$deb" | awk '$2 != "root/root" { exit 1 }' || problem "files not owned by root"

  local root=$work/root-$arch
  rm -rf "$root"
  dpkg -x "$deb" "$root"
  (cd "$root" && md5sum -c --quiet "$control/md5sums" >/dev/null 2>&1) ||
    problem "md5sums do not match"
  check_man_page "$root/usr/share/man/man1/torvex.1.gz"
  gzip -t "$root/usr/share/doc/torvex/changelog.gz" 2>/dev/null || problem "changelog.gz is not gzip"
  cmp -s "$root/usr/share/doc/torvex/copyright" packaging/copyright ||
    problem "usr/share/doc/torvex/copyright is not packaging/copyright"

  local program=$root/usr/bin/torvex
  local header class data machine extra
  read -r class data machine extra <<<"$(elf_of "$arch")"
  header=$(readelf -h "$program")
  grep -q "Class: *$class\$" <<<"$header" || problem "not $class"
  grep -q "Data: .*$data endian" <<<"$header" || problem "not $data endian"
  grep -q "Machine: .*$machine" <<<"$header" || problem "machine is not $machine"
  [[ -z $extra ]] || grep -q "Flags: .*$extra" <<<"$header" || problem "flags lack $extra"
  if readelf -S -W "$program" | grep -q -E ' \.(symtab|debug_[a-z]+) '; then
    problem "not stripped"
  fi

  # As the cross builds' tests run: the target's loader finds the libraries
  # of /usr/<triple> alone, not those that the build machine's ld.so.cache
  # lists (Debian's libc6-i386 in /lib32 for i386).
  local run=()
  if [[ $arch != "$(dpkg --print-architecture)" ]]; then
    local target_root
    target_root=/usr/$(triple_of "$arch")
    run=("$(qemu_of "$arch")" -L "$target_root" -E "LD_LIBRARY_PATH=$target_root/lib")
  fi
  run_sessions "${run[@]}" "$program"
  run_version "${run[@]}" "$program"
  local how=natively
  if ((${#run[@]} > 0)); then
    how="under ${run[*]}"
  fi
  checked "$deb" "${#sessions[@]} sessions and --version $how"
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
  local zip=$dist/torvex-$version-windows-x86_64.zip
  current=${zip##*/}
  if [[ ! -f $zip ]]; then
    problem "missing"
    problems_before=$problems
    return
  fi
  check_zip_files "$zip" torvex.exe README.txt LICENSE.txt
  local root=$work/windows
  unzip -q -o "$zip" -d "$root"

  # The README in CR LF line ends, otherwise the README itself.
  if grep -q -v $'\r$' "$root/README.txt"; then
    problem "README.txt has a line that does not end in CR LF"
  fi
  tr -d '\r' <"$root/README.txt" | cmp -s - README.md || problem "README.txt is not README.md"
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
  run_sessions "$wine" "$exe"
  run_version "$wine" "$exe"
  "$wineserver" -k 2>/dev/null || true
  checked "$zip" "${#sessions[@]} sessions and --version under ${wine##*/}"
}

check_wasm() {
  local zip=$dist/torvex-$version-wasm.zip
  current=${zip##*/}
  if [[ ! -f $zip ]]; then
    problem "missing"
    problems_before=$problems
    return
  fi
  check_zip_files "$zip" torvex.wasm torvex.mjs LICENSE.txt
  local root=$work/wasm
  unzip -q -o "$zip" -d "$root"
  cmp -s "$root/LICENSE.txt" LICENSE || problem "LICENSE.txt is not LICENSE"
  # node compiles the module (so it is valid WebAssembly) and names the
  # custom sections of symbols and debugging information left in it.
  local left
  if ! left=$(node --input-type=module -e "
      const { readFile } = await import('node:fs/promises');
      const module = await WebAssembly.compile(await readFile(process.argv[1]));
      const names = ['name', '.debug_info', '.debug_line', '.debug_str'];
      console.log(names.filter(
        (name) => WebAssembly.Module.customSections(module, name).length > 0).join(' '));
    " "$root/torvex.wasm" 2>&1); then
    problem "torvex.wasm does not compile: $(grep -m 1 Error <<<"$left" || head -n 1 <<<"$left")"
  elif [[ -n $left ]]; then
    problem "not stripped: $left"
  fi
  run_sessions node "$root/torvex.mjs"
  run_version node "$root/torvex.mjs"
  checked "$zip" "${#sessions[@]} sessions and --version under node"
}

check_web() {
  local zip=$dist/torvex-web.zip
  current=${zip##*/}
  if [[ ! -f $zip ]]; then
    problem "missing"
    problems_before=$problems
    return
  fi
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
  # The arctangent session through the page's modules, both streams
  # terminals: the answer 2 shares the menu's line.
  local output
  if ! output=$(node --input-type=module -e "
      const site = process.argv[1];
      const { readFile } = await import('node:fs/promises');
      const { runProgram } = await import(site + '/program.js');
      const module = await WebAssembly.compile(await readFile(site + '/torvex.wasm'));
      const answers = ['2\\n', 'N\\n'];
      let text = '';
      const status = await runProgram(module, {
        write(fd, data) { text += new TextDecoder().decode(data); },
        read() { return Promise.resolve(new TextEncoder().encode(answers.shift() ?? '')); },
      });
      process.stdout.write(text + 'status ' + status);
    " "$root" 2>&1); then
    problem "the page's program does not run: $(head -n 1 <<<"$output")"
  elif ! grep -q 'FOR 4\*ATAN(1.0), PI IS    3.141592653589793' <<<"$output" ||
    ! grep -q 'Stop - Program terminated.' <<<"$output" ||
    [[ $output != *'status 0' ]]; then
    problem "the page's program gave: $(tail -n 3 <<<"$output")"
  fi
  checked "$zip" "the site's files and a session through the page's modules under node"
}

for target in "${targets[@]}"; do
  case $target in
    web) check_web ;;
    windows) check_windows ;;
    wasm) check_wasm ;;
    amd64 | i386 | arm64 | armhf | ppc64el | riscv64 | s390x) check_deb "$target" ;;
    *)
      echo "check-packages.sh: unknown target '$target' (known: ${all_targets[*]})" >&2
      exit 2
      ;;
  esac
done

if ((problems > 0)); then
  echo "check-packages.sh: $problems problem(s)" >&2
  exit 1
fi
echo "all packages checked"
