# shellcheck shell=bash
# The table of targets, packaging/targets.tsv, for the scripts that source
# this file.
targets_table=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/packaging/targets.tsv

# Prints the name of every target, in the table's order.
targets_all() {
  awk -F'\t' '!/^#/ && NF { print $1 }' "$targets_table"
}

# Reads the row of target $1 into target_triple, target_runner,
# target_preset, target_file, target_static, target_tarball and target_rpm
# (with @VERSION@ replaced by $2; a column's - is empty). Returns 1 if the
# table has no such target.
target_read() {
  local row
  row=$(awk -F'\t' -v name="$1" '!/^#/ && $1 == name' "$targets_table")
  [[ -n $row ]] || return 1
  # shellcheck disable=SC2034 # read by the scripts that source this file
  IFS=$'\t' read -r _ target_triple target_runner target_preset target_file \
    target_static target_tarball target_rpm <<<"$row"
  target_file=${target_file//@VERSION@/$2}
  [[ $target_static != - ]] || target_static=""
  target_tarball=${target_tarball//@VERSION@/$2}
  [[ $target_tarball != - ]] || target_tarball=""
  target_rpm=${target_rpm//@VERSION@/$2}
  [[ $target_rpm != - ]] || target_rpm=""
}
