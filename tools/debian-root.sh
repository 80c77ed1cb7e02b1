#!/usr/bin/env bash
# A Debian system of a given release in a folder, as a newcomer's machine
# would be: made by debootstrap from the package registry, with only what
# the README tells a reader to install (its apt-get install blocks under
# "Build and run"), and nothing of this machine's.
#
#   tools/debian-root.sh make SUITE ROOT
#     makes ROOT a minimal Debian SUITE (trixie, ...) with those packages,
#     or keeps the one already there if it was made for the same suite and
#     packages; one line says which. debootstrap's log is shown only if it
#     fails.
#   tools/debian-root.sh run ROOT COMMAND...
#     runs COMMAND in ROOT as root, with /proc and this machine's /dev
#     (pseudo-terminals for the tests) mounted in a mount namespace of its
#     own, so that the mounts end with the command and nothing outside
#     sees them, and with an environment of PATH and HOME alone.
#
# Needs root, debootstrap and unshare. DEBIAN_MIRROR names another mirror
# than debootstrap's own.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=tools/project.sh
source tools/project.sh

fail() {
  echo "debian-root.sh: $*" >&2
  exit 1
}

# The packages of the README's apt-get install blocks: what the two
# commands need, and what the tests use where they find it.
readme_packages() {
  {
    readme_block "and later) and GoogleTest; on Debian 12 or 13:"
    readme_block "checks that need them are left out, and CMake says so:"
  } | sed -n 's/^apt-get install //p' | tr ' ' '\n' | sed '/^$/d' | paste -s -d' ' -
}

make_root() {
  local suite=$1 root=$2
  local packages made
  packages=$(readme_packages)
  [[ -n $packages ]] || fail "the README names no packages"
  # What the root was made for, in a file of its own.
  made="$suite: $packages"
  if [[ -f $root/.made-for ]] && [[ $(cat "$root/.made-for") == "$made" ]]; then
    echo "kept Debian $suite in $root, made $(date -u -r "$root/.made-for" '+%Y-%m-%d %H:%M UTC') with $packages"
    return
  fi
  # A root made for other packages, or one left half made (ROOT.new), goes
  # first; nothing else is removed. Nothing is mounted in a root but within
  # a command of `run`, whose mounts end with it.
  if [[ -e $root && ! -f $root/.made-for ]]; then
    fail "$root is there, but not made by this script"
  fi
  rm -rf "$root" "$root.new"
  mkdir -p "$(dirname "$root")"
  quietly "$root.log" "made Debian $suite in $root with $packages" \
    debootstrap --variant=minbase --include="${packages// /,}" \
    "$suite" "$root.new" ${DEBIAN_MIRROR:+"$DEBIAN_MIRROR"}
  # The downloaded packages are of no further use.
  rm -f "$root.new"/var/cache/apt/archives/*.deb
  echo "$made" >"$root.new/.made-for"
  mv "$root.new" "$root"
}

run_in_root() {
  local root
  root=$(realpath "$1")
  shift
  [[ -f $root/.made-for ]] || fail "$root is no root that make finished"
  # shellcheck disable=SC2016 # expanded by the inner shell
  unshare --mount --propagation private -- bash -c '
    root=$1
    shift
    mount -t proc proc "$root/proc" &&
      mount --rbind /dev "$root/dev" &&
      exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/root "$@"' run-in-root "$root" "$@"
}

case ${1:-} in
  make)
    (($# == 3)) || fail "usage: tools/debian-root.sh make SUITE ROOT"
    make_root "$2" "$3"
    ;;
  run)
    (($# >= 3)) || fail "usage: tools/debian-root.sh run ROOT COMMAND..."
    shift
    run_in_root "$@"
    ;;
  *)
    fail "usage: tools/debian-root.sh make SUITE ROOT | run ROOT COMMAND..."
    ;;
esac
