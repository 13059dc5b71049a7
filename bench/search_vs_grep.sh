#!/usr/bin/env bash
# Runs the one-word pattern search of letterloom-cli side by side with grep on the same word
# list: the default pattern A&!&?!M over ENGLISH_SCRABBLE.DIC against
# grep -c -x -E with the equivalent regular expression, each a whole process that reads the file.
# Checks that both count the same words, then prints the median time per run of each, and the
# time letterloom-cli takes to start and end without any work (--version) as its floor.
#
# Usage: bench/search_vs_grep.sh [PATH/TO/letterloom-cli] [DATA-FOLDER]
#   default program: build-rel/src/cli/letterloom-cli, then build/src/cli/letterloom-cli
#   default folder:  $LETTERLOOM_BENCH_DATA
# RUNS (default 40) runs per round, ROUNDS (default 7) rounds, the two programs taking turns.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-}
if [[ -z $cli ]]; then
  for c in "$here/build-rel/src/cli/letterloom-cli" "$here/build/src/cli/letterloom-cli"; do
    [[ -x $c ]] && { cli=$c; break; }
  done
fi
[[ -n $cli && -x $cli ]] || { echo "search_vs_grep: no letterloom-cli found; build it in Release first" >&2; exit 2; }
data=${2:-${LETTERLOOM_BENCH_DATA:-}}
dict=$data/ENGLISH_SCRABBLE.DIC
[[ -n $data && -f $dict ]] || { echo "search_vs_grep: give a data folder with ENGLISH_SCRABBLE.DIC" >&2; exit 2; }
runs=${RUNS:-40}
rounds=${ROUNDS:-7}
export LC_ALL=C

pattern='A&!&?!M'
# A, a consonant (Y included), a vowel, a consonant, any character, a vowel, M; the file's lines
# end in CR LF, so a CR may close the line.
consonant='[BCDFGHJKLMNPQRSTVWXYZ]'
regex="A${consonant}[AEIOU]${consonant}.[AEIOU]M"$'\r?'

ours=$("$cli" --data "$data" --dict ENGLISH_SCRABBLE.DIC search "$pattern" 2>/dev/null | wc -l)
theirs=$(grep -c -x -E "$regex" "$dict")
echo "word list: $(wc -l <"$dict") lines; pattern $pattern: letterloom-cli $ours matches, grep $theirs"
[[ $ours -eq $theirs ]] || { echo "search_vs_grep: the counts differ" >&2; exit 1; }

# Microseconds per run of the command, over $runs runs.
per_run() {
  local start end i
  start=$(date +%s%N)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo $(((end - start) / runs / 1000))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
for ((r = 0; r < rounds; r++)); do
  per_run "$cli" --data "$data" --dict ENGLISH_SCRABBLE.DIC search "$pattern" >>"$work/ours"
  per_run grep -c -x -E "$regex" "$dict" >>"$work/grep"
  per_run "$cli" --version >>"$work/start"
done
o=$(median <"$work/ours")
g=$(median <"$work/grep")
v=$(median <"$work/start")
printf 'letterloom-cli search  %6d us per run (median of %d rounds of %d)\n' "$o" "$rounds" "$runs"
printf 'grep -c -x -E          %6d us per run\n' "$g"
printf 'letterloom-cli --version %4d us per run (start and end alone)\n' "$v"
awk -v o="$o" -v g="$g" 'BEGIN { printf "ratio letterloom-cli / grep = %.2f (%s)\n", o / g, o <= g ? "no slower" : "SLOWER" }'
