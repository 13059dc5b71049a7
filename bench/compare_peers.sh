#!/usr/bin/env bash
# Runs the anagram search of letterloom-cli side by side with the Debian programs wordplay and an
# on the same word list, checks that the three find the same set of phrases, and prints the times
# and how many times faster letterloom-cli is. Then runs the five-word search with peak memory.
#
# Usage: bench/compare_peers.sh [PATH/TO/letterloom-cli] [PHRASE]
#   default program: build-h4-rel/src/cli/letterloom-cli, then build/src/cli/letterloom-cli
#   default phrase:  dictionarysearch (16 letters)
#
# The list: SCOWL English and American words of sizes 10 to 60 (Debian package scowl),
# lower-case letters only, single letters only a and i, sorted and unique: about 77,000 words.
# The peers read it as it is; letterloom-cli reads an upper-case copy as SCOWL.DIC.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-}
if [[ -z $cli ]]; then
  for c in "$here/build-h4-rel/src/cli/letterloom-cli" "$here/build/src/cli/letterloom-cli"; do
    [[ -x $c ]] && { cli=$c; break; }
  done
fi
[[ -n $cli && -x $cli ]] || { echo "compare_peers: no letterloom-cli found; build it in Release first" >&2; exit 2; }
phrase=${2:-dictionarysearch}
wordplay=/usr/games/wordplay
an=/usr/games/an
for p in "$wordplay" "$an" /usr/bin/time; do
  [[ -x $p ]] || { echo "compare_peers: $p is missing (apt-get install wordplay an time)" >&2; exit 2; }
done
scowl=/usr/share/dict/scowl
[[ -d $scowl ]] || { echo "compare_peers: $scowl is missing (apt-get install scowl)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C
for kind in english american; do
  for size in 10 20 35 40 50 55 60; do cat "$scowl/$kind-words.$size"; done
done | grep -E '^[a-z]+$' | grep -Ev '^[b-hj-z]$' | sort -u >"$work/words.txt"
mkdir "$work/data"
tr a-z A-Z <"$work/words.txt" | sed 's/$/\r/' >"$work/data/SCOWL.DIC"
echo "word list: $(wc -l <"$work/words.txt") words; phrase: $phrase (${#phrase} letters)"

# One phrase per line: lower case, words sorted within the phrase, phrases sorted.
normalise() {
  tr A-Z a-z | awk '{ n = split($0, w, " "); for (i = 2; i <= n; i++) { v = w[i]; j = i - 1;
    while (j > 0 && w[j] > v) { w[j + 1] = w[j]; j-- } w[j + 1] = v }
    s = w[1]; for (i = 2; i <= n; i++) s = s " " w[i]; print s }' | sort
}

# run NAME OUTFILE COMMAND...: prints "NAME wall user peakKB"
run() {
  local name=$1 out=$2
  shift 2
  /usr/bin/time -f "%e %U %M" -o "$work/time" "$@" >"$out"
  read -r wall user peak <"$work/time"
  printf '%-15s %8.2f s wall %8.2f s user %9d KB peak  %9d phrases\n' "$name" "$wall" "$user" "$peak" "$(wc -l <"$out")"
  echo "$wall $user" >"$work/$name.t"
}

compare() {
  local words=$1
  echo
  echo "== up to $words words"
  run letterloom-cli "$work/ll.txt" "$cli" --data "$work/data" --dict SCOWL.DIC anagram --max-words "$words" "$phrase"
  run wordplay "$work/wp.txt" "$wordplay" "$phrase" -s -a -v -d"$words" -f "$work/words.txt"
  run an "$work/an.txt" "$an" -l "$words" -d "$work/words.txt" "$phrase"
  normalise <"$work/ll.txt" >"$work/ll.n"
  normalise <"$work/wp.txt" >"$work/wp.n"
  normalise <"$work/an.txt" >"$work/an.n"
  local same=yes
  cmp -s "$work/ll.n" "$work/wp.n" || { same=no; echo "differs from wordplay: $(comm -3 "$work/ll.n" "$work/wp.n" | wc -l) phrases"; }
  cmp -s "$work/ll.n" "$work/an.n" || { same=no; echo "differs from an: $(comm -3 "$work/ll.n" "$work/an.n" | wc -l) phrases"; }
  echo "same set of phrases in all three: $same"
  read -r llw llu <"$work/letterloom-cli.t"
  for peer in wordplay an; do
    read -r pw pu <"$work/$peer.t"
    awk -v p="$peer" -v pw="$pw" -v pu="$pu" -v lw="$llw" -v lu="$llu" 'BEGIN {
      printf "letterloom-cli is %.1fx faster than %s (wall), %.1fx (user CPU)\n",
        pw / (lw > 0.005 ? lw : 0.005), p, pu / (lu > 0.005 ? lu : 0.005) }'
  done
}

compare 4
compare "${PEER_MAX_WORDS:-5}"

echo
echo "== letterloom-cli, up to 5 words, the whole run with both result files saved"
# As ENGLISH.DIC the list gets the rarity order and the result sort, as in the window.
cp "$work/data/SCOWL.DIC" "$work/data/ENGLISH.DIC"
/usr/bin/time -v "$cli" --data "$work/data" --dict ENGLISH.DIC anagram --max-words 5 --save --stats "$phrase" \
  >"$work/ll5.txt" 2>"$work/time5"
grep -E 'Found|Process time|Total process time' "$work/time5"
grep -E 'Elapsed \(wall|Maximum resident' "$work/time5"
echo "phrases printed: $(wc -l <"$work/ll5.txt")"
