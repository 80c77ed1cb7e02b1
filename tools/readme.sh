# shellcheck shell=bash
# The commands that README.md gives, for the scripts that source this file,
# so that what they run is what a reader of the README types.
readme_file=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/README.md

# Prints the fenced block of README.md that follows the line $1 (blank lines
# between them allowed), without its fences. Returns 1, and says so, if the
# README has no such line or no block right after it.
readme_block() {
  if ! awk -v line="$1" '
      state == 0 && $0 == line { state = 1; next }
      state == 1 && /^```/ { state = 2; next }
      state == 1 && NF { exit }
      state == 2 && /^```/ { state = 3; exit }
      state == 2 { print }
      END { exit state == 3 ? 0 : 1 }' "$readme_file"; then
    echo "README.md has no fenced block right after the line '$1'" >&2
    return 1
  fi
}
