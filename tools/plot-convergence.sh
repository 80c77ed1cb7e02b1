#!/usr/bin/env bash
# Plots how fast the looping methods approach pi: drives the program
# through its standard input (a pipe, so the answers are not echoed), reads
# the estimates from its result blocks, and draws |estimate - pi| against
# the count on log-log axes into an SVG file. The methods are the choices
# that ask about intermediate printout in src/menu/choices.tsv, the
# program's table of choices.
#
# Usage: tools/plot-convergence.sh [--update-doc] [program [output.svg]]
#   program defaults to build/default/src/main/torvex, the output to
#   build/convergence.svg; --update-doc writes doc/convergence.svg, the plot
#   in the README, instead.
#   MONTE_CARLO_RUNS  runs per count of the Monte Carlo method (default 9);
#                     the plot shows their median and their spread.
#
# Needs gnuplot: apt-get install gnuplot-nox
set -euo pipefail
cd "$(dirname "$0")/.."

default_output=build/convergence.svg
if [[ ${1:-} == --update-doc ]]; then
  default_output=doc/convergence.svg
  shift
fi
program=${1:-build/default/src/main/torvex}
output=${2:-$default_output}
mkdir -p "$(dirname "$output")"
runs=${MONTE_CARLO_RUNS:-9}
counts="10 20 50 100 200 500 1000 2000 5000 10000 20000 50000 100000 200000
500000 1000000"

if ! command -v gnuplot >/dev/null; then
  echo "plot-convergence: gnuplot not found (apt-get install gnuplot-nox)" >&2
  exit 2
fi
if [[ ! -x $program ]]; then
  echo "plot-convergence: no program at $program (build it first)" >&2
  exit 2
fi

# The looping methods, by choice number, and their names. The needles (the
# choice that counts throws) fall at random, so each of their runs is a
# program of its own.
looping=()
random=()
declare -A names=()
while IFS=$'\t' read -r number name printout _ counted _; do
  [[ $printout == yes ]] || continue
  names[$number]=$name
  if [[ $counted == THROWS ]]; then
    random+=("$number")
  else
    looping+=("$number")
  fi
done < <(tail -n +2 src/menu/choices.tsv)

# How each estimate is drawn: the key is the choice number and the column of
# its data (2 for the first estimate, 3 for a second one), or the choice
# number and band or median for the needles. An estimate not listed here
# gets a plain line named after its choice.
declare -A styles=(
  [6.band]='lc rgb "#777777" title sprintf("Monte Carlo, min to max of %d runs", runs)'
  [6.median]='lw 2 pt 6 lc rgb "#444444" title "Monte Carlo, median"'
  [1.2]='lw 1.5 pt 6 ps 1.8 lc rgb "#009e73" title "Euler series"'
  [3.2]='lw 2 pt 5 lc rgb "#e69f00" title "Japanese method"'
  [4.2]='lw 1.5 pt 9 ps 1.1 lc rgb "#0072b2" title "Gregory series"'
  [5.2]='lw 2 pt 13 lc rgb "#d55e00" title "Polygon, tangent (above pi)"'
  [5.3]='lw 2 dt 2 pt 12 lc rgb "#56b4e9" title "Polygon, sine (below pi)"'
  [7.2]='lw 1.5 pt 2 ps 1.3 lc rgb "#cc79a7" title "Brouncker fraction"'
)
style() {
  local key=$1 fallback=$2
  printf '%s' "${styles[$key]:-lw 1.5 title \"$fallback\"}"
}

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# One session per method: the choice, no printout, the count, and Y to run
# again, for every count; N after the last.
answers() {
  local method=$1 first=1 count
  for count in $counts; do
    ((first)) || printf 'Y\n'
    first=0
    printf '%s\nN\n%s\n' "$method" "$count"
  done
  printf 'N\n'
}

# Prints "count estimate [second estimate]" for every result block. The
# count stands on the line with "FOR n TERMS" or "FOR n THROWS"; the
# estimates on the lines that follow, after "PI IS".
estimates() {
  tr -d '\r' | awk '
    function flush() { if (count != "") print count, values; count = "" }
    match($0, /FOR +-?[0-9]+ +(TERMS|THROWS)/) {
      flush()
      split(substr($0, RSTART, RLENGTH), words, " +")
      count = words[2]; values = ""
      next
    }
    count != "" && /PI IS +-?[0-9]*\.[0-9]+ *$/ {
      values = values (values == "" ? "" : " ") $NF
    }
    END { flush() }'
}

# |estimate - pi| for each count, from "count estimate..." lines; column k
# of the output is the error of estimate k.
errors() {
  awk -v pi=3.14159265358979323846 '{
    line = $1
    for (k = 2; k <= NF; ++k) {
      e = $k - pi; if (e < 0) e = -e
      line = line " " sprintf("%.10g", e)
    }
    print line
  }'
}

check_counts() {
  local file=$1 expected
  expected=$(wc -w <<<"$counts")
  if (($(wc -l <"$file") != expected)); then
    echo "plot-convergence: $file has $(wc -l <"$file") results," \
      "expected $expected" >&2
    exit 1
  fi
}

for method in "${looping[@]}"; do
  answers "$method" | "$program" | estimates | errors >"$data/method$method"
  check_counts "$data/method$method"
done

# The needles: every run in a program of its own. The generator is seeded
# from the clock's hundredths of a second, so the runs are spaced out to get
# different seeds.
for method in "${random[@]}"; do
  for count in $counts; do
    for ((run = 1; run <= runs; ++run)); do
      printf '%s\nN\n%s\nN\n' "$method" "$count" | "$program" |
        estimates | errors
      sleep 0.013
    done | sort -g -k2 | awk -v runs="$runs" '
      { error[NR] = $2; count = $1 }
      END { print count, error[1], error[int((runs + 1) / 2)], error[NR] }'
  done >"$data/method$method"
  check_counts "$data/method$method"
done

# The plot's lines: the needles' band and median first, then every estimate
# of the other methods, in the menu's order.
plots=()
for method in "${random[@]}"; do
  file="\"$data/method$method\""
  plots+=("$file using 1:2:4 with filledcurves $(style "$method.band" \
    "${names[$method]}, min to max")")
  plots+=("$file using 1:3 with linespoints $(style "$method.median" \
    "${names[$method]}, median")")
done
for method in "${looping[@]}"; do
  file="\"$data/method$method\""
  columns=$(awk '{ print NF; exit }' "$data/method$method")
  for ((column = 2; column <= columns; ++column)); do
    plots+=("$file using 1:$column with linespoints $(style \
      "$method.$column" "${names[$method]}")")
  done
done
plot_lines=$(printf ', \\\n  %s' "${plots[@]}")

gnuplot <<EOF
set terminal svg size 860,640 fixed enhanced font "sans,13" background "white"
set output "$output"
set title "How fast the methods approach pi (values printed by torvex)"
set xlabel "count N (terms, sides or throws)"
set ylabel "|estimate - pi|"
set logscale xy
set format x "10^{%L}"
set format y "10^{%L}"
set xrange [8:1.25e6]
set yrange [1e-12:10]
set grid xtics ytics lc rgb "#dddddd"
set key inside left bottom box opaque spacing 1.2 width 1
set style fill transparent solid 0.18 noborder
runs = $runs
# Euler, Gregory and Brouncker all fall as about 1/N and lie almost on one
# line; their markers differ in shape and size so that each stays visible.
plot ${plot_lines:4}
EOF
echo "plot-convergence: wrote $output"
