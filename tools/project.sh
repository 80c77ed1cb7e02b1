# shellcheck shell=bash
# What the scripts that source this file read of the project: its version,
# from the one place that states it, and the commands that README.md gives,
# so that what they run is what a reader of the README types.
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
