#!/usr/bin/env bash
# Runs the anagram search of letterloom-cli side by side with the Debian programs wordplay and an
# on the same word list, checks that they find the same set of phrases, and prints a table of
# median times (wall and user CPU of whole runs, output to /dev/null), with letterloom-cli on one
# worker thread and on one per core, and how many times faster than wordplay each run is. Then
# runs the five-word search as the window does, with the result sort, both files saved and the
# peak memory.
#
# Usage: bench/compare_peers.sh [PATH/TO/letterloom-cli] [PHRASE]
#   default program: build-rel/src/cli/letterloom-cli, then build/src/cli/letterloom-cli
#   default phrase:  "desktop word games"
# Environment:
#   WORDS=FILE    take the list from this dictionary (one word per line, any case, CR LF or LF),
#                 for example the data folder's ENGLISH.DIC; without it the list is built from
#                 SCOWL (Debian package scowl): English and American words of sizes 10 to 60,
#                 lower-case letters only, single letters only a and i, about 77,000 words
#   DEPTHS="3 4 5"  the most words per phrase to compare
#   RUNS=3        whole runs per measurement (the median is shown)
#   THREADS=N     the many-worker column (default: the machine's cores)
#
# The peers read the list in lower case; letterloom-cli reads it in capitals as SCOWL.DIC, a
# dictionary without the rarity order, so that its phrases come in the order found, as theirs do.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-}
if [[ -z $cli ]]; then
  for c in "$here/build-rel/src/cli/letterloom-cli" "$here/build/src/cli/letterloom-cli"; do
    [[ -x $c ]] && { cli=$c; break; }
  done
fi
[[ -n $cli && -x $cli ]] || { echo "compare_peers: no letterloom-cli found; build it in Release first" >&2; exit 2; }
phrase=${2:-desktop word games}
depths=${DEPTHS:-3 4 5}
runs=${RUNS:-3}
cores=${THREADS:-$(nproc)}
wordplay=/usr/games/wordplay
an=/usr/games/an
for p in "$wordplay" "$an" /usr/bin/time; do
  [[ -x $p ]] || { echo "compare_peers: $p is missing (apt-get install wordplay an time)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
if [[ -n ${WORDS:-} ]]; then
  tr -d '\r' <"$WORDS" | tr A-Z a-z | grep -E '^[a-z]+$' | sort -u >"$work/words.txt"
else
  scowl=/usr/share/dict/scowl
  [[ -d $scowl ]] || { echo "compare_peers: $scowl is missing (apt-get install scowl, or set WORDS)" >&2; exit 2; }
  for kind in english american; do
    for size in 10 20 35 40 50 55 60; do cat "$scowl/$kind-words.$size"; done
  done | grep -E '^[a-z]+$' | grep -Ev '^[b-hj-z]$' | sort -u >"$work/words.txt"
fi
mkdir "$work/data"
tr a-z A-Z <"$work/words.txt" | sed 's/$/\r/' >"$work/data/SCOWL.DIC"
echo "word list: $(wc -l <"$work/words.txt") words; phrase: \"$phrase\""
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the start"

# One phrase per line: lower case, words sorted within the phrase, phrases sorted.
normalise() {
  tr A-Z a-z | awk '{ n = split($0, w, " "); for (i = 2; i <= n; i++) { v = w[i]; j = i - 1;
    while (j > 0 && w[j] > v) { w[j + 1] = w[j]; j-- } w[j + 1] = v }
    s = w[1]; for (i = 2; i <= n; i++) s = s " " w[i]; print s }' | sort
}

# measure OUTFILE COMMAND...: runs the command $runs times (output kept from the first run) and
# prints the median wall time (to the microsecond) and the median user CPU time (to 10 ms), in
# seconds.
measure() {
  local out=$1 start end
  shift
  "$@" >"$out"
  for ((r = 0; r < runs; r++)); do
    start=$EPOCHREALTIME
    /usr/bin/time -f "%U" -o "$work/time" "$@" >/dev/null
    end=$EPOCHREALTIME
    echo "$start $end $(cat "$work/time")"
  done | awk '{ print $2 - $1, $3 }' >"$work/times"
  echo "$(cut -d' ' -f1 "$work/times" | sort -g | awk -v m=$(((runs + 1) / 2)) 'NR == m')" \
    "$(cut -d' ' -f2 "$work/times" | sort -g | awk -v m=$(((runs + 1) / 2)) 'NR == m')"
}

row() {  # NAME THREADS WALL USER PHRASES PEERWALL
  awk -v n="$1" -v t="$2" -v w="$3" -v u="$4" -v p="$5" -v pw="$6" 'BEGIN {
    printf "| %-14s | %7s | %8.4f | %8.2f | %10d | %10.1fx |\n", n, t, w, u, p, pw / (w > 0.0001 ? w : 0.0001) }'
}

echo
echo "| program        | threads |   wall s |   user s |    phrases | vs wordplay |"
echo "|----------------|---------|----------|----------|------------|-------------|"
for words in $depths; do
  read -r ww wu < <(measure "$work/wp.txt" "$wordplay" "$phrase" -s -a -v -d"$words" -f "$work/words.txt")
  read -r aw au < <(measure "$work/an.txt" "$an" -l "$words" -d "$work/words.txt" "$phrase")
  read -r l1w l1u < <(measure "$work/ll1.txt" "$cli" --data "$work/data" --dict SCOWL.DIC anagram \
    --threads 1 --max-words "$words" "$phrase")
  read -r lnw lnu < <(measure "$work/lln.txt" "$cli" --data "$work/data" --dict SCOWL.DIC anagram \
    --threads "$cores" --max-words "$words" "$phrase")
  echo "| up to $words words |       |          |          |            |             |"
  row wordplay 1 "$ww" "$wu" "$(wc -l <"$work/wp.txt")" "$ww"
  row an 1 "$aw" "$au" "$(wc -l <"$work/an.txt")" "$ww"
  row letterloom-cli 1 "$l1w" "$l1u" "$(wc -l <"$work/ll1.txt")" "$ww"
  row letterloom-cli "$cores" "$lnw" "$lnu" "$(wc -l <"$work/lln.txt")" "$ww"
  normalise <"$work/ll1.txt" >"$work/ll.n"
  for other in wp an lln; do
    normalise <"$work/$other.txt" >"$work/$other.n"
    cmp -s "$work/ll.n" "$work/$other.n" ||
      echo "  up to $words words: $other differs from letterloom-cli in $(comm -3 "$work/ll.n" "$work/$other.n" | wc -l) phrases"
  done
  cmp -s "$work/ll1.txt" "$work/lln.txt" || echo "  up to $words words: $cores threads print another order than 1"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== letterloom-cli, up to 5 words, the whole run with both result files saved"
# As ENGLISH.DIC the list gets the rarity order and the result sort, as in the window.
cp "$work/data/SCOWL.DIC" "$work/data/ENGLISH.DIC"
/usr/bin/time -v "$cli" --data "$work/data" --dict ENGLISH.DIC anagram --max-words 5 --save --stats "$phrase" \
  >"$work/ll5.txt" 2>"$work/time5"
grep -E 'Found|Process time|Total process time' "$work/time5"
grep -E 'Elapsed \(wall|Maximum resident' "$work/time5"
echo "phrases printed: $(wc -l <"$work/ll5.txt")"
