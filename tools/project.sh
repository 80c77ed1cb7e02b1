# shellcheck shell=bash
# What the scripts that source this file share: the project's version, from
# the one place that states it, the commands that README.md gives, so that
# what they run is what a reader of the README types, and a quiet way to run
# a step.
project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Prints the version of the project() line of CMakeLists.txt, such as 1.0.
# Returns 1, and says so, if there is none.
project_version() {
  local version
  version=$(sed -n 's/^project(torvex VERSION \([0-9.]*\).*/\1/p' \
    "$project_root/CMakeLists.txt")
  if [[ -z $version ]]; then
    echo "no project version in CMakeLists.txt" >&2
    return 1
  fi
  echo "$version"
}

# Prints the fenced block of README.md (or of the README $2) that follows
# the line $1 (blank lines between them allowed), without its fences.
# Returns 1, and says so, if the README has no such line or no block right
# after it.
readme_block() {
  local readme=${2:-$project_root/README.md}
  if ! awk -v line="$1" '
      state == 0 && $0 == line { state = 1; next }
      state == 1 && /^```/ { state = 2; next }
      state == 1 && NF { exit }
      state == 2 && /^```/ { state = 3; exit }
      state == 2 { print }
      END { exit state == 3 ? 0 : 1 }' "$readme"; then
    echo "$readme has no fenced block right after the line '$1'" >&2
    return 1
  fi
}

# quietly LOG WHAT COMMAND...: runs COMMAND with its output in the file LOG.
# When it succeeds, prints WHAT, one line; when it fails, the log, then what
# failed, and returns its status. COMMAND is a program (bash -c for several),
# not a function of the script: bash runs a function on the left of || with
# errexit off.
quietly() {
  local log=$1 what=$2 status=0
  shift 2
  mkdir -p "$(dirname "$log")"
  "$@" >"$log" 2>&1 || status=$?
  if ((status == 0)); then
    echo "$what"
  else
    cat "$log" >&2
    echo "failed with status $status: $what (the log above, in $log)" >&2
  fi
  return "$status"
}
