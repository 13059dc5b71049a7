#!/usr/bin/env bash
# Times the two dictionary maintenance commands of letterloom-cli side by side with the standard
# tools that do the same work, on a copy of a dictionary in a temporary folder:
#   check    against  LC_ALL=C sort -u
#   reverse  against  rev | LC_ALL=C sort -s | rev
# each on the list as it is (already clean and sorted) and on a shuffled copy with every word
# twice, in lower case. Before timing it checks that the outputs agree line for line. Prints the
# median of RUNS runs of each (whole processes, start-up included) and whether the targets hold:
# check within 0.5 s and no slower than sort -u, reverse no slower than rev | sort | rev.
#
# Usage: bench/dictionary_maintenance.sh [PATH/TO/letterloom-cli] [DICTIONARY]
#   default program:    build-rel/src/cli/letterloom-cli, then build/src/cli/letterloom-cli
#   default dictionary: $DATA/ENGLISH_SCRABBLE.DIC, then /work/data/ENGLISH_SCRABBLE.DIC
#   RUNS=N (default 9) runs of each command.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-}
if [[ -z $cli ]]; then
  for c in "$here/build-rel/src/cli/letterloom-cli" "$here/build/src/cli/letterloom-cli"; do
    [[ -x $c ]] && { cli=$c; break; }
  done
fi
[[ -n $cli && -x $cli ]] || { echo "dictionary_maintenance: no letterloom-cli found; build it in Release first" >&2; exit 2; }
source=${2:-${DATA:-/work/data}/ENGLISH_SCRABBLE.DIC}
[[ -f $source ]] || { echo "dictionary_maintenance: no dictionary at $source" >&2; exit 2; }
runs=${RUNS:-9}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/data"
cp "$source" "$work/clean.txt"
# Every word twice, in lower case, in an order fixed by a seeded shuffle.
tr A-Z a-z <"$source" | cat - "$source" | shuf --random-source=<(yes 274) >"$work/shuffled.txt"
echo "letterloom-cli: $cli"
echo "dictionary:     $source ($(wc -l <"$source") lines); $runs runs each, medians"

now_ms() { date +%s%3N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# time_runs NAME PREPARE COMMAND: the median wall time in ms of COMMAND over the runs, PREPARE
# running untimed before each.
time_runs() {
  local name=$1 prepare=$2 command=$3 t0 t1
  for ((i = 0; i < runs; i++)); do
    eval "$prepare"
    t0=$(now_ms)
    eval "$command"
    t1=$(now_ms)
    echo $((t1 - t0))
  done | median >"$work/$name.ms"
  cat "$work/$name.ms"
}

# verdict OURS THEIRS [LIMIT]: ok when OURS is within THEIRS (and LIMIT); fails otherwise.
verdict() {
  if (($1 <= $2)) && { [[ -z ${3:-} ]] || (($1 <= $3)); }; then echo "ok"; else echo "MISSED"; return 1; fi
}

dic=$work/data/BENCH.DIC
ll="$cli --data $work/data --dict BENCH.DIC"
status=0
for input in clean shuffled; do
  list=$work/$input.txt
  # The outputs must agree before their times mean anything (the program's order ignores case,
  # hence -f where the list has lower case).
  cp "$list" "$dic"
  $ll check --yes 2>/dev/null
  if ! cmp -s <(tr -d '\r' <"$dic") <(tr -d '\r' <"$list" | tr a-z A-Z | LC_ALL=C sort -u); then
    echo "dictionary_maintenance: check and sort -u disagree on the $input list" >&2
    exit 1
  fi
  cp "$list" "$dic"
  $ll reverse >/dev/null 2>&1
  if ! cmp -s <(tr -d '\r' <"$work/data/reverseoutput.txt") \
    <(tr -d '\r' <"$list" | rev | LC_ALL=C sort -s -f | rev); then
    echo "dictionary_maintenance: reverse and rev | sort -s | rev disagree on the $input list" >&2
    exit 1
  fi

  check=$(time_runs "check-$input" "cp '$list' '$dic'" "$ll check --yes 2>/dev/null")
  sortu=$(time_runs "sortu-$input" "cp '$list' '$dic'" "LC_ALL=C sort -u '$dic' >'$work/sorted.txt'")
  reverse=$(time_runs "reverse-$input" "cp '$list' '$dic'" "$ll reverse >/dev/null 2>&1")
  revsort=$(time_runs "revsort-$input" "cp '$list' '$dic'" \
    "rev '$dic' | LC_ALL=C sort -s | rev >'$work/reversed.txt'")

  v1=$(verdict "$check" "$sortu" 500) || status=1
  v2=$(verdict "$reverse" "$revsort") || status=1
  printf '%-9s check   %5d ms   sort -u                %5d ms   %s\n' "$input" "$check" "$sortu" "$v1"
  printf '%-9s reverse %5d ms   rev | sort -s | rev    %5d ms   %s\n' "$input" "$reverse" "$revsort" "$v2"
done
exit $status
